// PlotLayout: where everything of the sync plot goes, in pixels: the rows from the title down
// to the time axis, the time-to-x mapping, the axis ticks and the places of the off-beat marks.
// Sizes grow with the image width, so a wide plot stays legible when shown scaled down.
#pragma once

#include "OffBeatReport.h"
#include "PlotOptions.h"
#include "sync/SyncTimeline.h"

#include <optional>
#include <string>
#include <vector>

namespace syncplot {

struct Box {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool empty() const { return w <= 0.0 || h <= 0.0; }
};

class PlotLayout {
public:
    // Rows past these are left out (and counted): a script with thousands of events would
    // otherwise size an image no one can read.
    static constexpr int MaxEventRows = 200;
    static constexpr int MaxTriggerRows = 100;
    // One flash row per report; more reports than this are left out.
    static constexpr int MaxFlashRows = PlotOptions::MaxFlashReports;
    // The width whose sizes are the base ones; wider plots scale up, by at most MaxUnit.
    static constexpr double BaseWidth = 1600.0;
    static constexpr double MaxUnit = 3.0;
    // Pixels the image may have before the sizes stop growing (192 MB of 32-bit pixels); at the
    // base sizes the row limits above keep it within 20000 x 5700.
    static constexpr double MaxPixels = 48.0e6;

    struct AxisTick {
        double x = 0.0;
        int ms = 0;
        std::string label;
    };
    struct Mark {
        double x = 0.0;
        double top = 0.0;
        double bottom = 0.0;
    };

    // The timeline must outlive the layout.
    PlotLayout(const democore::SyncTimeline& timeline, int width, bool hasCues, bool hasTrack, int flashReports = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    // One base pixel in image pixels.
    double unit() const { return unit_; }
    double fontSize() const { return 12.0 * unit_; }
    double smallFontSize() const { return 10.5 * unit_; }
    double markSize() const { return 7.0 * unit_; }

    // The x of time t; the plot area runs from plotLeft() to plotRight().
    double x(double t) const;
    double plotLeft() const { return plotLeft_; }
    double plotRight() const { return plotRight_; }
    // The label column left of the plot area.
    double labelLeft() const { return margin_; }

    const Box& title() const { return title_; }
    const Box& legend() const { return legend_; }
    // Empty boxes for the rows left out (no cue sheet, no track).
    const Box& sections() const { return sections_; }
    const Box& phases() const { return phases_; }
    const Box& waveform() const { return waveform_; }
    const Box& spectrogram() const { return spectrogram_; }
    const Box& scenes() const { return scenes_; }
    const Box& grid() const { return grid_; }
    // One row per shown event and per shown trigger list, top to bottom in the order they
    // start; eventOrder()[i] is the index into the timeline's ramps of the event in row i,
    // triggerOrder() the same for its tick lists.
    // The flash risk, one row per report stacked in their order, between the events and the
    // trigger lists; none without a report.
    const std::vector<Box>& flashRows() const { return flashRows_; }
    const std::vector<Box>& eventRows() const { return eventRows_; }
    const std::vector<Box>& triggerRows() const { return triggerRows_; }
    const std::vector<int>& eventOrder() const { return eventOrder_; }
    const std::vector<int>& triggerOrder() const { return triggerOrder_; }
    int hiddenEvents() const { return hiddenEvents_; }
    int hiddenTriggerLists() const { return hiddenTriggerLists_; }
    // From the top of the first row below the scenes to the bottom of the last one.
    Box gridSpan() const;
    const Box& axis() const { return axis_; }
    const std::vector<AxisTick>& axisTicks() const { return axisTicks_; }

    // Where an off-beat item is marked; nothing when its row is left out.
    std::optional<Mark> mark(const OffBeatItem& item) const;

private:
    // Places every row and tick at the given unit.
    void place(double unit, bool hasCues, bool hasTrack, int flashReports);
    Box row(double& y, double height) const;

    const democore::SyncTimeline& timeline_;
    int width_ = 0;
    int height_ = 0;
    double unit_ = 1.0;
    double margin_ = 0.0;
    double plotLeft_ = 0.0;
    double plotRight_ = 0.0;
    Box title_, legend_, sections_, phases_, waveform_, spectrogram_, scenes_, grid_, axis_;
    std::vector<Box> eventRows_;
    std::vector<Box> flashRows_;
    std::vector<Box> triggerRows_;
    std::vector<int> eventOrder_;
    std::vector<int> triggerOrder_;
    int hiddenEvents_ = 0;
    int hiddenTriggerLists_ = 0;
    std::vector<AxisTick> axisTicks_;
};

} // namespace syncplot
