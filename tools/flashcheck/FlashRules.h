// FlashRules: the thresholds of the general-flash and red-flash rules for photosensitive
// viewers (WCAG 2.3.1 as ITU-R BT.1702 and the published analysis tools apply them), and the
// per-pixel measures they are read on.
#pragma once

#include <array>
#include <cstdint>

namespace flashcheck {

struct FlashRules {
    // A general transition: the relative luminance changes by at least this much ...
    static constexpr float LuminanceStep = 0.1f;
    // ... and the darker of the two states is below this.
    static constexpr float DarkerBelow = 0.8f;
    // A red transition: (R - G - B) x 320, negatives as zero, changes by more than this ...
    static constexpr float RedStep = 20.0f;
    static constexpr float RedScale = 320.0f;
    // ... and at least one of the two states is saturated red: R / (R + G + B) at least this.
    static constexpr float SaturatedRed = 0.8f;
    // More flashes than this within any one second fail ...
    static constexpr int MaxFlashesPerSecond = 3;
    // ... where they cover more than this part of a 10-degree field of view, which is
    // 341 x 256 pixels of a 1024 x 768 screen, scaled to the frame.
    static constexpr float FieldShare = 0.25f;
    static constexpr float FieldWidth = 341.0f / 1024.0f;
    static constexpr float FieldHeight = 256.0f / 768.0f;

    // The linear value of an 8-bit sRGB channel.
    static float linear(std::uint8_t channel) { return linearTable()[channel]; }

    static float luminance(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    static float redness(float r, float g, float b)
    {
        const float red = (r - g - b) * RedScale;
        return red > 0.0f ? red : 0.0f;
    }
    static bool saturatedRed(float r, float g, float b)
    {
        const float sum = r + g + b;
        return sum > 0.0f && r >= SaturatedRed * sum;
    }

private:
    static const std::array<float, 256>& linearTable();
};

} // namespace flashcheck
