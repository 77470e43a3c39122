#include "render/DebugOverlay.h"

#include "resources/FontManager.h"

namespace democore {

DebugOverlay& DebugOverlay::instance()
{
    static DebugOverlay overlay;
    return overlay;
}

void DebugOverlay::draw()
{
    Font* font = FontManager::instance().getFont("debugfont");
    if (!font)
        return;
    const float previousScale = font->getScale();
    font->setScale(0.75f);
    float y = 1.0f;
    for (const std::string& line : lines_) {
        font->drawText(5.0f, y, line, 1.0f, 0);
        y += font->getLineHeight();
    }
    font->setScale(previousScale);
}

} // namespace democore
