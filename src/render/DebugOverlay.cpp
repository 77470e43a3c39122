/*
 * Draws the collected lines from the top down in the debug font and works out where they end. Both
 * calculations start from the constants below, so a change to the layout has to reach both.
 */
#include "render/DebugOverlay.h"

#include "resources/FontManager.h"
#include "window/DrawingScale.h"

namespace democore {

DebugOverlay& DebugOverlay::instance()
{
    static DebugOverlay overlay;
    return overlay;
}

namespace {

// Sizes on a window of the tuned height; others draw them scaled by their height.
constexpr float LineScale = 0.75f;
constexpr float FirstLineY = 1.0f;
constexpr float LineX = 5.0f;

} // namespace

float DebugOverlay::bottom() const
{
    if (lines_.empty())
        return 0.0f;
    const Font* font = FontManager::instance().getFont("debugfont");
    if (!font)
        return 0.0f;
    // Two lines of height 20 end at 1 + 2 * 20 * 0.75 = 31, before scaling to the window.
    return DrawingScale::scaled(FirstLineY + static_cast<float>(lines_.size()) * static_cast<float>(font->lineHeight()) * LineScale);
}

void DebugOverlay::draw()
{
    Font* font = FontManager::instance().getFont("debugfont");
    if (!font)
        return;
    // Kept because the font object comes from the manager and other text may use it at its own
    // scale.
    const float previousScale = font->getScale();
    font->setScale(DrawingScale::scaled(LineScale));
    float y = DrawingScale::scaled(FirstLineY);
    for (const std::string& line : lines_) {
        font->drawText(DrawingScale::scaled(LineX), y, line, 1.0f, 0);
        y += font->getLineHeight();
    }
    font->setScale(previousScale);
}

} // namespace democore
