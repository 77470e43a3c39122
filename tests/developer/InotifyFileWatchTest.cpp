// The inotify watch against a real temporary folder: plain writes, a rename over a file, a
// delete, the per-poll cap, and folders that are missing, files, or go away.
#include "developer/InotifyFileWatch.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using democore::FileWatch;
using democore::InotifyFileWatch;
namespace fs = std::filesystem;

namespace {

class InotifyFileWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test process already works in a scratch folder of its own.
        fs::create_directories("watched");
        ASSERT_TRUE(watch.addFolder(folder));
    }

    static void write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path) << text;
    }

    // Polls until the named changes have all been seen (inotify queues them as the calls
    // return, so the first poll normally has them); bounded, never timed.
    std::set<std::string> pollFor(const std::set<std::string>& wanted, int maxPolls = 1000)
    {
        std::set<std::string> seen;
        for (int i = 0; i < maxPolls && !std::includes(seen.begin(), seen.end(), wanted.begin(), wanted.end()); ++i) {
            std::vector<FileWatch::Change> changes;
            watch.poll(changes);
            for (const auto& change : changes) {
                EXPECT_EQ(change.folder, folder);
                seen.insert(change.name);
            }
        }
        return seen;
    }

    const std::string folder = "watched/";
    InotifyFileWatch watch;
};

} // namespace

TEST_F(InotifyFileWatchTest, WritesRenamesAndDeletesAreReportedByName)
{
    write("watched/script.txt", "one");
    EXPECT_EQ(pollFor({"script.txt"}), std::set<std::string>{"script.txt"});

    // Save by rename: the new text goes to a temporary file that then replaces the original.
    write("watched/script.txt.tmp", "two");
    fs::rename("watched/script.txt.tmp", "watched/script.txt");
    EXPECT_EQ(pollFor({"script.txt.tmp", "script.txt"}), (std::set<std::string>{"script.txt.tmp", "script.txt"}));

    // The rename replaced the file the first write made; the folder watch goes on regardless.
    write("watched/script.txt", "three");
    EXPECT_EQ(pollFor({"script.txt"}), std::set<std::string>{"script.txt"});

    fs::remove("watched/script.txt");
    EXPECT_EQ(pollFor({"script.txt"}), std::set<std::string>{"script.txt"});

    // Subfolders are not files anybody loads.
    fs::create_directory("watched/sub");
    std::vector<FileWatch::Change> changes;
    watch.poll(changes);
    EXPECT_TRUE(changes.empty());
}

TEST_F(InotifyFileWatchTest, OnePollHandsOutABoundedShareAndLosesNothing)
{
    std::set<std::string> names;
    for (int i = 0; i < 150; ++i) {
        names.insert("f" + std::to_string(i) + ".fs");
        write("watched/f" + std::to_string(i) + ".fs", "x");
    }
    std::vector<FileWatch::Change> first;
    watch.poll(first);
    EXPECT_LE(first.size(), InotifyFileWatch::MaxChangesPerPoll);
    EXPECT_FALSE(first.empty());
    std::set<std::string> seen;
    for (const auto& change : first)
        seen.insert(change.name);
    const auto rest = pollFor(names);
    seen.insert(rest.begin(), rest.end());
    EXPECT_EQ(seen, names);
}

TEST(InotifyFileWatch, FoldersThatCannotBeWatchedAreLoggedOnceAndSkipped)
{
    std::ofstream("plain.txt") << "not a folder";
    fs::create_directories("many");
    InotifyFileWatch watch;
    LogCapture log;
    EXPECT_FALSE(watch.addFolder("missing/"));
    EXPECT_FALSE(watch.addFolder("plain.txt"));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"file watch: cannot watch missing/ (No such file or directory)",
                                                        "file watch: cannot watch plain.txt (Not a directory)"}));

    for (std::size_t i = 0; i < InotifyFileWatch::MaxFolders; ++i) {
        const std::string folder = "many/" + std::to_string(i) + "/";
        fs::create_directories(folder);
        EXPECT_TRUE(watch.addFolder(folder));
    }
    fs::create_directories("many/extra");
    EXPECT_FALSE(watch.addFolder("many/extra/"));
    std::vector<FileWatch::Change> changes;
    watch.poll(changes);
    EXPECT_TRUE(changes.empty());
}

TEST_F(InotifyFileWatchTest, AWatchedFolderThatGoesAwayEndsItsWatch)
{
    LogCapture log;
    fs::remove_all("watched");
    pollFor({"never"}, 50);
    EXPECT_TRUE(log.contains("file watch: stopped watching watched/ (the folder is gone)"));
    // A new folder of the same name is not watched; polling stays quiet and safe.
    fs::create_directories("watched");
    write("watched/script.txt", "x");
    EXPECT_TRUE(pollFor({"script.txt"}, 20).empty());
}
