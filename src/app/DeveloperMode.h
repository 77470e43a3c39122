// DeveloperMode: the live tuning of developer mode. It owns the loaded script as a document and
// the history of its edits, applied to the stores it is given (the program hands in the ones the
// scenes read, so an edit shows in the next frame), and takes the parameter panel's edits, undo,
// redo and save. A reload rebuilds the document and starts a new history with the unsaved edits
// put again where they still fit; those that do not go to the recovery file, as do unsaved edits
// at exit. It learns which values the scenes read only when they start, and asks for a restart
// of the scenes when one of them changes; another program's save while edits are unsaved waits
// for the maker's choice: reload (the edits put again where they fit) or keep the demo's version.
#pragma once

#include "developer/InitReads.h"
#include "developer/ParamEditSink.h"
#include "editing/EditHistory.h"
#include "editing/SaveDecisions.h"
#include "editing/ScriptDocument.h"
#include "core/LoadProblems.h"
#include "script/ScriptConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace democore {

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

    void requestRevert(const ParamRef& ref) override;
    void resolveConflict(bool reload) override;

    bool hasUnsavedChanges() const override;
    std::optional<std::string> savedText(const ParamRef& ref) const override;
    std::string note() const override { return note_; }
    bool restartsScenes(const ParamRef& ref) const override { return initReads_.isInitOnly(ref); }
    std::vector<ConfigValue> configValues() const override;
    bool hasConflict() const override { return conflict_; }

    // What the program is asked to do, once per frame: restart the scenes (a value they read only
    // when they start changed), or read the script again and restart them, as F2 does (the
    // maker chose to reload after a conflict).
    enum class Request { None, RestartScenes, Reload };
    Request takeRequest();
    // The scenes' start is marked with it (what they read then).
    InitReads& initReads() { return initReads_; }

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
    // Parameter and config sites by target; they come and go only with a load.
    static std::string siteKey(const ValueSite& site);
    void indexSites();
    std::string savedTextOf(const ParamRef& ref, const ScriptDocument& from) const;
    // The value now: the store's, or a config key's as its text reads.
    std::optional<ParamValue> current(const ParamRef& ref) const;
    // What the init-only values hold now, to see whether a step changed one.
    std::vector<std::vector<SiteValue>> initOnlyValues() const;
    void restartIfChanged(const std::vector<std::vector<SiteValue>>& before);
    // Bytes into the recovery file, said in the log and on stderr.
    void recover(const std::string& bytes, const std::string& what);

    std::string scriptPath_;
    Params& params_;
    SyncManager& sync_;
    Hooks hooks_;
    ScriptDocument document_;
    ScriptDocument saved_; // the document as last read or saved
    std::unordered_map<std::string, ScriptDocument::SiteId> sites_;
    std::vector<ScriptDocument::SiteId> configSites_; // in file order
    std::optional<EditHistory> history_;
    // The edit the panel has open: its value as last sent, and whether it was refused.
    std::optional<ParamRef> open_;
    std::optional<ParamValue> last_;
    std::optional<ScriptDocument::SiteId> dragSite_;
    std::string note_;
    InitReads initReads_{params_};
    Request request_ = Request::None;
    bool conflict_ = false;
    // The outside file the maker chose to keep the demo's version over: no conflict again for it.
    std::optional<std::string> keptOver_;
    LoadProblems scriptProblems_; // the last load's
};

} // namespace democore
