// StripView: which stretch of the demo the timeline strip shows. The whole demo to begin with;
// the wheel zooms around the time under the pointer (down to a few beats across the strip),
// dragging the background scrolls, and while the music plays the view pages along so the
// current time stays in it. No GL: times in ms, widths in pixels.
#pragma once

namespace democore {

class StripView {
public:
    // Each wheel step narrows (or widens) the view by this factor.
    static constexpr double StepFactor = 1.25;
    // When paging along with the current time, it comes back in this far from the left.
    static constexpr double FollowLead = 0.1;

    // The whole span, [0, endMs]; the narrowest view is minSpanMs (a few beats) wide.
    void setSpan(double endMs, double minSpanMs);
    void showAll();

    double from() const { return from_; }
    double to() const { return to_; }
    double width() const { return to_ - from_; }
    bool zoomed() const { return from_ > 0.0 || to_ < end_; }

    // Zooms by steps (positive: closer) keeping the time at anchorMs where it is on the strip.
    void zoom(double steps, double anchorMs);
    // Moves the view by ms, kept inside the span.
    void scroll(double ms);
    // A zoomed view pages along when now leaves it.
    void follow(double nowMs);

private:
    void clampToSpan();

    double end_ = 1.0;
    double minSpan_ = 1.0;
    double from_ = 0.0;
    double to_ = 1.0;
};

} // namespace democore
