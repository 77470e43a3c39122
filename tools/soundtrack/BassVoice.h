// Bass note: a sine body with a low-passed saw for definition (plucked bass), or a sustained
// sine with a touch of second harmonic (sub bass).
#pragma once

#include "Envelope.h"
#include "SawOscillator.h"
#include "Svf.h"
#include "Voice.h"

namespace soundtrack {

class BassVoice : public Voice {
public:
    BassVoice(const NoteEvent& event, float sampleRate);

protected:
    void process(float& left, float& right) override;
    void noteOff() override { env.release(); }
    bool finished() const override { return env.finished(); }

private:
    Envelope env;
    Envelope filterEnv;
    SawOscillator saw;
    Svf filter;
    float phase = 0.0f;
    float increment;
    float sawLevel;
    float harmonicLevel;
    float baseCutoff;
    float cutoffRange;
    float gain;
};

} // namespace soundtrack
