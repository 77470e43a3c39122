// Plucked string (Karplus-Strong): a burst of filtered noise circulating in a tuned delay line
// with a gentle loss filter. Releasing the note mutes the string.
#pragma once

#include "Envelope.h"
#include "Voice.h"

#include <vector>

namespace soundtrack {

class PluckVoice : public Voice {
public:
    PluckVoice(const NoteEvent& event, float sampleRate);

protected:
    void process(float& left, float& right) override;
    void noteOff() override { mute.release(); }
    bool finished() const override { return mute.finished() || age > maxAge; }

private:
    std::vector<float> line;
    std::size_t writePos = 0;
    float delay;
    float loss;
    float previous = 0.0f;
    float dcIn = 0.0f;
    float dcOut = 0.0f;
    float gain;
    long maxAge;
    Envelope mute;
};

} // namespace soundtrack
