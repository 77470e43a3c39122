/*
 * Settles which folder a run works from and where it writes its output. The process state is
 * gathered first, and choose then decides from those inputs and the file system: an explicit
 * folder, then a data folder in the working directory, then the installed one. A refused explicit
 * folder ends the choice with an empty root and no fallback. Output stays in the working directory
 * only when the data was found there; otherwise the state folder is created and used.
 */
#include "core/DataLocation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace democore {

namespace fs = std::filesystem;

namespace {

std::string canonicalOr(const std::string& path)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

// Creates the folder when missing and checks that a file can be made in it.
bool writableFolder(const std::string& dir)
{
    std::error_code error;
    fs::create_directories(dir, error);
    // This decides, not the error of the creation, so a folder that already exists passes.
    if (!fs::is_directory(dir, error))
        return false;
    // Making a file in a folder takes both write and search permission.
    return access(dir.c_str(), W_OK | X_OK) == 0;
}

} // namespace

DataLocation::Inputs DataLocation::fromProcess(const std::string& explicitData)
{
    Inputs inputs;
    std::error_code error;
    // With an error_code a failed lookup yields an empty path instead of throwing.
    inputs.workingDir = fs::current_path(error).string();
    inputs.explicitData = explicitData;
    inputs.executable = fs::read_symlink("/proc/self/exe", error).string();
#ifdef SORRELVANE_INSTALLED_DATA
    inputs.installedData = SORRELVANE_INSTALLED_DATA;
#endif
    if (const char* state = std::getenv("XDG_STATE_HOME"))
        inputs.xdgStateHome = state;
    if (const char* home = std::getenv("HOME"))
        inputs.home = home;
    return inputs;
}

bool DataLocation::holdsData(const std::string& dir)
{
    std::error_code error;
    return !dir.empty() && fs::is_regular_file(fs::path(dir) / "data" / "script.txt", error);
}

std::string DataLocation::stateFolder(const std::string& xdgStateHome, const std::string& home)
{
    // A relative XDG_STATE_HOME is invalid and is to be ignored.
    if (!xdgStateHome.empty() && fs::path(xdgStateHome).is_absolute())
        return (fs::path(xdgStateHome) / "sorrelvane").string();
    if (!home.empty())
        return (fs::path(home) / ".local" / "state" / "sorrelvane").string();
    return {};
}

std::string DataLocation::installedRoot(const Inputs& inputs)
{
    // Beside the program first (a moved prefix still works), then the configured prefix.
    std::string candidates[2];
    // Two levels up from the program: /opt/bin/demo gives /opt/share/sorrelvane.
    if (!inputs.executable.empty())
        candidates[0] = (fs::path(inputs.executable).parent_path().parent_path() / "share" / "sorrelvane").string();
    candidates[1] = inputs.installedData;
    for (const std::string& candidate : candidates)
        if (holdsData(candidate))
            return canonicalOr(candidate);
    return {};
}

DataLocation DataLocation::choose(const Inputs& inputs)
{
    DataLocation location;
    // Resolved like the chosen root, so the comparison below still matches when one of them was
    // reached through a symbolic link.
    const std::string working = canonicalOr(inputs.workingDir);

    if (!inputs.explicitData.empty()) {
        const fs::path given = fs::absolute(fs::path(inputs.explicitData));
        std::error_code error;
        // A trailing slash leaves no file name, so "/a/data/" becomes "/a/data" and the test for
        // the name data works.
        const fs::path named = given.has_filename() ? given : given.parent_path();
        if (holdsData(named.string())) {
            location.root_ = canonicalOr(named.string());
        } else if (!fs::is_regular_file(named / "script.txt", error)) {
            location.problem_ = "no script.txt in that directory";
            location.found_ = false;
        } else if (named.filename() != "data") {
            // Every path inside the data set starts with data/.
            location.problem_ = "the demo reads its files from a directory named data";
            location.found_ = false;
        } else {
            // The data folder itself was given, so the root is the folder above it.
            location.root_ = canonicalOr(named.parent_path().string());
        }
    } else if (std::error_code error; fs::is_directory(fs::path(working) / "data", error)) {
        // A data/ folder here is the maker's, however damaged: run on it, each bad file logged.
        location.root_ = working;
    } else {
        location.root_ = installedRoot(inputs);
        if (location.root_.empty()) {
            // Nothing anywhere: run on from here, each missing file getting its log line.
            location.problem_ = "no data set found in " + working +
                                (inputs.installedData.empty() ? "" : " or " + inputs.installedData);
            // The working directory stands in as root, but found_ turns false, which sends the
            // output to the state folder.
            location.root_ = working;
            location.found_ = false;
        }
    }

    if (location.root_.empty())
        return location;

    location.inWorkingDir_ = location.found_ && location.root_ == working;
    if (location.inWorkingDir_) {
        location.outputDir_ = working;
        return location;
    }
    const std::string state = stateFolder(inputs.xdgStateHome, inputs.home);
    // The folder is tried only here, so a run that stays in its working directory creates nothing.
    // A failure is appended to an earlier problem and leaves outputDir_ empty.
    if (!state.empty() && writableFolder(state))
        location.outputDir_ = state;
    else
        location.problem_ += (location.problem_.empty() ? "" : "; ") + std::string("cannot write to the state folder " + (state.empty() ? std::string("(HOME is not set)") : state) +
                            "; the log is off for this run");
    return location;
}

} // namespace democore
