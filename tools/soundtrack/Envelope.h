// Attack-decay-sustain-release envelope used by every voice.
#pragma once

namespace soundtrack {

class Envelope {
public:
    // Times in seconds; decay and release are the times to fall by 60 dB.
    Envelope(float attack, float decay, float sustain, float release, float sampleRate);

    float next();
    void release();
    bool isReleased() const { return stage == Stage::Release; }
    bool finished() const;
    float level() const { return value; }

private:
    enum class Stage { Attack, Decay, Release };
    Stage stage = Stage::Attack;
    float value = 0.0f;
    float attackStep;
    float decayCoef;
    float sustain;
    float releaseCoef;
};

} // namespace soundtrack
