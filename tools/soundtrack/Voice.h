// A sounding note. The renderer asks each active voice to add its samples into the buffer of
// its mixer group; the voice releases itself when its note length has passed.
#pragma once

#include "NoteEvent.h"

namespace soundtrack {

class Voice {
public:
    Voice(const NoteEvent& event, float sampleRate);
    virtual ~Voice() = default;
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Adds samples [from, to) into left/right. Returns false once the voice has died away.
    bool render(float* left, float* right, int from, int to);
    Bus bus() const { return group; }

    static Bus busFor(Instrument instrument);
    static float midiToHz(float midi);

protected:
    // Adds one stereo sample.
    virtual void process(float& left, float& right) = 0;
    virtual void noteOff() = 0;
    virtual bool finished() const = 0;

    float sampleRate;
    long age = 0; // samples since the note started
    float panLeft;
    float panRight;

private:
    long releaseAt;
    Bus group;
};

} // namespace soundtrack
