// Title: the opening scene. Two group logos flicker through film grain on one quad, drawn once
// to the screen and once into the feedback target, whose flowing result is glowed over the frame.
// The flicker is renewed 30 times a second of demo time, whatever the frame rate.
#pragma once

#include "scenes/SceneKit.h"

namespace democore {

class Title : public Scene {
public:
    void init() override;
    void deinit() override;
    void update() override;
    void draw() override;

private:
    // What one logo pass draws with: its two flickering alphas and its grain image.
    struct LogoFlicker {
        float groupAlpha = 0.0f;
        float titleAlpha = 0.0f;
        int noise = 0;
    };

    LogoFlicker drawFlicker(bool feedbackPass) const;
    void drawLogos(bool feedbackPass, const LogoFlicker& flicker);

    LookAtCamera camera;
    FeedbackGlowStage feedback;
    // The flicker of both passes, renewed at a fixed rate of demo time: at 120 or 240 frames a
    // second a frame-by-frame flicker would flash too often for photosensitive viewers.
    FlickerHold hold;
    LogoFlicker direct;
    LogoFlicker feedbackFlicker;
};

} // namespace democore
