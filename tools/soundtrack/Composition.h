// The Sorrelvane piece: writes every note and automation point of the 200-second track into a
// Score, and the matching sync moments into a CueSheet. Four scenes, 120 bpm, D major with
// B minor for the night.
#pragma once

#include "CueSheet.h"
#include "Rng.h"
#include "Score.h"

#include <string>
#include <vector>

namespace soundtrack {

class Composition {
public:
    static constexpr double kBpm = 120.0;
    static constexpr double kLengthSeconds = 200.0;
    static constexpr double kEndSeconds = 199.0; // the music has faded to silence here

    Composition();

    const Score& score() const { return piece; }
    const CueSheet& cues() const { return sheet; }

    static double beatTime(double beat) { return beat * 60.0 / kBpm; }
    // "F#5" -> 78; throws std::invalid_argument on malformed names.
    static int parseNote(const std::string& name);

private:
    struct Span {
        double beat;
        double beats;
        std::string voicing; // pad notes
        int bass;            // MIDI root for the bass
    };

    void title();
    void summer();
    void zived();
    void yore();
    void mix();
    void writeCues();

    void note(Instrument instrument, double beat, double beats, float pitch, float velocity, float pan = 0.0f);
    void chord(Instrument instrument, double beat, double beats, const std::string& notes, float velocity,
               float spread = 0.6f);
    // Melody text: tokens "<note>/<beats>" or "r/<beats>"; a leading '!' marks an accent, whose
    // beat is appended to `accents` when given. Returns the beat after the last token.
    double melody(Instrument instrument, double beat, const std::string& text, float velocity, float pan = 0.0f,
                  std::vector<double>* accents = nullptr, double noteScale = 1.0);
    // Steps through `notes` in the given order, one note every `step` beats.
    void arpeggio(Instrument instrument, double beat, double beats, const std::string& notes,
                  const std::vector<int>& order, double step, float velocity, float panWidth, double noteBeats,
                  double swing = 0.0);
    // One character per sixteenth: 'X' full, 'x' 3/4, 'o' half, '-' quarter, anything else rests.
    void drums(Instrument instrument, double beat, double beats, const std::string& pattern, float velocity,
               float pitch = 60.0f, float pan = 0.0f, double swing = 0.0);
    // Offsets (beats), lengths (beats), intervals above the root and velocities of one bar.
    struct BassStep {
        double offset;
        double beats;
        int interval;
        float velocity;
    };
    void bassline(Instrument instrument, const std::vector<Span>& spans, const std::vector<BassStep>& bar,
                  float velocity);
    void pads(Instrument instrument, const std::vector<Span>& spans, float velocity, bool rootLayer);

    float humanize(float velocity, float amount = 0.08f);

    Score piece;
    CueSheet sheet;
    Rng rng{20240715};
    std::vector<double> petalAccents; // beats of the meadow's petal-flash accents
};

} // namespace soundtrack
