// Title: the opening scene. Two group logos flicker through film grain on one quad, drawn once
// to the screen and once into the feedback target, whose flowing result is glowed over the frame.
// Its picture is renewed 30 times a second of demo time, whatever the display's rate.
#pragma once

#include "scenes/SceneKit.h"

namespace democore {

class Title : public Scene {
public:
    void init() override;
    void deinit() override;
    void update() override;
    void draw() override;
    std::vector<std::string> lastingTargets() const override { return feedback_.lastingTargets(); }

private:
    void drawLogos(bool feedbackPass);

    LookAtCamera camera_;
    FeedbackGlowStage feedback_;
    // The logos flicker anew and the trails flow a step in every drawn frame: drawn at most 30
    // times a second of demo time, so a fast display does not flash them faster.
    FrameHold hold_;
};

} // namespace democore
