// FeedbackEffect: image feedback on a square render target that keeps its picture from frame to
// frame. Each frame the scene draws new content into the target and one pass of the program
// "feedback" reworks it from its previous content, a flow texture and a noise texture. In the
// caustics mode the flow texture is a cross-fade through the images cau_001.jpg ... cau_032.jpg,
// rendered into the target "feedbackflow".
#pragma once

#include <string>

namespace democore {

class FeedbackEffect {
public:
    // Creates the scratch target for the default target "feedback_0" when that is uploaded.
    FeedbackEffect();
    ~FeedbackEffect();
    // Owns a GL texture; scenes hold it through a pointer, so it is neither copied nor moved.
    FeedbackEffect(const FeedbackEffect&) = delete;
    FeedbackEffect& operator=(const FeedbackEffect&) = delete;

    // Names the render target to work on and creates the scratch target the pass is rendered
    // through (needs the GL context and the uploaded target: call it from the scene's init).
    void setTargetName(const std::string& name);
    const std::string& targetName() const { return targetName_; }

    // Later drawing goes into the target (viewport = target size).
    void beginCapture();
    // Back to the window framebuffer and viewport.
    void endCapture();
    // One pass of "feedback" over the target. The program stays bound afterwards, so the next
    // drawing (drawResult) also runs through it.
    void apply(float time);
    // The target over the whole bound framebuffer.
    void drawResult();

    void setCausticsMode(bool on);
    // One 10 ms step of the caustics cross-fade; nothing when the mode is off.
    void updateCaustics();

    bool causticsMode() const { return causticsMode_; }
    float causticsPhase() const { return causticsPhase_; }
    int causticsFrame() const { return causticsFrame_; }
    const std::string& causticsTextureA() const { return causticsTextureA_; }
    const std::string& causticsTextureB() const { return causticsTextureB_; }
    const std::string& feedTexture() const { return feedTexture_; }
    float causticsBlend() const { return causticsBlend_; }
    // The GL texture the pass renders into before it is copied back (0 until created).
    unsigned int scratchTexture() const { return scratchTexture_; }

    // "cau_" + three-digit frame number + ".jpg".
    static std::string causticsImageName(int frame);

    // Uniforms of the pass, written by the scenes from their parameters.
    float effectSpeed = 1.0f;
    float feedPower = 0.01f;
    float noisePower = 0.01f;
    float vorticity = 0.1f;
    // Applied to the time given to apply.
    float timeModifier = 1.0f;

private:
    // Makes sure the scratch matches the target's size; false when the target is unusable.
    bool prepareScratch();
    void releaseScratch();
    void runPass();

    bool causticsMode_ = false;
    float causticsPhase_ = 0.0f;
    int causticsFrame_ = 1;
    std::string causticsTextureA_ = "flowtest.png";
    std::string causticsTextureB_ = "flowtest.png";
    std::string feedTexture_ = "flowtest.png";
    float causticsBlend_ = 0.0f;
    std::string targetName_ = "feedback_0";

    unsigned int scratchTexture_ = 0;
    int scratchSize_ = 0;
};

} // namespace democore
