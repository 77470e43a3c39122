/*
 * Keeps one poem's layout, its random drifts and the timed text that draws it in step with the
 * window. Both draw calls first run follow, which refills the text from the layout when the window
 * size has changed; the drifts are kept in tuned pixels and only rescaled. setUp must come first,
 * as it builds the layout follow depends on.
 */
#include "scenes/kit/PoemText.h"

#include "core/math/MathUtils.h"
#include "resources/FontManager.h"
#include "window/DrawingScale.h"
#include "window/GLView.h"

#include <cmath>
#include <utility>

namespace democore {

namespace {

// The crisp letters sit on a soft dark rim of copies around them, so they read over the brightest
// flow or glow: ShadeSteps copies in a ring ShadeRadius tuned pixels out, each at ShadeAlpha.
constexpr int ShadeSteps = 8;
constexpr float ShadeRadius = 2.0f;
constexpr float ShadeAlpha = 0.3f;

} // namespace

void PoemText::setUp(const std::string& fontName, PoemTable table)
{
    fontName_ = fontName;
    drift_.clear();
    for (const PoemTable::Line& line : table.lines) {
        Drift drift;
        // Undrifting lines take no random numbers, so changing a line's flag shifts the values of
        // every drifting line after it.
        if (line.drift) {
            drift.x = demomath::randRange(-TimedText::MaxDriftX, TimedText::MaxDriftX);
            drift.y = demomath::randRange(-TimedText::MaxDriftY, TimedText::MaxDriftY);
        }
        drift_.push_back(drift);
    }
    layout_ = std::make_unique<PoemLayout>(std::move(table), FontManager::instance().getFont(fontName));
    // No window has this size, so follow places the new lines even if the window did not change.
    width_ = height_ = -1;
    follow();
}

void PoemText::follow()
{
    const GLView& view = GLView::instance();
    if (!layout_ || (view.width() == width_ && view.height() == height_))
        return;
    width_ = view.width();
    height_ = view.height();
    const auto& places = layout_->place(width_, height_);
    const auto& lines = layout_->table().lines;
    text_.setFont(fontName_);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TimedTextLine line;
        line.text = lines[i].text;
        line.x = places[i].x;
        line.y = places[i].y;
        line.scale = places[i].size;
        line.fadeIn = lines[i].fadeIn;
        line.fadeOut = lines[i].fadeOut;
        line.color = lines[i].color;
        line.driftX = drift_[i].x * places[i].driftUnit;
        line.driftY = drift_[i].y * places[i].driftUnit;
        text_.addLine(line);
    }
}

void PoemText::drawIntoFlow(float strength)
{
    follow();
    if (strength > 0.0f)
        text_.draw(strength);
}

void PoemText::drawCrisp()
{
    follow();
    const demomath::Color3 black(0.0f, 0.0f, 0.0f);
    const float radius = DrawingScale::scaled(ShadeRadius);
    // The copies stand 45 degrees apart, k = 2 being straight along y, and go first so that the
    // letters land on top.
    for (int k = 0; k < ShadeSteps; ++k) {
        const float a = demomath::TWO_PI * static_cast<float>(k) / static_cast<float>(ShadeSteps);
        text_.draw(ShadeAlpha, radius * std::cos(a), radius * std::sin(a), &black);
    }
    text_.draw(1.0f);
}

} // namespace democore
