// The live tuning on stores of its own: edits through the panel's sink reach the store and the
// script's text, undo takes both back byte for byte, a drag is one step, a value without a site
// changes nothing; the own save, another program's save and a conflict; the recovery file.
#include "DeveloperMode.h"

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

const char* const Script = "namespace title\n"
                           "{\n"
                           "\tfloat glow = 0.4 # kept\n"
                           "\tint steps = 6\n"
                           "\tbool flash = true\n"
                           "\tstring word = hello\n"
                           "\tvector3 pos = 0.0 0.15 0.0\n"
                           "\tcolor3 tint = 0.5 0.75 1.0\n"
                           "}\n";

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool holds(const Params& params, const ParamRef& ref, const ParamValue& value)
{
    const auto stored = params.find(ref.ns, ref.key, ref.kind);
    return stored && storechecks::sameValue(*stored, value);
}

std::string fileBytes(const std::string& path) { return readFileContents(path, 1 << 20).value_or("<none>"); }

class DeveloperModeTest : public ::testing::Test {
protected:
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
        const ParamValue before = *params.find(c.ref.ns, c.ref.key, c.ref.kind);
        edit(c.ref, {c.value});
        EXPECT_TRUE(holds(params, c.ref, c.stored));
        EXPECT_NE(mode.document().bytes().find(c.line + "\n"), std::string::npos) << mode.document().bytes();
        EXPECT_TRUE(mode.hasUnsavedChanges());
        EXPECT_TRUE(mode.savedText(c.ref).has_value());
        mode.requestUndo();
        EXPECT_EQ(mode.document().bytes(), Script);
        EXPECT_TRUE(holds(params, c.ref, before));
        EXPECT_FALSE(mode.hasUnsavedChanges());
        EXPECT_FALSE(mode.savedText(c.ref).has_value());
        mode.requestRedo();
        EXPECT_TRUE(holds(params, c.ref, c.stored));
        mode.requestUndo();
    }
}

TEST_F(DeveloperModeTest, ADragIsOneStepAndARefusedValueChangesNothing)
{
    const ParamRef glow{"title", "glow", ParamType::Float};
    edit(glow, {0.5f, 0.6f, 0.7f, 0.8f});
    EXPECT_EQ(mode.history().steps(), 1u);
    EXPECT_TRUE(holds(params, {"title", "glow", ParamType::Float}, ParamValue(0.8f)));
    EXPECT_EQ(mode.savedText(glow), "0.4");
    mode.requestUndo();
    EXPECT_TRUE(holds(params, {"title", "glow", ParamType::Float}, ParamValue(0.4f)));
    EXPECT_EQ(mode.document().bytes(), Script);

    params.addFloat("title", "unwritten", 1.0f); // in the store but not in the file
    const ParamRef refused[] = {{"title", "unwritten", ParamType::Float}, {"title", "glow", ParamType::Int},
                                {"elsewhere", "glow", ParamType::Float}};
    for (const ParamRef& ref : refused) {
        SCOPED_TRACE(ref.ns + "." + ref.key);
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
    EXPECT_EQ(mode.diskChange(), Change::Reload);

    edit(glow, {0.75f});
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
    EXPECT_TRUE(holds(params, {"title", "glow", ParamType::Float}, ParamValue(0.5f)));
    EXPECT_TRUE(mode.hasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(SaveDecisions::recoveryPath(path)));
}

TEST_F(DeveloperModeTest, TheRecoveryFileHoldsUnsavedEditsAndIsNotWrittenWithout)
{
    const std::string recovery = SaveDecisions::recoveryPath(path);
    EXPECT_FALSE(mode.writeRecoveryIfUnsaved());
    EXPECT_FALSE(std::filesystem::exists(recovery));

    edit({"title", "steps", ParamType::Int}, {7});
    mode.requestSave();
    EXPECT_FALSE(mode.writeRecoveryIfUnsaved());
    EXPECT_FALSE(std::filesystem::exists(recovery));

    edit({"title", "steps", ParamType::Int}, {8});
    EXPECT_TRUE(mode.writeRecoveryIfUnsaved());
    EXPECT_EQ(fileBytes(recovery), mode.document().bytes());
    EXPECT_NE(fileBytes(path), fileBytes(recovery)); // the script itself is left alone
}

} // namespace
