// The history over a document and its stores: undo and redo back to the byte, a drag that counts
// once, the saved mark, and the unsaved edits carried over to a document read again.
#include "editing/EditHistory.h"

#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "support/LogCapture.h"
#include "support/ScriptStoreChecks.h"
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace democore;

namespace {

// The tests search this text for pieces such as 1.0, 5000, 0.5 0.5 0.5 and the row 300 50 and
// replace the first hit, so a new value placed earlier with the same digits would redirect those
// edits.
const std::string Script = "namespace title\n{\n\tfloat speed = 1.0\n\tcolor3 tint = 0.5 0.5 0.5\n}\n"
                           "event fade\n{\n\ttime = 5000\n\tlength = 2000\n}\n"
                           "trigger hits\n{\n\t100 50\n\t300 50\n}\n";

// A document with its stores and a history working on all three. The history is declared last, so
// it is destroyed before the objects it was built over, and they have to stay in place while it is
// in use.
struct Loaded {
    Params params;
    SyncManager sync;
    ScriptDocument document;
    std::unique_ptr<EditHistory> history;

    explicit Loaded(const std::string& bytes)
    {
        ScriptLoader loader;
        // The document must be loaded before the history is made over it. The loader ends with the
        // constructor, so later edits have to work without it.
        document = ScriptDocument::load("test.txt", bytes, loader, params, sync);
        history = std::make_unique<EditHistory>(document, params, sync);
    }

    // Finds a value's id by name and key. Several trigger rows share both, so for hits and time
    // the result is the live row with the lowest id: 100 in the freshly loaded script.
    std::size_t site(const std::string& name, const std::string& key, int component = 0) const
    {
        // Ids of removed values can still lie below siteCount, hence the isLive check before a
        // site is compared.
        for (std::size_t id = 0; id < document.siteCount(); ++id)
            if (document.isLive(id) && document.site(id).name == name && document.site(id).key == key &&
                document.site(id).component == component)
                return id;
        // This marks the test as failed but does not stop it, so the caller goes on with site 0
        // and later failures may only follow from this one.
        ADD_FAILURE() << "no site " << name << " " << key;
        return 0;
    }

    // The stores equal a fresh load of these bytes.
    std::string storesAre(const std::string& bytes) const
    {
        // The bytes are parsed into stores of their own, which no edit has touched, so anything an
        // edit left wrong in the members shows up as a difference.
        Params p;
        SyncManager s;
        ScriptLoader().loadText("test.txt", bytes, p, s);
        // An empty string means no difference. The sync stores are compared only when the
        // parameters agree, so a parameter problem hides a sync problem until it is solved.
        const std::string problem = storechecks::compareParams(params, p);
        return problem.empty() ? storechecks::compareSync(sync, s) : problem;
    }
};

TEST(EditHistory, UndoAndRedoWalkBackAndForthToTheByte)
{
    LogCapture quiet;
    Loaded l(Script);
    // states[0] holds the loaded bytes and states[i] the bytes after i edits, which lets both
    // loops below check an undo or redo by its index.
    std::vector<std::string> states{l.document.bytes()};
    ASSERT_TRUE(l.history->setText(l.site("title", "speed"), "2.5"));
    states.push_back(l.document.bytes());
    ASSERT_TRUE(l.history->setText(l.site("title", "tint", 1), "0.125"));
    states.push_back(l.document.bytes());
    ASSERT_TRUE(l.history->addTrigger("hits", {200, 10}));
    states.push_back(l.document.bytes());
    // 350 is later than the other times in the block (100, 200 and 300 before this edit), so the
    // edit can change the order of the triggers and not just a number. Undo has to bring that
    // order back too.
    ASSERT_TRUE(l.history->setText(l.site("hits", "time"), "350"));
    states.push_back(l.document.bytes());
    ASSERT_TRUE(l.history->removeTrigger(l.site("hits", "time")));
    states.push_back(l.document.bytes());
    ASSERT_TRUE(l.history->setText(l.site("fade", "length"), "10"));
    states.push_back(l.document.bytes());
    // Six edits give seven states, so six steps are expected.
    EXPECT_EQ(l.history->steps(), states.size() - 1);

    // The sixth undo leads from states[6] to states[5], the last one from states[1] to states[0].
    // The index is unsigned, so the loop has to stop at 1.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(l.history->undo()) << i;
        EXPECT_EQ(l.document.bytes(), states[i - 1]) << i;
        EXPECT_EQ(l.storesAre(states[i - 1]), "") << i;
    }
    EXPECT_FALSE(l.history->undo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(l.history->redo()) << i;
        EXPECT_EQ(l.document.bytes(), states[i]) << i;
        EXPECT_EQ(l.storesAre(states[i]), "") << i;
    }
    EXPECT_FALSE(l.history->redo());
    // A new edit after an undo drops what could have been redone.
    ASSERT_TRUE(l.history->undo());
    ASSERT_TRUE(l.history->setText(l.site("title", "speed"), "9"));
    EXPECT_FALSE(l.history->canRedo());
}

TEST(EditHistory, ADragIsOneStepHoweverManyValuesItWentThrough)
{
    LogCapture quiet;
    Loaded l(Script);
    // Both ids are looked up once and used through all drags, undos and redos below, so these
    // operations must not renumber the sites.
    const std::size_t speed = l.site("title", "speed");
    const std::size_t time = l.site("hits", "time");

    ASSERT_TRUE(l.history->beginDrag(speed));
    // The values run from 1.125 to 4.75 in eighths. A float holds eighths exactly, which is why
    // the store can be compared with plain equality.
    for (int i = 1; i <= 30; ++i) {
        ASSERT_TRUE(l.history->dragValue(1.0f + static_cast<float>(i) / 8.0f));
        // The dragged value is in the store at once, before commitDrag makes a step of it.
        EXPECT_EQ(l.params.getFloat("title", "speed"), 1.0f + static_cast<float>(i) / 8.0f);
    }
    EXPECT_FALSE(l.history->dragText("fast"));  // refused, the drag goes on
    EXPECT_TRUE(l.history->isModified());
    l.history->commitDrag();
    EXPECT_EQ(l.history->steps(), 1u);
    EXPECT_EQ(l.document.text(speed), "4.75");

    // A trigger dragged across its neighbour and back is one step too.
    ASSERT_TRUE(l.history->beginDrag(time));
    // The time goes from 100 to 200, passes the trigger at 300 on its way to 400 and 500, and ends
    // before it again at 250.
    for (const char* t : {"200", "400", "500", "250"})
        ASSERT_TRUE(l.history->dragText(t));
    // The drag is still open here, so the stores have to match the document in the middle of a
    // drag as well.
    EXPECT_EQ(l.storesAre(l.document.bytes()), "");
    // Another call commits the drag first.
    ASSERT_TRUE(l.history->undo());
    // steps() still counts a step that was undone but can be redone: the speed drag and the
    // trigger drag make two, though the second has just been taken back.
    EXPECT_EQ(l.history->steps(), 2u);
    EXPECT_EQ(l.document.text(time), "100");
    ASSERT_TRUE(l.history->undo());
    EXPECT_EQ(l.document.bytes(), Script);
    EXPECT_EQ(l.storesAre(Script), "");

    // A drag that comes back where it started, or is cancelled, leaves no step.
    ASSERT_TRUE(l.history->redo());
    // After two undos and one redo the speed is 4.75 and the trigger's time 100, with the trigger
    // drag still waiting to be redone.
    const std::string before = l.document.bytes();
    ASSERT_TRUE(l.history->beginDrag(speed));
    ASSERT_TRUE(l.history->dragText("7"));
    // 4.75 is the text the drag started from, so the commit finds no change to record.
    ASSERT_TRUE(l.history->dragText("4.75"));
    l.history->commitDrag();
    ASSERT_TRUE(l.history->beginDrag(speed));
    ASSERT_TRUE(l.history->dragText("8"));
    l.history->cancelDrag();
    EXPECT_EQ(l.document.bytes(), before);
    EXPECT_EQ(l.storesAre(before), "");
    EXPECT_TRUE(l.history->canRedo());  // the redo list outlived both
}

TEST(EditHistory, UndoingPastTheSaveMakesTheDocumentUnsavedAgain)
{
    LogCapture quiet;
    Loaded l(Script);
    const std::size_t speed = l.site("title", "speed");
    EXPECT_FALSE(l.history->isModified());
    ASSERT_TRUE(l.history->setText(speed, "2"));
    ASSERT_TRUE(l.history->setText(speed, "3"));
    EXPECT_TRUE(l.history->isModified());
    // The save stands after the second edit, with the speed at 3. The table below moves away from
    // this point and back to it.
    l.history->markSaved();
    const std::string saved = l.document.bytes();
    EXPECT_FALSE(l.history->isModified());

    struct Step {
        const char* what;
        std::function<bool()> act;
        bool modified;
    };
    // The rows run in order on one history, so each starts where the one before ended: the speed
    // goes 2, 3, 4, 3, 2, 3. The last row gives the same text as the saved file and still expects
    // modified, because the answer depends on the steps and not on comparing bytes.
    const std::vector<Step> steps = {
        {"undo past the save", [&] { return l.history->undo(); }, true},
        {"redo back to it", [&] { return l.history->redo(); }, false},
        {"edit after it", [&] { return l.history->setText(speed, "4"); }, true},
        {"undo back to it", [&] { return l.history->undo(); }, false},
        {"undo before it", [&] { return l.history->undo(); }, true},
        // A new edit here drops the steps the save stood on: unsaved for good.
        {"edit on another branch", [&] { return l.history->setText(speed, "3"); }, true},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(s.act()) << s.what;
        EXPECT_EQ(l.history->isModified(), s.modified) << s.what;
        // Whatever the way, the unsaved edits lead from the saved file to this document.
        Loaded fromSaved(saved);
        // reapply returns the edits it could not apply, so empty means that all went in. After an
        // undo past the save, the unsaved edits have to contain the way back, here from 3 to 2.
        EXPECT_TRUE(fromSaved.history->reapply(l.history->unsavedEdits()).empty()) << s.what;
        EXPECT_EQ(fromSaved.document.bytes(), l.document.bytes()) << s.what;
    }
}

TEST(EditHistory, UnsavedEditsAreAppliedAgainToTheFileAnotherProgramChanged)
{
    LogCapture quiet;
    Loaded l(Script);
    ASSERT_TRUE(l.history->setText(l.site("title", "speed"), "2"));
    ASSERT_TRUE(l.history->setText(l.site("title", "tint", 2), "0.9"));
    ASSERT_TRUE(l.history->setText(l.site("fade", "time"), "6000"));
    ASSERT_TRUE(l.history->addTrigger("hits", {200, 5}));

    // Meanwhile an editor changed the tint's last number and the fade's time, and added a line.
    std::string disk = Script;
    // Only the third number changes, the one edited to 0.9 above. The edit expected 0.5 there and
    // finds 0.7, so it has to be left over rather than overwrite the other program's value.
    disk.replace(disk.find("0.5 0.5 0.5"), 11, "0.5 0.5 0.7");
    disk.replace(disk.find("5000"), 4, "5500");
    // The new first line moves all later lines down by one, so the edits cannot be placed by their
    // old line numbers or offsets.
    disk.insert(0, "# tuned by hand\n");

    Loaded fresh(disk);
    const std::vector<ScriptEdit> left = fresh.history->reapply(l.history->unsavedEdits());
    // Speed and the new trigger go in, while the tint and the fade's time come back, in the order
    // in which they were made.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].site.key, "tint");
    EXPECT_EQ(left[1].site.name, "fade");
    std::string expected = disk;
    expected.replace(expected.find("1.0"), 3, "2");
    // A replace of length 0 inserts. The added row is expected between 100 and 300, at its place
    // in time.
    expected.replace(expected.find("\t300 50"), 0, "\t200 5\n");
    EXPECT_EQ(fresh.document.bytes(), expected);
    EXPECT_EQ(fresh.storesAre(expected), "");
    // They are the new history's steps, unsaved.
    EXPECT_TRUE(fresh.history->isModified());
    EXPECT_EQ(fresh.history->steps(), 2u);
}

TEST(EditHistory, ConfigEditsGoToTheSink)
{
    LogCapture quiet;
    Loaded l("config\n{\n\tjumptime = 15000\n\tsound = true\n}\n");
    std::vector<ScriptConfig> seen;
    // The sink is called for an undo as well as for an edit, so two calls are expected, first with
    // 2000 and then with the old 15000.
    l.history->setConfigSink([&](const ScriptConfig& c) { seen.push_back(c); });
    ASSERT_TRUE(l.history->setText(l.site("", "jumptime"), "2000"));
    ASSERT_TRUE(l.history->undo());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].jumpTime, 2000);
    EXPECT_EQ(seen[1].jumpTime, 15000);
    // The script sets sound, yet it has no value here: the config handed over by the undo of
    // jumptime does not carry this untouched setting.
    EXPECT_FALSE(seen[1].sound.has_value());
}

// Found by the document's fuzz harness: words written into an empty string, taken out and put
// back left a blank behind once everything was undone.
TEST(EditHistory, AStringsWordsComeAndGoWithTheBlankBeforeThem)
{
    // The lines differ in what surrounds the value: nothing after the =, a blank and a ;, doubled
    // blanks, no = at all, words behind a ;, and a TAB before it.
    const std::vector<std::string> scripts = {
        "namespace a\n{\n\tstring s =\n}\n",
        "namespace a\n{\n\tstring s = ;\n}\n",
        "namespace a\n{\n\tstring s =  two  blanks\n}\n",
        "namespace a\n{\n\tstring s x\n}\n",
        "namespace a\n{\n\tstring s = ;words\n}\n",
        "namespace a\n{\n\tstring s =\t;\n}\n",
    };
    LogCapture quiet;
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        Loaded l(script);
        const std::size_t s = l.site("a", "s");
        // Among the texts are one that looks like a number, one with two inner blanks, and an
        // empty one set twice in a row, where the second call changes nothing but must still
        // succeed.
        for (const char* text : {"2147483647", "", "a  b", "", "", "x"}) {
            ASSERT_TRUE(l.history->setText(s, text)) << text;
            EXPECT_EQ(l.storesAre(l.document.bytes()), "") << text;
        }
        // The loops ask canUndo and canRedo instead of counting, so it does not matter whether the
        // repeated empty text made a step.
        while (l.history->canUndo())
            ASSERT_TRUE(l.history->undo());
        EXPECT_EQ(l.document.bytes(), script);
        while (l.history->canRedo())
            ASSERT_TRUE(l.history->redo());
        EXPECT_EQ(l.params.getString("a", "s"), "x");
        EXPECT_EQ(l.storesAre(l.document.bytes()), "");
    }
}

} // namespace

namespace {

TEST(EditHistory, AGroupOfEditsIsUndoneAndRedoneAsOneStep)
{
    Loaded loaded(Script);
    EditHistory& history = *loaded.history;
    ASSERT_TRUE(history.setText(loaded.site("title", "speed"), "2"));
    // The edits up to endGroup take effect one by one but form a single step, so one undo takes
    // back both tint numbers.
    history.beginGroup();
    ASSERT_TRUE(history.setText(loaded.site("title", "tint", 0), "0.25"));
    ASSERT_TRUE(history.setText(loaded.site("title", "tint", 2), "0.75"));
    history.endGroup();
    const std::string grouped = loaded.document.bytes();
    ASSERT_TRUE(history.setText(loaded.site("fade", "time"), "6000")); // after the group: a step of its own

    ASSERT_TRUE(history.undo());
    EXPECT_EQ(loaded.document.bytes(), grouped);
    ASSERT_TRUE(history.undo()); // both numbers of the group
    EXPECT_NE(loaded.document.bytes().find("color3 tint = 0.5 0.5 0.5"), std::string::npos);
    EXPECT_NE(loaded.document.bytes().find("speed = 2"), std::string::npos) << "the step before the group stays";
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(loaded.document.bytes(), grouped);
    EXPECT_EQ(loaded.storesAre(grouped), "");
    // Two undos are enough for three edits, the group and then the speed. The document was never
    // marked saved, so the loaded state is the one that counts as unmodified.
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(loaded.document.bytes(), Script);
    EXPECT_FALSE(history.isModified());
}

} // namespace
