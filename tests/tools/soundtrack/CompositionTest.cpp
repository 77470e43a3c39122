// The piece and its cue sheet: the sync moments the demo's script will be built from.
#include "Composition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

using namespace soundtrack;

namespace {

// Checks the composition's cues against fixed times in milliseconds: four sections filling 199
// seconds, events cued once, triggers inside their scenes, and a text form that can be parsed
// again. Most tests go through this filter, which returns copies in sheet order and treats an
// empty name as any name. Its composition is built on the first call and shared by later ones,
// while the text test builds its own.
std::vector<CueSheet::Cue> cuesOf(const std::string& kind, const std::string& name = {}) {
    static const Composition composition;
    std::vector<CueSheet::Cue> found;
    for (const auto& cue : composition.cues().cues())
        if (cue.kind == kind && (name.empty() || cue.name == name)) found.push_back(cue);
    return found;
}

// Both ranges include their start and exclude their end, so 75000 is inside and 90000 is not. The
// stretch from 90000 to 106000 between them is outside as well.
bool inFlowerPhase(int ms) { return (ms >= 75000 && ms < 90000) || (ms >= 106000 && ms < 120000); }

} // namespace

TEST(CompositionTest, NoteNames) {
    // The numbers are MIDI notes, 12 * (octave + 1) plus the semitone above C: F#5 is 12 * 6 + 6 =
    // 78, and C#-1 is 0 + 1 = 1.
    const std::vector<std::pair<std::string, int>> table{{"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"B1", 35}, {"C#-1", 1}};
    for (const auto& [name, midi] : table) EXPECT_EQ(Composition::parseNote(name), midi) << name;
    // In turn: nothing at all, a letter past G, a missing octave, a sharp without an octave,
    // trailing text and a lower-case letter.
    for (const std::string bad : {"", "H4", "C", "C#", "C4x", "c4"})
        EXPECT_THROW(Composition::parseNote(bad), std::invalid_argument) << bad;
}

TEST(CompositionTest, SectionsCoverTheTimelineOnBeats) {
    const auto sections = cuesOf("section");
    ASSERT_EQ(sections.size(), 4u);
    const std::vector<std::pair<std::string, int>> expected{{"title", 0}, {"summer", 15000}, {"zived", 75000}, {"yore", 134000}};
    int end = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].name, expected[i].first);
        EXPECT_EQ(sections[i].timeMs, expected[i].second);
        // The running end makes each section start exactly where the last one stopped, so a gap
        // and an overlap both fail here.
        EXPECT_EQ(sections[i].timeMs, end) << "gap or overlap before " << sections[i].name;
        end = sections[i].timeMs + sections[i].lengthMs;
    }
    EXPECT_EQ(end, 199000);
    // At 120 beats a minute a beat lasts 60000 / 120 = 500 ms, so a time on a beat leaves no
    // remainder.
    for (const std::string kind : {"section", "phase", "trigger"})
        for (const auto& cue : cuesOf(kind)) EXPECT_EQ(cue.timeMs % 500, 0) << kind << ' ' << cue.name << ' ' << cue.timeMs;
}

TEST(CompositionTest, EveryEventAndTriggerListTheScenesNameIsCued) {
    // The count must be exactly one: a missing cue and a second cue of the same name are both
    // errors.
    for (const std::string name : {"titlefeedback", "summerrainstart", "suncameramove1", "suncameramove2", "sunfadein",
                                   "groundfadein", "summerfadein", "summerfadeout", "flowerfadein", "kukkagroundcolorfade",
                                   "kukkafadein", "kukkafadeout", "moonparticlestart", "yorefadein", "yorefadeout"})
        EXPECT_EQ(cuesOf("event", name).size(), 1u) << name;

    // Summer draws the sun while one or two triggers have passed: appear, stay, set.
    const auto sun = cuesOf("trigger", "summerscenechange");
    ASSERT_EQ(sun.size(), 3u);
    EXPECT_EQ(sun[0].timeMs, cuesOf("event", "sunfadein")[0].timeMs);
    for (const auto& cue : sun) EXPECT_TRUE(cue.timeMs > 15000 && cue.timeMs < 75000) << cue.timeMs;

    // The meadow: three cuts make four phases, near a quarter, half and three quarters of it.
    const auto cuts = cuesOf("trigger", "kukkascenechange");
    ASSERT_EQ(cuts.size(), 3u);
    // The meadow runs 59000 ms from 75000, which puts the ideal cuts at 89750, 104500 and 119250.
    // The tolerance of 1500 ms is three beats, room to move a cut onto the music.
    for (std::size_t i = 0; i < cuts.size(); ++i)
        EXPECT_NEAR(cuts[i].timeMs, 75000 + 59000 * 0.25 * static_cast<double>(i + 1), 1500.0) << i;

    // Petal flashes only where petals are drawn.
    const auto flashes = cuesOf("trigger", "kukkaleimahdus");
    EXPECT_GE(flashes.size(), 8u);
    for (const auto& cue : flashes) EXPECT_TRUE(inFlowerPhase(cue.timeMs)) << cue.timeMs;

    // Night: moon, shore, moon, shore.
    const auto night = cuesOf("trigger", "yorescenechange");
    // Three cuts are the least that give the four views; more are accepted as long as they fall
    // strictly inside the section.
    ASSERT_GE(night.size(), 3u);
    for (const auto& cue : night) EXPECT_TRUE(cue.timeMs > 134000 && cue.timeMs < 199000) << cue.timeMs;
}

TEST(CompositionTest, CueSheetTextReadsBack) {
    const Composition composition;
    // The text is split by hand here instead of with the sheet's own reader, so a mistake shared
    // by writer and reader cannot hide.
    std::istringstream in(composition.cues().toText());
    std::map<std::string, std::string> header;
    std::size_t cues = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind, name;
        words >> kind;
        // These lines hold one value and no name, so they are kept apart from the cues. A header
        // line that is absent reads as an empty string below and fails its comparison.
        if (kind == "tempo" || kind == "offset" || kind == "length" || kind == "end") {
            words >> header[kind];
            continue;
        }
        int time = -1, length = -1;
        // Only the four leading fields are required; a note after the length is left unread.
        ASSERT_TRUE(static_cast<bool>(words >> name >> time >> length)) << line;
        ++cues;
    }
    EXPECT_EQ(header["tempo"], "120");
    EXPECT_EQ(header["offset"], "0");
    EXPECT_EQ(header["length"], "200000");
    EXPECT_EQ(header["end"], "199000");
    EXPECT_EQ(cues, composition.cues().cues().size());
}
