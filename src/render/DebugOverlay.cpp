#include "render/DebugOverlay.h"

#include "resources/FontManager.h"

namespace democore {

DebugOverlay& DebugOverlay::instance()
{
    static DebugOverlay overlay;
    return overlay;
}

namespace {

constexpr float LineScale = 0.75f;
constexpr float FirstLineY = 1.0f;

} // namespace

float DebugOverlay::bottom() const
{
    if (lines_.empty())
        return 0.0f;
    const Font* font = FontManager::instance().getFont("debugfont");
    if (!font)
        return 0.0f;
    return FirstLineY + static_cast<float>(lines_.size()) * static_cast<float>(font->lineHeight()) * LineScale;
}

void DebugOverlay::draw()
{
    Font* font = FontManager::instance().getFont("debugfont");
    if (!font)
        return;
    const float previousScale = font->getScale();
    font->setScale(LineScale);
    float y = FirstLineY;
    for (const std::string& line : lines_) {
        font->drawText(5.0f, y, line, 1.0f, 0);
        y += font->getLineHeight();
    }
    font->setScale(previousScale);
}

} // namespace democore
