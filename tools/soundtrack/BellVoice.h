// Two-operator FM voices: an inharmonic bell, a short harmonic glass chime, and a soft lead
// with a detuned second carrier and delayed vibrato.
#pragma once

#include "Envelope.h"
#include "Voice.h"

namespace soundtrack {

class BellVoice : public Voice {
public:
    BellVoice(const NoteEvent& event, float sampleRate);

protected:
    void process(float& left, float& right) override;
    void noteOff() override { env.release(); }
    bool finished() const override { return env.finished(); }

private:
    Envelope env;
    float carrierA = 0.0f, carrierB = 0.0f, modulator = 0.0f;
    float incrementA, incrementB, modIncrement;
    float index;      // current modulation index (excess over the floor)
    float indexFloor;
    float indexDecay; // per-sample coefficient of the excess
    float levelB;     // second carrier level
    float vibratoDepth = 0.0f;
    float vibratoPhase = 0.0f;
    float vibratoIncrement = 0.0f;
    float gain;
};

} // namespace soundtrack
