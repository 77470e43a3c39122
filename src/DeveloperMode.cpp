/*
 * Carries the panel's edits into the script document and back out to disk. beginEdit() remembers
 * the value an edit starts from, updateEdit() compares each new value with it and drags the sites
 * of the numbers that moved, and commitEdit() closes the drag as one step of the history. Undo,
 * redo and save close an open edit first. The document, its saved copy and the history change
 * together in load(), and note_ holds a disk conflict until the next load clears it.
 */
#include "DeveloperMode.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "script/Params.h"
#include "script/ScriptLoader.h"
#include "sync/SyncManager.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <vector>

namespace democore {

namespace {

// A value as the sites hold it: one entry per number, or the text (lower-cased, as a reload
// stores it).
std::vector<SiteValue> components(const ParamValue& value)
{
    // The position in the returned vector is the component number that updateEdit() passes to
    // site(): a Color3 of 1, 0.5, 0 gives three entries, and 0.5 is component 1.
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
            // The lambda takes unsigned char because std::tolower is undefined for negative
            // values, which a plain char can hold for bytes above 127.
            std::transform(v.begin(), v.end(), v.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return {v};
        }
    };
    return std::visit(Split{}, value);
}

// At least one, so that a type for which paramComponents() reports none, still held as a single
// entry, gets its one pass through the component loops.
int componentCount(ParamType type) { return std::max(1, paramComponents(type)); }

} // namespace

DeveloperMode::DeveloperMode(std::string scriptPath, Params& params, SyncManager& sync)
    : DeveloperMode(std::move(scriptPath), params, sync, Hooks())
{
}

DeveloperMode::DeveloperMode(std::string scriptPath, Params& params, SyncManager& sync, Hooks hooks)
    : scriptPath_(std::move(scriptPath)), params_(params), sync_(sync), hooks_(std::move(hooks))
{
    // Made here, before any load, because the other methods dereference history_ without testing
    // it.
    history_.emplace(document_, params_, sync_);
}

void DeveloperMode::load(bool config)
{
    // Unsaved edits outlive a reload (F1, F2, J): put again on the new document where they still fit.
    std::vector<ScriptEdit> unsaved;
    // An open drag is closed before the check for unsaved changes, so its value can be among the
    // edits carried over.
    if (history_->isDragging())
        history_->commitDrag();
    if (hasUnsavedChanges())
        unsaved = history_->unsavedEdits();
    const std::string before = document_.bytes();
    ScriptLoader loader;
    if (hooks_.prepareLoader)
        hooks_.prepareLoader(loader);
    std::optional<std::string> bytes = readFileContents(scriptPath_, ScriptDocument::MaxBytes);
    ScriptLoadResult result;
    if (bytes) {
        // The history refers to the document: a new one goes with a new history.
        history_.reset();
        document_ = ScriptDocument::load(scriptPath_, std::move(*bytes), loader, params_, sync_, &result);
        // Copied before the unsaved edits are put back, so saved_ shows what the file holds and
        // savedText() can tell the two apart.
        saved_ = document_;
        history_.emplace(document_, params_, sync_);
        if (hooks_.applyConfig)
            history_->setConfigSink(hooks_.applyConfig);
        // When even one edit no longer fits, the whole former script with all its edits goes to
        // the recovery file, not just the edits that failed. The edits that did fit stay applied
        // in the new document.
        if (!unsaved.empty() && !history_->reapply(unsaved).empty())
            recover(before, "unsaved edits that no longer fit the script");
    } else {
        // Nothing is cleared: the document and its history stay with what the last good load set.
        result = loader.load(scriptPath_, params_, sync_);
        if (!history_)
            history_.emplace(document_, params_, sync_);
    }
    // An edit open across the reload ends here, whether or not the file could be read. Its site id
    // came from the earlier document, and updateEdit() ignores further values until beginEdit()
    // runs again.
    open_.reset();
    last_.reset();
    dragSite_.reset();
    note_.clear();
    if (config && hooks_.applyConfig)
        hooks_.applyConfig(result.config);
    if (hooks_.problems)
        hooks_.problems->replace(LoadProblems::Source::Script, result.problems);
}

std::optional<ScriptDocument::SiteId> DeveloperMode::site(const ParamRef& ref, int component) const
{
    ValueSite target;
    target.kind = ValueSite::Kind::Param;
    target.name = ref.ns;
    target.key = ref.key;
    target.type = ref.kind;
    target.component = component;
    return document_.find(target);
}

void DeveloperMode::beginEdit(const ParamRef& ref)
{
    if (history_->isDragging())
        history_->commitDrag();
    open_ = ref;
    dragSite_.reset();
    // The value where the edit starts, to tell which number a multi-number widget moves.
    last_ = params_.find(ref.ns, ref.key, ref.kind);
}

void DeveloperMode::updateEdit(const ParamRef& ref, const ParamValue& value)
{
    // Values are dropped unless they belong to the edit opened by beginEdit(), that edit found a
    // starting value in the store, and the type matches the reference.
    if (!open_ || !(*open_ == ref) || !last_ || paramTypeOf(value) != ref.kind)
        return;
    const std::vector<SiteValue> now = components(value);
    const std::vector<SiteValue> before = components(*last_);
    // The smallest of the three counts bounds the loop, so neither vector is read past its end.
    const int count = std::min<int>({componentCount(ref.kind), static_cast<int>(now.size()),
                                     static_cast<int>(before.size())});
    for (int c = 0; c < count; ++c) {
        // Only numbers that moved are edited: going from 1, 2, 3 to 1, 5, 3 touches component 1
        // alone. A single-number value already being dragged is passed on even when unchanged.
        if (now[c] == before[c] && !(dragSite_ && count == 1))
            continue;
        const auto id = site(ref, c);
        if (!id)
            continue; // not in the file: nothing to edit, quietly
        // A drag covers one site, so moving to another component begins a new one. If beginDrag()
        // refuses, dragSite_ keeps its former value and the next update that differs tries again.
        if (dragSite_ != id) {
            if (!history_->beginDrag(*id))
                continue;
            dragSite_ = id;
        }
        history_->dragValue(now[c]);
    }
    // Read back from the store instead of copied from value, so the next comparison starts from
    // what the store holds, even if the edit was refused.
    last_ = params_.find(ref.ns, ref.key, ref.kind);
}

void DeveloperMode::commitEdit(const ParamRef& ref)
{
    // Commits only when ref is the edit that is open, but the state below is cleared for any ref.
    if (open_ && *open_ == ref && history_->isDragging())
        history_->commitDrag();
    open_.reset();
    last_.reset();
    dragSite_.reset();
}

void DeveloperMode::requestUndo()
{
    // Without an open edit the empty ParamRef is just a placeholder: commitEdit() sees that open_
    // is unset and commits nothing.
    commitEdit(open_.value_or(ParamRef{}));
    if (history_->undo())
        Log::write("edit undone");
}

void DeveloperMode::requestRedo()
{
    commitEdit(open_.value_or(ParamRef{}));
    if (history_->redo())
        Log::write("edit redone");
}

void DeveloperMode::requestSave()
{
    commitEdit(open_.value_or(ParamRef{}));
    if (!note_.empty()) {
        // Another program changed the file: writing over it would lose its change.
        Log::write("not saved: ", note_);
        return;
    }
    if (!SaveDecisions::writeScript(scriptPath_, document_.bytes())) {
        note_ = "could not save " + scriptPath_;
        Log::write(note_);
        return;
    }
    // Reached only after a successful write; a failed one leaves the history modified, so the
    // edits still count as unsaved. The copy into saved_ comes after markWritten(), so it carries
    // the written state too.
    history_->markSaved();
    document_.markWritten();
    saved_ = document_;
    Log::write("script saved to ", scriptPath_);
}

bool DeveloperMode::hasUnsavedChanges() const { return history_ && history_->isModified(); }

std::string DeveloperMode::savedTextOf(const ParamRef& ref, const ScriptDocument& from) const
{
    std::string text;
    for (int c = 0; c < componentCount(ref.kind); ++c) {
        // Ids are looked up in the current document and then used on from, which is either that
        // document or its copy saved_. Numbers without a live site are left out, and the rest are
        // joined by spaces, as in "1 0.5 0".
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
    if (!hasUnsavedChanges())
        return std::nullopt;
    std::string saved = savedTextOf(ref, saved_);
    // Equal text means this value has no unsaved change, even though others in the script do.
    if (saved == savedTextOf(ref, document_))
        return std::nullopt;
    return saved;
}

SaveDecisions::DiskChange DeveloperMode::diskChange()
{
    // The comparison uses fileBytes(), the document's record of the file, and not bytes(), which
    // requestSave() writes out with the edits in it.
    const auto change = SaveDecisions::onDiskChange(readFileContents(scriptPath_, ScriptDocument::MaxBytes),
                                                    document_.fileBytes(), hasUnsavedChanges());
    if (change == SaveDecisions::DiskChange::Conflict) {
        note_ = "script changed on disk: unsaved edits kept, not saved over it";
        Log::write(note_);
    }
    return change;
}

bool DeveloperMode::writeRecoveryIfUnsaved()
{
    if (history_->isDragging())
        history_->commitDrag();
    // Checked after the drag is committed, so an edit still in progress at the end is counted.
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
