/*
 * Keeps a list of timed lines and draws those whose time has come. place() works out visibility,
 * alpha and position from a line and a time alone, and draw() applies the result to each line at
 * the frame's time. Only the progress is written back to the line; the drift was fixed when it was
 * added.
 */
#include "scenes/TimedText.h"

#include "sync/SyncManager.h"
#include "core/math/MathUtils.h"
#include "resources/FontManager.h"

#include <GL/glew.h>

namespace democore {

namespace {

constexpr float VisibleAlpha = 0.00001f;
constexpr int TextFlags = 10; // no alignment bit: (x, y) is where the text starts

} // namespace

void TimedText::setFont(const std::string& name)
{
    lines_.clear();
    fontName_ = name;
}

void TimedText::addLine(const std::string& text, float x, float y, float scale, const demomath::Color3& color,
                        const demomath::Range& fadeIn, const demomath::Range& fadeOut, bool drift)
{
    TimedTextLine line;
    line.text = text;
    line.x = x;
    line.y = y;
    line.scale = scale;
    line.fadeIn = fadeIn;
    line.fadeOut = fadeOut;
    line.color = color;
    if (drift) {
        line.driftX = demomath::randRange(-MaxDriftX, MaxDriftX);
        line.driftY = demomath::randRange(-MaxDriftY, MaxDriftY);
    }
    lines_.push_back(std::move(line));
}

TimedText::Placement TimedText::place(const TimedTextLine& line, float t)
{
    Placement placement;
    if (t < line.fadeIn.minimum || t > line.fadeOut.maximum)
        return placement;
    placement.visible = true;
    // For a line fading in over 17000 to 22000 and out until 24000, t = 22000 gives progress 5000
    // / 7000 = 0.71 and alpha 1; a driftX of 7 has then moved it 5 pixels. A span of zero keeps
    // progress at 0 instead of dividing by it.
    const float span = line.fadeOut.maximum - line.fadeIn.minimum;
    placement.progress = span > 0.0f ? (t - line.fadeIn.minimum) / span : 0.0f;
    placement.alpha = line.fadeIn.inverseLerp(t) * (1.0f - line.fadeOut.inverseLerp(t));
    placement.x = line.x + line.driftX * placement.progress;
    placement.y = line.y + line.driftY * placement.progress;
    return placement;
}

void TimedText::draw(float alphaScale, float dx, float dy, const demomath::Color3* color)
{
    const float t = static_cast<float>(SyncManager::instance().now());
    Font* font = FontManager::instance().getFont(fontName_);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    for (TimedTextLine& line : lines_) {
        const Placement placement = place(line, t);
        if (!placement.visible)
            continue;
        // Stored even when the font is missing or the alpha is too low to draw.
        line.progress = placement.progress;
        const float alpha = placement.alpha * alphaScale;
        const demomath::Color3& c = color ? *color : line.color;
        glColor4f(c.r, c.g, c.b, alpha);
        if (font && alpha > VisibleAlpha)
            font->drawText(placement.x + dx, placement.y + dy, line.text, line.scale, TextFlags);
    }
    // These are fixed values, not the state found on entry: a caller that blends has to enable it
    // again afterwards.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace democore
