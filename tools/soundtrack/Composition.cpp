// The score of Sorrelvane. Beats count from the start of the track (one beat = 0.5 s); bars of
// four beats, with two-beat bars at 0 and at 75 s so that every scene starts on a downbeat.
//
//   Title   0-15 s    beats   0-30   Dadd9 drone opening up, riser into the downbeat
//   Summer  15-75 s   beats  30-150  warm groove, build, the sun theme, its peak, breathing out
//   Zived   75-134 s  beats 150-268  flowers / grass / flowers / grass, bells and plucks, no kick
//   Yore    134-199 s beats 268-398  moon / shore / moon / shore in B minor, coda in D from 192 s
#include "Composition.h"

#include <cmath>
#include <sstream>
#include <tuple>
#include <stdexcept>

namespace soundtrack {

namespace {
// Splits on whitespace; empty text gives an empty list. Tunes spread over adjacent string literals
// rely on the space that ends a line: without it "D5/1" and "E5/1.5" would join to "D5/1E5/1.5",
// which melody() reads as one D5 of 1E5 = 100000 beats, with no error.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

// Rounds to the nearest millisecond, because a plain cast would turn a product just below a whole
// number into the one before it. At 0.5 s per beat, beat 159 gives 79500.
int ms(double beat) { return static_cast<int>(std::lround(Composition::beatTime(beat) * 1000.0)); }
} // namespace

// Returns the MIDI number, with C4 = 60. The table is indexed from A, but octave numbers change at
// C, so A and B hold 9 and 11. C#5 becomes (5 + 1) * 12 + 0 + 1 = 73, and Cb4 becomes 60 - 1 = 59,
// the same key as B3.
int Composition::parseNote(const std::string& name) {
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note: " + name);
    int pc = semitones[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= name.size()) throw std::invalid_argument("bad note: " + name);
    std::size_t used = 0;
    const int octave = std::stoi(name.substr(i), &used);
    // stoi stops at the first character that is not part of a number, so without this check "A4x"
    // would pass as A4.
    if (i + used != name.size()) throw std::invalid_argument("bad note: " + name);
    return (octave + 1) * 12 + pc;
}

// The order matters. zived() collects the petal accents that writeCues() turns into triggers, so
// the cues come last. The four parts also draw from the same rng one after another: an extra draw
// in title() shifts the velocities and random pans of the parts after it.
Composition::Composition() {
    title();
    summer();
    zived();
    yore();
    mix();
    writeCues();
}

// Scales the velocity by a random share instead of adding to it, so quiet notes vary less in
// absolute terms. The result is not clamped, and a call takes one draw from the shared rng even
// when amount is 0.
float Composition::humanize(float velocity, float amount) { return velocity * (1.0f + amount * rng.bipolar()); }

void Composition::note(Instrument instrument, double beat, double beats, float pitch, float velocity, float pan) {
    NoteEvent e;
    e.time = beatTime(beat);
    // A length can go through beatTime() like a position because beat 0 is at time 0 and the tempo
    // is constant. With a tempo change, the length would have to be the difference of two
    // positions.
    e.length = beatTime(beats);
    e.pitch = pitch;
    e.velocity = velocity;
    e.pan = pan;
    e.instrument = instrument;
    piece.add(e);
}

void Composition::chord(Instrument instrument, double beat, double beats, const std::string& notes, float velocity,
                        float spread) {
    const auto list = words(notes);
    const std::size_t pairs = list.size() / 2;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Voices alternate sides in pairs that widen towards the top; an odd top voice sits in
        // the middle, so the chord stays balanced.
        float side = 0.0f;
        // Four notes give two pairs, placed at -0.5, 0.5, -1 and 1 times spread from the bottom
        // up. With five, the last has i / 2 = 2 and stays in the middle. A single note makes pairs
        // 0, and this test then keeps the division by it from running.
        if (i / 2 < pairs)
            side = (i % 2 == 0 ? -1.0f : 1.0f) * spread * static_cast<float>(i / 2 + 1) / static_cast<float>(pairs);
        note(instrument, beat, beats, static_cast<float>(parseNote(list[i])), humanize(velocity, 0.05f), side);
    }
}

// Reads tokens of the form pitch/beats, where the number is a length and not a divisor: "r/2"
// rests for two beats. A leading '!' marks an accent. Each token moves the beat on by its full
// length, while noteScale changes just the sounding note, so a scale of 0.9 leaves gaps without
// altering the rhythm. The return value is the beat after the last token.
double Composition::melody(Instrument instrument, double beat, const std::string& text, float velocity, float pan,
                           std::vector<double>* accents, double noteScale) {
    for (std::string token : words(text)) {
        bool accent = false;
        if (!token.empty() && token[0] == '!') {
            accent = true;
            token.erase(0, 1);
        }
        const auto slash = token.find('/');
        if (slash == std::string::npos) throw std::invalid_argument("bad melody token: " + token);
        const double beats = std::stod(token.substr(slash + 1));
        const std::string pitch = token.substr(0, slash);
        if (pitch != "r") {
            // Accents get a fixed level, capped at 1, and are not humanized: 0.55 becomes 0.7425,
            // while 0.9 would reach 1.215 and is cut to 1. Plain notes vary by a draw from rng.
            const float v = accent ? std::min(velocity * 1.35f, 1.0f) : humanize(velocity, 0.06f);
            note(instrument, beat, beats * noteScale, static_cast<float>(parseNote(pitch)), v, pan);
            if (accent && accents) accents->push_back(beat);
        }
        beat += beats;
    }
    return beat;
}

// Plays notes in the sequence given by order, starting over when it runs out, for as many steps as
// fit into beats. An index beyond the list wraps around, so 4 on a four-note list picks note 0.
// Both order and notes must hold at least one entry, since their sizes are used as divisors.
void Composition::arpeggio(Instrument instrument, double beat, double beats, const std::string& notes,
                           const std::vector<int>& order, double step, float velocity, float panWidth,
                           double noteBeats, double swing) {
    const auto list = words(notes);
    const int steps = static_cast<int>(std::lround(beats / step));
    for (int s = 0; s < steps; ++s) {
        const int index = order[static_cast<std::size_t>(s) % order.size()] % static_cast<int>(list.size());
        const double offbeat = (s % 2 == 1) ? swing * step : 0.0;
        // Sides alternate per step and swap every four steps, so the accented steps do not
        // all land on one side.
        const bool left = (s % 2 == 0) != ((s / 4) % 2 == 1);
        const float pan = (left ? -panWidth : panWidth) * (0.5f + 0.5f * rng.uniform());
        const float accent = (s % 4 == 0) ? 1.0f : 0.82f;
        note(instrument, beat + s * step + offbeat, noteBeats, static_cast<float>(parseNote(list[static_cast<std::size_t>(index)])),
             humanize(velocity * accent), pan);
    }
}

// Each character is a sixteenth, a quarter of a beat, so 16 characters fill a bar of four beats.
// The pattern repeats from the start beat rather than from a bar line, which is why the calls
// start on one. It must not be empty, because its size is a divisor.
void Composition::drums(Instrument instrument, double beat, double beats, const std::string& pattern, float velocity,
                        float pitch, float pan, double swing) {
    const int steps = static_cast<int>(std::lround(beats * 4.0));
    for (int s = 0; s < steps; ++s) {
        const char c = pattern[static_cast<std::size_t>(s) % pattern.size()];
        float level = 0.0f;
        if (c == 'X') level = 1.0f;
        else if (c == 'x') level = 0.75f;
        else if (c == 'o') level = 0.5f;
        else if (c == '-') level = 0.28f;
        if (level == 0.0f) continue;
        const double offbeat = (s % 2 == 1) ? swing * 0.25 : 0.0;
        note(instrument, beat + s * 0.25 + offbeat, 0.2, pitch, humanize(velocity * level, 0.1f), pan);
    }
}

void Composition::bassline(Instrument instrument, const std::vector<Span>& spans, const std::vector<BassStep>& bar,
                           float velocity) {
    for (const Span& span : spans) {
        // Bars count from the start of the span, so an eight-beat chord plays the figure twice.
        // The small margin keeps rounding from letting a bar start on the end of the span.
        for (double barStart = span.beat; barStart < span.beat + span.beats - 1e-9; barStart += 4.0) {
            for (const BassStep& step : bar) {
                // Drops steps that start after the chord has ended: on a two-beat span, a step at
                // 1.5 sounds and one at 2 does not. The length of a step that does start is not
                // cut, so a long one can reach into the next chord.
                if (barStart + step.offset >= span.beat + span.beats - 1e-9) continue;
                note(instrument, barStart + step.offset, step.beats, static_cast<float>(span.bass + step.interval),
                     humanize(velocity * step.velocity, 0.05f));
            }
        }
    }
}

void Composition::pads(Instrument instrument, const std::vector<Span>& spans, float velocity, bool rootLayer) {
    for (const Span& span : spans) {
        chord(instrument, span.beat, span.beats, span.voicing, velocity);
        if (rootLayer) note(instrument, span.beat, span.beats, static_cast<float>(span.bass + 12), velocity * 0.8f);
    }
}

// ---------------------------------------------------------------------------------------------
// Title, 0-15 s: the home chord grows out of silence; a bell states the motif the coda will
// bring back; a riser and a snare roll pull into the first downbeat of Summer.
void Composition::title() {
    // Each span holds start beat, length, voicing and bass note, the last as a MIDI number: 38 is
    // D2. The five spans meet end to end and finish at 30, the first beat of Summer; a changed
    // length has to be made up in its neighbours, since the starts are absolute.
    const std::vector<Span> spans{
        {0, 10, "D3 A3 E4 F#4", 38},   {10, 8, "D3 F#3 B3 C#4", 35}, {18, 4, "D3 G3 B3 F#4", 31},
        {22, 4, "E3 A3 D4 E4", 33},    {26, 4, "E3 A3 C#4 E4 G4", 33},
    };
    pads(Instrument::Pad, spans, 0.9f, false);
    note(Instrument::AirPad, 2, 28, static_cast<float>(parseNote("A4")), 0.5f, -0.4f);
    note(Instrument::AirPad, 10, 20, static_cast<float>(parseNote("D5")), 0.4f, 0.4f);
    for (const Span& s : spans) note(Instrument::SubBass, s.beat, s.beats, static_cast<float>(s.bass), 0.45f);

    melody(Instrument::Bell, 6, "F#5/1.5 A5/0.5 E5/2 r/2 D5/1 E5/1 C#5/2 r/2", 0.4f, 0.2f);
    melody(Instrument::Glass, 20, "A5/1 D6/1 E6/2 F#6/2 E6/1 C#6/1", 0.35f, -0.3f);

    note(Instrument::Riser, 22, 8, 60, 0.9f);
    note(Instrument::Swell, 26, 4, 60, 1.0f);
    // Snare roll: eighths, then sixteenths, growing into the downbeat.
    for (int i = 0; i < 4; ++i) note(Instrument::Snare, 26 + i * 0.5, 0.2, 60, 0.12f + 0.04f * i);
    // The eighths above climb from 0.12 to 0.24 and these sixteenths from 0.3 to 0.65. The last
    // one falls on 29.75, a sixteenth before the crash.
    for (int i = 0; i < 8; ++i) note(Instrument::Snare, 28 + i * 0.25, 0.2, 60, 0.3f + 0.05f * i);
}

// ---------------------------------------------------------------------------------------------
// Summer, 15-75 s.
void Composition::summer() {
    // A: warm groove (15-31 s) and the build (31-35 s).
    const std::vector<Span> warm{
        {30, 4, "A3 C#4 E4 F#4", 38}, {34, 4, "A3 C#4 D4 F#4", 35}, {38, 4, "A3 B3 D4 F#4", 31},
        {42, 4, "A3 B3 C#4 E4", 33},  {46, 4, "A3 C#4 E4 F#4", 38}, {50, 4, "A3 C#4 D4 F#4", 35},
        {54, 4, "A3 B3 D4 F#4", 31},  {58, 4, "A3 B3 C#4 E4", 33},
    };
    // The last bar is split into two-beat chords over one bass note, so the harmony moves faster
    // before the sun theme at 70. bassline() plays just the first two steps of its figure on each
    // of them.
    const std::vector<Span> build{{62, 4, "G3 B3 D4 F#4", 40}, {66, 2, "A3 D4 E4", 33}, {68, 2, "G3 A3 C#4 E4", 33}};
    // B: the sun theme (35-51 s) and its peak (51-67 s).
    const std::vector<Span> sun{
        {70, 4, "A3 D4 F#4", 38},  {74, 4, "A3 C#4 E4", 37},  {78, 4, "B3 D4 F#4", 35}, {82, 4, "B3 D4 G4", 31},
        {86, 4, "B3 E4 G4", 40},   {90, 4, "A3 C#4 E4", 33},  {94, 4, "A3 D4 F#4", 42}, {98, 2, "B3 D4 G4", 31},
        {100, 2, "A3 C#4 E4", 33},
    };
    const std::vector<Span> peak{
        {102, 4, "B3 D4 G4", 31},  {106, 4, "A3 C#4 E4", 33}, {110, 4, "A3 C#4 F#4", 42}, {114, 4, "B3 D4 F#4", 35},
        {118, 4, "B3 D4 G4", 31},  {122, 4, "A3 C#4 E4", 33}, {126, 4, "A3 D4 F#4", 38},  {130, 2, "A3 D4 E4", 33},
        {132, 2, "A3 C#4 E4", 33},
    };
    // Breathing out (67-75 s); the sun sets at 71 s.
    const std::vector<Span> breath{
        {134, 4, "A3 B3 D4 F#4", 31}, {138, 4, "A3 D4 F#4", 42}, {142, 4, "G3 B3 D4 F#4", 40}, {146, 4, "A3 D4 E4", 33},
    };

    pads(Instrument::Pad, warm, 0.8f, true);
    pads(Instrument::Pad, build, 0.85f, true);
    pads(Instrument::Pad, sun, 1.0f, true);
    pads(Instrument::Pad, peak, 1.05f, true);
    pads(Instrument::Pad, breath, 0.8f, true);
    // Air on top once the sun is up.
    for (const Span& s : sun) note(Instrument::AirPad, s.beat, s.beats, static_cast<float>(s.bass + 36), 0.35f, -0.3f);
    for (const Span& s : peak) note(Instrument::AirPad, s.beat, s.beats, static_cast<float>(s.bass + 36), 0.45f, 0.3f);
    note(Instrument::AirPad, 134, 14, static_cast<float>(parseNote("F#5")), 0.4f, -0.3f);

    // Bass: a gentle syncopated figure in the warm part, driving eighths under the sun.
    const std::vector<BassStep> lilt{{0, 1.2, 0, 1.0f}, {1.5, 0.4, 0, 0.6f}, {2, 0.8, 12, 0.7f}, {3, 0.4, 0, 0.7f}, {3.5, 0.4, 7, 0.6f}};
    const std::vector<BassStep> drive{{0, 0.4, 0, 1.0f},  {0.5, 0.4, 12, 0.55f}, {1, 0.4, 0, 0.8f},  {1.5, 0.4, 12, 0.55f},
                                      {2, 0.4, 0, 0.9f},  {2.5, 0.4, 12, 0.55f}, {3, 0.4, 0, 0.8f},  {3.5, 0.4, 7, 0.6f}};
    bassline(Instrument::Bass, warm, lilt, 0.8f);
    bassline(Instrument::Bass, build, lilt, 0.85f);
    bassline(Instrument::Bass, sun, drive, 0.85f);
    bassline(Instrument::Bass, peak, drive, 0.9f);
    bassline(Instrument::Bass, {{134, 8, "", 31}, {138, 4, "", 42}}, {{0, 2.5, 0, 0.9f}, {3, 0.8, 0, 0.5f}}, 0.75f);
    note(Instrument::SubBass, 142, 4, 40, 0.6f);
    note(Instrument::SubBass, 146, 5, 33, 0.55f);

    // Pluck arpeggio through the warm part and the build.
    const std::vector<int> upDown{0, 2, 3, 1, 4, 2, 3, 1};
    const std::vector<std::pair<double, std::string>> arps{
        {30, "D4 A4 C#5 E5 F#5"}, {34, "B3 F#4 A4 C#5 D5"}, {38, "G3 D4 A4 B4 F#5"}, {42, "A3 E4 A4 B4 C#5"},
        {46, "D4 A4 C#5 E5 F#5"}, {50, "B3 F#4 A4 C#5 D5"}, {54, "G3 D4 A4 B4 F#5"}, {58, "A3 E4 A4 B4 C#5"},
        {62, "E4 B4 D5 F#5 G5"},  {66, "A3 E4 A4 D5 E5"},
    };
    for (const auto& [beat, notes] : arps) arpeggio(Instrument::Pluck, beat, 4, notes, upDown, 0.5, 0.55f, 0.5f, 0.45);
    // Under the sun the pluck doubles into sixteenths, quieter, to shimmer rather than lead.
    const std::vector<std::tuple<double, double, std::string>> sunArps{
        {70, 4, "D5 A5 F#5 A5"},  {74, 4, "C#5 A5 E5 A5"},  {78, 4, "D5 B5 F#5 B5"},  {82, 4, "D5 B5 G5 B5"},
        {86, 4, "E5 B5 G5 B5"},   {90, 4, "C#5 A5 E5 A5"},  {94, 4, "D5 A5 F#5 A5"},  {98, 2, "D5 B5 G5 B5"},
        {100, 2, "C#5 A5 E5 A5"}, {102, 4, "D5 B5 G5 B5"},  {106, 4, "C#5 A5 E5 A5"}, {110, 4, "C#5 A5 F#5 A5"},
        {114, 4, "D5 B5 F#5 B5"}, {118, 4, "D5 B5 G5 B5"},  {122, 4, "C#5 A5 E5 A5"}, {126, 4, "D5 A5 F#5 A5"},
        {130, 2, "D5 A5 E5 A5"},  {132, 2, "C#5 A5 E5 A5"},
    };
    for (const auto& [beat, beats, notes] : sunArps)
        arpeggio(Instrument::Pluck, beat, beats, notes, {0, 1, 2, 1}, 0.25, 0.3f, 0.7f, 0.2);

    // Glass counter-line in the second half of the warm part.
    melody(Instrument::Glass, 46, "r/2 F#6/1 E6/1 r/2 C#6/1 D6/1 r/2 B5/1 A5/1 r/2 C#6/1 E6/1", 0.32f, 0.45f);

    // The sun theme.
    const std::string themeA =
        "A4/0.5 D5/0.5 F#5/1.5 E5/0.5 D5/1 "
        "E5/1.5 C#5/0.5 A4/2 "
        "B4/0.5 D5/0.5 F#5/1.5 A5/0.5 F#5/1 "
        "G5/1.5 F#5/0.5 E5/1 D5/1 "
        "E5/0.5 G5/0.5 B5/1.5 A5/0.5 G5/1 "
        "F#5/1 E5/1 C#5/1 A4/1 "
        "D5/0.5 E5/0.5 F#5/1 A5/1.5 F#5/0.5 "
        "G5/1 F#5/0.5 E5/0.5 E5/2";
    const std::string themeB =
        "B5/1.5 A5/0.5 G5/1 D5/1 "
        "E5/0.5 F#5/0.5 A5/1.5 C#6/0.5 A5/1 "
        "A5/1.5 F#5/0.5 C#5/2 "
        "D5/0.5 F#5/0.5 B5/1.5 A5/0.5 F#5/1 "
        "G5/1 B5/1 D6/1.5 B5/0.5 "
        "C#6/1 A5/1 E5/1 C#5/1 "
        "D5/0.5 F#5/0.5 A5/1 D6/2 "
        "E6/2 C#6/2";
    // Each line of a theme adds up to four beats and the eight lines to 32, so theme A ends at
    // 102, where theme B starts. The return value of melody() is not used: a tune that is too long
    // would run over the next one instead of moving it.
    melody(Instrument::Lead, 70, themeA, 0.9f, -0.1f, nullptr, 0.9);
    melody(Instrument::Lead, 102, themeB, 0.95f, -0.1f, nullptr, 0.9);
    // In the peak a bell doubles the theme an octave down for body.
    melody(Instrument::Bell, 102, themeB, 0.35f, 0.35f, nullptr, 0.9);
    // A last echo of the theme as the sun sets.
    melody(Instrument::Lead, 134, "D6/2 B5/1 A5/1 F#5/4 r/2 E5/1 D5/1 A4/4", 0.55f, 0.0f);
    melody(Instrument::Glass, 144, "F#6/2 E6/2 D6/2 A5/2", 0.25f, 0.4f);

    // Drums.
    drums(Instrument::Kick, 30, 32, "X.......X.......", 0.8f, 31);
    drums(Instrument::Shaker, 30, 32, "-.o.-.x.-.o.-.xo", 0.6f);
    drums(Instrument::Hat, 30, 32, "....o.......o...", 0.5f);
    drums(Instrument::Kick, 62, 8, "X...X...X...X...", 0.8f, 31);
    drums(Instrument::Shaker, 62, 8, "-.o.-.x.-.o.-.xo", 0.7f);
    for (int i = 0; i < 16; ++i) note(Instrument::Snare, 62 + i * 0.5, 0.2, 60, 0.1f + 0.025f * i);
    note(Instrument::Riser, 62, 8, 60, 1.0f);
    note(Instrument::Swell, 66, 4, 60, 1.0f);

    drums(Instrument::Kick, 70, 64, "X...X...X...X...", 0.9f, 31);
    drums(Instrument::Snare, 70, 64, "....X.......X...", 0.55f);
    drums(Instrument::Hat, 70, 64, "..x...x...x...x.", 0.55f);
    drums(Instrument::Shaker, 70, 64, "-.o--.o--.o--.oo", 0.6f);
    drums(Instrument::Tick, 102, 32, "...........o..o.", 0.5f);
    // These beats match the downbeat, sun and peak accents in writeCues(), at 15000, 35000 and
    // 51000 ms. The cue times are typed by hand, so both places have to change together.
    for (double beat : {30.0, 70.0, 102.0}) note(Instrument::Crash, beat, 2, 60, 1.0f);
    note(Instrument::Swell, 98, 4, 60, 0.8f);

    // Breathing out: the pulse thins to a heartbeat, then stops when the sun sets.
    drums(Instrument::Kick, 134, 8, "X.......X.......", 0.7f, 31);
    drums(Instrument::Hat, 134, 8, "..o...o...o...o.", 0.4f);
    // The shaker runs four beats longer than kick and hat, which end at 142. It stops at 146, or
    // 73 s, where the summerfadeout cue starts.
    drums(Instrument::Shaker, 134, 12, "-.o.-.o.-.o.-.o.", 0.45f);
    note(Instrument::Crash, 134, 2, 60, 0.6f);
}

// ---------------------------------------------------------------------------------------------
// Zived, 75-134 s: light and airy, no kick. Flowers: bells over an airy pad in G, with the
// petal-flash accents on the melody. Grass: a swung plucked ostinato in B minor.
void Composition::zived() {
    // The two-beat breath at 75 s.
    chord(Instrument::Glass, 150, 2, "D5 A5 E6", 0.5f, 0.8f);
    note(Instrument::SubBass, 150, 2, 43, 0.4f);

    const std::vector<Span> flowers{
        {152, 4, "G3 D4 F#4 A4 B4", 43}, {156, 4, "F#3 D4 E4 A4", 42}, {160, 4, "E3 B3 D4 F#4 G4", 40},
        {164, 4, "A3 C#4 E4 B4", 45},    {168, 4, "G3 D4 F#4 A4 B4", 43}, {172, 4, "F#3 D4 E4 A4", 42},
        {176, 4, "A3 D4 E4 A4", 45},
    };
    // One string per span of flowers, matched by index in flowerPhase. A string too few would read
    // past the end of the list, so a new chord needs a new arpeggio line.
    const std::vector<std::string> flowerArps{
        "G5 B5 D6 F#6 A6", "F#5 A5 D6 E6 A6", "E5 G5 B5 D6 F#6", "E5 A5 B5 C#6 E6",
        "G5 B5 D6 F#6 A6", "F#5 A5 D6 E6 A6", "E5 A5 B5 D6 E6",
    };
    const std::vector<int> rise{0, 1, 2, 3, 4, 3, 2, 1};

    auto flowerPhase = [&](double start, const std::string& tune, float arpVelocity, double arpStep) {
        std::vector<Span> spans = flowers;
        // The spans are written with the beats of the first flower phase, which starts at 152. The
        // second, at 212, moves them by 60, so its last chord ends at 240, where the second grass
        // begins.
        for (Span& s : spans) s.beat += start - 152;
        pads(Instrument::AirPad, spans, 1.0f, false);
        for (const Span& s : spans) note(Instrument::SubBass, s.beat, s.beats, static_cast<float>(s.bass), 0.25f);
        // Notes last two steps, so neighbours overlap and ring into each other. With steps of 0.5
        // the eight entries of rise fill a bar once; with 0.25 they go round twice.
        for (std::size_t i = 0; i < spans.size(); ++i)
            arpeggio(Instrument::Bell, spans[i].beat, 4, flowerArps[i], rise, arpStep, arpVelocity, 0.8f, arpStep * 2);
        std::vector<double> accents;
        // The '!' marks serve two purposes: they make the bell louder, and they fill accents with
        // the beats at which a glass chord and a petal trigger follow. In the first tune these
        // begin 152, 156, 159 and 160.
        melody(Instrument::Bell, start, tune, 0.55f, 0.0f, &accents, 1.0);
        for (double beat : accents) {
            // The flash itself: a bright glass chord on top of the accented bell.
            chord(Instrument::Glass, beat, 1, "A6 D7", 0.3f, 0.9f);
            petalAccents.push_back(beat);
        }
        drums(Instrument::Shaker, start, 28, "-.o.-.o.-.o.-.o.", 0.35f, 60, 0.3f);
    };
    flowerPhase(152,
                "!B5/3 A5/1 !F#5/2 A5/1 !D6/1 !G5/3 F#5/1 !E5/2 !C#6/2 !B5/3 D6/1 !A5/2 F#5/1 !A5/1 !E5/4", 0.32f,
                0.5);
    flowerPhase(212,
                "!D6/3 B5/1 !A5/2 F#5/1 !A5/1 !B5/3 G5/1 !C#6/2 B5/1 A5/1 !D6/3 E6/1 !F#6/2 !E6/1 D6/1 !E6/4", 0.26f,
                0.25);
    // Flowers with caustics: a plucked counter-line and more sparkle.
    arpeggio(Instrument::Pluck, 212, 28, "D4 A4 E5 F#5", {0, 2, 1, 3}, 1.0, 0.35f, 0.6f, 0.9);

    // Grass.
    const std::vector<Span> grass1{
        {180, 4, "D3 F#3 A3 C#4", 35}, {184, 4, "D3 F#3 G3 B3", 31}, {188, 4, "E3 G3 B3 D4 F#4", 40},
        {192, 4, "E3 A3 B3 E4", 33},   {196, 4, "D3 F#3 A3 C#4", 35}, {200, 4, "D3 F#3 G3 B3", 31},
        {204, 4, "E3 G3 B3 D4 F#4", 40}, {208, 4, "E3 A3 C#4 E4", 33},
    };
    const std::vector<Span> grass2{
        {240, 4, "D3 F#3 A3 C#4", 35}, {244, 4, "D3 F#3 G3 B3", 31}, {248, 4, "E3 G3 B3 D4 F#4", 40},
        {252, 4, "E3 A3 C#4 E4", 42},  {256, 4, "D3 F#3 G3 B3", 31}, {260, 4, "E3 A3 D4 E4", 33},
        {264, 4, "E3 G3 A3 C#4", 33},
    };
    // One pattern per grass1 span, eight of each, with five notes in each because lilt reads up to
    // index 4. A shorter string would not fail: arpeggio() would wrap the index and play a
    // different tune.
    const std::vector<std::string> ostinato1{"B3 F#4 D4 A4 C#5", "G3 D4 B3 F#4 A4", "E3 B3 G4 D4 F#4", "A3 E4 B3 B4 C#5",
                                             "B3 F#4 D4 A4 C#5", "G3 D4 B3 F#4 A4", "E3 B3 G4 D4 F#4", "A3 E4 C#4 A4 C#5"};
    const std::vector<std::string> ostinato2{"B3 F#4 D4 A4 C#5", "G3 D4 B3 F#4 A4", "E3 B3 G4 D4 F#4", "F#3 C#4 A3 E4 A4",
                                             "G3 D4 B3 F#4 A4",  "A3 E4 D4 A4 B4",  "A3 E4 C#4 G4 A4"};
    const std::vector<int> lilt{0, 1, 2, 1, 3, 1, 4, 2};
    const std::vector<BassStep> grassBass{{0, 1.2, 0, 1.0f}, {1.5, 1.0, 0, 0.7f}, {3, 0.8, 7, 0.6f}};
    // arpeggio() applies it to half-beat steps, a delay of 0.08 beat or 40 ms, and drums() to
    // sixteenths, 0.04 beat or 20 ms. The plucks therefore lag the grid twice as far as the
    // shaker.
    const double swing = 0.16; // of a step: light shuffle

    pads(Instrument::Pad, grass1, 0.7f, false);
    bassline(Instrument::Bass, grass1, grassBass, 0.6f);
    for (std::size_t i = 0; i < grass1.size(); ++i)
        arpeggio(Instrument::Pluck, grass1[i].beat, 4, ostinato1[i], lilt, 0.5, 0.6f, 0.55f, 0.3, swing);
    drums(Instrument::Tick, 180, 32, "....x.......x...", 0.45f, 60, -0.2f);
    drums(Instrument::Shaker, 180, 32, "-.o.-.x.-.o.-.xo", 0.45f, 60, 0.25f, swing);
    drums(Instrument::Hat, 180, 32, "..............o.", 0.4f, 60, 0.4f);

    pads(Instrument::Pad, grass2, 0.75f, false);
    note(Instrument::AirPad, 240, 26, static_cast<float>(parseNote("F#5")), 0.35f, 0.4f);
    bassline(Instrument::Bass, grass2, grassBass, 0.65f);
    for (std::size_t i = 0; i < grass2.size(); ++i)
        arpeggio(Instrument::Pluck, grass2[i].beat, 4, ostinato2[i], lilt, 0.5, 0.6f, 0.55f, 0.3, swing);
    drums(Instrument::Kick, 240, 24, "X.........x.....", 0.45f, 31);
    drums(Instrument::Tick, 240, 28, "....x.......x...", 0.5f, 60, -0.2f);
    drums(Instrument::Shaker, 240, 28, "-.o.-.x.-.o.-.xo", 0.5f, 60, 0.25f, swing);
    drums(Instrument::Hat, 240, 28, "......o.......o.", 0.4f, 60, 0.4f);
    melody(Instrument::Lead, 240,
           "F#4/1.5 A4/0.5 B4/2 D5/1.5 C#5/0.5 B4/1 A4/1 G4/1.5 B4/0.5 E5/2 C#5/1.5 E5/0.5 A4/2 "
           "B4/1 D5/1 F#5/2 E5/3 D5/1 C#5/2 E5/2",
           0.6f, 0.15f, nullptr, 0.95);

    // Each change of phase gets a swell into it and a soft crash on it.
    for (double beat : {180.0, 212.0, 240.0}) {
        // The swell takes the four beats before the change, so it ends exactly where the crash
        // starts. The move into the night at 268 gets a swell below but no crash.
        note(Instrument::Swell, beat - 4, 4, 60, 0.7f);
        note(Instrument::Crash, beat, 2, 60, 0.45f);
    }
    note(Instrument::Swell, 264, 4, 60, 0.6f);
}

// ---------------------------------------------------------------------------------------------
// Yore, 134-199 s: night. Moon: dark pads in B minor, a slow bell motif, stars of glass.
// Shore: warmer G major, waves of filtered noise and a rocking pluck. Coda: home to D.
void Composition::yore() {
    const std::vector<Span> moon1{
        {268, 8, "B2 F#3 C#4 D4", 35}, {276, 8, "G2 D3 F#3 B3", 31}, {284, 8, "E3 G3 B3 F#4", 40},
        {292, 4, "F#3 B3 C#4", 42},     {296, 4, "F#3 A#3 C#4", 42},
    };
    const std::vector<Span> shore1{
        {300, 8, "G3 B3 D4 F#4", 43}, {308, 8, "F#3 A3 D4 E4", 42}, {316, 8, "E3 G3 B3 F#4", 40}, {324, 4, "E3 A3 D4", 45},
    };
    const std::vector<Span> moon2{
        {328, 8, "B2 F#3 C#4 D4", 35}, {336, 8, "G2 D3 F#3 B3", 31}, {344, 8, "E3 G3 B3 F#4", 40},
        {352, 4, "F#3 A#3 C#4 E4", 42},
    };
    const std::vector<Span> shore2{
        {356, 8, "G3 B3 D4 F#4", 43}, {364, 8, "F#3 A3 D4 E4", 42}, {372, 8, "E3 G3 B3 F#4", 40}, {380, 2, "E3 A3 D4", 45},
        {382, 2, "E3 G3 A3 C#4", 45},
    };

    // Moon.
    auto moon = [&](const std::vector<Span>& spans, int octave) {
        pads(Instrument::DarkPad, spans, 0.65f, false);
        for (const Span& s : spans) note(Instrument::SubBass, s.beat, s.beats, static_cast<float>(s.bass), 0.5f);
        // octave works as a switch here: a value above 0 adds an airy layer three octaves above
        // the bass, whatever the number. The first moon passes 0 and goes without it.
        if (octave > 0)
            for (const Span& s : spans) note(Instrument::AirPad, s.beat, s.beats, static_cast<float>(s.bass + 36), 0.35f, 0.5f);
    };
    moon(moon1, 0);
    moon(moon2, 1);
    melody(Instrument::Bell, 270,
           "F#5/2 D5/1 E5/1 B4/4 r/2 A5/2 F#5/1 G5/1 D5/2 r/2 G5/2 F#5/1 E5/1 B4/2 r/2 C#5/2 A#4/2 F#4/4", 0.75f, -0.15f);
    melody(Instrument::Bell, 330, "B5/2 F#5/1 A5/1 D6/4 r/2 D6/2 B5/1 A5/1 F#5/2 r/2 G5/2 A5/1 B5/1 E5/2 C#6/1 A#5/1",
           0.7f, 0.15f);
    melody(Instrument::Glass, 330, "r/4 D5/2 C#5/2 r/4 B4/2 A4/2 r/4 G4/2 F#4/2 r/4 E4/4", 0.3f, -0.5f);

    // Stars: quiet glass notes from the B minor pentatonic, scattered high and wide.
    const char* starNotes[] = {"B6", "D7", "E7", "F#6", "A6", "B5", "F#7", "D6"};
    for (const auto& [from, to, count] : {std::tuple{268.0, 300.0, 14}, std::tuple{328.0, 356.0, 18}}) {
        for (int i = 0; i < count; ++i) {
            // Each star gets its own slot, 32 / 14 = 2.3 beats wide in the first moon, and is
            // placed at random in the first 80 percent of it, with uniform() between 0 and 1. That
            // scatters the notes without letting them bunch up. The beat is later rounded to a
            // quarter, which puts it on the sixteenth grid.
            const double beat = from + (to - from) * (i + rng.uniform() * 0.8) / count;
            // The 8 has to match the number of names in starNotes. The modulo catches a draw that
            // would otherwise give index 8.
            const auto pick = static_cast<std::size_t>(rng.uniform() * 8.0f) % 8;
            note(Instrument::Glass, std::round(beat * 4.0) / 4.0, 0.5, static_cast<float>(parseNote(starNotes[pick])),
                 0.12f + 0.1f * rng.uniform(), rng.bipolar() * 0.9f);
        }
    }

    // Shore.
    auto shore = [&](const std::vector<Span>& spans, float surfLevel) {
        pads(Instrument::Pad, spans, 0.9f, false);
        const std::vector<BassStep> rock{{0, 1.4, 0, 1.0f}, {1.5, 1.4, 0, 0.6f}, {3, 0.9, 7, 0.55f}};
        bassline(Instrument::Bass, spans, rock, 0.6f);
        // Three notes per bar on the 3+3+2 eighths: the rocking of a boat.
        constexpr double offsets[3] = {0.0, 1.5, 3.0};
        for (const Span& s : spans) {
            // The rocking figure takes the first three notes of the voicing, raised an octave, so
            // a shore chord must have at least three. "E3 A3 D4" has exactly that many.
            const auto list = words(s.voicing);
            for (double bar = s.beat; bar < s.beat + s.beats - 1e-9; bar += 4.0)
                for (std::size_t k = 0; k < 3; ++k)
                    note(Instrument::Pluck, bar + offsets[k], 1.2, static_cast<float>(parseNote(list[k]) + 12),
                         humanize(0.6f), k == 1 ? 0.4f : -0.3f);
        }
        const double start = spans.front().beat;
        const double end = spans.back().beat + spans.back().beats;
        int side = 0;
        // A wave lasts 10 beats and the next starts after 8, so they overlap by 2 and the surf
        // does not break off. No wave starts in the final two beats. The first shore gets waves at
        // 300, 308, 316 and 324, on alternating sides, and the last one runs on to 334, into the
        // second moon.
        for (double wave = start; wave < end - 2.0; wave += 8.0)
            note(Instrument::Surf, wave, 10, 60, surfLevel * (0.85f + 0.3f * rng.uniform()), (side++ % 2 == 0) ? -0.45f : 0.45f);
    };
    shore(shore1, 0.8f);
    shore(shore2, 1.0f);
    melody(Instrument::Lead, 356,
           "D5/1.5 B4/0.5 A4/2 G4/2 B4/2 A4/1.5 F#4/0.5 D4/2 E4/2 F#4/2 G4/1.5 B4/0.5 E5/2 D5/2 B4/2 C#5/2 E5/2", 0.5f,
           0.1f);
    drums(Instrument::Shaker, 356, 28, "-.....o.....-...", 0.4f, 60, 0.3f);

    // Coda under the credits: home to D, the title's motif once more, fading out by 199 s.
    chord(Instrument::Pad, 384, 10, "D3 A3 C#4 E4 F#4", 0.8f);
    note(Instrument::AirPad, 384, 10, static_cast<float>(parseNote("A5")), 0.35f, -0.4f);
    note(Instrument::SubBass, 384, 10, 38, 0.45f);
    // The first four tokens repeat the opening of the title's bell motif; then D5 is held for six
    // beats instead of moving on. It ends at 396, a second before the track is silent.
    melody(Instrument::Bell, 384, "F#5/1.5 A5/0.5 E5/2 r/2 D5/6", 0.5f, 0.2f);
    note(Instrument::Glass, 392, 2, static_cast<float>(parseNote("D6")), 0.3f, -0.3f);
    note(Instrument::Crash, 384, 2, 60, 0.35f);
}

// ---------------------------------------------------------------------------------------------
// Mixer automation: filter sweeps, group levels, reverb size, and the final fade.
void Composition::mix() {
    // Lanes are keyed in seconds and the score in beats, so scene changes go through at(), while
    // bare numbers such as 3.0 or 14.5 below are seconds already. Points of one lane must be added
    // in time order, or add() throws.
    const auto at = [](double beat) { return beatTime(beat); };
    auto& padCut = piece.lane(Lane::PadsCutoff);
    // The title opens from a murmur; the summer opens further when the sun appears and closes
    // as it breathes out; the grass and shore pads stay warm under the airy meadow and moon.
    padCut.add(0, 260);
    padCut.add(at(26), 2600);
    padCut.add(at(29.5), 5000);
    padCut.add(at(30), 3500);
    padCut.add(at(62), 4500);
    padCut.add(at(70), 10000);
    // Repeats the previous value to hold it. Otherwise the line would run straight from 70 to 150
    // and darken the sun theme too; as it is, the cutoff falls from here and passes 5550 at beat
    // 142.
    padCut.add(at(134), 10000);
    padCut.add(at(150), 1100);
    padCut.add(at(152), 10000);
    // Two points at beat 180 make a jump: the first holds the meadow's 10000 up to the cut, the
    // second starts the grass at 3500. Without the first, the cutoff would slide down over the
    // whole flower phase.
    padCut.add(at(180), 10000);
    padCut.add(at(180), 3500);
    padCut.add(at(212), 3500);
    padCut.add(at(212), 10000);
    padCut.add(at(240), 10000);
    padCut.add(at(240), 4000);
    padCut.add(at(398), 4000);

    // The opening grows out of silence: pads and the low drone swell together up to the
    // downbeat at 15 s.
    auto& padGain = piece.lane(Lane::PadsGain);
    padGain.add(0, 0.0f);
    padGain.add(3.0, 0.15f);
    padGain.add(9.0, 0.45f);
    padGain.add(14.5, 1.0f);
    padGain.add(at(30), 0.8f);
    auto& bassGain = piece.lane(Lane::BassGain);
    bassGain.add(0, 0.0f);
    bassGain.add(4.0, 0.2f);
    bassGain.add(14.0, 1.0f);
    // Holds the level until the sun sets, so the dip to 0.6 takes just the eight beats before
    // Zived. The bass lane written in between does not matter, as the order of points counts per
    // lane.
    padGain.add(at(142), 0.8f);
    padGain.add(at(150), 0.6f);
    padGain.add(at(152), 0.8f);

    auto& leadCut = piece.lane(Lane::LeadCutoff);
    leadCut.add(at(0), 9000);
    leadCut.add(at(134), 9000);
    leadCut.add(at(150), 4000);
    leadCut.add(at(150), 12000);

    // Soft percussion: the beat sits under the melody, and steps up when the sun appears.
    auto& drumsGain = piece.lane(Lane::DrumsGain);
    drumsGain.add(at(0), 0.6f);
    drumsGain.add(at(62), 0.6f);
    drumsGain.add(at(70), 0.75f);
    drumsGain.add(at(102), 0.8f);
    drumsGain.add(at(134), 0.7f);

    auto& duck = piece.lane(Lane::Duck);
    // The curve is flat before its first point, so 0.25 also holds during the title. After 142 it
    // stays at 0, which covers the soft kick in the second grass as well.
    duck.add(at(30), 0.25f);
    duck.add(at(70), 0.4f);
    duck.add(at(134), 0.4f);
    duck.add(at(142), 0.0f);

    auto& width = piece.lane(Lane::PadsWidth);
    width.add(at(0), 1.0f);
    width.add(at(150), 1.0f);
    width.add(at(152), 1.3f);
    width.add(at(268), 1.3f);
    width.add(at(272), 1.5f);

    auto& decay = piece.lane(Lane::ReverbDecay);
    decay.add(at(0), 3.5f);
    decay.add(at(30), 3.5f);
    decay.add(at(30), 2.2f);
    decay.add(at(142), 2.2f);
    decay.add(at(150), 3.0f);
    decay.add(at(264), 3.0f);
    decay.add(at(268), 5.5f);

    auto& send = piece.lane(Lane::ReverbSend);
    send.add(at(0), 1.3f);
    // These points are not doubled, so the send drifts between them instead of holding: from 1.0
    // at beat 30 to 1.2 at 150, with 1.1 at beat 90.
    send.add(at(30), 1.0f);
    send.add(at(150), 1.2f);
    send.add(at(268), 1.5f);

    auto& delaySend = piece.lane(Lane::DelaySend);
    delaySend.add(at(0), 0.35f);
    delaySend.add(at(70), 0.25f);
    delaySend.add(at(134), 0.4f);
    delaySend.add(at(150), 0.45f);
    delaySend.add(at(268), 0.35f);

    auto& feedback = piece.lane(Lane::DelayFeedback);
    feedback.add(at(0), 0.4f);
    feedback.add(at(150), 0.45f);
    feedback.add(at(268), 0.5f);

    // Master: unity, then a fade that reaches silence exactly at 199 s (square law sounds even).
    // The output gain sets the integrated loudness near -16 LUFS; the limiter holds the peaks.
    constexpr float kOutputGain = 1.6f;
    auto& master = piece.lane(Lane::MasterGain);
    master.add(0, kOutputGain);
    const double fadeStart = 194.0;
    for (int i = 0; i <= 20; ++i) {
        const double x = i / 20.0;
        // The curve is drawn as 20 straight pieces of 0.25 s. Halfway, at 196.5 s, the factor is
        // 0.5 * 0.5 = 0.25 and the gain 0.4. For i = 20, x is exactly 1, so the last point is a
        // true zero and holds from there on.
        master.add(fadeStart + (kEndSeconds - fadeStart) * x, kOutputGain * static_cast<float>((1.0 - x) * (1.0 - x)));
    }
}

// ---------------------------------------------------------------------------------------------
void Composition::writeCues() {
    sheet.setTempo(kBpm, 0, ms(400), static_cast<int>(kEndSeconds * 1000));

    // The numbers are start and length in milliseconds, typed by hand as beats times 500: Summer
    // starts at beat 30, or 15000. The four sections meet without gaps, 134000 + 65000 giving the
    // end at 199000. Moving a scene in the score means changing these lines as well.
    sheet.add("section", "title", 0, 15000, "quiet opening, swells into the downbeat at 15000");
    sheet.add("section", "summer", 15000, 60000, "warm and bright; builds where the sun appears");
    sheet.add("section", "zived", 75000, 59000, "light and airy, four phases");
    sheet.add("section", "yore", 134000, 65000, "night: moon and shore alternate, coda from 192000");

    sheet.add("phase", "title.drone", 0, 11000, "D pad opening, bell motif at 3000");
    sheet.add("phase", "title.rise", 11000, 4000, "riser and snare roll into the downbeat");
    sheet.add("phase", "summer.warm", 15000, 16000, "groove: kick, bass, pluck arpeggio");
    sheet.add("phase", "summer.build", 31000, 4000, "snare roll and riser towards the sun");
    sheet.add("phase", "summer.sun", 35000, 16000, "the sun theme, full beat");
    sheet.add("phase", "summer.peak", 51000, 16000, "theme higher, bell doubling, brightest part");
    sheet.add("phase", "summer.breath", 67000, 8000, "beat thins; stops at 71000 as the sun sets");
    sheet.add("phase", "zived.flowers1", 75000, 15000, "bells over an airy pad (two-beat bar first)");
    sheet.add("phase", "zived.grass1", 90000, 16000, "swung pluck ostinato, B minor");
    sheet.add("phase", "zived.flowers2", 106000, 14000, "bells in sixteenths, pluck counter-line");
    sheet.add("phase", "zived.grass2", 120000, 14000, "ostinato with a lead melody, soft kick");
    sheet.add("phase", "yore.moon1", 134000, 16000, "dark pad, slow bell motif, glass stars");
    sheet.add("phase", "yore.shore1", 150000, 14000, "waves, rocking pluck, warmer harmony");
    sheet.add("phase", "yore.moon2", 164000, 14000, "moon again, motif higher, more stars");
    sheet.add("phase", "yore.shore2", 178000, 14000, "waves with a lead melody");
    sheet.add("phase", "yore.coda", 192000, 7000, "home chord and title motif under the credits; silent from 199000");

    // The two short bars keep the grid on the scenes. From beat 2, 37 bars of four reach 150; the
    // second pickup covers 150 to 152, and 29 more bars reach the night at 268.
    sheet.add("bar", "pickup", 0, 1000, "two beats; bars of four start at 1000");
    sheet.add("bar", "pickup", 75000, 1000, "two beats; bars of four start at 76000");

    sheet.add("accent", "downbeat", 15000, 1000, "kick, bass and crash: summer begins");
    sheet.add("accent", "sun", 35000, 1000, "crash, theme starts");
    sheet.add("accent", "peak", 51000, 1000, "crash, theme rises");
    sheet.add("accent", "sunset", 71000, 1000, "beat stops");
    sheet.add("accent", "meadow", 75000, 1000, "glass chord: zived begins");
    sheet.add("accent", "night", 134000, 1000, "dark pad: yore begins");
    sheet.add("accent", "coda", 192000, 1000, "home chord under the credits");

    sheet.add("event", "titlefeedback", 3000, 8000, "with the bell motif and the opening pad");
    sheet.add("event", "summerrainstart", 15000, 0, "the downbeat");
    sheet.add("event", "groundfadein", 15000, 8000);
    sheet.add("event", "summerfadein", 15000, 1000);
    sheet.add("event", "sunfadein", 35000, 4000, "the sun appears with its theme");
    sheet.add("event", "suncameramove1", 35000, 16000, "over the sun theme");
    sheet.add("event", "suncameramove2", 51000, 16000, "over the peak");
    sheet.add("event", "summerfadeout", 73000, 2000, "the music breathes out");
    sheet.add("event", "kukkafadein", 75000, 1000);
    sheet.add("event", "flowerfadein", 75000, 5000);
    sheet.add("event", "kukkagroundcolorfade", 90000, 30000, "from the first grass phase to the second");
    sheet.add("event", "kukkafadeout", 132000, 2000);
    sheet.add("event", "yorefadein", 134000, 2000);
    sheet.add("event", "moonparticlestart", 135000, 0, "as the bell motif starts");
    sheet.add("event", "yorefadeout", 196000, 3000, "the music is silent at 199000");

    sheet.add("trigger", "summerscenechange", 35000, 500, "1: the sun appears");
    sheet.add("trigger", "summerscenechange", 51000, 500, "2: the peak (sun stays)");
    sheet.add("trigger", "summerscenechange", 71000, 500, "3: the sun sets");
    sheet.add("trigger", "kukkascenechange", 90000, 1000, "grass");
    sheet.add("trigger", "kukkascenechange", 106000, 1000, "flowers with caustics");
    sheet.add("trigger", "kukkascenechange", 120000, 1000, "grass again");
    // These times come from the notes collected in zived(), unlike the typed ones around them, so
    // a moved accent in the flower tunes moves its flash too. Beat 152 gives 76000. Accents one
    // beat apart, as at 159 and 160, are 500 ms apart, so their 600 ms stretches overlap.
    for (double beat : petalAccents) sheet.add("trigger", "kukkaleimahdus", ms(beat), 600, "petal flash");
    sheet.add("trigger", "yorescenechange", 150000, 1500, "shore");
    sheet.add("trigger", "yorescenechange", 164000, 1500, "moon");
    sheet.add("trigger", "yorescenechange", 178000, 1500, "shore");
    sheet.add("trigger", "yorescenechange", 192000, 1500, "coda: camera holds from here");
}

} // namespace soundtrack
