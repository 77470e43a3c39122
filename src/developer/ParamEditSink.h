// ParamEditSink: where the parameter panel sends what the user does to the values. The wiring
// connects it to the edit history, which changes the store and the script text and keeps undo;
// the panel itself never writes to the store.
//
// An edit of one value is begun, updated with each new value while it lasts (a drag sends many),
// and committed once, when the widget lets go: one step of the history per edit however many
// updates it had. Values sent are as typed; strings are lower-cased by whoever stores them, as
// the script reader does. Undo, redo and save are requests: the history decides what they do.
#pragma once

#include "developer/ParamRef.h"
#include "script/ParamValue.h"

#include <optional>
#include <string>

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

    // What the panel shows about the edits: whether any is unsaved, the saved text of a value
    // that differs from it (nothing when it does not), and a note for the panel's header (a
    // conflict with another program's save). Without edits: nothing to show.
    virtual bool hasUnsavedChanges() const { return false; }
    virtual std::optional<std::string> savedText(const ParamRef& /*ref*/) const { return std::nullopt; }
    virtual std::string note() const { return {}; }
};

} // namespace democore
