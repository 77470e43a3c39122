// FeedbackGlowStage: the second half of every scene's frame. The scene draws its content once
// to the window, then once more between beginCapture and endCapture into its feedback target;
// finish runs the feedback pass, draws its result into the first post-processing target and
// glows that over the frame with the five glow values of the scene's namespace.
#pragma once

#include "render/FeedbackEffect.h"

#include <memory>
#include <string>
#include <vector>

namespace democore {

class Params;

class FeedbackGlowStage {
public:
    // A new feedback effect with its defaults on the named target (call from the scene's init;
    // a second call releases the first effect).
    void create(const std::string& target = "feedback_0");
    // Drops the effect; begin/end/finish do nothing until create runs again.
    void release() { feedback_.reset(); }
    bool ready() const { return feedback_ != nullptr; }

    // Reads effectspeed, noisepower, feedpower, vorticity and timemodifier, each followed by
    // suffix ("" or a set's digit), from the current namespace into the effect, in this order.
    void readFeedbackParams(Params& params, const std::string& suffix = "");

    void beginCapture();
    void endCapture();
    // apply(time), beginTarget(0, clear), drawResult, glow(0, glowsteps, glowx, glowy,
    // glowbluralpha, glowexp, combine on) with the values of the current namespace.
    void finish(Params& params, float time);

    // The effect's target, none before create.
    std::vector<std::string> lastingTargets() const
    {
        return feedback_ ? std::vector<std::string>{feedback_->targetName()} : std::vector<std::string>{};
    }

    // Null before create.
    FeedbackEffect* effect() { return feedback_.get(); }

private:
    std::unique_ptr<FeedbackEffect> feedback_;
};

} // namespace democore
