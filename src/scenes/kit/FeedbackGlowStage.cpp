/*
 * Owns a scene's feedback effect and takes it through a frame: what is drawn between beginCapture
 * and endCapture feeds it, and finish turns that into the glowing image. Until create has run, the
 * other methods here do nothing.
 */
#include "scenes/kit/FeedbackGlowStage.h"

#include "render/PostProcess.h"
#include "script/Params.h"

namespace democore {

void FeedbackGlowStage::create(const std::string& target)
{
    // The old effect (and its scratch target) goes before the new one asks for GL objects.
    feedback_.reset();
    feedback_ = std::make_unique<FeedbackEffect>();
    if (target != feedback_->targetName())
        feedback_->setTargetName(target);
}

void FeedbackGlowStage::readFeedbackParams(Params& params, const std::string& suffix)
{
    if (!feedback_)
        return;
    // The suffix picks one of several numbered sets in the current namespace, which the caller
    // must have selected.
    feedback_->effectSpeed = params.getFloat("effectspeed" + suffix);
    feedback_->noisePower = params.getFloat("noisepower" + suffix);
    feedback_->feedPower = params.getFloat("feedpower" + suffix);
    feedback_->vorticity = params.getFloat("vorticity" + suffix);
    feedback_->timeModifier = params.getFloat("timemodifier" + suffix);
}

void FeedbackGlowStage::beginCapture()
{
    if (feedback_)
        feedback_->beginCapture();
}

void FeedbackGlowStage::endCapture()
{
    if (feedback_)
        feedback_->endCapture();
}

void FeedbackGlowStage::finish(Params& params, float time)
{
    if (!feedback_)
        return;
    // The effect is computed before target 0 is opened, so that drawResult lands in the target the
    // glow then works on.
    feedback_->apply(time);
    PostProcess& post = PostProcess::instance();
    post.beginTarget(0, true);
    feedback_->drawResult();
    // The glow chain bounds the step count itself.
    post.glow(0, params.getInt("glowsteps"), params.getFloat("glowx"), params.getFloat("glowy"),
              params.getFloat("glowbluralpha"), params.getFloat("glowexp"), true);
}

} // namespace democore
