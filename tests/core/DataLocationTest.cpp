// Which data set a run uses and where its log goes: the working directory's data/, --data, the
// installed share folder beside the program or where it was configured, and the state folder.
#include "core/DataLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace democore;
namespace fs = std::filesystem;

namespace {

// Gives each test its own tree under "where" in the working directory: "project",
// "prefix/share/sorrelvane" and "configured" each hold a data set, "elsewhere" holds none, and
// "home" starts empty. A test picks its case through the working directory it passes to inputs(),
// then removes or damages folders to close off the choices it does not want. TearDown() removes
// the tree again.
class DataLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is fixed, so a run that broke off can leave the tree behind; clearing it first
        // keeps old folders from deciding a choice.
        base_ = fs::current_path() / "where";
        fs::remove_all(base_);
        makeDataSet(base_ / "project");
        makeDataSet(base_ / "prefix" / "share" / "sorrelvane");
        makeDataSet(base_ / "configured");
        fs::create_directories(base_ / "elsewhere");
        fs::create_directories(base_ / "home");
        fs::create_directories(base_ / "prefix" / "bin");
    }
    void TearDown() override
    {
        std::error_code ignored;
        // One test takes write permission off "home", and entries inside a folder cannot be
        // deleted without it, so the permission comes back before the removal. The error code
        // overloads keep a failed cleanup from throwing out of the fixture.
        fs::permissions(base_ / "home", fs::perms::owner_all, ignored);
        fs::remove_all(base_, ignored);
    }

    static void makeDataSet(const fs::path& root)
    {
        // The smallest data set these tests use is a root with data/script.txt holding an empty
        // config block. The temporary stream closes at the end of its statement, so the file is
        // complete before choose() looks.
        fs::create_directories(root / "data");
        std::ofstream(root / "data" / "script.txt") << "config\n{\n}\n";
    }

    DataLocation::Inputs inputs(const std::string& working) const
    {
        // The explicit data folder and the XDG state folder are not filled in; tests that need
        // them set them on the returned value. Only the bin folder of the executable exists, not
        // the program itself, so its path alone has to lead to the share folder.
        DataLocation::Inputs in;
        in.workingDir = (base_ / working).string();
        in.executable = (base_ / "prefix" / "bin" / "sorrelvane").string();
        in.installedData = (base_ / "configured").string();
        in.home = (base_ / "home").string();
        return in;
    }

    std::string at(const std::string& relative) const { return (base_ / relative).string(); }

    fs::path base_;
};

TEST_F(DataLocationTest, WorkingDirectoryWithDataKeepsEverythingThere)
{
    // The share folder and the configured one exist here too, so this also checks the order: data
    // in the working directory wins over both.
    const auto location = DataLocation::choose(inputs("project"));
    EXPECT_TRUE(location.dataFound());
    EXPECT_TRUE(location.inWorkingDir());
    EXPECT_EQ(location.root(), at("project"));
    EXPECT_EQ(location.outputDir(), at("project"));
    EXPECT_TRUE(location.problem().empty());
    EXPECT_FALSE(fs::exists(base_ / "home" / ".local")) << "no state folder for a run from the source tree";

    // A damaged data set here is still the one to run on, its log beside it.
    fs::remove(base_ / "project" / "data" / "script.txt");
    // A folder takes the script's name, so script.txt exists but cannot be read as text. The run
    // must not move on to the intact data sets elsewhere.
    fs::create_directories(base_ / "project" / "data" / "script.txt");
    const auto damaged = DataLocation::choose(inputs("project"));
    EXPECT_TRUE(damaged.inWorkingDir());
    EXPECT_EQ(damaged.outputDir(), at("project"));
}

TEST_F(DataLocationTest, InstalledRunsFindTheirDataAndLogToTheStateFolder)
{
    struct Case {
        const char* what;
        bool besideProgram;  // the share folder next to bin/ exists
        const char* xdgState; // relative to the scratch base, or "" for unset
        const char* root;
        const char* output;
    };
    // The second row expects <base>/state/sorrelvane, which nothing in the fixture creates, so the
    // directory check below proves that choose() made it. Removing the share folder is not undone
    // between rows, so a row that needs it must stand before the last one.
    const Case cases[] = {
        {"beside the program, default state folder", true, "", "prefix/share/sorrelvane", "home/.local/state/sorrelvane"},
        {"XDG_STATE_HOME is used when set", true, "state", "prefix/share/sorrelvane", "state/sorrelvane"},
        {"configured prefix when nothing is beside it", false, "", "configured", "home/.local/state/sorrelvane"},
    };
    for (const Case& c : cases) { // the share folder beside the program goes in the last case
        SCOPED_TRACE(c.what);
        if (!c.besideProgram)
            fs::remove_all(base_ / "prefix" / "share");
        auto in = inputs("elsewhere");
        // An empty string leaves the field as inputs() returned it, which stands for the variable
        // being unset.
        if (*c.xdgState)
            in.xdgStateHome = at(c.xdgState);
        const auto location = DataLocation::choose(in);
        EXPECT_TRUE(location.dataFound());
        EXPECT_FALSE(location.inWorkingDir());
        EXPECT_EQ(location.root(), at(c.root));
        EXPECT_EQ(location.outputDir(), at(c.output));
        EXPECT_TRUE(fs::is_directory(location.outputDir())) << "the state folder is created when missing";
        EXPECT_EQ(location.logPath(), at(c.output) + "/log.txt");
        EXPECT_TRUE(location.problem().empty()) << location.problem();
    }
}

TEST_F(DataLocationTest, RelativeXdgStateHomeIsIgnored)
{
    // A relative value would make the log's place depend on where the program was started, so the
    // home folder is used instead. With neither value there is no state folder at all, and the
    // empty result keeps a path such as /.local/state from being built out of an empty home.
    EXPECT_EQ(DataLocation::stateFolder("relative/state", "/home/u"), "/home/u/.local/state/sorrelvane");
    EXPECT_EQ(DataLocation::stateFolder("/x/state", "/home/u"), "/x/state/sorrelvane");
    EXPECT_EQ(DataLocation::stateFolder("", ""), "");
}

TEST_F(DataLocationTest, UnwritableStateFolderTurnsTheLogOffWithAReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    // Read and execute still let the program look into the folder, but .local can no longer be
    // created in it. The data set must be found all the same: losing the log does not stop the
    // run.
    fs::permissions(base_ / "home", fs::perms::owner_read | fs::perms::owner_exec);
    const auto location = DataLocation::choose(inputs("elsewhere"));
    EXPECT_TRUE(location.dataFound());
    EXPECT_TRUE(location.outputDir().empty());
    EXPECT_TRUE(location.logPath().empty());
    EXPECT_NE(location.problem().find("cannot write to the state folder"), std::string::npos) << location.problem();
}

TEST_F(DataLocationTest, StateFolderBlockedByAFileTurnsTheLogOff)
{
    fs::create_directories(base_ / "home" / ".local");
    // With a plain file named "state" in the way, no folder can be made below it. This blocks root
    // as well, so the failure is still tested where the permission test is skipped.
    std::ofstream(base_ / "home" / ".local" / "state") << "not a folder\n";
    const auto location = DataLocation::choose(inputs("elsewhere"));
    EXPECT_TRUE(location.outputDir().empty());
    EXPECT_NE(location.problem().find("cannot write to the state folder"), std::string::npos) << location.problem();
}

TEST_F(DataLocationTest, NothingFoundRunsOnFromTheWorkingDirectory)
{
    // With both installed sets gone and "elsewhere" empty, every place to look fails. The root
    // falls back to the working directory, yet the log still goes to the state folder, so here
    // problem() is filled although an output folder exists.
    fs::remove_all(base_ / "prefix" / "share");
    fs::remove_all(base_ / "configured");
    const auto location = DataLocation::choose(inputs("elsewhere"));
    EXPECT_FALSE(location.dataFound());
    EXPECT_EQ(location.root(), at("elsewhere"));
    EXPECT_EQ(location.outputDir(), at("home/.local/state/sorrelvane"));
    EXPECT_NE(location.problem().find("no data set found"), std::string::npos) << location.problem();
}

TEST_F(DataLocationTest, ExplicitDataFolder)
{
    // Two near misses: "notdata" has a proper script but the wrong folder name, and
    // "file-instead/data" has the right name but a folder where the script should be.
    fs::create_directories(base_ / "notdata");
    std::ofstream(base_ / "notdata" / "script.txt") << "config\n{\n}\n";
    fs::create_directories(base_ / "file-instead" / "data");
    fs::create_directories(base_ / "file-instead" / "data" / "script.txt");
    struct Case {
        const char* given;
        const char* root; // "" when refused
        const char* problem;
    };
    // Either the root or its data folder may be given, and the root comes back in both forms. The
    // trailing slash has its own row because std::filesystem sees an empty last name in
    // "configured/data/", so comparing that name with "data" needs care.
    const Case cases[] = {
        {"configured", "configured", ""},
        {"configured/data", "configured", ""},
        {"configured/data/", "configured", ""},
        {"nowhere/data", "", "no script.txt in that directory"},
        {"notdata", "", "a directory named data"},
        {"file-instead/data", "", "no script.txt in that directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The working directory has a good data set on purpose. A refused folder must still give
        // an empty root and no data, not a quiet fallback to "project".
        auto in = inputs("project");
        in.explicitData = at(c.given);
        const auto location = DataLocation::choose(in);
        EXPECT_EQ(location.root(), *c.root ? at(c.root) : std::string());
        EXPECT_EQ(location.dataFound(), *c.root != '\0');
        if (*c.problem) {
            EXPECT_NE(location.problem().find(c.problem), std::string::npos) << location.problem();
        }
        if (*c.root) {
            // Another data set than the working directory's: the output is not mixed into it.
            EXPECT_EQ(location.outputDir(), at("home/.local/state/sorrelvane"));
        }
    }
}

} // namespace
