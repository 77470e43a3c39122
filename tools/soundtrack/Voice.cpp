// Shared voice bookkeeping: note-off timing, constant-power panning, bus lookup.
#include "Voice.h"

#include <cmath>

namespace soundtrack {

// Runs one note's clock and hands each sample to the derived class. render counts age up from the
// note's start, calls noteOff when the length is reached, and reports whether the voice still has
// sound left. The mixer group is looked up from the instrument at construction and kept for the
// voice's life.
Voice::Voice(const NoteEvent& event, float rate)
    : sampleRate(rate),
      panLeft(std::cos((event.pan + 1.0f) * 0.25f * 3.14159265f)),
      panRight(std::sin((event.pan + 1.0f) * 0.25f * 3.14159265f)),
      releaseAt(std::lround(event.length * rate)),
      group(busFor(event.instrument)) {}

bool Voice::render(float* left, float* right, int from, int to) {
    for (int i = from; i < to; ++i) {
        // The exact match works because age grows by one per sample; a zero-length note is
        // released before its first sample.
        if (age == releaseAt) noteOff();
        process(left[i], right[i]);
        ++age;
    }
    return !finished();
}

Bus Voice::busFor(Instrument instrument) {
    switch (instrument) {
    case Instrument::Pad:
    case Instrument::AirPad:
    case Instrument::DarkPad: return Bus::Pads;
    case Instrument::Bass:
    case Instrument::SubBass: return Bus::Bass;
    case Instrument::Pluck:
    case Instrument::Lead:
    case Instrument::Bell:
    case Instrument::Glass: return Bus::Lead;
    case Instrument::Kick:
    case Instrument::Snare:
    case Instrument::Hat:
    case Instrument::Shaker:
    case Instrument::Tick:
    case Instrument::Crash: return Bus::Drums;
    case Instrument::Riser:
    case Instrument::Swell:
    case Instrument::Surf: return Bus::Fx;
    }
    return Bus::Fx;
}

// Note 69 is 440 Hz and every 12 steps double it, so 81 is 880 Hz.
float Voice::midiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

} // namespace soundtrack
