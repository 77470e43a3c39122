/*
 * Edits script values while the demo runs and leaves the script file alone until a save. A load
 * reads the file into document_, copies that to saved_ and indexes its value sites; beginEdit,
 * updateEdit and commitEdit then turn a widget's movement into drags in history_, which works on
 * the document and the parameters. Undo, redo, revert and save first close the open edit. Work
 * that needs the scenes is left in request_ for Demo to take during its update, and diskChange
 * looks for changes made to the file from outside.
 */
#include "app/DeveloperMode.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "editing/SiteText.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <utility>
#include <vector>

namespace democore {

namespace {

// A value as the sites hold it: one entry per number, or the text (lower-cased, as a reload
// stores it).
std::vector<SiteValue> components(const ParamValue& value)
{
    // The entries come in the order of the component numbers: updateEdit takes entry c as the
    // value for the site of component c, so a Color4 must stay r, g, b, a.
    struct Split {
        std::vector<SiteValue> operator()(float v) const { return {v}; }
        std::vector<SiteValue> operator()(int v) const { return {v}; }
        std::vector<SiteValue> operator()(bool v) const { return {v}; }
        std::vector<SiteValue> operator()(unsigned int v) const { return {v}; }
        std::vector<SiteValue> operator()(const demomath::Vector3& v) const { return {v.x, v.y, v.z}; }
        std::vector<SiteValue> operator()(const demomath::Range& v) const { return {v.minimum, v.maximum}; }
        std::vector<SiteValue> operator()(const demomath::Color3& v) const { return {v.r, v.g, v.b}; }
        std::vector<SiteValue> operator()(const demomath::Color4& v) const { return {v.r, v.g, v.b, v.a}; }
        std::vector<SiteValue> operator()(std::string v) const
        {
            std::transform(v.begin(), v.end(), v.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return {v};
        }
    };
    return std::visit(Split{}, value);
}

int componentCount(ParamType type) { return std::max(1, paramComponents(type)); }

} // namespace

DeveloperMode::DeveloperMode(std::string scriptPath, Params& params, SyncManager& sync)
    : DeveloperMode(std::move(scriptPath), params, sync, Hooks())
{
}

DeveloperMode::DeveloperMode(std::string scriptPath, Params& params, SyncManager& sync, Hooks hooks)
    : scriptPath_(std::move(scriptPath)), params_(params), sync_(sync), hooks_(std::move(hooks))
{
    history_.emplace(document_, params_, sync_);
}

void DeveloperMode::load(bool config)
{
    // Unsaved edits outlive a reload (F1, F2, J): put again on the new document where they still fit.
    std::vector<ScriptEdit> unsaved;
    // An open drag is closed before the unsaved edits are collected, so it is among the finished
    // ones.
    if (history_->isDragging())
        history_->commitDrag();
    if (hasUnsavedChanges())
        unsaved = history_->unsavedEdits();
    // Kept because the document is about to be replaced: if edits do not fit the new text, the
    // whole old text goes to the recovery file.
    const std::string before = document_.bytes();
    std::vector<ScriptEdit> left;
    ScriptLoader loader;
    if (hooks_.prepareLoader)
        hooks_.prepareLoader(loader);
    std::optional<std::string> bytes = readFileContents(scriptPath_, ScriptDocument::MaxBytes);
    ScriptLoadResult result;
    if (bytes) {
        // The history refers to the document: a new one goes with a new history.
        history_.reset();
        document_ = ScriptDocument::load(scriptPath_, std::move(*bytes), loader, params_, sync_, &result);
        // Taken before the unsaved edits are put back, so they still count as differences from the
        // file. The index is rebuilt next because site ids belong to one document.
        saved_ = document_;
        indexSites();
        history_.emplace(document_, params_, sync_);
        // The new history starts without the sink the old one had, so it is set again, before
        // reapply can change a config value.
        if (hooks_.applyConfig)
            history_->setConfigSink(hooks_.applyConfig);
        if (!unsaved.empty())
            left = history_->reapply(unsaved);
        if (!left.empty())
            recover(before, "unsaved edits that no longer fit the script");
    } else {
        // Nothing is cleared: the document and its history stay with what the last good load set.
        result = loader.load(scriptPath_, params_, sync_);
        if (!history_)
            history_.emplace(document_, params_, sync_);
    }
    // The site id and the starting value belong to the text before the load, so no edit stays open
    // across it.
    open_.reset();
    last_.reset();
    dragSite_.reset();
    note_.clear();
    conflict_ = false;
    keptOver_.reset();
    // The edits the new text has no place for, named for the panel (their text is in the recovery file).
    for (const ScriptEdit& edit : left) {
        // Two leftovers read as "not put back (changed outside): sky speed, config song".
        note_ += note_.empty() ? "not put back (changed outside):" : ",";
        note_ += " " + (edit.site.kind == ValueSite::Kind::Config ? std::string("config") : edit.site.name) + " " +
                 edit.site.key;
    }
    if (config && hooks_.applyConfig)
        hooks_.applyConfig(result.config);
    scriptProblems_ = result.problems;
    if (hooks_.problems)
        hooks_.problems->replace(LoadProblems::Source::Script, result.problems);
}

std::optional<ScriptDocument::SiteId> DeveloperMode::site(const ParamRef& ref, int component) const
{
    ValueSite target;
    target.key = ref.key;
    if (ref.config) {
        target.kind = ValueSite::Kind::Config;
    } else {
        target.kind = ValueSite::Kind::Param;
        target.name = ref.ns;
        target.type = ref.kind;
        target.component = component;
    }
    const auto found = sites_.find(siteKey(target));
    if (found == sites_.end() || !document_.isLive(found->second))
        return std::nullopt;
    return found->second;
}

std::string DeveloperMode::siteKey(const ValueSite& site)
{
    // The zero bytes keep name and key apart: "ab" with "c" and "a" with "bc" would otherwise give
    // the same text. The last two characters are the type and the component, and the first keeps a
    // config key apart from a parameter.
    std::string key = site.kind == ValueSite::Kind::Config ? "c" : "p";
    key += site.name;
    key += '\0';
    key += site.key;
    key += '\0';
    key += static_cast<char>('0' + static_cast<int>(site.type));
    key += static_cast<char>('0' + site.component);
    return key;
}

void DeveloperMode::indexSites()
{
    // The document's own look-up walks every site: a panel row asks for its own many times a frame.
    sites_.clear();
    configSites_.clear();
    for (ScriptDocument::SiteId id = 0; id < document_.siteCount(); ++id) {
        const ValueSite& at = document_.site(id);
        if (document_.isLive(id) && (at.kind == ValueSite::Kind::Param || at.kind == ValueSite::Kind::Config))
            sites_.emplace(siteKey(at), id);
        if (document_.isLive(id) && at.kind == ValueSite::Kind::Config)
            configSites_.push_back(id);
    }
}

std::optional<ParamValue> DeveloperMode::current(const ParamRef& ref) const
{
    if (!ref.config)
        return params_.find(ref.ns, ref.key, ref.kind);
    // Config values are not looked up in params_; their text in the document is read, so unsaved
    // edits show. Text that does not parse gives no value.
    const auto id = site(ref, 0);
    if (!id)
        return std::nullopt;
    const auto value = SiteText::read(document_.site(*id), document_.text(*id));
    if (!value)
        return std::nullopt;
    return std::visit([](const auto& v) { return ParamValue(v); }, *value);
}

std::vector<DeveloperMode::ConfigValue> DeveloperMode::configValues() const
{
    std::vector<ConfigValue> values;
    for (const ScriptDocument::SiteId id : configSites_) {
        const ValueSite& at = document_.site(id);
        const ParamRef ref{"", at.key, ParamType::Float, true};
        if (const auto value = current(ref))
            // The song and the end time are read once, when the demo starts; developer mode off
            // would take the panel away.
            values.push_back({at.key, *value, at.key == "sound" || at.key == "jumptime"});
    }
    return values;
}

std::vector<std::vector<SiteValue>> DeveloperMode::initOnlyValues() const
{
    std::vector<std::vector<SiteValue>> values;
    for (const ParamRef& ref : initReads_.initOnly()) {
        const auto value = params_.find(ref.ns, ref.key, ref.kind);
        // A parameter that is missing gives an empty entry, so the list keeps its positions and a
        // value that appears or vanishes counts as a change.
        values.push_back(value ? components(*value) : std::vector<SiteValue>());
    }
    return values;
}

void DeveloperMode::restartIfChanged(const std::vector<std::vector<SiteValue>>& before)
{
    // A pending Reload is left alone, since Demo restarts the scenes after it anyway.
    if (request_ == Request::None && initOnlyValues() != before)
        request_ = Request::RestartScenes;
}

DeveloperMode::Request DeveloperMode::takeRequest() { return std::exchange(request_, Request::None); }

void DeveloperMode::beginEdit(const ParamRef& ref)
{
    if (history_->isDragging())
        history_->commitDrag();
    open_ = ref;
    dragSite_.reset();
    // The value where the edit starts, to tell which number a multi-number widget moves.
    last_ = current(ref);
}

void DeveloperMode::updateEdit(const ParamRef& ref, const ParamValue& value)
{
    // Updates are dropped unless beginEdit opened this same reference and found a value for it,
    // and the new value has the reference's type.
    if (!open_ || !(*open_ == ref) || !last_ || paramTypeOf(value) != ref.kind)
        return;
    const std::vector<SiteValue> now = components(value);
    const std::vector<SiteValue> before = components(*last_);
    const int count = std::min<int>({componentCount(ref.kind), static_cast<int>(now.size()),
                                     static_cast<int>(before.size())});
    for (int c = 0; c < count; ++c) {
        // Only the number that moved is edited: a Color3 going from 0.2 0.5 0.9 to 0.2 0.6 0.9
        // touches component 1. A single-number value whose drag has begun is passed on even when
        // it equals the last.
        if (now[c] == before[c] && !(dragSite_ && count == 1))
            continue;
        const auto id = site(ref, c);
        if (!id)
            continue; // not in the file: nothing to edit, quietly
        // A drag belongs to one site, so moving on to another component begins a new one.
        if (dragSite_ != id) {
            if (!history_->beginDrag(*id))
                continue;
            dragSite_ = id;
        }
        if (history_->dragValue(now[c]) && initReads_.isInitOnly(ref) && request_ == Request::None)
            request_ = Request::RestartScenes;
    }
    // Read back rather than copied from value, so the next comparison starts from what the edit
    // left in place.
    last_ = current(ref);
}

void DeveloperMode::commitEdit(const ParamRef& ref)
{
    if (open_ && *open_ == ref && history_->isDragging())
        history_->commitDrag();
    open_.reset();
    last_.reset();
    dragSite_.reset();
}

void DeveloperMode::requestUndo()
{
    // With no edit open this passes an empty reference and only clears the edit state. The
    // snapshot is taken after the commit and before the undo, so it covers the undo alone.
    commitEdit(open_.value_or(ParamRef{}));
    const auto before = initOnlyValues();
    if (history_->undo())
        Log::write("edit undone");
    restartIfChanged(before);
}

void DeveloperMode::requestRedo()
{
    commitEdit(open_.value_or(ParamRef{}));
    const auto before = initOnlyValues();
    if (history_->redo())
        Log::write("edit redone");
    restartIfChanged(before);
}

void DeveloperMode::requestRevert(const ParamRef& ref)
{
    commitEdit(open_.value_or(ParamRef{}));
    const auto before = initOnlyValues();
    bool reverted = false;
    history_->beginGroup();
    for (int c = 0; c < componentCount(ref.kind); ++c) {
        const auto id = site(ref, c);
        // saved_ is a copy of document_, so one id names the same value in both. Components
        // already equal are skipped: a vector with only y changed gets one edit.
        if (!id || !saved_.isLive(*id) || saved_.text(*id) == document_.text(*id))
            continue;
        const std::string text(saved_.text(*id));
        bool done = history_->setText(*id, text);
        if (!done) {
            // A text the reader takes but a new edit may not hold (a number with letters after it).
            if (const auto value = SiteText::read(document_.site(*id), text))
                done = history_->setValue(*id, *value);
        }
        reverted = reverted || done;
    }
    history_->endGroup();
    if (reverted)
        Log::write("set back to its saved value: ", ref.config ? std::string("config") : ref.ns, " ", ref.key);
    restartIfChanged(before);
}

void DeveloperMode::resolveConflict(bool reload)
{
    if (!conflict_)
        return;
    // A reload request replaces a pending RestartScenes, which loses nothing because a reload
    // restarts the scenes too. conflict_ stays set until load clears it, so a save before then is
    // refused.
    if (reload) {
        // What F2 does, from the next frame; the load ends the conflict.
        request_ = Request::Reload;
        Log::write("conflict: reading the changed script again");
        return;
    }
    conflict_ = false;
    // The file's present bytes are remembered so that diskChange can pass over this same outside
    // change and still notice a later one.
    keptOver_ = readFileContents(scriptPath_, ScriptDocument::MaxBytes).value_or(std::string());
    note_ = "keeping the demo's version: the next save writes over the file changed outside";
    Log::write("conflict: ", note_);
    if (hooks_.problems)
        hooks_.problems->replace(LoadProblems::Source::Script, scriptProblems_);
}

void DeveloperMode::requestSave()
{
    commitEdit(open_.value_or(ParamRef{}));
    if (conflict_) {
        // Another program changed the file: writing over it would lose its change, unless the
        // maker chose to keep the demo's version.
        Log::write("not saved: ", note_);
        return;
    }
    // On failure nothing is marked saved, so the edits still count as unsaved and the note tells
    // why.
    if (!SaveDecisions::writeScript(scriptPath_, document_.bytes())) {
        note_ = "could not save " + scriptPath_;
        Log::write(note_);
        return;
    }
    history_->markSaved();
    document_.markWritten();
    saved_ = document_;
    keptOver_.reset();
    note_.clear();
    Log::write("script saved to ", scriptPath_);
}

// Edits that were all set back leave nothing unsaved.
bool DeveloperMode::hasUnsavedChanges() const
{
    // A value moved from 5 to 7 and back to the same text has a history but equal bytes, so it
    // needs no saving.
    return history_ && history_->isModified() && document_.bytes() != saved_.bytes();
}

std::string DeveloperMode::savedTextOf(const ParamRef& ref, const ScriptDocument& from) const
{
    std::string text;
    for (int c = 0; c < componentCount(ref.kind); ++c) {
        const auto id = site(ref, c);
        if (!id || !from.isLive(*id))
            continue;
        if (!text.empty())
            text += ' ';
        text += from.text(*id);
    }
    return text;
}

std::optional<std::string> DeveloperMode::savedText(const ParamRef& ref) const
{
    if (!history_->isModified())
        return std::nullopt;
    std::string saved = savedTextOf(ref, saved_);
    if (saved == savedTextOf(ref, document_))
        return std::nullopt;
    return saved;
}

SaveDecisions::DiskChange DeveloperMode::diskChange()
{
    const auto onDisk = readFileContents(scriptPath_, ScriptDocument::MaxBytes);
    // The choice to keep the demo's version holds while the file is byte for byte as it was then
    // and edits are unsaved.
    if (keptOver_ && onDisk == keptOver_ && hasUnsavedChanges())
        return SaveDecisions::DiskChange::None;
    // Compared with fileBytes rather than bytes, so the demo's own unsaved edits are not taken for
    // an outside change.
    const auto change = SaveDecisions::onDiskChange(onDisk, document_.fileBytes(), hasUnsavedChanges());
    if (change == SaveDecisions::DiskChange::Conflict) {
        conflict_ = true;
        keptOver_.reset();
        note_ = "script changed on disk while edits are unsaved: reload it or keep the demo's version";
        Log::write(note_);
    }
    return change;
}

// True tells that there were unsaved edits, not that the recovery file was written; recover
// reports a failure itself.
bool DeveloperMode::writeRecoveryIfUnsaved()
{
    if (history_->isDragging())
        history_->commitDrag();
    if (!hasUnsavedChanges())
        return false;
    recover(document_.bytes(), "unsaved edits");
    return true;
}

void DeveloperMode::recover(const std::string& bytes, const std::string& what)
{
    const std::string path = SaveDecisions::recoveryPath(scriptPath_);
    const std::string message = SaveDecisions::writeRecovery(scriptPath_, bytes)
                                    ? what + " written to " + path
                                    : "could not write " + what + " to " + path;
    Log::write(message);
    std::cerr << message << '\n';
}

} // namespace democore
