// TimedText: short lines of text (poems, credits) shown at fixed absolute demo times. Each line
// fades in over one range, stays, fades out over a second range and drifts slowly while shown.
// A scene fills it in its init (setFont first) and draws it as part of its frame; the time is
// the frame's time of the SyncManager.
#pragma once

#include "scenes/TimedTextLine.h"

#include <string>
#include <vector>

namespace democore {

class TimedText {
public:
    // How far a drifting line moves over its life at most, either way.
    static constexpr float MaxDriftX = 10.0f;
    static constexpr float MaxDriftY = 5.0f;

    // Where and how one line shows at a time: the answer draw() acts on.
    struct Placement {
        bool visible = false; // fadeIn.minimum <= t <= fadeOut.maximum
        float progress = 0.0f;
        float alpha = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
    };

    // Removes every line, then names the font later lines are drawn with.
    void setFont(const std::string& name);
    const std::string& fontName() const { return fontName_; }

    // Appends a line with progress 0. With drift, driftX = randRange(-10, 10) and then
    // driftY = randRange(-5, 5); otherwise no drift.
    void addLine(const std::string& text, float x, float y, float scale, const demomath::Color3& color,
                 const demomath::Range& fadeIn, const demomath::Range& fadeOut, bool drift);

    // Appends a line as it is given (its drift already chosen).
    void addLine(const TimedTextLine& line) { lines_.push_back(line); }

    // Nothing; scenes call it once per update step.
    void update() {}
    // Draws the visible lines at the frame's time (SyncManager::now()) and stores their progress.
    void draw() { draw(1.0f); }
    // The same with every line's alpha scaled (a faint copy for a feedback pass).
    void draw(float alphaScale) { draw(alphaScale, 0.0f, 0.0f, nullptr); }
    // The same moved by (dx, dy) pixels, in colour instead of each line's own when given.
    void draw(float alphaScale, float dx, float dy, const demomath::Color3* color);

    // The line at time t (ms). Alpha is fadeIn.inverseLerp(t) * (1 - fadeOut.inverseLerp(t)).
    static Placement place(const TimedTextLine& line, float t);

    const std::vector<TimedTextLine>& lines() const { return lines_; }

private:
    std::string fontName_;
    std::vector<TimedTextLine> lines_;
};

} // namespace democore
