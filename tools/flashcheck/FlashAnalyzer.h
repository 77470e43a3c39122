// FlashAnalyzer: reads the frames of a run in order, as a viewer sees them, and counts for every
// pixel the general and the red flashes of the last second. Each frame gets the flashing area
// of the worst 10-degree field: pixels with more than three flashes in the second ending there.
#pragma once

#include <cstdint>
#include <vector>

namespace flashcheck {

enum class Rule { General = 0, Red = 1 };

struct FrameRisk {
    int timeMs = 0;
    // Per rule: flashing pixels inside the worst 10-degree field, as a share of the whole frame
    // (so 1.0 would be a frame flashing edge to edge) ...
    float area[2] = {0.0f, 0.0f};
    // ... and the most flashes any one pixel had in the second ending at this frame.
    int flashes[2] = {0, 0};
};

class FlashAnalyzer {
public:
    static constexpr int MinFps = 4;
    static constexpr int MaxFps = 1000;
    static constexpr int MaxSide = 8192;
    // Frames kept in memory for the report: a day at 60 fps.
    static constexpr long long MaxFrames = 5'184'000;

    // width x height of every frame; fps: the rate the frames are shown at.
    FlashAnalyzer(int width, int height, int fps);

    // One frame, tightly packed 8-bit sRGB, top row first; timeMs is its demo time.
    // False (and nothing counted) when the frame is not width x height or past MaxFrames.
    bool add(const std::uint8_t* rgb, std::size_t bytes, int timeMs);

    int width() const { return width_; }
    int height() const { return height_; }
    int fps() const { return fps_; }
    // The 10-degree field in pixels of this frame size.
    int fieldWidth() const { return fieldW_; }
    int fieldHeight() const { return fieldH_; }
    // The largest flashing area, as a share of the frame, that still passes.
    float areaLimit() const { return areaLimit_; }

    const std::vector<FrameRisk>& frames() const { return frames_; }

private:
    struct PixelState {
        float low = 0.0f;
        float high = 0.0f;
        std::int8_t direction = 0; // of the last transition: +1 up, -1 down, 0 none yet
        bool lowSaturated = false;
        bool highSaturated = false;
    };

    // A transition at this frame for this pixel and rule.
    bool step(PixelState& s, float value, bool saturated, Rule rule) const;
    float worstField(int rule);

    int width_;
    int height_;
    int fps_;
    int fieldW_;
    int fieldH_;
    float areaLimit_;
    std::size_t pixels_;
    long long frameNumber_ = 0;
    std::vector<PixelState> state_[2];
    // Transitions of each pixel within the last second, and how many pixels have each count.
    std::vector<std::uint16_t> counts_[2];
    std::vector<long long> histogram_[2];
    // Pixels with more than three flashes (at least eight transitions) in the last second.
    long long flashing_[2] = {0, 0};
    // The pixels that had a transition in each of the last fps frames, oldest first.
    std::vector<std::vector<std::uint32_t>> window_[2];
    std::vector<std::uint32_t> summed_;
    std::vector<FrameRisk> frames_;
};

} // namespace flashcheck
