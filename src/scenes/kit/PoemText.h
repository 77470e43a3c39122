// PoemText: a scene's poem and credit lines, laid out for the window and drawn over the flow.
// The lines are placed by PoemLayout for the window's size (again whenever that changes) and
// drawn twice a frame: into the feedback target at a strength the scene reads from its script,
// so the flow and glow come off the letters, and once more after the flow and glow at full
// alpha on a soft dark rim, so the letters stay crisp and legible whatever the flow does around
// them.
#pragma once

#include "scenes/TimedText.h"
#include "scenes/kit/PoemLayout.h"
#include "scenes/kit/PoemTable.h"

#include <memory>
#include <string>
#include <vector>

namespace democore {

class PoemText {
public:
    // Replaces any earlier lines. Each drifting line takes its drift now, in table order (driftX,
    // then driftY, from the C generator), and keeps it when the window changes size.
    void setUp(const std::string& fontName, PoemTable table);
    void update() { text_.update(); }

    // Between the feedback capture's begin and end: every line at its alpha times strength
    // (nothing at 0).
    void drawIntoFlow(float strength);
    // After the flow and glow are on the window, before the fade to black: the letters at full
    // alpha on a soft dark rim that keeps them legible over bright flow.
    void drawCrisp();

    // The lines as placed for the window size of the last set-up or draw.
    const TimedText& text() const { return text_; }
    // Null before setUp.
    const PoemLayout* layout() const { return layout_.get(); }

private:
    struct Drift {
        float x = 0.0f;
        float y = 0.0f;
    };
    // Lays the lines out again when the window is not the size they were placed for.
    void follow();

    std::string fontName_;
    std::unique_ptr<PoemLayout> layout_;
    std::vector<Drift> drift_; // tuned pixels
    TimedText text_;
    int width_ = -1;
    int height_ = -1;
};

} // namespace democore
