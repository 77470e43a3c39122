// Title: the opening scene. Two group logos flicker through film grain on one quad, drawn once
// to the screen and once into the feedback target, whose flowing result is glowed over the frame.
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
    void drawLogos(bool feedbackPass);

    LookAtCamera camera;
    FeedbackGlowStage feedback;
};

} // namespace democore
