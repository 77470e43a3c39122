/*
 * Computes the pixel geometry of the plot once, in the constructor. It first fixes which events
 * and tick lists get a row and in what order, since place needs their number. place then stacks
 * the boxes from top to bottom with a running y, first at unit 1 to learn the height, then at the
 * final unit. x and mark translate times and off-beat items into that geometry.
 */
#include "PlotLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>

namespace syncplot {

namespace {

// "15 s", "1.5 s"
std::string secondsLabel(int ms)
{
    std::string text = std::to_string(ms / 1000);
    // Tenths are enough, as the smallest tick step is 100 ms: 1500 gives "1" and ".5", while 15000
    // has no tenths and stays "15 s".
    if (const int tenths = (ms % 1000) / 100; tenths != 0)
        text += "." + std::to_string(tenths);
    return text + " s";
}

} // namespace

PlotLayout::PlotLayout(const democore::SyncTimeline& timeline, int width, bool hasCues, bool hasTrack, int flashReports)
    : timeline_(timeline), width_(width)
{
    // Rows in the order things start, so the plot reads left to right and top to bottom.
    const auto& ramps = timeline.ramps();
    const auto& lists = timeline.tickLists();
    // The orders hold indices, not copies, so a row can be traced back to its ramp or list. The
    // sort is stable: events with equal start and end keep the timeline's order.
    eventOrder_.resize(ramps.size());
    std::iota(eventOrder_.begin(), eventOrder_.end(), 0);
    std::stable_sort(eventOrder_.begin(), eventOrder_.end(), [&ramps](int a, int b) {
        const auto& ra = ramps[static_cast<std::size_t>(a)];
        const auto& rb = ramps[static_cast<std::size_t>(b)];
        return std::tie(ra.start, ra.end) < std::tie(rb.start, rb.end);
    });
    triggerOrder_.resize(lists.size());
    std::iota(triggerOrder_.begin(), triggerOrder_.end(), 0);
    auto firstTick = [&lists](int i) {
        const auto& ticks = lists[static_cast<std::size_t>(i)].ticks;
        // A list without ticks sorts behind the others and is the first to lose its row when there
        // are too many.
        return ticks.empty() ? std::numeric_limits<int>::max() : ticks.front().time;
    };
    std::stable_sort(triggerOrder_.begin(), triggerOrder_.end(),
                     [&firstTick](int a, int b) { return firstTick(a) < firstTick(b); });

    hiddenEvents_ = std::max(0, static_cast<int>(ramps.size()) - MaxEventRows);
    hiddenTriggerLists_ = std::max(0, static_cast<int>(lists.size()) - MaxTriggerRows);
    // Cutting after the sort drops the rows that start last. Cutting before it would drop whatever
    // the timeline lists last.
    eventOrder_.resize(ramps.size() - static_cast<std::size_t>(hiddenEvents_));
    triggerOrder_.resize(lists.size() - static_cast<std::size_t>(hiddenTriggerLists_));

    flashReports = std::clamp(flashReports, 0, MaxFlashRows);

    // Sizes grow with the width, unless the image would pass its pixel budget: every size
    // scales with the unit, so one placing at unit 1 tells the height per unit.
    place(1.0, hasCues, hasTrack, flashReports);
    // Width is fixed and height grows with the unit, so pixels grow in proportion to it. A 4800
    // wide plot that is 5000 high at unit 1 has 24 million pixels, which allows unit 2 although
    // the width alone would give 3. The lower bound of 1 wins over the budget.
    const double budgetUnit = MaxPixels / (static_cast<double>(width) * height_);
    place(std::clamp(std::min(width / BaseWidth, budgetUnit), 1.0, MaxUnit), hasCues, hasTrack, flashReports);
}

void PlotLayout::place(double u, bool hasCues, bool hasTrack, int flashReports)
{
    const int width = width_;
    unit_ = u;
    margin_ = 12.0 * u;
    plotLeft_ = margin_ + 150.0 * u;
    plotRight_ = width - 16.0 * u;
    // place runs twice. Left-out rows must be empty again, and the vectors cleared, or the second
    // run would append its rows to those of the first.
    sections_ = phases_ = waveform_ = spectrogram_ = Box{};
    eventRows_.clear();
    flashRows_.clear();
    triggerRows_.clear();
    axisTicks_.clear();

    const double gap = 6.0 * u;
    double y = 8.0 * u;
    title_ = row(y, 24.0 * u);
    legend_ = row(y, 20.0 * u);
    y += gap;
    if (hasCues) {
        sections_ = row(y, 22.0 * u);
        phases_ = row(y, 20.0 * u);
        y += gap;
    }
    if (hasTrack) {
        waveform_ = row(y, 80.0 * u);
        y += 2.0 * u;
        spectrogram_ = row(y, 128.0 * u);
        y += gap;
    }
    scenes_ = row(y, 22.0 * u);
    grid_ = row(y, 20.0 * u);

    const double rowHeight = 17.0 * u;
    for (std::size_t i = 0; i < eventOrder_.size(); ++i)
        eventRows_.push_back(row(y, rowHeight));
    // A thin seam between two flash rows keeps their limit lines apart.
    for (int i = 0; i < flashReports; ++i) {
        y += i == 0 ? gap : 2.0 * u;
        flashRows_.push_back(row(y, 40.0 * u));
    }
    if (!triggerOrder_.empty())
        y += gap;
    for (std::size_t i = 0; i < triggerOrder_.size(); ++i)
        triggerRows_.push_back(row(y, rowHeight));
    y += 2.0 * u;
    axis_ = row(y, 22.0 * u);
    height_ = static_cast<int>(std::ceil(y + 8.0 * u));

    // Labelled ticks at the first round step that leaves room for a label between them.
    static constexpr int Steps[] = {100, 200, 500, 1000, 2000, 5000, 10'000, 15'000, 30'000, 60'000, 120'000, 300'000, 600'000};
    const int from = timeline_.from();
    const int to = timeline_.to();
    const double pixelsPerMs = (plotRight_ - plotLeft_) / (static_cast<double>(to) - from);
    int step = Steps[std::size(Steps) - 1];
    // Steps ascend, so the first fit is the finest. At unit 1.5 with 2133 px for 60 s, 2000 ms is
    // 71 px, short of the needed 96, and 5000 ms is 178 px. If none fits, the largest stays.
    for (int s : Steps)
        if (s * pixelsPerMs >= 64.0 * u) {
            step = s;
            break;
        }
    // Rounds the start up to a multiple of the step: from 1234 with step 500 gives 1500.
    for (int t = (from + step - 1) / step * step; t <= to; t += step)
        axisTicks_.push_back({x(t), t, secondsLabel(t)});
}

Box PlotLayout::row(double& y, double height) const
{
    Box box{plotLeft_, y, plotRight_ - plotLeft_, height};
    y += height;
    return box;
}

double PlotLayout::x(double t) const
{
    return timeline_.x(t, plotLeft_, plotRight_ - plotLeft_);
}

Box PlotLayout::gridSpan() const
{
    double bottom = grid_.bottom();
    if (!triggerRows_.empty())
        bottom = triggerRows_.back().bottom();
    else if (!eventRows_.empty())
        bottom = eventRows_.back().bottom();
    return {plotLeft_, grid_.y, plotRight_ - plotLeft_, bottom - grid_.y};
}

std::optional<PlotLayout::Mark> PlotLayout::mark(const OffBeatItem& item) const
{
    const bool trigger = item.kind == OffBeatItem::Kind::Trigger;
    const auto& order = trigger ? triggerOrder_ : eventOrder_;
    const auto at = std::find(order.begin(), order.end(), item.row);
    if (at == order.end())
        return std::nullopt;
    const Box& box = (trigger ? triggerRows_ : eventRows_)[static_cast<std::size_t>(at - order.begin())];
    return Mark{x(item.time), box.y, box.bottom()};
}

} // namespace syncplot
