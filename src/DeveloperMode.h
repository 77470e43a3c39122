// DeveloperMode: the live tuning of developer mode. It owns the loaded script as a document and
// the history of its edits, applied to the stores it is given (the program hands in the ones the
// scenes read, so an edit shows in the next frame), and takes the parameter panel's edits, undo,
// redo and save. A reload rebuilds the document and starts a new history with the unsaved edits
// put again where they still fit; those that do not go to the recovery file, as do unsaved edits
// at exit.
#pragma once

#include "developer/ParamEditSink.h"
#include "editing/EditHistory.h"
#include "editing/SaveDecisions.h"
#include "editing/ScriptDocument.h"
#include "script/ScriptConfig.h"

#include <functional>
#include <optional>
#include <string>

namespace democore {

class LoadProblems;
class Params;
class ScriptLoader;
class SyncManager;

class DeveloperMode : public ParamEditSink {
public:
    struct Hooks {
        std::function<void(ScriptLoader&)> prepareLoader; // registers the resource blocks
        std::function<void(const ScriptConfig&)> applyConfig;
        LoadProblems* problems = nullptr;
    };

    DeveloperMode(std::string scriptPath, Params& params, SyncManager& sync, Hooks hooks);
    DeveloperMode(std::string scriptPath, Params& params, SyncManager& sync);

    // Reads the script once and loads it into the stores with its sites; a new history holding
    // the unsaved edits that still fit. config: whether the config block is applied.
    void load(bool config = true);

    void beginEdit(const ParamRef& ref) override;
    void updateEdit(const ParamRef& ref, const ParamValue& value) override;
    void commitEdit(const ParamRef& ref) override;
    void requestUndo() override;
    void requestRedo() override;
    void requestSave() override;

    bool hasUnsavedChanges() const override;
    std::optional<std::string> savedText(const ParamRef& ref) const override;
    std::string note() const override { return note_; }

    // What a change of the script on disk means: the own save, a reload, or a conflict; a
    // conflict is noted for the panel and leaves everything as it is.
    SaveDecisions::DiskChange diskChange();
    // Unsaved edits into the recovery file beside the script (at exit); false when there are none.
    bool writeRecoveryIfUnsaved();

    const ScriptDocument& document() const { return document_; }
    const EditHistory& history() const { return *history_; }
    // For the timeline strip's editor; a reload makes a new one.
    EditHistory& edits() { return *history_; }
    const std::string& scriptPath() const { return scriptPath_; }

private:
    // The live site of one number (or the text) of a value; nothing when it has none.
    std::optional<ScriptDocument::SiteId> site(const ParamRef& ref, int component) const;
    std::string savedTextOf(const ParamRef& ref, const ScriptDocument& from) const;
    // Bytes into the recovery file, said in the log and on stderr.
    void recover(const std::string& bytes, const std::string& what);

    std::string scriptPath_;
    Params& params_;
    SyncManager& sync_;
    Hooks hooks_;
    ScriptDocument document_;
    ScriptDocument saved_; // the document as last read or saved
    std::optional<EditHistory> history_;
    // The edit the panel has open: its value as last sent, and whether it was refused.
    std::optional<ParamRef> open_;
    std::optional<ParamValue> last_;
    std::optional<ScriptDocument::SiteId> dragSite_;
    std::string note_;
};

} // namespace democore
