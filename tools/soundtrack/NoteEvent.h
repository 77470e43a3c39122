// One note of the score: which instrument plays what, when, how loud and where in the stereo field.
#pragma once

#include <cstdint>

namespace soundtrack {

enum class Instrument {
    Pad,      // warm detuned-saw pad
    AirPad,   // bright, breathy pad for the meadow
    DarkPad,  // slow, low-passed night pad
    Bass,     // plucked saw/sine bass
    SubBass,  // sustained sine bass
    Pluck,    // Karplus-Strong string
    Lead,     // soft FM lead
    Bell,     // inharmonic FM bell
    Glass,    // short harmonic FM chime
    Kick,
    Snare,
    Hat,
    Shaker,
    Tick,
    Crash,
    Riser,    // noise sweeping upwards
    Swell,    // reversed-cymbal swell
    Surf,     // slow noise wave
};

// Mixer groups; every instrument belongs to one.
enum class Bus { Pads, Bass, Lead, Drums, Fx, Count };

struct NoteEvent {
    double time = 0.0;     // seconds
    double length = 0.0;   // seconds until the note is released
    float pitch = 60.0f;   // MIDI note number (fractional allowed)
    float velocity = 1.0f; // 0..1
    float pan = 0.0f;      // -1 left .. 1 right
    Instrument instrument = Instrument::Pad;
    std::uint32_t seed = 0; // per-note randomness (noise, detune phases)
};

} // namespace soundtrack
