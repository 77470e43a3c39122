// Soft kick drum: a sine whose pitch falls quickly from a knock to a low thump.
#pragma once

#include "Rng.h"
#include "Voice.h"

namespace soundtrack {

class KickVoice : public Voice {
public:
    KickVoice(const NoteEvent& event, float sampleRate);

protected:
    void process(float& left, float& right) override;
    void noteOff() override {}
    bool finished() const override { return age > maxAge; }

private:
    Rng noise;
    float phase = 0.0f;
    float pitchDrop = 1.0f;  // decays from 1 to 0
    float pitchCoef;
    float amp = 1.0f;
    float ampCoef;
    float click = 1.0f;
    float clickCoef;
    float clickLp = 0.0f;
    float baseHz;
    float gain;
    long maxAge;
};

} // namespace soundtrack
