// EditHistory: applies edits to a script document and to the stores it was loaded into, and
// takes them back. Every edit is one step of an undo list without limit; a drag (begin, any
// number of updates, commit) is one step however many values it went through. A saved mark
// tells whether the document differs from what was last saved: undoing past a save makes it
// unsaved again. The stores are the ones given, never the process-wide ones unless the caller
// hands those in; config values, which live with the caller, go to the config sink.
#pragma once

#include "editing/ScriptDocument.h"
#include "editing/ScriptEdit.h"
#include "editing/SiteValue.h"
#include "script/ScriptConfig.h"
#include "sync/Trigger.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace democore {

class Params;
class SyncManager;

class EditHistory {
public:
    using SiteId = ScriptDocument::SiteId;

    EditHistory(ScriptDocument& document, Params& params, SyncManager& sync);

    // Gets the config value each edit, undo or redo puts in force (only that key is set).
    void setConfigSink(std::function<void(const ScriptConfig&)> sink) { configSink_ = std::move(sink); }

    // One step each. False, changing nothing, when the site is not live, the text or value does
    // not fit it (SiteText), or the store no longer holds what the site fills.
    bool setText(SiteId site, std::string_view text);
    bool setValue(SiteId site, const SiteValue& value);
    // A new trigger line in list's block; answers its time site.
    std::optional<SiteId> addTrigger(const std::string& list, const Trigger& trigger);
    // Takes out the trigger line holding site (its time or its length).
    bool removeTrigger(SiteId site);

    // Every step made between these two is one step, undone and redone as one; a value written
    // several times counts with its first and last text. Undo, redo and a save end a group.
    void beginGroup();
    void endGroup();
    bool inGroup() const { return group_.has_value(); }
    // Takes out the trigger lines holding these sites, as one step; false (changing nothing) when
    // any of them is not a live trigger site.
    bool removeTriggers(const std::vector<SiteId>& sites);

    // A drag: every update is applied at once, and commit makes them one step (none when the value
    // came back to where it started); cancel puts the first value back. Any other call commits a
    // drag in progress first.
    bool beginDrag(SiteId site);
    bool dragText(std::string_view text);
    bool dragValue(const SiteValue& value);
    void commitDrag();
    void cancelDrag();
    bool isDragging() const { return drag_.has_value(); }

    bool canUndo() const { return position_ > 0 || isDragging() || (group_ && !group_->empty()); }
    bool canRedo() const { return position_ < steps_.size(); }
    bool undo();
    bool redo();
    std::size_t steps() const { return steps_.size(); }

    // The document as it stands is what the file holds now.
    void markSaved();
    bool isModified() const;
    // The edits that lead from the saved document to this one, in order.
    std::vector<ScriptEdit> unsavedEdits() const;
    // Applies edits made on another document of the same script (as steps of this history): a
    // value edit whose site still holds the text it replaced, a trigger line added to a list
    // that still has its block, a trigger line taken out that is still there. Answers the rest.
    std::vector<ScriptEdit> reapply(const std::vector<ScriptEdit>& edits);

    const ScriptDocument& document() const { return document_; }

private:
    struct Drag {
        SiteId site;
        std::string startText;
        SiteValue startValue;
    };

    std::optional<ScriptEdit> replacement(SiteId site, std::string_view text) const;
    // Document and stores, no step.
    bool apply(const ScriptEdit& edit);
    bool applyText(SiteId site, const std::string& text, const SiteValue& value);
    bool storeValue(const ValueSite& site, const SiteValue& value);
    bool insertIntoStore(const LineCut& cut, const Trigger& trigger);
    // Many trigger lines out of (or back into) the document and the stores at once.
    bool applyLines(const ScriptEdit& edit, bool remove);
    // Each list's store index of the given time sites, as the document stands.
    std::map<std::string, std::vector<std::pair<int, SiteId>>> storeIndices(const std::vector<SiteId>& sites) const;
    void push(ScriptEdit edit);
    std::optional<ScriptEdit> dragEdit() const;

    ScriptDocument& document_;
    Params& params_;
    SyncManager& sync_;
    std::function<void(const ScriptConfig&)> configSink_;

    std::vector<ScriptEdit> steps_;
    std::size_t position_ = 0;
    // fromSaved_ leads from the saved document to the one at step anchor_; it is empty unless the
    // steps the save stood on were dropped by a new edit after an undo.
    std::size_t anchor_ = 0;
    std::vector<ScriptEdit> fromSaved_;
    std::optional<Drag> drag_;
    std::optional<std::vector<ScriptEdit>> group_;
};

} // namespace democore
