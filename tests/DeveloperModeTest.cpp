// The live tuning on stores of its own: edits through the panel's sink reach the store and the
// script's text, undo takes both back byte for byte, a drag is one step, a value without a site
// changes nothing; the own save, another program's save and a conflict; the recovery file.
#include "app/DeveloperMode.h"

#include "core/FileUtils.h"
#include "editing/SaveDecisions.h"
#include "script/Params.h"
#include "support/ScriptStoreChecks.h"
#include "sync/SyncManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace democore;
using demomath::Color3;
using demomath::Vector3;

namespace {

// One value of each type the edits cover, with a trailing remark on glow to show that an edit
// replaces only the value. Tests compare whole files and single lines with this text byte for
// byte, so tabs, spacing and number spelling matter.
const char* const Script = "namespace title\n"
                           "{\n"
                           "\tfloat glow = 0.4 # kept\n"
                           "\tint steps = 6\n"
                           "\tbool flash = true\n"
                           "\tstring word = hello\n"
                           "\tvector3 pos = 0.0 0.15 0.0\n"
                           "\tcolor3 tint = 0.5 0.75 1.0\n"
                           "}\n";

// Binary mode stops the platform from translating line ends, which would upset the byte
// comparisons. The stream closes on return, so the bytes are in the file before the caller goes
// on.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A value missing under this namespace, key and type counts as not held, the same as a different
// value.
bool holds(const Params& params, const ParamRef& ref, const ParamValue& value)
{
    const auto stored = params.find(ref.ns, ref.key, ref.kind);
    return stored && storechecks::sameValue(*stored, value);
}

std::string fileBytes(const std::string& path) { return readFileContents(path, 1 << 20).value_or("<none>"); }

class DeveloperModeTest : public ::testing::Test {
protected:
    // All tests share one path, so a recovery file left by an earlier test goes first. The script
    // must be on disk before load(), which fills the store and the document from it.
    void SetUp() override
    {
        std::filesystem::remove(SaveDecisions::recoveryPath(path));
        writeFile(path, Script);
        mode.load();
    }

    // One whole edit as the panel sends it: begun, its updates, committed.
    void edit(const ParamRef& ref, const std::vector<ParamValue>& values)
    {
        mode.beginEdit(ref);
        for (const ParamValue& value : values)
            mode.updateEdit(ref, value);
        mode.commitEdit(ref);
    }

    // The order matters: members are initialised from top to bottom, and mode is built from the
    // path, store and sync manager above it.
    std::string path = "live-script.txt";
    Params params;
    SyncManager sync;
    DeveloperMode mode{path, params, sync};
};

TEST_F(DeveloperModeTest, AnEditChangesStoreAndTextAndUndoRestoresBoth)
{
    struct Case {
        ParamRef ref;
        ParamValue value;
        ParamValue stored; // what the store holds after it
        std::string line;  // the script's line after it
    };
    // The stored value equals the one sent except for the string: "Bright" is put in lower case
    // both in the store and in the script. The fractions sent are exact in binary, so comparing
    // them involves no rounding.
    const Case cases[] = {
        {{"title", "glow", ParamType::Float}, 0.625f, 0.625f, "\tfloat glow = 0.625 # kept"},
        {{"title", "steps", ParamType::Int}, 9, 9, "\tint steps = 9"},
        {{"title", "flash", ParamType::Bool}, false, false, "\tbool flash = false"},
        {{"title", "word", ParamType::String}, std::string("Bright"), std::string("bright"), "\tstring word = bright"},
        {{"title", "pos", ParamType::Vector3}, Vector3(0.0f, 0.5f, 0.0f), Vector3(0.0f, 0.5f, 0.0f),
         "\tvector3 pos = 0.0 0.5 0.0"},
        {{"title", "tint", ParamType::Color3}, Color3(0.5f, 0.75f, 0.25f), Color3(0.5f, 0.75f, 0.25f),
         "\tcolor3 tint = 0.5 0.75 0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref.key);
        // A copy taken before the edit, to compare with after the undo.
        const ParamValue before = *params.find(c.ref.ns, c.ref.key, c.ref.kind);
        edit(c.ref, {c.value});
        EXPECT_TRUE(holds(params, c.ref, c.stored));
        EXPECT_NE(mode.document().bytes().find(c.line + "\n"), std::string::npos) << mode.document().bytes();
        EXPECT_TRUE(mode.hasUnsavedChanges());
        // There is a saved text only while the value differs from the saved script; after the undo
        // below it is gone again.
        EXPECT_TRUE(mode.savedText(c.ref).has_value());
        mode.requestUndo();
        EXPECT_EQ(mode.document().bytes(), Script);
        EXPECT_TRUE(holds(params, c.ref, before));
        EXPECT_FALSE(mode.hasUnsavedChanges());
        EXPECT_FALSE(mode.savedText(c.ref).has_value());
        mode.requestRedo();
        EXPECT_TRUE(holds(params, c.ref, c.stored));
        // Takes the redone edit back, because the next case expects an undo to lead to the
        // untouched script.
        mode.requestUndo();
    }
}

TEST_F(DeveloperModeTest, ADragIsOneStepAndARefusedValueChangesNothing)
{
    const ParamRef glow{"title", "glow", ParamType::Float};
    // Four updates between one begin and one commit make a single step, so the undo below goes
    // from 0.8 straight to 0.4 and not to 0.7.
    edit(glow, {0.5f, 0.6f, 0.7f, 0.8f});
    EXPECT_EQ(mode.history().steps(), 1u);
    EXPECT_TRUE(holds(params, {"title", "glow", ParamType::Float}, ParamValue(0.8f)));
    EXPECT_EQ(mode.savedText(glow), "0.4");
    mode.requestUndo();
    EXPECT_TRUE(holds(params, {"title", "glow", ParamType::Float}, ParamValue(0.4f)));
    EXPECT_EQ(mode.document().bytes(), Script);

    params.addFloat("title", "unwritten", 1.0f); // in the store but not in the file
    // Three ways to have no place in the script: a key that is only in the store, a known key
    // under the wrong type, and a known key in an unknown namespace.
    const ParamRef refused[] = {{"title", "unwritten", ParamType::Float}, {"title", "glow", ParamType::Int},
                                {"elsewhere", "glow", ParamType::Float}};
    for (const ParamRef& ref : refused) {
        SCOPED_TRACE(ref.ns + "." + ref.key);
        // Sent once as a float and once as an int, so each reference gets a value of its own type
        // as well as one of the other.
        edit(ref, {2.0f});
        edit(ref, {2});
        EXPECT_EQ(mode.document().bytes(), Script);
        EXPECT_FALSE(mode.hasUnsavedChanges());
    }
    EXPECT_TRUE(holds(params, {"title", "unwritten", ParamType::Float}, ParamValue(1.0f)));
}

TEST_F(DeveloperModeTest, TheOwnSaveAnotherProgramsSaveAndAConflictAreToldApart)
{
    using Change = SaveDecisions::DiskChange;
    const ParamRef glow{"title", "glow", ParamType::Float};
    edit(glow, {0.5f});
    mode.requestSave();
    EXPECT_EQ(fileBytes(path), mode.document().bytes());
    EXPECT_FALSE(mode.hasUnsavedChanges());
    EXPECT_EQ(mode.diskChange(), Change::None); // the own save
    EXPECT_TRUE(mode.history().canUndo());      // and the history stays

    writeFile(path, Script); // someone else, nothing unsaved here
    // The change is only reported. Nothing loads it here, so the document still holds 0.5 when the
    // next edit begins.
    EXPECT_EQ(mode.diskChange(), Change::Reload);

    edit(glow, {0.75f});
    // The same outside file now counts as a conflict, because there is an unsaved edit that a
    // reload could lose.
    EXPECT_EQ(mode.diskChange(), Change::Conflict);
    EXPECT_FALSE(mode.note().empty());
    mode.requestSave(); // refused: the other program's bytes stay
    EXPECT_EQ(fileBytes(path), Script);
    EXPECT_TRUE(mode.hasUnsavedChanges());
}

TEST_F(DeveloperModeTest, AReloadKeepsUnsavedEditsThatStillFit)
{
    edit({"title", "glow", ParamType::Float}, {0.5f});
    mode.load();
    // The file still says 0.4; load() puts the unsaved 0.5 back on top of it. No edit was dropped,
    // so no recovery file is left behind.
    EXPECT_TRUE(holds(params, {"title", "glow", ParamType::Float}, ParamValue(0.5f)));
    EXPECT_TRUE(mode.hasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(SaveDecisions::recoveryPath(path)));
}

TEST_F(DeveloperModeTest, TheRecoveryFileHoldsUnsavedEditsAndIsNotWrittenWithout)
{
    const std::string recovery = SaveDecisions::recoveryPath(path);
    // The result tells whether a file was written: false with no edit at all, and false again
    // below once the edit has been saved.
    EXPECT_FALSE(mode.writeRecoveryIfUnsaved());
    EXPECT_FALSE(std::filesystem::exists(recovery));

    edit({"title", "steps", ParamType::Int}, {7});
    mode.requestSave();
    EXPECT_FALSE(mode.writeRecoveryIfUnsaved());
    EXPECT_FALSE(std::filesystem::exists(recovery));

    edit({"title", "steps", ParamType::Int}, {8});
    EXPECT_TRUE(mode.writeRecoveryIfUnsaved());
    EXPECT_EQ(fileBytes(recovery), mode.document().bytes());
    // The script keeps the saved 7 while the recovery file holds the 8.
    EXPECT_NE(fileBytes(path), fileBytes(recovery)); // the script itself is left alone
}

} // namespace

namespace {

// The demo's start as the scenes' init does it: what is read between the marks.
void sceneStart(DeveloperMode& mode, Params& params)
{
    // Only reads between the two marks count as made by the scenes' start. The values returned are
    // ignored; the reading itself is what gets recorded.
    mode.initReads().beginInit();
    params.getInt("title", "steps");
    params.getFloat("title", "glow");
    params.getVector3("title", "pos");
    mode.initReads().endInit();
}

} // namespace

TEST_F(DeveloperModeTest, AValueReadOnlyAtTheScenesStartRestartsThemWhenItChanges)
{
    using Request = DeveloperMode::Request;
    const ParamRef steps{"title", "steps", ParamType::Int};
    const ParamRef glow{"title", "glow", ParamType::Float};
    const ParamRef pos{"title", "pos", ParamType::Vector3};
    sceneStart(mode, params);
    // This read lies outside the marks. It shows that frames pick the value up by themselves, so
    // changing glow needs no restart, while steps and pos were read at the start alone.
    params.getFloat("title", "glow"); // a frame reads it too
    EXPECT_TRUE(mode.restartsScenes(steps));
    EXPECT_TRUE(mode.restartsScenes(pos));
    EXPECT_FALSE(mode.restartsScenes(glow));
    EXPECT_FALSE(mode.restartsScenes({"title", "flash", ParamType::Bool})) << "never read";
    EXPECT_FALSE(mode.restartsScenes({"title", "steps", ParamType::Float})) << "another table";

    edit(glow, {0.5f});
    EXPECT_EQ(mode.takeRequest(), Request::None);
    edit(steps, {7, 8});
    // The two updates of one edit leave a single request, and taking it clears it.
    EXPECT_EQ(mode.takeRequest(), Request::RestartScenes);
    EXPECT_EQ(mode.takeRequest(), Request::None) << "asked once";
    // The steps edit is the newer one, so undo meets it first and glow second, and redo brings
    // them back in the opposite order. Each step asks for a restart according to the value it
    // touches, whichever command made the change.
    const struct {
        const char* what;
        std::function<void()> step;
        Request expected;
    } steps_[] = {
        {"undo of the count", [this] { mode.requestUndo(); }, Request::RestartScenes},
        {"undo of the float", [this] { mode.requestUndo(); }, Request::None},
        {"redo of the float", [this] { mode.requestRedo(); }, Request::None},
        {"redo of the count", [this] { mode.requestRedo(); }, Request::RestartScenes},
        {"the count set back", [this, steps] { mode.requestRevert(steps); }, Request::RestartScenes},
        {"the float set back", [this, glow] { mode.requestRevert(glow); }, Request::None},
    };
    for (const auto& s : steps_) {
        SCOPED_TRACE(s.what);
        s.step();
        EXPECT_EQ(mode.takeRequest(), s.expected);
    }
    EXPECT_TRUE(mode.history().canUndo()) << "a restart keeps the history";

    // Another start that no longer reads the count forgets it.
    mode.initReads().beginInit();
    mode.initReads().endInit();
    EXPECT_FALSE(mode.restartsScenes(steps));
}

TEST_F(DeveloperModeTest, OneValueIsSetBackToItsSavedTextAsOneStep)
{
    const ParamRef pos{"title", "pos", ParamType::Vector3};
    const ParamRef glow{"title", "glow", ParamType::Float};
    // The first update changes x from 0 to 0.25 and the second y from 0.15 to 0.5, so a drag that
    // moves to another number of the vector starts a new step.
    edit(pos, {Vector3(0.25f, 0.15f, 0.0f), Vector3(0.25f, 0.5f, 0.0f)}); // two numbers, two steps
    edit(glow, {0.5f});
    const std::string edited = mode.document().bytes();

    // The glow edit is newer than both steps of pos, so this cannot be a plain undo: the saved
    // text of pos is written back as a new step, and glow stays at 0.5.
    mode.requestRevert(pos);
    EXPECT_TRUE(holds(params, pos, Vector3(0.0f, 0.15f, 0.0f)));
    EXPECT_EQ(mode.savedText(pos), std::nullopt);
    EXPECT_EQ(mode.savedText(glow), "0.4") << "the other value keeps its change";
    EXPECT_NE(mode.document().bytes().find("\tvector3 pos = 0.0 0.15 0.0\n"), std::string::npos);

    mode.requestUndo(); // the whole setting back, both numbers
    EXPECT_EQ(mode.document().bytes(), edited);
    EXPECT_TRUE(holds(params, pos, Vector3(0.25f, 0.5f, 0.0f)));
    mode.requestRedo();
    mode.requestRevert(glow);
    EXPECT_EQ(mode.document().bytes(), Script);
    // With both values back at their saved text the document equals the file, so nothing is
    // unsaved even though the history still holds steps.
    EXPECT_FALSE(mode.hasUnsavedChanges());

    const std::size_t before = mode.history().steps();
    mode.requestRevert(glow); // nothing to set back
    EXPECT_EQ(mode.history().steps(), before);
}

TEST_F(DeveloperModeTest, TheConfigBlockIsListedAndEditableWhereItMeansSomethingWhileRunning)
{
    // The config block goes in front of the usual script. The fixture's own mode has loaded the
    // file without it, so the test works on a second DeveloperMode with the same path and store.
    writeFile(path, std::string("config\n{\n\tsong = tune.ogg\n\tendtime = 9000\n\tjumptime = 1500\n\tsound = true\n"
                                "\tdevelopermode = true\n}\n") +
                        Script);
    std::vector<ScriptConfig> applied;
    DeveloperMode::Hooks hooks;
    // The hook writes to applied by reference; applied is declared before withConfig and so
    // outlives it.
    hooks.applyConfig = [&applied](const ScriptConfig& config) { applied.push_back(config); };
    DeveloperMode withConfig(path, params, sync, hooks);
    withConfig.load(false);
    EXPECT_TRUE(applied.empty()) << "the start-up's config stands";

    const auto values = withConfig.configValues();
    // Must stop the test on a mismatch, since the loop below uses the same index into the five
    // expected rows. The values come in the order of the file.
    ASSERT_EQ(values.size(), 5u);
    const struct {
        const char* key;
        ParamValue value;
        bool editable;
    } expected[] = {{"song", std::string("tune.ogg"), false},
                    {"endtime", 9000, false},
                    {"jumptime", 1500, true},
                    {"sound", true, true},
                    {"developermode", true, false}};
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(values[i].key, expected[i].key);
        EXPECT_TRUE(storechecks::sameValue(values[i].value, expected[i].value));
        EXPECT_EQ(values[i].editable, expected[i].editable);
    }

    // A config value is addressed with an empty namespace and true as the fourth member.
    const ParamRef jump{"", "jumptime", ParamType::Int, true};
    withConfig.beginEdit(jump);
    withConfig.updateEdit(jump, 2500);
    withConfig.commitEdit(jump);
    // The whole edit calls the hook once, and the config passed on carries only what changed:
    // jumpTime is set, song is empty.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.back().jumpTime, 2500);
    EXPECT_FALSE(applied.back().song) << "only the key edited";
    EXPECT_NE(withConfig.document().bytes().find("\tjumptime = 2500\n"), std::string::npos);
    EXPECT_EQ(withConfig.savedText(jump), "1500");

    const ParamRef sound{"", "sound", ParamType::Bool, true};
    withConfig.beginEdit(sound);
    withConfig.updateEdit(sound, false);
    withConfig.commitEdit(sound);
    EXPECT_EQ(applied.back().sound, false);

    withConfig.requestRevert(jump);
    EXPECT_EQ(applied.back().jumpTime, 1500);
    // The revert is the newest step, so undo takes that back and leaves the sound edit alone:
    // jumptime goes 1500 to 2500 again.
    withConfig.requestUndo();
    EXPECT_EQ(applied.back().jumpTime, 2500);
}

TEST_F(DeveloperModeTest, AConflictWaitsForTheMakersChoiceToReloadOrKeep)
{
    using Change = SaveDecisions::DiskChange;
    const ParamRef glow{"title", "glow", ParamType::Float};
    const ParamRef steps{"title", "steps", ParamType::Int};
    edit(glow, {0.5f});
    edit(steps, {9});
    std::string outside = Script;
    // "steps = 6" is 9 characters long, so exactly that text is exchanged and the rest of the line
    // stays.
    outside.replace(outside.find("steps = 6"), 9, "steps = 4"); // the other program changed the same value
    outside += "# a note from the text editor\n";
    writeFile(path, outside);

    EXPECT_EQ(mode.diskChange(), Change::Conflict);
    EXPECT_TRUE(mode.hasConflict());
    mode.requestSave();
    EXPECT_EQ(fileBytes(path), outside) << "no choice yet: not saved over";

    SCOPED_TRACE("reload");
    // Choosing to reload does not load by itself. It leaves a request that the caller takes and
    // answers with load().
    mode.resolveConflict(true);
    EXPECT_EQ(mode.takeRequest(), DeveloperMode::Request::Reload);
    mode.load(); // what F2 does, asked for by the choice
    EXPECT_FALSE(mode.hasConflict());
    // An edit is put back only if the file still has the text it started from. For glow that is
    // 0.4, so 0.5 returns; steps was edited from 6 but the file now says 4, so the 9 is dropped
    // and named in the note.
    EXPECT_TRUE(holds(params, glow, 0.5f)) << "the edit that still finds its value is put back";
    EXPECT_TRUE(holds(params, steps, 4)) << "the outside change of the other stands";
    EXPECT_NE(mode.note().find("title steps"), std::string::npos) << mode.note();
    EXPECT_NE(mode.document().bytes().find("# a note from the text editor"), std::string::npos);
    // One edit could not be put back, so the recovery file remains, unlike after a reload where
    // all edits fit.
    EXPECT_TRUE(std::filesystem::exists(SaveDecisions::recoveryPath(path)));
}

TEST_F(DeveloperModeTest, KeepingTheDemosVersionLetsTheNextSaveWriteOverTheOutsideFile)
{
    using Change = SaveDecisions::DiskChange;
    edit({"title", "glow", ParamType::Float}, {0.5f});
    const std::string outside = std::string(Script) + "# outside\n";
    writeFile(path, outside);
    ASSERT_EQ(mode.diskChange(), Change::Conflict);

    // Keeping the demo's version asks for no reload; the unsaved edit stays in the store, and the
    // file on disk is not touched until the next save.
    mode.resolveConflict(false);
    EXPECT_FALSE(mode.hasConflict());
    EXPECT_EQ(mode.takeRequest(), DeveloperMode::Request::None);
    EXPECT_EQ(mode.diskChange(), Change::None) << "the file kept over is no new conflict";
    EXPECT_TRUE(holds(params, {"title", "glow", ParamType::Float}, 0.5f));

    // The choice covers only the bytes that were on disk at that moment, so one more outside line
    // raises the conflict again.
    writeFile(path, outside + "# again\n");
    EXPECT_EQ(mode.diskChange(), Change::Conflict) << "a newer outside save is";
    mode.resolveConflict(false);
    mode.requestSave();
    EXPECT_EQ(fileBytes(path), mode.document().bytes());
    // The save writes the demo's document whole and merges nothing, so both outside remarks are
    // gone.
    EXPECT_EQ(fileBytes(path).find("# outside"), std::string::npos);
    EXPECT_FALSE(mode.hasUnsavedChanges());
}
