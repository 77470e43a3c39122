// Pad note: four detuned band-limited saws spread across the stereo field, low-passed with a
// slowly breathing cutoff. Three flavours: warm, airy (with pitched breath noise), dark.
#pragma once

#include "Envelope.h"
#include "Rng.h"
#include "SawOscillator.h"
#include "Svf.h"
#include "Voice.h"

#include <array>

namespace soundtrack {

class PadVoice : public Voice {
public:
    PadVoice(const NoteEvent& event, float sampleRate);

protected:
    void process(float& left, float& right) override;
    void noteOff() override { env.release(); }
    bool finished() const override { return env.finished(); }

private:
    void updateFilters();

    std::array<SawOscillator, 4> saws;
    Envelope env;
    Svf lowLeft, lowRight, highLeft, highRight, breathFilter;
    Rng noise;
    float gain;
    float cutoff;
    float lfoPhase;
    float lfoIncrement;
    float breathLevel = 0.0f;
    float sinePhase = 0.0f;
    float sineIncrement;
    float sineLevel = 0.0f;
    bool useHighpass = false;
};

} // namespace soundtrack
