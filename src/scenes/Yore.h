// Yore: the closing scene. A crescent moon of two line arcs hangs over a night sky whose stars
// fade in one by one; smoke puffs rise near the moon; a seeded Catmull-Rom shoreline runs above
// a faint grid. The trigger list "yorescenechange" alternates a moon and a shore camera, each
// with its own feedback set, and dips to black at every switch. Poem lines and, over the coda,
// the credits are timed text.
#pragma once

#include "core/math/CatmullRomCurve.h"
#include "render/VertexBatch.h"
#include "scenes/SceneKit.h"
#include "scenes/yore/MoonParticle.h"
#include "scenes/yore/Star.h"
#include "scenes/yore/YoreGeometry.h"
#include "scenes/yore/YorePhase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace democore {

class Params;

class Yore : public Scene {
public:
    // Bounds of the counts the script sizes loops and lists with; larger values are cut (with
    // one log line) so a slip of the keyboard cannot stall the demo or exhaust memory.
    static constexpr int MaxShorelineSteps = 4096;
    static constexpr int MaxStars = 20000;
    static constexpr int MaxMoonParticles = 5000;

    static constexpr const char* SmokeTexture = "smoke1.png";
    static constexpr const char* TextFont = "debugfont";
    // data/text/yore.txt: eight poem lines, then the three credit lines.
    static constexpr int PoemLines = 8;
    static constexpr int CreditLines = 3;
    // The credits begin over the coda, one after another.
    static constexpr int CreditStart = 192000;
    static constexpr int CreditInterval = 1000;

    void init() override;
    void deinit() override;
    void update() override;
    void draw() override;
    std::vector<std::string> lastingTargets() const override { return feedback_.lastingTargets(); }

    // Fills this frame's moon, puff and star arrays for a camera with these axes (no GL); draw()
    // calls it once and sends the arrays in both passes.
    void buildFrameGeometry(const demomath::Vector3& right, const demomath::Vector3& up);

    // What the scene holds, for checks.
    const LookAtCamera& camera() const { return camera_; }
    const demomath::CatmullRomCurve& shoreline() const { return shoreline_; }
    const std::vector<MoonParticle>& moonParticles() const { return moonParticles_; }
    const std::vector<Star>& stars() const { return stars_; }
    const std::vector<demomath::Vector3>& outerArc() const { return outerArc_; }
    const std::vector<demomath::Vector3>& innerArc() const { return innerArc_; }
    const std::vector<demomath::Vector3>& shoreStrip() const { return shoreStrip_; }
    const std::vector<YoreGeometry::Vertex>& puffQuads() const { return puffQuads_; }
    const std::vector<YoreGeometry::Vertex>& starPoints() const { return starPoints_; }
    FeedbackEffect* feedbackEffect() { return feedback_.effect(); }
    const TimedText& text() const { return poem_.text(); }
    const PoemText& poem() const { return poem_; }

    // The poem and the credits as tuned: two stanzas of four lines, then the credits on one row
    // near the bottom, one after another.
    static PoemTable poemTable(const std::vector<std::string>& texts);

    // value cut into [0, limit]; a cut is logged.
    static int boundCount(const std::string& name, int value, int limit);

private:
    void buildShoreline(Params& params);
    void buildStars(Params& params);
    void updateCameraAndFeedback(Params& params, int cuts);
    void updatePuffs(Params& params, int phase);
    // alphaGain scales every alpha the pass draws (1 for the screen).
    void drawScene(bool feedbackPass, float alphaGain);
    void drawMoon(float alphaGain);
    void drawShore(bool feedbackPass, float alphaGain);

    LookAtCamera camera_;
    FeedbackGlowStage feedback_;
    demomath::CatmullRomCurve shoreline_;
    std::vector<MoonParticle> moonParticles_;
    std::vector<Star> stars_;
    PoemText poem_;

    // Camera and feedback hold their values from the last switch on; a seek straight past it
    // finds them unset and takes them once from the shore phase before.
    bool phaseValuesSet_ = false;
    // The last cut of "moonparticlecount" that was logged (read every step, logged once).
    std::optional<int> reportedParticleCut_;

    // Built once per init: the shore and the grid never move.
    std::vector<demomath::Vector3> shoreStrip_;
    VertexBatch grid_;
    // Built once per frame, kept to reuse their memory.
    std::vector<demomath::Vector3> outerArc_;
    std::vector<demomath::Vector3> innerArc_;
    std::vector<YoreGeometry::Vertex> puffQuads_;
    std::vector<YoreGeometry::Vertex> starPoints_;
};

} // namespace democore
