// Title: the opening scene. Two group logos flicker through film grain on one quad, drawn once
// to the screen and once into the feedback target, whose flowing result is glowed over the frame.
#pragma once

#include "core/Scene.h"
#include "render/FeedbackEffect.h"
#include "render/Vector3.h"

#include <memory>

namespace democore {

class Title : public Scene {
public:
    void init() override;
    void deinit() override;
    void update() override;
    void draw() override;

private:
    void applyCamera() const;
    void drawLogos(bool feedbackPass);

    demomath::Vector3 cameraPosition;
    demomath::Vector3 cameraTarget;
    demomath::Vector3 cameraUp;
    std::unique_ptr<FeedbackEffect> feedback;
};

} // namespace democore
