// ScratchRun: what the benchmark programs that run the real program share. They run in a
// scratch folder of their own holding a link to the data set (the engine reads data/ relative
// to the working folder), with the music on OpenAL Soft's null device unless ALSOFT_DRIVERS says
// otherwise; the folder goes when the run ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

class ScratchRun {
public:
    // root holds data/; ok() is false (and a line on stderr says why) when it does not.
    ScratchRun(const std::filesystem::path& root, const std::string& program) : root_(root)
    {
        namespace fs = std::filesystem;
        if (!fs::is_regular_file(root / "data" / "script.txt")) {
            std::fprintf(stderr, "%s: no data/script.txt in %s\n", program.c_str(), root.c_str());
            return;
        }
        setenv("ALSOFT_DRIVERS", "null", 0);
        folder_ = fs::temp_directory_path() / (program + "_" + std::to_string(::getpid()));
        std::error_code ec;
        fs::create_directories(folder_, ec);
        fs::create_directory_symlink(root / "data", folder_ / "data", ec);
        fs::current_path(folder_, ec);
        ok_ = !ec;
    }
    ~ScratchRun()
    {
        std::error_code ec;
        if (folder_.empty())
            return;
        std::filesystem::current_path(root_, ec);
        std::filesystem::remove_all(folder_, ec);
    }
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    bool ok() const { return ok_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path root_;
    std::filesystem::path folder_;
    bool ok_ = false;
};
