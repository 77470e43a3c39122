// DataLocation: which data set a run uses and where its log and script dump go. Started where a
// data/ folder is (in whatever state), both stay in the working directory as they always have;
// otherwise the data comes from --data or the installed share folder and the output goes to the
// user's state folder ($XDG_STATE_HOME/sorrelvane, by default ~/.local/state/sorrelvane),
// created when missing.
#pragma once

#include <string>

namespace democore {

class DataLocation {
public:
    // What a run is started with; all of it comes from the process (working directory, argv[0],
    // environment) or the build, so tests can pass any combination.
    struct Inputs {
        std::string workingDir;
        std::string explicitData;  // --data DIR: a folder holding data/, or the data folder itself
        std::string executable;    // the program's own path (/proc/self/exe)
        std::string installedData; // the share folder the build was configured to install into
        std::string xdgStateHome;
        std::string home;
    };

    // Reads the inputs from this process.
    static Inputs fromProcess(const std::string& explicitData);

    // Picks the folder to work from and the output folder, creating the latter when needed.
    static DataLocation choose(const Inputs& inputs);

    // The folder that holds data/; the program runs with it as working directory. Empty only
    // when a --data folder holds no data set; the working directory when nothing was found.
    const std::string& root() const { return root_; }
    // Where log.txt and script_dump.txt go; empty when no writable place was found (the log then
    // drops its lines, as it does when log.txt cannot be opened).
    const std::string& outputDir() const { return outputDir_; }
    bool inWorkingDir() const { return inWorkingDir_; }
    // A line for the user when something is off (no data found, no writable state folder, a
    // --data folder without a data set); empty otherwise.
    const std::string& problem() const { return problem_; }
    bool dataFound() const { return found_; }

    std::string logPath() const { return outputDir_.empty() ? std::string() : outputDir_ + "/log.txt"; }
    std::string dumpPath() const { return outputDir_.empty() ? std::string() : outputDir_ + "/script_dump.txt"; }

    // The installed folder holding data/: beside the program, then the configured prefix; empty
    // when neither holds a data set. Looks only, creates nothing.
    static std::string installedRoot(const Inputs& inputs);

    // True when dir/data/script.txt is a regular file.
    static bool holdsData(const std::string& dir);
    // $XDG_STATE_HOME/sorrelvane when that is an absolute path, else ~/.local/state/sorrelvane;
    // empty when neither is known.
    static std::string stateFolder(const std::string& xdgStateHome, const std::string& home);

private:
    std::string root_;
    std::string outputDir_;
    bool inWorkingDir_ = false;
    bool found_ = true;
    std::string problem_;
};

} // namespace democore
