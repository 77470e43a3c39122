/*
 * Keeps a view [from_, to_] inside [0, end_]: zoom, scroll and follow move the two ends freely,
 * then clampToSpan brings them back within the span and the narrowest width.
 */
#include "developer/StripView.h"

#include <algorithm>
#include <cmath>

namespace democore {

void StripView::setSpan(double endMs, double minSpanMs)
{
    // Asked before end_ changes, so that a view of the whole demo still shows the whole of a
    // longer one.
    const bool all = !zoomed();
    end_ = std::max(endMs, 1.0);
    minSpan_ = std::clamp(minSpanMs, 1.0, end_);
    if (all)
        showAll();
    else
        clampToSpan();
}

void StripView::showAll()
{
    from_ = 0.0;
    to_ = end_;
}

void StripView::clampToSpan()
{
    double span = std::clamp(to_ - from_, minSpan_, end_);
    if (!std::isfinite(span))
        span = end_;
    from_ = std::clamp(std::isfinite(from_) ? from_ : 0.0, 0.0, end_ - span);
    to_ = from_ + span;
}

void StripView::zoom(double steps, double anchorMs)
{
    if (!std::isfinite(steps) || steps == 0.0)
        return;
    const double old = to_ - from_;
    const double span = std::clamp(old / std::pow(StepFactor, steps), minSpan_, end_);
    // The anchor keeps its place on the strip.
    const double share = std::clamp((anchorMs - from_) / old, 0.0, 1.0);
    // A view of 0 to 1000 zoomed one step at 250 has span 800 and share 0.25, so it becomes 50 to
    // 850.
    from_ = anchorMs - share * span;
    to_ = from_ + span;
    clampToSpan();
}

void StripView::scroll(double ms)
{
    if (!std::isfinite(ms))
        return;
    from_ += ms;
    to_ += ms;
    clampToSpan();
}

void StripView::follow(double nowMs)
{
    if (!zoomed() || (nowMs >= from_ && nowMs <= to_))
        return;
    const double span = to_ - from_;
    from_ = nowMs - FollowLead * span;
    to_ = from_ + span;
    clampToSpan();
}

} // namespace democore
