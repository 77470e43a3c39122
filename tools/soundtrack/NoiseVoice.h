// Noise-based sounds: hats, shaker, tick, snare, crash, and the long gestures (riser,
// reversed swell, surf). Stereo sounds draw separate noise for each side.
#pragma once

#include "Rng.h"
#include "Svf.h"
#include "Voice.h"

namespace soundtrack {

class NoiseVoice : public Voice {
public:
    NoiseVoice(const NoteEvent& event, float sampleRate);

protected:
    void process(float& left, float& right) override;
    void noteOff() override {}
    bool finished() const override { return age > endAge; }

private:
    float shape() const; // amplitude of the long gestures, 0..1, from the note position
    void updateSweep();

    Instrument kind;
    Rng noiseLeft, noiseRight;
    Svf filterLeft, filterRight, extraLeft, extraRight;
    float decay = 1.0f;
    float decayCoef = 1.0f;
    float attackSamples = 1.0f;
    float tone = 0.0f;
    float tonePhase = 0.0f;
    float toneCoef = 1.0f;
    float gain;
    long lengthSamples;
    long endAge;
};

} // namespace soundtrack
