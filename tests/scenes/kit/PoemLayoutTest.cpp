// The poem layout without GL, with the demo's own font description and texts: every scene's lines
// stay inside windows of every common size and never cover one another while both are shown;
// the tuned places hold on a window of the tuned height and scale with the window's height;
// narrow windows shrink the letters, not the rows; a stanza in the way of another moves.
#include "resources/FontManager.h"
#include "scenes/Summer.h"
#include "scenes/TimedText.h"
#include "scenes/Yore.h"
#include "scenes/Zived.h"
#include "scenes/kit/PoemLayout.h"
#include "scenes/kit/SceneText.h"
#include "support/LogCapture.h"
#include "window/DrawingScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace democore;

namespace {

// Lays out poem tables with a real font at given window sizes and checks the boxes, positions and
// letter sizes that come back. The broad tests read the three scenes' own texts, while the narrow
// ones build a small table by hand to single out one rule. The font lives in the shared
// FontManager, which is filled before each test and cleared after it. Places and table lines run
// in parallel, so one index serves both.
const std::string Data = std::string(SOURCE_ROOT) + "/data/";

class PoemLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        LogCapture quiet;
        FontManager::instance().addFont("debugfont", Data + "fonts/testi.fnt", "testi_0.png");
        font = FontManager::instance().getFont("debugfont");
        // A fatal failure in SetUp keeps the test body from running, so no layout is built on a
        // null font.
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override { FontManager::instance().clear(); }

    struct SceneTable {
        const char* name;
        PoemTable table;
    };
    // Reads the text files anew on each call. The line count passed in is what the scene's table
    // needs, and Yore asks for its credit lines on top of the poem's. A file that is missing or
    // short still yields that many lines, the absent ones empty.
    static std::vector<SceneTable> sceneTables()
    {
        return {
            {"summer", Summer::poemTable(SceneText::loadFile(Data + "text/summer.txt", Summer::PoemLines))},
            {"zived", Zived::poemTable(SceneText::loadFile(Data + "text/zived.txt", Zived::PoemLines))},
            {"yore", Yore::poemTable(SceneText::loadFile(Data + "text/yore.txt", Yore::PoemLines + Yore::CreditLines))},
        };
    }

    // Looked up again in each SetUp, because TearDown clears the manager it came from; it must not
    // be kept beyond one test.
    const Font* font = nullptr;
};

struct Size {
    int width;
    int height;
};

// The sizes the setup dialog offers most, from small to very wide, and two narrow shapes.
const Size Sizes[] = {{640, 360},   {800, 600},   {1024, 768},  {1280, 720},  {1366, 768},  {1920, 1080},
                      {2560, 1440}, {3440, 1440}, {3840, 2160}, {1280, 1024}, {600, 800}};

TEST_F(PoemLayoutTest, EveryLineStaysInsideTheWindowAndClearOfEveryLineShownWithIt)
{
    for (SceneTable& scene : sceneTables()) {
        for (const Size size : Sizes) {
            // A new layout for each size, so nothing from the previous window can carry over into
            // this one.
            PoemLayout layout(scene.table, font);
            const auto& places = layout.place(size.width, size.height);
            const auto& lines = layout.table().lines;
            // Fatal, since the loops below use one index for both lists.
            ASSERT_EQ(places.size(), lines.size());
            const std::string where = std::string(scene.name) + " at " + std::to_string(size.width) + "x" +
                                      std::to_string(size.height) + ": ";
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const PoemLayout::Box& box = places[i].box;
                // Empty text means the scene's file was missing or short, and the checks below
                // would then say nothing about the real poem.
                ASSERT_FALSE(lines[i].text.empty()) << where << i;
                EXPECT_LT(box.top, box.bottom) << where << lines[i].text;
                EXPECT_GE(box.left, 0.0f) << where << lines[i].text;
                EXPECT_GE(box.top, 0.0f) << where << lines[i].text;
                EXPECT_LE(box.right, static_cast<float>(size.width)) << where << lines[i].text;
                EXPECT_LE(box.bottom, static_cast<float>(size.height)) << where << lines[i].text;
                // Starting at i + 1 compares each pair once and never a line with itself. Lines
                // may share a place as long as their times on screen do not meet.
                for (std::size_t j = i + 1; j < lines.size(); ++j) {
                    if (PoemLayout::shownTogether(lines[i], lines[j])) {
                        EXPECT_FALSE(PoemLayout::overlap(box, places[j].box))
                            << where << "\"" << lines[i].text << "\" covers \"" << lines[j].text << "\"";
                    }
                }
            }
        }
    }
}

TEST_F(PoemLayoutTest, TheBoxCoversTheGlyphsWhereverTheDriftTakesThem)
{
    PoemTable table;
    table.stanzaTops = {30.0f};
    // The two numbers are stanza and row, followed by the fade-in and the fade-out range.
    table.lines.push_back({"gold", 0, 0, {0.0f, 1.0f}, {2.0f, 3.0f}});
    PoemLayout layout(table, font);
    const PoemLayout::Place& p = layout.place(1024, 768).front();
    // Bounds at scale 1 and relative to the text's origin, so the expected box is the place plus
    // the bounds times the size, widened on each side by the furthest drift.
    const TextBounds cells = font->textBounds("gold");
    EXPECT_FLOAT_EQ(p.box.left, p.x + cells.left * p.size - TimedText::MaxDriftX);
    EXPECT_FLOAT_EQ(p.box.right, p.x + cells.right * p.size + TimedText::MaxDriftX);
    EXPECT_FLOAT_EQ(p.box.top, p.y + cells.top * p.size - TimedText::MaxDriftY);
    EXPECT_FLOAT_EQ(p.box.bottom, p.y + cells.bottom * p.size + TimedText::MaxDriftY);
}

TEST_F(PoemLayoutTest, TunedPlacesHoldAtTheTunedHeightAndScaleWithTheWindow)
{
    for (SceneTable& scene : sceneTables()) {
        PoemLayout tuned(scene.table, font);
        // Wide enough for the credits' row, which a 4:3 window of that height sets smaller.
        const auto reference = tuned.place(1366, static_cast<int>(DrawingScale::ReferenceHeight));
        const auto& lines = tuned.table().lines;
        // Rows at least two line heights apart, as tuned, and wider where the cells need it.
        EXPECT_GE(tuned.rowPitch(), 2.0f * font->getLineHeight()) << scene.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A line that follows the previous one need not start at the left margin, so it is
            // left out here; the 720 to 2160 comparison below includes it.
            if (lines[i].followsPrevious)
                continue;
            EXPECT_FLOAT_EQ(reference[i].x, PoemLayout::Left) << scene.name << " " << lines[i].text;
            EXPECT_FLOAT_EQ(reference[i].size, PoemLayout::TextScale) << scene.name << " " << lines[i].text;
            // Only stanzas 0 and 1 are held to their tuned tops, with row n standing n pitches
            // below the top. The layout may move a later stanza clear of another, so its y is not
            // checked.
            if (lines[i].stanza < 2) {
                EXPECT_FLOAT_EQ(reference[i].y, scene.table.stanzaTops[static_cast<std::size_t>(lines[i].stanza)] +
                                                    tuned.rowPitch() * static_cast<float>(lines[i].row))
                    << scene.name << " " << lines[i].text;
            }
        }
        // A 4K frame is the 720-line frame three times over: the same composition.
        PoemLayout small(scene.table, font);
        // Separate layouts and copied results keep the two sets of places apart while they are
        // compared.
        PoemLayout large(scene.table, font);
        const auto at720 = small.place(1280, 720);
        const auto at2160 = large.place(3840, 2160);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FLOAT_EQ(at2160[i].x, 3.0f * at720[i].x) << scene.name << " " << lines[i].text;
            EXPECT_FLOAT_EQ(at2160[i].y, 3.0f * at720[i].y) << scene.name << " " << lines[i].text;
            EXPECT_FLOAT_EQ(at2160[i].size, 3.0f * at720[i].size) << scene.name << " " << lines[i].text;
            EXPECT_FLOAT_EQ(at2160[i].driftUnit, 3.0f * at720[i].driftUnit) << scene.name << " " << lines[i].text;
        }
    }
}

TEST_F(PoemLayoutTest, ANarrowWindowShrinksTheLettersButKeepsTheRows)
{
    PoemTable table;
    table.stanzaTops = {30.0f};
    const std::string wide = "a line much too wide for a window shaped like a door";
    table.lines.push_back({wide, 0, 0, {0.0f, 1.0f}, {2.0f, 3.0f}});
    table.lines.push_back({"short", 0, 1, {0.0f, 1.0f}, {2.0f, 3.0f}});
    PoemLayout layout(table, font);
    // The height is one at which tuned tops hold unscaled, so the stanza top stays 30 and only the
    // width of 600 forces a change.
    const auto& places = layout.place(600, 768);
    EXPECT_LT(places[0].size, PoemLayout::TextScale);
    // The short line would fit at full size, but it takes the smaller size of the wide line in its
    // stanza, so the letters match.
    EXPECT_FLOAT_EQ(places[1].size, places[0].size);
    // The small allowance covers float rounding, as the size is chosen to bring the line just up
    // to the edge.
    EXPECT_LE(places[0].box.right, 600.0f - PoemLayout::Edge + 0.01f);
    EXPECT_FLOAT_EQ(places[0].y, 30.0f);
    EXPECT_FLOAT_EQ(places[1].y, 30.0f + layout.rowPitch());
}

TEST_F(PoemLayoutTest, AStanzaInTheWayOfOneShownWithItMovesToTheNearestClearPlace)
{
    struct Case {
        const char* name;
        float secondTop;  // tuned
        float firstEnds;  // the first stanza's line is shown until then
        bool moves;
        bool movesUp;
    };
    // In the first case the first line is gone at 1 s and the second begins at 2 s, so they may
    // overlap and nothing moves. With the first shown until 5 s they meet: a top of 60 is too
    // close below 30 and goes down, 700 has no room left below 690 and goes up, and 300 is already
    // clear.
    const Case cases[] = {
        {"shown later: stays", 60.0f, 1.0f, false, false},
        {"just below: goes down", 60.0f, 5.0f, true, false},
        {"at the bottom: goes up", 700.0f, 5.0f, true, true},
        {"clear: stays", 300.0f, 5.0f, false, false},
    };
    for (const Case& c : cases) {
        PoemTable table;
        // The first stanza goes near the bottom only for the case whose second top is 700; the
        // others have it at 30.
        table.stanzaTops = {c.secondTop <= 600.0f ? 30.0f : 690.0f, c.secondTop};
        table.lines.push_back({"first", 0, 0, {0.0f, 1.0f}, {1.0f, c.firstEnds}});
        table.lines.push_back({"second", 1, 0, {2.0f, 3.0f}, {3.0f, 6.0f}});
        PoemLayout layout(table, font);
        const auto& places = layout.place(1024, 768);
        EXPECT_FALSE(PoemLayout::shownTogether(table.lines[0], table.lines[1]) &&
                     PoemLayout::overlap(places[0].box, places[1].box))
            << c.name;
        // Where a stanza that stays should stand: its tuned top, or higher if its box would cross
        // the bottom edge. The bracket is the distance from the line's y to the bottom of its box.
        const float tuned = std::min(c.secondTop, 768.0f - PoemLayout::Edge - (places[1].box.bottom - places[1].y));
        if (!c.moves)
            EXPECT_FLOAT_EQ(places[1].y, tuned) << c.name;
        else if (c.movesUp)
            EXPECT_LT(places[1].box.bottom, places[0].box.top) << c.name;
        else
            EXPECT_GT(places[1].box.top, places[0].box.bottom) << c.name;
        // Moving out of the way must not push the stanza out of the window, whichever direction it
        // took.
        EXPECT_LE(places[1].box.bottom, 768.0f) << c.name;
    }
}

} // namespace
