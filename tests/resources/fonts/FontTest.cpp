// Descriptor parsing, kerning and widths of bitmap fonts (no GL needed).
#include "resources/FontManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using democore::Font;
using democore::FontManager;
using democore::Glyph;

namespace {

// Checks how font descriptors become glyphs and how text widths are summed from them. Tests that
// need a descriptor go through loadFont, which empties the shared FontManager, registers one
// fixture file and returns the resulting Font. They then compare glyph fields, kerning maps, log
// lines and widths with fixed numbers. The returned pointer is borrowed from the manager's map, so
// it must not be kept across the next load. The last test fills a Font by hand, which keeps its
// numbers independent of the parser.
const std::string fixtures = FIXTURE_DIR;

// Clears the singleton first, so fonts of an earlier test cannot answer for this one. The count()
// check comes before at(), which throws on a missing key; null lets the caller's ASSERT_NE stop
// the test.
Font* loadFont(const std::string& name, const std::string& file)
{
    FontManager::instance().clear();
    FontManager::instance().addFont(name, fixtures + "/" + file, name + "_0.png");
    return FontManager::instance().fonts().count(name) ? FontManager::instance().fonts().at(name).get() : nullptr;
}

} // namespace

TEST(FontManagerTest, ParsesBmfontDescriptor)
{
    // Set up before the load, because the messages compared below are written while addFont runs.
    LogCapture log;
    Font* font = loadFont("simple", "simple.fnt");
    ASSERT_NE(font, nullptr);

    // The whole log is compared in order, so an extra, missing or moved line fails, the blank ones
    // included.
    const std::vector<std::string> expected = {
        "FontManager::addFont() - name = simple descriptionfile = " + fixtures + "/simple.fnt texturename = simple_0.png",
        "font dimensions: 128x64",
        "font has 4 chars",
        "",
        "font has 4 kerning pairs",
        "",
    };
    EXPECT_EQ(log.messages(), expected);

    EXPECT_EQ(font->name(), "simple");
    EXPECT_EQ(font->textureName(), "simple_0.png");
    EXPECT_FLOAT_EQ(font->getScale(), 1.0f);
    // The third token of the common line, which is the base in a BMFont file.
    EXPECT_EQ(font->lineHeight(), 14);
    EXPECT_EQ(font->glyphs().size(), 4u);

    const Glyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 8);
    EXPECT_EQ(a->y, 16);
    EXPECT_EQ(a->width, 12);
    EXPECT_EQ(a->height, 14);
    EXPECT_EQ(a->xoffset, -1);
    EXPECT_EQ(a->yoffset, 1);
    EXPECT_EQ(a->xadvance, 10);
    EXPECT_EQ(a->page, 0);
    EXPECT_EQ(a->chnl, 15);
    // Texture edges are pixel edges divided by the 128x64 page: right is (8 + 12) / 128 = 20/128
    // and bottom is (16 + 14) / 64 = 30/64. The glyph's offsets play no part.
    EXPECT_FLOAT_EQ(a->texLeft, 8.0f / 128.0f);
    EXPECT_FLOAT_EQ(a->texTop, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(a->texRight, 20.0f / 128.0f);
    EXPECT_FLOAT_EQ(a->texBottom, 30.0f / 64.0f);
}

TEST(FontManagerTest, KerningPairsLaterPairWinsAndUnknownFirstIgnored)
{
    Font* font = loadFont("simple", "simple.fnt");
    ASSERT_NE(font, nullptr);
    // Compares whole maps, so a stray extra pair fails too. The log of this file reports 4 pairs,
    // yet just one is left for each of these two letters.
    EXPECT_EQ(font->glyph('A')->kerning, (std::map<int, int>{{'V', -2}}));
    EXPECT_EQ(font->glyph('V')->kerning, (std::map<int, int>{{'A', -3}}));
    // A character without a glyph gives null, not an empty glyph, so callers have to check before
    // dereferencing.
    EXPECT_EQ(font->glyph('x'), nullptr);
}

TEST(FontManagerTest, ReadsDescriptorsOfOtherTools)
{
    // Floats, CRLF line ends, trailing blanks and tabs, quoted names with blanks.
    LogCapture log;
    Font* font = loadFont("oldmill", "other_tool.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(log.contains("font dimensions: 256x128"));
    EXPECT_TRUE(log.contains("font has 2 chars"));
    EXPECT_TRUE(log.contains("font has 1 kerning pairs"));
    // An unreadable number is logged and becomes -1. The xoffset and kerning expected below really
    // are -1, so only the missing message shows that they were read and did not fail.
    for (const auto& line : log.messages())
        EXPECT_EQ(line.find("cannot parse"), std::string::npos) << line;

    EXPECT_EQ(font->lineHeight(), 22);
    const Glyph* b = font->glyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 2);
    EXPECT_EQ(b->y, 3);
    EXPECT_EQ(b->width, 14);
    EXPECT_EQ(b->height, 20);
    EXPECT_EQ(b->xoffset, -1);
    EXPECT_EQ(b->yoffset, 2);
    EXPECT_EQ(b->xadvance, 13);
    EXPECT_EQ(b->kerning.at(' '), -1);
    ASSERT_NE(font->glyph(' '), nullptr);
    EXPECT_EQ(font->glyph(' ')->xadvance, 6);
    // The first B advances 13 and is kerned by -1 against the blank, the blank adds 6 and the last
    // B its full 13, 31 in all.
    EXPECT_FLOAT_EQ(font->getTextWidth("B B"), 12.0f + 6.0f + 13.0f);
}

TEST(FontManagerTest, CharsBeforeCommonUseDefaultPageSize)
{
    Font* font = loadFont("early", "chars_first.fnt");
    ASSERT_NE(font, nullptr);
    // Texture edges are worked out as each char line is read, with the page size known at that
    // moment. The same 64 pixels therefore give 0.25 for A on the default 256 page and 0.125 for B
    // once the common line has set 512.
    EXPECT_FLOAT_EQ(font->glyph('A')->texLeft, 64.0f / 256.0f);
    EXPECT_FLOAT_EQ(font->glyph('A')->texBottom, (128.0f + 16.0f) / 256.0f);
    EXPECT_FLOAT_EQ(font->glyph('B')->texLeft, 64.0f / 512.0f);
    EXPECT_FLOAT_EQ(font->glyph('B')->texBottom, (128.0f + 16.0f) / 512.0f);
}

TEST(FontManagerTest, UnreadableNumbersBecomeMinusOne)
{
    LogCapture log;
    Font* font = loadFont("bad", "bad_number.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(log.contains("FontManager::parseNumberToken() - cannot parse token x=abc"));
    // One bad token costs only its own field; the fields beside it keep their values.
    EXPECT_EQ(font->glyph('C')->x, -1);
    EXPECT_EQ(font->glyph('C')->y, 2);
    EXPECT_EQ(font->glyph('C')->xadvance, 7);
    // A cut-off char line reads its missing fields as unreadable instead of past the line.
    ASSERT_NE(font->glyph('D'), nullptr);
    EXPECT_EQ(font->glyph('D')->width, -1);
    EXPECT_EQ(font->glyph('D')->chnl, -1);
}

// Numbers at the int limits are cut to the checked range, so the advance, kerning and width sums
// stay exact instead of overflowing.
TEST(FontManagerTest, NumbersNearTheIntLimitsAreCutToTheirRange)
{
    LogCapture log;
    Font* font = loadFont("wide", "int_limits.fnt");
    ASSERT_NE(font, nullptr);
    // The message names the descriptor file as well as the token, so the prefix has to hold the
    // full path.
    const std::string file = "font description " + fixtures + "/int_limits.fnt: ";
    const std::string max = std::to_string(FontManager::MaxNumber);
    EXPECT_TRUE(log.contains(file + "xadvance=2147483647 cut to " + max));
    EXPECT_TRUE(log.contains(file + "xoffset=-2147483648 cut to -" + max));
    EXPECT_TRUE(log.contains(file + "amount=2147483647 cut to " + max));
    EXPECT_EQ(font->glyph('B')->xoffset, -FontManager::MaxNumber);
    // A double, so that the expected sums cannot overflow in the test itself.
    const double m = FontManager::MaxNumber;
    // A's advance, the pair's kerning and B's advance are each cut to the maximum, which makes 3 *
    // m. B's xoffset was cut as well but does not enter the width.
    EXPECT_FLOAT_EQ(font->getTextWidth("AB"), static_cast<float>(3 * m));
    EXPECT_FLOAT_EQ(font->getTextWidth(std::string(1000, 'B')), static_cast<float>(1000 * m));
}

TEST(FontManagerTest, ParseNumberToken)
{
    struct Case {
        std::string token;
        int value;
    };
    // The value starts after the first '=', so a=b=3 tries to read "b=3" and fails. A token
    // without '=' is read whole, fractions are cut toward zero (7.9 gives 7) and text after the
    // number is ignored (12px gives 12). The -1 of xoffset=-1.0 is a real value that looks just
    // like the failure result.
    const Case cases[] = {
        {"count=95", 95}, {"xoffset=-1.0", -1}, {"x=7.9", 7}, {"17", 17}, {"a=b=3", -1}, {"amount= 4", 4}, {"w=12px", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontManager::parseNumberToken(c.token), c.value) << c.token;

    LogCapture log;
    // An empty value counts as unreadable: it is logged and gives -1, not 0.
    EXPECT_EQ(FontManager::parseNumberToken("id="), -1);
    EXPECT_TRUE(log.contains("FontManager::parseNumberToken() - cannot parse token id="));
}

TEST(FontManagerTest, TokenizeKeepsQuotedBlanks)
{
    // Quotes stay in the token, and blanks at either end of the line add no empty tokens.
    EXPECT_EQ(FontManager::tokenize("  info face=\"Old Mill\" size=24 \t"),
              (std::vector<std::string>{"info", "face=\"Old Mill\"", "size=24"}));
    // If the quoted blank split the token, id=32 would move one place along and a reader that goes
    // by position would take the wrong field.
    EXPECT_EQ(FontManager::tokenize("char letter=\" \" id=32"),
              (std::vector<std::string>{"char", "letter=\" \"", "id=32"}));
    EXPECT_TRUE(FontManager::tokenize(" \t ").empty());
}

TEST(FontManagerTest, MissingFilesAndNames)
{
    FontManager::instance().clear();
    LogCapture log;
    // A descriptor that cannot be opened leaves the name unregistered, so the later getFont logs a
    // second message and returns null.
    FontManager::instance().addFont("ghost", fixtures + "/nosuch.fnt", "ghost_0.png");
    EXPECT_TRUE(log.contains("cannot open font description " + fixtures + "/nosuch.fnt"));
    EXPECT_EQ(FontManager::instance().getFont("ghost"), nullptr);
    EXPECT_TRUE(log.contains("Cannot find font ghost!"));
}

TEST(FontManagerTest, ReRegisteringReplacesTheFont)
{
    loadFont("f", "simple.fnt");
    FontManager::instance().addFont("f", fixtures + "/chars_first.fnt", "other.png");
    Font* font = FontManager::instance().getFont("f");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->textureName(), "other.png");
    // simple.fnt has a V, so its absence shows that the old glyphs were dropped and not merged
    // with the new ones.
    EXPECT_EQ(font->glyph('V'), nullptr);
}

TEST(FontTest, TextWidthWithKerningScaleAndMissingGlyphs)
{
    Font* font = loadFont("simple", "simple.fnt");
    ASSERT_NE(font, nullptr);
    struct Case {
        std::string text;
        float width;
    };
    // Advances are A 10, V 12, a 8 and blank 4; the pair AV is kerned by -2 and VA by -3. Kerning
    // is added to the first glyph of a pair and the last glyph has none: AVA is (10 - 2) + (12 -
    // 3) + 10 = 27.
    const Case cases[] = {
        {"", 0.0f},
        {"AV", 10.0f - 2.0f + 12.0f},
        {"AVA", 8.0f + 9.0f + 10.0f},
        {"VA", 12.0f - 3.0f + 10.0f},
        // No glyph: advances 0 and breaks the kerning pair it sits in.
        {"AxV", 10.0f + 12.0f},
        {"A\xe4V", 10.0f + 12.0f},
        {"xyz", 0.0f},
        {"a a", 8.0f + 4.0f + 8.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(font->getTextWidth(c.text), c.width) << c.text;

    // The scale applies to kerning as well as advances: (10 - 2 + 12) * 0.5 = 10, and the line
    // height 14 becomes 7.
    font->setScale(0.5f);
    EXPECT_FLOAT_EQ(font->getTextWidth("AV"), 10.0f);
    EXPECT_FLOAT_EQ(font->getLineHeight(), 7.0f);
    // Calling init again resets the scale and empties the glyphs, so nothing carries over from the
    // font's earlier use.
    font->init("again", "tex.png");
    EXPECT_FLOAT_EQ(font->getScale(), 1.0f);
    EXPECT_TRUE(font->glyphs().empty());
}

TEST(FontTest, Utf8TextFindsLatinLetterGlyphs)
{
    Font font;
    font.init("finnish", "page.png");
    const auto add = [&](int id, int advance) {
        Glyph g;
        g.id = id;
        g.xadvance = advance;
        font.addGlyph(g);
    };
    add('k', 10);
    add(0xE4, 20); // ä
    add(0xF6, 30); // ö
    // Kerning is keyed by the code point of the second character, so the pair is found only after
    // the two bytes of ä have been decoded into 0xE4.
    font.glyph('k')->kerning[0xE4] = -2;

    struct Case {
        const char* text;
        float width;
    };
    // Taken byte by byte, the first text would find no glyph for 0xC3 or 0xA4 and measure 10
    // instead of 28.
    const Case cases[] = {
        {"k\xC3\xA4", 10 - 2 + 20},   // "kä" in UTF-8, kerned across the two-byte letter
        {"\xC3\xB6\xC3\xB6", 60},     // "öö"
        {"k\xE4", 10 - 2 + 20},       // a Latin-1 byte on its own still reads as ä
        {"\xC3", 0},                  // a cut sequence: no glyph, no advance
        {"\xE2\x80\x94", 0},          // a character the font lacks
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(font.getTextWidth(c.text), c.width) << c.text;
}
