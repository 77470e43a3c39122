// The error panel's layout with the real debug font (widths only, no GL): messages wrap to the
// width, an overlong word is cut, and past the line cap the rest is summed up.
#include "developer/ErrorPanel.h"

#include "core/LoadProblems.h"
#include "resources/FontManager.h"

#include <gtest/gtest.h>

using namespace democore;
using Source = LoadProblems::Source;

namespace {

class ErrorPanelLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontManager::instance().addFont("panelfont", std::string(SOURCE_ROOT) + "/data/fonts/testi.fnt", "testi_0.png");
        font = FontManager::instance().getFont("panelfont");
        ASSERT_NE(font, nullptr);
        // Widths depend on the scale, so the font is measured at the size the panel uses for its
        // text.
        font->setScale(ErrorPanel::TextScale);
    }

    Font* font = nullptr;
    ErrorPanel panel;
};

} // namespace

TEST_F(ErrorPanelLayout, LongMessagesWrapWithinTheWidthAndKeepEveryWord)
{
    const float width = 300.0f;
    // Ends in a single word too wide for 300, so both ways of breaking occur: at blanks and inside
    // a word.
    const std::string message = "data/shaders/title.fs: 0:43(17): error: syntax error, unexpected end of file "
                                "and_an_identifier_far_too_long_to_fit_on_any_line_of_the_panel_at_all";
    const auto lines = ErrorPanel::wrap(*font, message, width);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(font->getTextWidth(line), width) << line;
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    std::string withoutBlanks = message;
    // Wrapping may drop the blank at a break, so blanks are removed from both sides. What remains
    // must match exactly, which rules out lost, repeated or added characters such as hyphens.
    std::erase(withoutBlanks, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, withoutBlanks);
}

TEST_F(ErrorPanelLayout, PastTheCapTheRestIsCounted)
{
    // When the messages do not fit, the last row is given up for the summary. At one problem over
    // the cap, MaxLines - 1 messages stay visible, so the summary says 2 more, not 1.
    struct Case {
        int problems;
        int dropped; // beyond what the list keeps
        std::size_t lines; // title included
        std::string last;
    };
    const Case cases[] = {
        {2, 0, 3, "data/script.txt line 2: unknown block"},
        {ErrorPanel::MaxLines, 0, 1 + ErrorPanel::MaxLines, "data/script.txt line 14: unknown block"},
        {ErrorPanel::MaxLines + 1, 0, 1 + ErrorPanel::MaxLines, "... and 2 more"},
        {static_cast<int>(LoadProblems::MaxProblems), 5, 1 + ErrorPanel::MaxLines,
         "... and " + std::to_string(LoadProblems::MaxProblems + 5 - ErrorPanel::MaxLines + 1) + " more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problems);
        LoadProblems problems;
        // Adding more than MaxProblems makes the list drop the surplus.
        for (int i = 1; i <= c.problems + c.dropped; ++i)
            problems.add(Source::Script, "data/script.txt line " + std::to_string(i) + ": unknown block");
        // Wide enough for each message to stay on one line, so rows and problems can be counted
        // alike.
        const auto& lines = panel.layout(problems, *font, 1200.0f);
        // The title counts only the problems kept, while the summary row includes the dropped
        // ones.
        EXPECT_EQ(lines.front(), "Errors in the last load: script " + std::to_string(c.problems));
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.back(), c.last);
    }
}
