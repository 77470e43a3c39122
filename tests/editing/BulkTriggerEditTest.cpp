// Many trigger lines deleted as one step in one pass (a box around a whole list): the document
// and the list as if they went one by one, and undo and redo to the byte, with other lines,
// CR LF endings and a second list around them.
#include "editing/EditHistory.h"

#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace democore;

namespace {

std::string script(int count, const std::string& ending)
{
    std::string s = "trigger other" + ending + "{" + ending + "\t7 1" + ending + "}" + ending + "trigger hits" + ending +
                    "{" + ending;
    for (int i = 0; i < count; ++i)
        s += "  " + std::to_string((i * 37) % 1000) + " " + std::to_string(i) + ending; // out of order in the file
    return s + "}" + ending + "event e" + ending + "{" + ending + "\ttime = 5" + ending + "}" + ending;
}

struct Case {
    const char* ending;
    int every; // every how manyth line goes
};

class BulkTriggerEdit : public ::testing::TestWithParam<Case> {};

TEST_P(BulkTriggerEdit, DeletesInOneStepAsOneByOneWouldAndUndoesToTheByte)
{
    constexpr int Count = 60;
    const std::string text = script(Count, GetParam().ending);
    ScriptLoader loader;
    Params params;
    SyncManager sync;
    ScriptDocument document = ScriptDocument::load("t.txt", text, loader, params, sync);
    EditHistory history(document, params, sync);
    Params params1;
    SyncManager sync1;
    ScriptDocument single = ScriptDocument::load("t.txt", text, loader, params1, sync1);
    EditHistory oneByOne(single, params1, sync1);

    std::vector<std::size_t> chosen;
    const auto sites = document.triggerSites("hits");
    for (std::size_t i = 0; i < sites.size(); i += static_cast<std::size_t>(GetParam().every))
        chosen.push_back(sites[i]);
    ASSERT_GT(chosen.size(), 16u);
    ASSERT_TRUE(history.removeTriggers(chosen));
    for (const auto id : chosen)
        ASSERT_TRUE(oneByOne.removeTrigger(id));
    EXPECT_EQ(history.steps(), 1u);
    EXPECT_EQ(document.bytes(), single.bytes());
    EXPECT_EQ(sync.triggerLists().at("hits").triggers(), sync1.triggerLists().at("hits").triggers());
    EXPECT_EQ(sync.triggerLists().at("other").count(), 1);

    // What is left still edits as before: a trigger added lands in order, the event moves.
    ASSERT_TRUE(history.addTrigger("hits", Trigger{500, 9}));
    ASSERT_TRUE(oneByOne.addTrigger("hits", Trigger{500, 9}));
    EXPECT_EQ(document.bytes(), single.bytes());
    ValueSite event;
    event.kind = ValueSite::Kind::Event;
    event.name = "e";
    event.key = "time";
    ASSERT_TRUE(history.setValue(*document.find(event), 6));
    EXPECT_EQ(sync.events().at("e").getTime(), 6);

    while (history.canUndo())
        ASSERT_TRUE(history.undo());
    EXPECT_EQ(document.bytes(), text);
    Params fresh;
    SyncManager freshSync;
    ScriptDocument::load("t.txt", text, loader, fresh, freshSync);
    EXPECT_EQ(sync.triggerLists().at("hits").triggers(), freshSync.triggerLists().at("hits").triggers());
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(sync.triggerLists().at("hits").count(), Count - static_cast<int>(chosen.size()));
    // The sites still read back what the document holds.
    for (const auto id : document.triggerSites("hits"))
        EXPECT_EQ(document.text(id), std::to_string(document.trigger(id).time));
}

INSTANTIATE_TEST_SUITE_P(EndingsAndShares, BulkTriggerEdit,
                         ::testing::Values(Case{"\n", 1}, Case{"\n", 3}, Case{"\r\n", 2}, Case{"\r\n", 1}));

} // namespace
