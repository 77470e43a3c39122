// The demo's command line and the data-folder choice it leads to. The input is NUL-separated:
// XDG_STATE_HOME, HOME and the working directory, then the arguments after the program name.
// Nothing of the real environment is read or changed: every folder the choice may create is
// rooted in a scratch folder of this process, and taken away again after each input.
#include "FuzzInput.h"

#include "app/CommandLine.h"
#include "core/DataLocation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Made once: a data set in work/ and an installed one in prefix/share/sorrelvane, beside the
// program in prefix/bin; every folder of it holds a file, so that only what an input made is empty.
struct Scratch {
    fs::path root;

    Scratch() : root(fs::weakly_canonical(base()) / ("sorrelvane_fuzz_scratch_" + std::to_string(::getpid())))
    {
        fs::remove_all(root);
        fs::create_directories(root / "work" / "data");
        fs::create_directories(root / "prefix" / "share" / "sorrelvane" / "data");
        fs::create_directories(root / "prefix" / "bin");
        std::ofstream(root / "prefix" / "bin" / "sorrelvane") << "#!/bin/sh\n";
        std::ofstream(root / "work" / "data" / "script.txt") << "config\n{\n}\n";
        std::ofstream(root / "prefix" / "share" / "sorrelvane" / "data" / "script.txt") << "config\n{\n}\n";
    }
    ~Scratch()
    {
        std::error_code error;
        fs::remove_all(root, error);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Memory, where there is a memory file system: a folder made and taken away per input on
    // the disk costs a wait for it on every input.
    static fs::path base()
    {
        std::error_code error;
        return fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                        : fs::current_path();
    }

    // Every level is a folder made and taken away per input, and a chain of thousands of them
    // cut the harness to a few hundred inputs a second; past this depth a chain shows nothing new
    // (a long name still reaches the system's path limits).
    static constexpr int MaxDepth = 16;

    // value as a path inside the scratch folder, ".." left out, at most MaxDepth levels deep. A
    // relative XDG_STATE_HOME stays relative (the choice ignores it); every other value is rooted
    // in the scratch folder, as the harness must not change its working directory under
    // libFuzzer's relative paths.
    std::string confined(const std::string& value, bool keepRelative = false) const
    {
        if (value.empty() || (keepRelative && !fs::path(value).is_absolute()))
            return value;
        fs::path out = root;
        int depth = 0;
        for (const fs::path& part : fs::path(value).relative_path()) {
            if (part == ".." || part == "." || part.empty())
                continue;
            if (++depth > MaxDepth)
                break;
            out /= part;
        }
        return out.string();
    }

    // Whether path lies in the scratch folder.
    bool inside(const std::string& path) const
    {
        const fs::path absolute = fs::absolute(path).lexically_normal();
        const auto [end, unused] = std::mismatch(root.begin(), root.end(), absolute.begin(), absolute.end());
        return end == root.end();
    }

    // Takes away the folders a state folder made of path needed, deepest first: removing only
    // empty folders leaves the data sets (and anything that held something before) alone.
    void removeMade(const std::string& path) const
    {
        if (path.empty())
            return;
        std::error_code error;
        for (fs::path folder = fs::absolute(path, error).lexically_normal();
             inside(folder.string()) && folder != root; folder = folder.parent_path())
            fs::remove(folder, error);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzInput input;
    static Scratch scratch;

    std::vector<std::string> fields = input.fields(data, size);
    fields.resize(std::max<std::size_t>(fields.size(), 3));
    const std::vector<std::string> args(fields.begin() + 3, fields.end());
    std::string error;
    const auto options = acceptedOrExplained(democore::CommandLine::parse(args, error), error);
    if (!options)
        return 0;
    if (options->startMs && (*options->startMs < 0 || !options->developer))
        if (!options->help && !options->version)
            std::abort();

    democore::DataLocation::Inputs inputs;
    inputs.xdgStateHome = scratch.confined(fields[0], true);
    inputs.home = scratch.confined(fields[1]);
    inputs.workingDir = scratch.confined(fields[2]);
    // Only looked at, never written to: left as given.
    inputs.explicitData = options->dataDir;
    inputs.executable = (scratch.root / "prefix" / "bin" / "sorrelvane").string();
    inputs.installedData = (scratch.root / "prefix" / "share" / "sorrelvane").string();
    const democore::DataLocation location = democore::DataLocation::choose(inputs);
    if (!location.outputDir().empty() && !scratch.inside(location.outputDir()))
        std::abort();
    if (!location.dataFound() && location.problem().empty())
        std::abort(); // a run without its data says so
    // Also when making it failed half-way.
    scratch.removeMade(democore::DataLocation::stateFolder(inputs.xdgStateHome, inputs.home));
    return 0;
}
