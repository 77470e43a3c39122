/*
 * Turns the recorded load problems into wrapped text lines and draws them in a box over the frame.
 * Drawing sets the font scale, asks for the layout at the width left inside the box, then sizes
 * the box from the line count and the widest line before the text goes on top. The layout is kept
 * between frames and rebuilt when its key changes. Font scale and the saved GL attributes are put
 * back at the end.
 */
#include "developer/ErrorPanel.h"

#include "core/LoadProblems.h"
#include "render/DebugOverlay.h"
#include "render/DrawHelpers.h"
#include "resources/FontManager.h"
#include "window/DrawingScale.h"
#include "window/GLView.h"

#include <GL/glew.h>

#include <algorithm>

namespace democore {

namespace {

// Sizes on a window of the tuned height; others draw them scaled by their height.
constexpr float Margin = 16.0f;
constexpr float Padding = 12.0f;
constexpr float AccentWidth = 4.0f;
// The font's line height is its base line; some air between the lines keeps them legible.
constexpr float LineSpacing = 1.3f;
// Between the title and the first message.
constexpr float TitleGap = 6.0f;

// Names only the kinds that occur: two script errors and one shader error give "Errors in the last
// load: script 2, shaders 1".
std::string title(const LoadProblems& problems)
{
    int script = 0;
    int shaders = 0;
    for (const auto& problem : problems.problems())
        ++(problem.source == LoadProblems::Source::Script ? script : shaders);
    std::string text = "Errors in the last load:";
    if (script > 0)
        text += " script " + std::to_string(script);
    if (shaders > 0)
        text += std::string(script > 0 ? "," : "") + " shaders " + std::to_string(shaders);
    return text;
}

} // namespace

std::vector<std::string> ErrorPanel::wrap(const Font& font, const std::string& text, float width)
{
    // Starts with one empty line, so lines.back() is valid throughout and empty text still yields
    // a line.
    std::vector<std::string> lines(1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Only spaces separate words. Runs of them collapse to the single space put back when
        // words are joined.
        const std::size_t wordStart = text.find_first_not_of(' ', pos);
        if (wordStart == std::string::npos)
            break;
        const std::size_t wordEnd = std::min(text.find(' ', wordStart), text.size());
        std::string word = text.substr(wordStart, wordEnd - wordStart);
        pos = wordEnd;
        std::string candidate = lines.back().empty() ? word : lines.back() + " " + word;
        if (font.getTextWidth(candidate) <= width) {
            lines.back() = std::move(candidate);
            continue;
        }
        // An empty last line is reused, so a long first word leaves no blank line above it.
        if (!lines.back().empty())
            lines.emplace_back();
        // A word wider than the line is cut where it no longer fits.
        while (font.getTextWidth(word) > width && word.size() > 1) {
            // At least one character is taken even if it is wider than the line, so the word
            // shrinks on each pass and the loop ends. With room for four equally wide characters,
            // "abcdefghij" becomes "abcd", "efgh" and "ij".
            std::size_t fit = 1;
            while (fit < word.size() && font.getTextWidth(word.substr(0, fit + 1)) <= width)
                ++fit;
            lines.back() = word.substr(0, fit);
            lines.emplace_back();
            word.erase(0, fit);
        }
        lines.back() = word;
    }
    return lines;
}

const std::vector<std::string>& ErrorPanel::layout(const LoadProblems& problems, const Font& font, float width)
{
    // Measuring text is repeated only when the problem list, its revision or the width differs
    // from the last call. The returned reference is to the member itself, so a later rebuild
    // changes what the caller holds.
    if (&problems == laidOut_ && problems.revision() == revision_ && width == width_ && !lines_.empty())
        return lines_;
    laidOut_ = &problems;
    revision_ = problems.revision();
    width_ = width;
    lines_.assign(1, title(problems));

    const auto& list = problems.problems();
    std::size_t shown = 0;
    int used = 0;
    for (; shown < list.size(); ++shown) {
        const auto wrapped = wrap(font, list[shown].text, width);
        // Dropped problems also need the closing line, so the last stored one counts as last only
        // when none were dropped.
        const bool last = shown + 1 == list.size() && problems.dropped() == 0;
        // Room is kept for the closing "... and N more" unless this is the last problem.
        const int room = MaxLines - used - (last ? 0 : 1);
        // With 12 of the 14 lines used, a two-line message fits if it is the last, but otherwise
        // finds room for one and ends the list. Messages are shown whole or not at all, and later
        // shorter ones are not pulled forward.
        if (static_cast<int>(wrapped.size()) > room)
            break;
        lines_.insert(lines_.end(), wrapped.begin(), wrapped.end());
        used += static_cast<int>(wrapped.size());
    }
    const std::size_t more = problems.total() - shown;
    if (more > 0)
        lines_.push_back("... and " + std::to_string(more) + " more");
    // The title and the closing line count too, since draw() sizes the box from this value.
    widest_ = 0.0f;
    for (const auto& line : lines_)
        widest_ = std::max(widest_, font.getTextWidth(line));
    return lines_;
}

void ErrorPanel::draw(const LoadProblems& problems)
{
    if (problems.empty())
        return;
    Font* font = FontManager::instance().getFont("debugfont");
    if (!font)
        return;
    const GLView& view = GLView::instance();
    const float windowWidth = static_cast<float>(view.width());

    const float unit = DrawingScale::windowUnit();
    const float margin = Margin * unit;
    const float padding = Padding * unit;
    const float accentWidth = AccentWidth * unit;
    const float titleGap = TitleGap * unit;

    const float previousScale = font->getScale();
    // Must come before layout() and getLineHeight(), which measure at the font's current scale.
    font->setScale(TextScale * unit);
    const float textLeft = margin + accentWidth + padding;
    // textLeft already holds the left margin, accent and padding. At unit 1 a 1000-pixel window
    // gives 1000 - 32 - 12 - 16 = 940 pixels for text.
    const auto& lines = layout(problems, *font, windowWidth - textLeft - padding - margin);
    const float lineHeight = font->getLineHeight() * LineSpacing;
    const float boxTop = DebugOverlay::instance().bottom() + margin;
    const float boxBottom = boxTop + 2.0f * padding + titleGap + lineHeight * static_cast<float>(lines.size());
    // As wide as the longest line, so short messages hide little of the picture.
    const float boxRight = std::min(windowWidth - margin, textLeft + widest_ + padding);

    // These groups cover the blend switch, blend function and colour changed below, so the
    // matching pop hands them back as they were.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<OverlayVertex> boxes;
    addOverlayBox(boxes, margin, boxTop, boxRight, boxBottom, {0.05f, 0.05f, 0.07f, 0.82f});
    addOverlayBox(boxes, margin, boxTop, margin + accentWidth, boxBottom, {0.93f, 0.45f, 0.30f, 0.9f});
    drawOverlay(boxes, {});

    // The text blends over the box.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    float y = boxTop + padding;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            glColor4f(1.0f, 0.62f, 0.42f, 1.0f);
        else
            glColor4f(0.90f, 0.89f, 0.86f, 1.0f);
        font->drawText(textLeft, y, lines[i], 1.0f, 0);
        // The gap is added once, after the title, matching the single titleGap counted in
        // boxBottom.
        y += lineHeight + (i == 0 ? titleGap : 0.0f);
    }
    glPopAttrib();
    // The font comes from the shared manager, so its scale is restored for other users.
    font->setScale(previousScale);
}

} // namespace democore
