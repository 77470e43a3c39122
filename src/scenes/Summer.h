// Summer: the second scene. A sun of line streams on a ring pulses and changes colour over a
// faint ground grid, additive rain falls through it, eight poem lines fade in and out, and a
// wobbling camera makes two scripted moves. Everything is drawn once to the screen and once into
// the feedback target, whose flowing, caustics-fed result is glowed over the frame; a black fade
// closes the scene and the debug overlay counts down to the next scene.
#pragma once

#include "render/VertexBatch.h"
#include "scenes/SceneKit.h"
#include "scenes/WindParticleSystem.h"
#include "scenes/summer/SunNode.h"
#include "scenes/summer/SunRing.h"

#include <string>
#include <vector>

namespace democore {

class Summer : public Scene {
public:
    // The rain's particle limit.
    static constexpr int RainParticles = 5000;
    static constexpr int PoemLines = 8;
    // Where the scene ends (the cut to Zived); the countdown runs towards it.
    static constexpr int EndTime = 75000;

    // Builds the sun, the feedback effect, the rain and the poem lines. Run again (developer
    // reload) it releases the previous ones first, so nothing piles up.
    void init() override;
    void deinit() override;
    void update() override;
    void draw() override;
    std::vector<std::string> lastingTargets() const override { return feedback_.lastingTargets(); }

    // sin(x·π/2)⁴: the shape of both camera moves over their event ramp x.
    static float cameraMoveCurve(float x);
    // (EndTime − t) / 1000 + 1 in integers: 61 at 15000 ms, 1 in the last second.
    static int countdownSeconds(int t);
    // "content will start in N seconds, sorry".
    static std::string countdownLine(int t);
    // The poem as tuned: the eight lines in two stanzas, with their times.
    static PoemTable poemTable(const std::vector<std::string>& texts);

    const std::vector<SunNode>& sunNodes() const { return sunNodes_; }
    const WindParticleSystem& wind() const { return wind_; }
    const TimedText& text() const { return poem_.text(); }
    const PoemText& poem() const { return poem_; }
    const LookAtCamera& camera() const { return camera_; }
    FeedbackEffect* feedbackEffect() { return feedback_.effect(); }

private:
    void generateSun();
    void drawScene(bool feedbackPass);
    void drawSun(bool feedbackPass);
    void drawGround();

    LookAtCamera camera_;
    std::vector<SunNode> sunNodes_;
    demomath::Vector3 cameraTargetOffset_;
    demomath::Vector3 cameraPositionOffset_;
    FeedbackGlowStage feedback_;
    PoemText poem_;
    WindParticleSystem wind_;
    VertexBatch ground_; // laid out once; drawn in the colour of the moment
};

} // namespace democore
