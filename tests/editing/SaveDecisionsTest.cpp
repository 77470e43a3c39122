// The save decisions over bytes and the writes: the demo's own save is recognised by content, a
// change by someone else is a reload or (with unsaved edits) a conflict, and the recovery file
// lands beside the script.
#include "editing/SaveDecisions.h"

#include "core/FileUtils.h"
#include "editing/EditHistory.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "support/LogCapture.h"
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace democore;
using Change = SaveDecisions::DiskChange;

namespace {

// Equal bytes mean no change, whether or not edits are unsaved. Only when the bytes differ do
// unsaved edits decide between Reload and Conflict.
TEST(SaveDecisions, OnDiskChangeTable)
{
    const struct {
        // No value stands for a file without readable contents. It differs from an empty file: the
        // last row, with an empty file known as empty, is no change.
        std::optional<std::string> onDisk;
        std::string lastKnown;
        bool unsaved;
        Change expected;
    } cases[] = {
        {"a\n", "a\n", false, Change::None},
        {"a\n", "a\n", true, Change::None},  // the own save seen by the watch: nothing to do
        {"b\n", "a\n", false, Change::Reload},
        {"b\n", "a\n", true, Change::Conflict},
        {"a\r\n", "a\n", false, Change::Reload},  // bytes, not lines
        {std::nullopt, "a\n", false, Change::Reload},
        {std::nullopt, "a\n", true, Change::Conflict},
        {"", "", true, Change::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveDecisions::onDiskChange(c.onDisk, c.lastKnown, c.unsaved), c.expected)
            << (c.onDisk ? *c.onDisk : "(none)") << " / " << c.lastKnown << " / " << c.unsaved;
}

TEST(SaveDecisions, TheOwnSaveIsRecognisedAndAnotherProgramsIsNot)
{
    LogCapture quiet;
    const std::string path = "script.txt";
    // CRLF endings and no final newline make any rewriting of line ends visible. The file is
    // written in binary mode so that the platform does not translate them.
    const std::string original = "namespace a\r\n{\r\n\tfloat x = 1\r\n}";
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before it is read below.
    std::ofstream(path, std::ios::binary) << original;

    Params params;
    SyncManager sync;
    ScriptLoader loader;
    ScriptDocument document =
        ScriptDocument::load(path, *readFileContents(path, MaxTextFileBytes), loader, params, sync);
    EditHistory history(document, params, sync);
    ASSERT_TRUE(history.setText(0, "2"));
    // The edit exists only in memory. The file is compared with fileBytes, the contents last known
    // on disk, and not with the edited bytes.
    EXPECT_EQ(SaveDecisions::onDiskChange(readFileContents(path, MaxTextFileBytes), document.fileBytes(),
                                          history.isModified()),
              Change::None);

    // After the write, markWritten makes the new bytes the known contents and markSaved clears the
    // modified state. Without markWritten the demo's own save would look like a change by someone
    // else.
    ASSERT_TRUE(SaveDecisions::writeScript(path, document.bytes()));
    document.markWritten();
    history.markSaved();
    EXPECT_EQ(readFileContents(path, MaxTextFileBytes), "namespace a\r\n{\r\n\tfloat x = 2\r\n}");
    EXPECT_EQ(SaveDecisions::onDiskChange(readFileContents(path, MaxTextFileBytes), document.fileBytes(),
                                          history.isModified()),
              Change::None);

    // An editor writes the file while an edit is unsaved.
    ASSERT_TRUE(history.setText(0, "3"));
    // The file goes back to x = 1 while the last known contents say 2. Having been known earlier
    // does not help: only the latest contents count.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << original;
    EXPECT_EQ(SaveDecisions::onDiskChange(readFileContents(path, MaxTextFileBytes), document.fileBytes(),
                                          history.isModified()),
              Change::Conflict);
}

TEST(SaveDecisions, RecoveryGoesBesideTheScriptAndAFailedWriteSaysSo)
{
    LogCapture quiet;
    std::filesystem::create_directory("data");
    EXPECT_EQ(SaveDecisions::recoveryPath("data/script.txt"), "data/script.txt.recovered");
    ASSERT_TRUE(SaveDecisions::writeRecovery("data/script.txt", "unsaved\n"));
    EXPECT_EQ(readFileContents("data/script.txt.recovered", 100), "unsaved\n");
    // Writing the recovery file must not create or touch the script itself.
    EXPECT_FALSE(std::filesystem::exists("data/script.txt"));
    // The directory does not exist. Both writes have to report this by returning false, and
    // neither may create it.
    EXPECT_FALSE(SaveDecisions::writeScript("missing/script.txt", "x"));
    EXPECT_FALSE(SaveDecisions::writeRecovery("missing/script.txt", "x"));
}

} // namespace
