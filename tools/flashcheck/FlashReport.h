// FlashReport: the verdict of a flash analysis, the worst second of each rule, and the risk of
// every frame, written as a small line-based text file that scripts and the sync plot read:
//
//   sorrelvane-flash-report 1
//   size 640x360
//   fps 60
//   field 213x120
//   limit 0.027734
//   general pass 0.005100 4 81234      (verdict, worst area, its flashes, end of that second in ms)
//   red pass 0.000000 0 0
//   verdict pass
//   frame 0 0.000000 0.000000 0 0      (time ms, general area, red area, general, red flashes)
#pragma once

#include "FlashAnalyzer.h"

#include <optional>
#include <string>
#include <vector>

namespace flashcheck {

class FlashReport {
public:
    // A report file larger than this is refused rather than read (a day at 60 fps fits).
    static constexpr std::size_t MaxFileBytes = std::size_t{256} << 20;

    struct Worst {
        bool passes = true;
        float area = 0.0f; // share of the frame, as FrameRisk::area
        int flashes = 0;
        int endMs = 0; // the worst second is the one ending at this frame
    };

    // The frames from fromMs on; earlier ones only started the count.
    static FlashReport from(const FlashAnalyzer& analyzer, int fromMs = 0);
    // One report of several over stretches of one run, each frame once.
    static FlashReport join(const std::vector<FlashReport>& parts);

    bool passes() const { return worst_[0].passes && worst_[1].passes; }
    const Worst& worst(Rule rule) const { return worst_[static_cast<int>(rule)]; }
    int width() const { return width_; }
    int height() const { return height_; }
    int fps() const { return fps_; }
    float areaLimit() const { return areaLimit_; }
    const std::vector<FrameRisk>& frames() const { return frames_; }

    // What a person reads: the verdict and each rule's worst second.
    std::string summary() const;
    std::string text() const;
    bool write(const std::string& path, std::string& error) const;
    // Nothing, with the reason in error, for a missing, damaged or oversized report.
    static std::optional<FlashReport> read(const std::string& path, std::string& error);
    static std::optional<FlashReport> parse(const std::string& text, std::string& error);

private:
    void findWorst();

    int width_ = 0;
    int height_ = 0;
    int fps_ = 0;
    int fieldW_ = 0;
    int fieldH_ = 0;
    float areaLimit_ = 0.0f;
    Worst worst_[2];
    std::vector<FrameRisk> frames_;
};

} // namespace flashcheck
