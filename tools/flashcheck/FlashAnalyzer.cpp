/*
 * Counts swings of brightness and of red per pixel over a sliding window of one second, and finds
 * the field-sized rectangle that holds the most flashing pixels. add drives it all: it first takes
 * out the transitions that leave the window, then feeds each pixel through step for both rules,
 * and last records a FrameRisk using worstField. counts_, histogram_, flashing_ and window_
 * describe the same transitions and must change together. Frames must come in order and at the
 * given rate, since the window is measured in frames.
 */
#include "FlashAnalyzer.h"

#include "FlashRules.h"

#include <algorithm>
#include <cmath>

namespace flashcheck {

namespace {

// Eight transitions are four flashes: one more than a second may hold.
constexpr int FailingTransitions = 2 * (FlashRules::MaxFlashesPerSecond + 1);

int clampInt(int value, int low, int high) { return std::max(low, std::min(high, value)); }

} // namespace

FlashAnalyzer::FlashAnalyzer(int width, int height, int fps)
    : width_(clampInt(width, 1, MaxSide)), height_(clampInt(height, 1, MaxSide)), fps_(clampInt(fps, MinFps, MaxFps))
{
    pixels_ = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // Rounding could give 0 on a tiny frame, so a field is at least one pixel each way.
    fieldW_ = std::max(1, static_cast<int>(std::lround(width_ * FlashRules::FieldWidth)));
    fieldH_ = std::max(1, static_cast<int>(std::lround(height_ * FlashRules::FieldHeight)));
    areaLimit_ = FlashRules::FieldShare * static_cast<float>(fieldW_) * static_cast<float>(fieldH_) /
                 static_cast<float>(pixels_);
    for (int rule = 0; rule < 2; ++rule) {
        state_[rule].resize(pixels_);
        counts_[rule].assign(pixels_, 0);
        // A pixel has at most one transition per frame, so counts run from 0 to fps and need fps +
        // 1 entries; at the start every pixel has 0.
        histogram_[rule].assign(static_cast<std::size_t>(fps_) + 1, 0);
        histogram_[rule][0] = static_cast<long long>(pixels_);
        window_[rule].resize(static_cast<std::size_t>(fps_));
    }
}

// Follows the pixel's swing since its last transition: the highest value while it may turn
// down, the lowest while it may turn up. A turn that is large enough is a transition, so
// transitions always alternate and a slow fade is one transition however long it takes.
bool FlashAnalyzer::step(PixelState& s, float value, bool saturated, Rule rule) const
{
    const auto transition = [rule](float from, bool fromSaturated, float to, bool toSaturated) {
        if (rule == Rule::General)
            return std::fabs(to - from) >= FlashRules::LuminanceStep && std::min(from, to) < FlashRules::DarkerBelow;
        return std::fabs(to - from) > FlashRules::RedStep && (fromSaturated || toSaturated);
    };
    // With no transition yet, direction is 0 and both extremes are followed, so the first one may
    // go either way.
    if (s.direction >= 0 && value > s.high) {
        s.high = value;
        s.highSaturated = saturated;
    }
    if (s.direction <= 0 && value < s.low) {
        s.low = value;
        s.lowSaturated = saturated;
    }
    if (s.direction >= 0 && value < s.high && transition(s.high, s.highSaturated, value, saturated)) {
        // After a turn down, low restarts at this value, and high is not read again until a turn
        // up sets it.
        s.direction = -1;
        s.low = value;
        s.lowSaturated = saturated;
        return true;
    }
    if (s.direction <= 0 && value > s.low && transition(s.low, s.lowSaturated, value, saturated)) {
        s.direction = 1;
        s.high = value;
        s.highSaturated = saturated;
        return true;
    }
    return false;
}

bool FlashAnalyzer::add(const std::uint8_t* rgb, std::size_t bytes, int timeMs)
{
    if (rgb == nullptr || bytes != pixels_ * 3 || frameNumber_ >= MaxFrames)
        return false;
    const bool first = frameNumber_ == 0;
    // At 60 fps frame 60 reuses slot 0, which still holds the transitions of frame 0.
    const std::size_t slot = static_cast<std::size_t>(frameNumber_ % fps_);
    for (int rule = 0; rule < 2; ++rule) {
        // The transitions of the frame one second back leave the window.
        auto& leaving = window_[rule][slot];
        for (std::uint32_t p : leaving) {
            std::uint16_t& count = counts_[rule][p];
            --histogram_[rule][count];
            // The pixel drops from eight transitions to seven, so it stops counting as flashing.
            if (count == FailingTransitions)
                --flashing_[rule];
            --count;
            ++histogram_[rule][count];
        }
        leaving.clear();
    }

    for (std::size_t p = 0; p < pixels_; ++p) {
        const std::uint8_t* px = rgb + p * 3;
        const float r = FlashRules::linear(px[0]);
        const float g = FlashRules::linear(px[1]);
        const float b = FlashRules::linear(px[2]);
        const float values[2] = {FlashRules::luminance(r, g, b), FlashRules::redness(r, g, b)};
        const bool saturated = FlashRules::saturatedRed(r, g, b);
        for (int rule = 0; rule < 2; ++rule) {
            PixelState& s = state_[rule][p];
            // The first frame has nothing to compare with; it only sets both extremes, so no
            // transition is counted.
            if (first) {
                s.low = s.high = values[rule];
                s.lowSaturated = s.highSaturated = saturated;
                continue;
            }
            if (!step(s, values[rule], saturated, static_cast<Rule>(rule)))
                continue;
            std::uint16_t& count = counts_[rule][p];
            --histogram_[rule][count];
            ++count;
            ++histogram_[rule][count];
            // Tested for equality, so a pixel going on to nine transitions is not added twice.
            if (count == FailingTransitions)
                ++flashing_[rule];
            // The largest index is 8192 * 8192 - 1, so 32 bits are enough.
            window_[rule][slot].push_back(static_cast<std::uint32_t>(p));
        }
    }

    FrameRisk risk;
    risk.timeMs = timeMs;
    for (int rule = 0; rule < 2; ++rule) {
        risk.area[rule] = worstField(rule);
        // Walks down from the highest possible count to the first that some pixel has, or to 0.
        int most = fps_;
        while (most > 0 && histogram_[rule][static_cast<std::size_t>(most)] == 0)
            --most;
        // Two transitions make a flash and an odd one is dropped: 7 transitions are 3 flashes.
        risk.flashes[rule] = most / 2;
    }
    frames_.push_back(risk);
    ++frameNumber_;
    return true;
}

// The most flashing pixels any 10-degree field holds, as a share of the frame; a summed-area
// table of the flashing pixels makes each field's count four look-ups.
float FlashAnalyzer::worstField(int rule)
{
    if (flashing_[rule] == 0)
        return 0.0f;
    const std::size_t stride = static_cast<std::size_t>(width_) + 1;
    // The extra row and column of zeros stand for the area above and left of the frame, so fields
    // at those edges need no special case.
    summed_.assign(stride * (static_cast<std::size_t>(height_) + 1), 0);
    const auto& counts = counts_[rule];
    for (int y = 0; y < height_; ++y) {
        std::uint32_t row = 0;
        const std::size_t line = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = 0; x < width_; ++x) {
            row += counts[line + static_cast<std::size_t>(x)] >= FailingTransitions ? 1u : 0u;
            summed_[(static_cast<std::size_t>(y) + 1) * stride + static_cast<std::size_t>(x) + 1] =
                summed_[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) + 1] + row;
        }
    }
    std::uint32_t worst = 0;
    for (int y = 0; y + fieldH_ <= height_; ++y) {
        const std::size_t top = static_cast<std::size_t>(y) * stride;
        const std::size_t bottom = (static_cast<std::size_t>(y) + static_cast<std::size_t>(fieldH_)) * stride;
        for (int x = 0; x + fieldW_ <= width_; ++x) {
            const std::size_t left = static_cast<std::size_t>(x);
            const std::size_t right = left + static_cast<std::size_t>(fieldW_);
            // The unsigned sum may wrap below zero midway, but the last term brings it back:
            // corners 9, 4, 6 and 3 give 9 - 4 - 6 + 3 = 2.
            const std::uint32_t inside = summed_[bottom + right] - summed_[bottom + left] - summed_[top + right] +
                                         summed_[top + left];
            worst = std::max(worst, inside);
        }
    }
    // Divided by the pixels of the frame, not of the field, to be comparable with areaLimit_.
    return static_cast<float>(worst) / static_cast<float>(pixels_);
}

} // namespace flashcheck
