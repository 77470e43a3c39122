// ParamEditSink: where the parameter panel sends what the user does to the values. The wiring
// connects it to the edit history, which changes the store and the script text and keeps undo;
// the panel itself never writes to the store.
//
// An edit of one value is begun, updated with each new value while it lasts (a drag sends many),
// and committed once, when the widget lets go: one step of the history per edit however many
// updates it had. Values sent are as typed; strings are lower-cased by whoever stores them, as
// the script reader does. Undo, redo, save and setting a value back to its saved text are
// requests: the history decides what they do. The config block's keys come as refs with config
// set; they live with the program, so the sink lists them.
#pragma once

#include "developer/ParamRef.h"
#include "script/ParamValue.h"

#include <optional>
#include <string>
#include <vector>

namespace democore {

class ParamEditSink {
public:
    virtual ~ParamEditSink() = default;

    virtual void beginEdit(const ParamRef& ref) = 0;
    virtual void updateEdit(const ParamRef& ref, const ParamValue& value) = 0;
    virtual void commitEdit(const ParamRef& ref) = 0;

    virtual void requestUndo() = 0;
    virtual void requestRedo() = 0;
    virtual void requestSave() = 0;
    // One value back to its saved text, as one step.
    virtual void requestRevert(const ParamRef& /*ref*/) {}
    // After another program changed the script while edits are unsaved: read it again (the
    // edits put back where they fit) or keep the demo's version (the next save writes over it).
    virtual void resolveConflict(bool /*reload*/) {}

    struct ConfigValue {
        std::string key;
        ParamValue value;
        bool editable = false; // false where a change while running means nothing (song, end time)
    };

    // What the panel shows about the edits: whether any is unsaved, the saved text of a value
    // that differs from it (nothing when it does not), and a note for the panel's header (a
    // conflict with another program's save). Without edits: nothing to show.
    virtual bool hasUnsavedChanges() const { return false; }
    virtual std::optional<std::string> savedText(const ParamRef& /*ref*/) const { return std::nullopt; }
    virtual std::string note() const { return {}; }
    // A value the scenes read only when they start: changing it restarts them.
    virtual bool restartsScenes(const ParamRef& /*ref*/) const { return false; }
    virtual std::vector<ConfigValue> configValues() const { return {}; }
    // A conflict waits for resolveConflict.
    virtual bool hasConflict() const { return false; }
};

} // namespace democore
