/*
 * Keeps the ref of the one edit under way and leads it through the sink's begin, update and
 * commit.
 */
#include "developer/ParamEditTracker.h"

namespace democore {

void ParamEditTracker::report(ParamEditSink& sink, const ParamRef& ref, WidgetState state, const ParamValue& value)
{
    if (state.edited) {
        if (open_ && !(*open_ == ref))
            finish(sink);
        if (!open_) {
            sink.beginEdit(ref);
            open_ = ref;
        }
        sink.updateEdit(ref, value);
    }
    // Another widget letting go does not end this edit.
    if (state.deactivated && open_ && *open_ == ref)
        finish(sink);
}

void ParamEditTracker::finish(ParamEditSink& sink)
{
    if (!open_)
        return;
    sink.commitEdit(*open_);
    open_.reset();
}

} // namespace democore
