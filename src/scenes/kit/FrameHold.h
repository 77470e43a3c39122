// FrameHold: a scene's whole picture renewed at a fixed rate of demo time (RenewalClock's 30 a
// second). Between two renewals the last picture is shown again instead of drawn, so a scene whose
// look changes every frame (random grain, feedback trails flowing a step per frame) changes no
// more often on a 144 or 240 Hz display than on a 30 Hz one, and flashes no more often either.
// At 30 fps and below every frame is drawn, exactly as without the hold.
//
// Showing and keeping leave the GL state as they found it, so the drawn frames are the ones a
// 30 fps run draws. The copy is of the whole window: only the lowest layer drawn at its time
// may be held (the Title is, alone on the timeline).
#pragma once

#include "scenes/kit/RenewalClock.h"

namespace democore {

class FrameHold {
public:
    FrameHold() = default;
    ~FrameHold();
    FrameHold(const FrameHold&) = delete;
    FrameHold& operator=(const FrameHold&) = delete;

    // True when the frame at nowMs lies in the slot of the kept picture, which has just been
    // drawn over the window; false when the scene draws this frame itself and calls keep(): in
    // a new slot, on a resized window, or after a reload of the script or the shaders.
    bool showHeld(int nowMs);
    // Copies the window as the scene left it, for the frames until the next renewal.
    void keep();
    // The next frame is drawn, whatever its time (the scene started again).
    void reset();

private:
    void drawHeld() const;

    RenewalClock renewal_;
    // The shader loads at the last keep: a reload (script or shaders, also while paused) draws anew.
    unsigned loads_ = 0;
    unsigned int texture_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool kept_ = false;
};

} // namespace democore
