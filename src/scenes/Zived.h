// Zived: the meadow scene. Flowers and timothy grass grown from a seed sway in thin glowing
// lines; cuts from the script switch between flower and grass parts, each with its own camera
// path and feedback set, and dip the frame to black. Bells flash the petals.
#pragma once

#include "scenes/SceneKit.h"
#include "scenes/WindParticleSystem.h"
#include "scenes/zived/Meadow.h"
#include "scenes/zived/MeadowPhase.h"

#include <string>
#include <vector>

namespace democore {

class Params;

class Zived : public Scene {
public:
    static constexpr int PoemLines = 8;

    // Runs again on a reload: the meadow, the feedback effect, the wind and the text lines of the
    // previous run are replaced, not added to.
    void init() override;
    void deinit() override;
    void update() override;
    void draw() override;
    std::vector<std::string> lastingTargets() const override { return feedback_.lastingTargets(); }

    const Meadow& meadow() const { return meadow_; }
    const LookAtCamera& camera() const { return camera_; }
    const WindParticleSystem& wind() const { return wind_; }
    const TimedText& text() const { return poem_.text(); }
    const PoemText& poem() const { return poem_; }
    // Null before init.
    const FeedbackEffect* feedbackEffect() { return feedback_.effect(); }

    // Fills the vertex batches both drawing passes of the frame send (no GL).
    void buildFrame(const MeadowPhase& phase);

    // The black laid over the frame: not yet faded in, fading out, or dipping at a cut (1 and
    // more is black).
    static float fadeAmount();
    // The phase at the frame's time.
    static MeadowPhase currentPhase();
    // The poem as tuned: two stanzas of four lines, with their colours and times.
    static PoemTable poemTable(const std::vector<std::string>& texts);

private:
    void drawScene(const MeadowPhase& phase, bool feedbackPass);
    void setUpWind(Params& params);

    Meadow meadow_;
    LookAtCamera camera_;
    FeedbackGlowStage feedback_;
    WindParticleSystem wind_;
    PoemText poem_;
    // The flowers' fade-in at the last step; full before the first step.
    float flowerFade_ = 1.0f;
};

} // namespace democore
