// ParamEditTracker: turns what an editing widget did in a frame (made active, changed its value,
// let go) into the sink's begin, update and commit. An edit begins with its first change, so a
// click that changes nothing leaves no step in the history; a widget that changes and lets go in
// one frame (a checkbox) is begun, updated and committed at once; an edit still open when another
// value changes is committed first. No ImGui: the panel reads the widget's state for it.
#pragma once

#include "developer/ParamEditSink.h"

#include <optional>

namespace democore {

class ParamEditTracker {
public:
    struct WidgetState {
        bool edited = false;      // the value changed in this frame
        bool deactivated = false; // the widget let go in this frame
    };

    void report(ParamEditSink& sink, const ParamRef& ref, WidgetState state, const ParamValue& value);
    // Commits an edit left open (the panel closed under a drag).
    void finish(ParamEditSink& sink);
    bool editing() const { return open_.has_value(); }

private:
    std::optional<ParamRef> open_;
};

} // namespace democore
