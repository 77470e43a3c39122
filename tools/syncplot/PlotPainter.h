// PlotPainter: draws the sync plot's content where the layout puts it, into a PNG or an SVG.
// The drawing library stays inside its source file.
#pragma once

#include "CueSheet.h"
#include "OffBeatReport.h"
#include "PlotLayout.h"
#include "Spectrogram.h"
#include "audio/WaveEnvelope.h"
#include "FlashReport.h"
#include "sync/SyncTimeline.h"

#include <string>
#include <vector>

namespace syncplot {

using democore::WaveEnvelope;

// What is drawn; the rows without a track or a cue sheet are left out (null), and there is a
// flash row for each flash report, in this order.
struct PlotContent {
    const democore::SyncTimeline* timeline = nullptr;
    const OffBeatReport* report = nullptr;
    const WaveEnvelope* wave = nullptr;
    const Spectrogram* spectrogram = nullptr;
    const soundtrack::CueSheet* cues = nullptr;
    std::vector<const flashcheck::FlashReport*> flash;
    std::string title;
};

class PlotPainter {
public:
    // The off-beat mark's two colours, which the tests look for.
    struct Rgb {
        double r, g, b;
    };
    static constexpr Rgb MarkFill{1.0, 0.55, 0.2};   // the triangle
    static constexpr Rgb MarkLine{0.9, 0.27, 0.27};  // the line through the row
    // The flash row: general and red flashing area, and the limit line they must stay under.
    static constexpr Rgb FlashGeneral{0.93, 0.8, 0.35};
    static constexpr Rgb FlashRed{0.95, 0.3, 0.35};
    static constexpr Rgb FlashLimit{0.75, 0.75, 0.8};
    // The row's top stands for this many times the limit; higher risk is drawn clipped.
    static constexpr double FlashRowTop = 1.25;

    PlotPainter(const PlotLayout& layout, PlotContent content);

    // A flash row's label: the report's frame rate, and whether it fails.
    static std::string flashLabel(const flashcheck::FlashReport& report);

    // False with a reason in error when the file cannot be written.
    bool writePng(const std::string& path, std::string& error) const;
    bool writeSvg(const std::string& path, std::string& error) const;

private:
    const PlotLayout& layout_;
    PlotContent content_;
};

} // namespace syncplot
