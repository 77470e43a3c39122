/*
 * Draws the laid-out plot with cairo and stores it as PNG or SVG. writePng and writeSvg create
 * different surfaces but both pass them to draw, which makes a context, runs paint and hands back
 * cairo's status. paint works from back to front, so later parts cover earlier ones. The drawing
 * functions share the context's state: colour, font and line width stay set until something
 * changes them, so they have to be chosen before text is measured or a path is stroked. Row
 * positions come from the layout.
 */
#include "PlotPainter.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace syncplot {

using democore::WaveEnvelope;

namespace {

using Rgb = PlotPainter::Rgb;

// Calm light-on-dark colours; only the off-beat mark is loud.
constexpr Rgb Background{0.067, 0.078, 0.094};
constexpr Rgb Panel{0.098, 0.114, 0.137};
constexpr Rgb PanelAlt{0.114, 0.133, 0.161};
constexpr Rgb Text{0.85, 0.87, 0.9};
constexpr Rgb DimText{0.55, 0.58, 0.64};
constexpr Rgb Beat{0.24, 0.27, 0.31};
constexpr Rgb Bar{0.42, 0.46, 0.53};
constexpr Rgb Guide{0.16, 0.18, 0.21};
constexpr Rgb Wave{0.44, 0.64, 0.78};
constexpr Rgb RampFill{0.38, 0.6, 0.5};
constexpr Rgb RampEdge{0.6, 0.8, 0.68};
constexpr Rgb Tick{0.82, 0.74, 0.52};
// Two shades taken in turn, so that neighbouring sections can be told apart where they touch.
constexpr Rgb SectionColours[] = {{0.2, 0.25, 0.33}, {0.26, 0.23, 0.32}};
constexpr Rgb PhaseColours[] = {{0.15, 0.19, 0.24}, {0.18, 0.21, 0.27}};
constexpr Rgb SceneColours[] = {{0.36, 0.32, 0.46}, {0.5, 0.42, 0.27}, {0.29, 0.43, 0.33}, {0.25, 0.33, 0.48}};
// The spectrogram's ramp, quiet to loud: night blue, deep teal, sage, pale sand.
constexpr Rgb SpectrumRamp[] = {
    {0.063, 0.075, 0.1}, {0.11, 0.2, 0.33}, {0.14, 0.46, 0.48}, {0.55, 0.75, 0.47}, {0.94, 0.91, 0.71}};

// Deleters for the owning pointers below: they give back the reference that a cairo create call
// returned, on early returns as well.
struct SurfaceCloser {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextCloser {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;
using Context = std::unique_ptr<cairo_t, ContextCloser>;

// Sets the source for whatever is filled, stroked or written next. It stays in force until the
// next call, so loops that draw in one colour call it once.
void colour(cairo_t* cr, const Rgb& c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void fillBox(cairo_t* cr, const Box& box, const Rgb& c, double alpha = 1.0)
{
    colour(cr, c, alpha);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_fill(cr);
}

void vline(cairo_t* cr, double x, double top, double bottom, double width)
{
    // Lines of odd width sit on pixel middles, of even width on pixel edges: either way sharp,
    // and the pixel column x falls in always holds the line.
    const bool odd = static_cast<long>(std::lround(width)) % 2 != 0;
    // With width 1, x = 10.7 goes to 10.5 and covers the pixel from 10 to 11. With width 2 it goes
    // to 11 and covers 10 to 12. A width 1 line placed at a whole number would smear over two
    // columns at half strength.
    const double snapped = odd ? std::floor(x) + 0.5 : std::round(x);
    // The width stays set on the context afterwards, so code that strokes its own path sets its
    // own width first.
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, snapped, top);
    cairo_line_to(cr, snapped, bottom);
    cairo_stroke(cr);
}

// Has to run before textWidth, fitted or text, as these measure and draw with the font that is
// current.
void font(cairo_t* cr, double size, bool bold = false)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The advance, unlike the width of the inked part, includes spaces at the ends, so the next
    // piece of text can start right after it.
    return extents.x_advance;
}

// Text vertically centred in a row, starting at x.
void text(cairo_t* cr, double x, const Box& row, const std::string& s)
{
    cairo_font_extents_t f;
    cairo_font_extents(cr, &f);
    // cairo places text by its baseline. With ascent 10 and descent 3 in a row from 0 to 17, the
    // baseline is 8.5 + 3.5 = 12, and the text reaches from 2 to 15, centred on 8.5.
    cairo_move_to(cr, x, row.y + row.h / 2.0 + (f.ascent - f.descent) / 2.0);
    cairo_show_text(cr, s.c_str());
}

// Text cut to maxWidth with an ellipsis; nothing when not even one letter fits.
std::string fitted(cairo_t* cr, std::string s, double maxWidth)
{
    if (textWidth(cr, s) <= maxWidth)
        return s;
    while (!s.empty()) {
        s.pop_back();
        // The ellipsis is measured along with the rest, so the result including it stays within
        // maxWidth. An ellipsis alone is not returned: callers get an empty string, which band
        // takes as no label. A negative maxWidth ends there too.
        if (textWidth(cr, s + "…") <= maxWidth)
            return s.empty() ? std::string{} : s + "…";
    }
    return s;
}

void rowLabel(cairo_t* cr, const PlotLayout& layout, const Box& row, const std::string& s, const Rgb& c = DimText)
{
    colour(cr, c);
    // The label column is 150 units wide; 8 of them are kept free before the plot area, which
    // leaves 142 for the text. The font is the caller's choice.
    text(cr, layout.labelLeft(), row, fitted(cr, s, layout.plotLeft() - layout.labelLeft() - 8.0 * layout.unit()));
}

// A named span inside a row, its label inside it where it fits.
void band(cairo_t* cr, const PlotLayout& layout, const Box& row, int start, int end, const std::string& name,
          const Rgb& fill, const Rgb& ink)
{
    // A span may begin before the shown range or end after it. Cutting it to the row keeps the
    // fill out of the label column and centres nothing on hidden parts; a span wholly outside
    // leaves x1 at or before x0 and is skipped.
    const double x0 = std::max(layout.x(start), row.x);
    const double x1 = std::min(layout.x(end), row.right());
    if (x1 <= x0)
        return;
    const double inset = 1.0 * layout.unit();
    // The inset on both sides leaves a gap of two units between bands that touch. A very short
    // span would vanish under it, so at least one pixel of width is kept.
    fillBox(cr, {x0 + inset, row.y + inset, std::max(x1 - x0 - 2.0 * inset, 1.0), row.h - 2.0 * inset}, fill);
    const double pad = 5.0 * layout.unit();
    const std::string label = fitted(cr, name, x1 - x0 - 2.0 * pad);
    if (label.empty())
        return;
    colour(cr, ink);
    text(cr, x0 + pad, row, label);
}

// Maps a level to a colour by blending two neighbouring entries of SpectrumRamp. Level 0.5 becomes
// 0.41 after the power, times 4 gives 1.62, so the colour lies 62 % of the way from entry 1 to
// entry 2.
Rgb ramp(float level)
{
    constexpr int last = static_cast<int>(std::size(SpectrumRamp)) - 1;
    // A little gamma keeps the busy middle levels dark and the picture calm.
    const double at = std::pow(std::clamp(static_cast<double>(level), 0.0, 1.0), 1.3) * last;
    // Level 1 gives exactly 4. Held at index 3 with f = 1 it yields the last colour; index 4 would
    // read past the end of the array through i + 1.
    const int i = std::min(static_cast<int>(at), last - 1);
    const double f = at - i;
    const Rgb& a = SpectrumRamp[i];
    const Rgb& b = SpectrumRamp[i + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

void paintTitle(cairo_t* cr, const PlotLayout& layout, const PlotContent& content)
{
    font(cr, layout.fontSize() * 1.3, true);
    colour(cr, Text);
    text(cr, layout.labelLeft(), layout.title(), content.title);
}

// The off-beat count first, then swatches for what the rows show, as many as fit.
void paintLegend(cairo_t* cr, const PlotLayout& layout, const PlotContent& content)
{
    const Box& row = layout.legend();
    const double u = layout.unit();
    const double top = row.y + 4.0 * u;
    const double bottom = row.bottom() - 4.0 * u;
    const double s = layout.markSize();
    // x is the running left edge of the legend. The lambdas below hold it by reference: fits tests
    // against it and caption moves it on.
    double x = layout.labelLeft();

    colour(cr, PlotPainter::MarkLine);
    // The same line and triangle that paintMarks puts on the rows, at the same mark size, so the
    // swatch and the marks have to be changed together.
    vline(cr, x + s * 0.6, top, bottom, 1.5 * u);
    colour(cr, PlotPainter::MarkFill);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + s * 1.2, top);
    cairo_line_to(cr, x + s * 0.6, top + s);
    cairo_close_path(cr);
    cairo_fill(cr);
    x += s * 1.2 + 6.0 * u;

    // Without a beat grid a count of off-beat items would mean nothing, so the line says why there
    // is none.
    std::string summary = content.timeline->hasGrid() ? content.report->summary() : "no bpm block, no beat grid";
    if (layout.hiddenEvents() > 0 || layout.hiddenTriggerLists() > 0)
        summary += " (" + std::to_string(layout.hiddenEvents()) + " events and " +
                   std::to_string(layout.hiddenTriggerLists()) + " trigger lists not shown)";
    font(cr, layout.smallFontSize(), true);
    // Takes the loud colour of the marks only if there is something to look for.
    colour(cr, content.report->items().empty() ? Text : PlotPainter::MarkFill);
    text(cr, x, row, summary);
    // Measured while the bold font is still selected. After the switch to the regular one, the
    // width would no longer match the text just drawn.
    x += textWidth(cr, summary);
    font(cr, layout.smallFontSize());
    const std::string rule = " (more than one 60 Hz frame from a beat)";
    colour(cr, DimText);
    text(cr, x, row, rule);
    x += textWidth(cr, rule) + 24.0 * u;

    // Each swatch with its caption, while there is room for it.
    auto fits = [&](double swatch, const std::string& caption) {
        // The caption is measured in the font that is current, the small regular one set above.
        // Eight units stay free at the right edge of the image.
        return x + swatch + textWidth(cr, caption) <= layout.width() - 8.0 * u;
    };
    auto caption = [&](const std::string& label) {
        colour(cr, DimText);
        text(cr, x, row, label);
        x += textWidth(cr, label) + 18.0 * u;
    };
    const std::string eventCaption = "event, 0 to 1 over its length";
    // The first swatch without room ends the legend, even if a later, shorter one would fit, so
    // what is shown is always a leading part of the same sequence.
    if (!fits(28.0 * u, eventCaption))
        return;
    colour(cr, RampFill, 0.8);
    cairo_move_to(cr, x, bottom);
    cairo_line_to(cr, x + 22.0 * u, top);
    cairo_line_to(cr, x + 22.0 * u, bottom);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Swatch and gap together make up the 28 units asked of fits above; the two numbers have to
    // agree, or the caption could pass the edge. The same goes for the 9 and 15 below.
    x += 28.0 * u;
    caption(eventCaption);

    if (!fits(9.0 * u, "trigger"))
        return;
    colour(cr, Tick);
    vline(cr, x + 2.0 * u, top, bottom, 1.5 * u);
    x += 9.0 * u;
    caption("trigger");

    if (!fits(15.0 * u, "bar, beat"))
        return;
    colour(cr, Bar);
    vline(cr, x + 2.0 * u, top, bottom, 1.0 * u);
    colour(cr, Beat);
    vline(cr, x + 8.0 * u, top + 4.0 * u, bottom, 1.0 * u);
    x += 15.0 * u;
    caption("bar, beat");
}

void paintCues(cairo_t* cr, const PlotLayout& layout, const soundtrack::CueSheet& cues)
{
    font(cr, layout.smallFontSize());
    rowLabel(cr, layout, layout.sections(), "sections");
    rowLabel(cr, layout, layout.phases(), "phases");
    // The panels go down before the bands, so stretches without a cue show as empty panel.
    fillBox(cr, layout.sections(), Panel);
    fillBox(cr, layout.phases(), Panel);
    // Separate counters keep the shades alternating within a row, however sections and phases are
    // mixed in the sheet.
    int sections = 0;
    int phases = 0;
    for (const auto& cue : cues.cues()) {
        // Cues of other kinds are passed over and do not disturb the alternation.
        if (cue.kind == "section") {
            font(cr, layout.smallFontSize(), true);
            band(cr, layout, layout.sections(), cue.timeMs, cue.timeMs + cue.lengthMs, cue.name,
                 SectionColours[sections++ % 2], Text);
        } else if (cue.kind == "phase") {
            // The section above already names the scene: "summer.sun" reads "sun".
            const auto dot = cue.name.find('.');
            // Chosen again for each phase, as a section before it may have left the bold font
            // selected. The font also decides how much of the name fits.
            font(cr, layout.smallFontSize());
            band(cr, layout, layout.phases(), cue.timeMs, cue.timeMs + cue.lengthMs,
                 dot == std::string::npos ? cue.name : cue.name.substr(dot + 1), PhaseColours[phases++ % 2], DimText);
        }
    }
}

void paintWave(cairo_t* cr, const PlotLayout& layout, const WaveEnvelope& wave)
{
    const Box& row = layout.waveform();
    font(cr, layout.smallFontSize());
    rowLabel(cr, layout, row, "waveform");
    fillBox(cr, row, Panel);
    const double middle = row.y + row.h / 2.0;
    // Leaves two units free above and below: at unit 1 the 80 px row gives a half height of 38.
    const double half = row.h / 2.0 - 2.0 * layout.unit();
    colour(cr, Guide);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, row.x, std::floor(middle) + 0.5);
    cairo_line_to(cr, row.right(), std::floor(middle) + 0.5);
    cairo_stroke(cr);
    const auto& columns = wave.columns();
    // The columns are stretched over the row's width, whatever their number. The lower bound of 1
    // avoids a division by zero for an envelope without columns.
    const double step = row.w / std::max<std::size_t>(columns.size(), 1);
    colour(cr, Wave);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // y grows downwards, so the high value is subtracted to get the top edge: a high of 0.5
        // with half = 38 lies 19 px above the middle.
        const double top = middle - columns[i].high * half;
        const double bottom = middle - columns[i].low * half;
        // Silence has equal high and low and would give an empty rectangle; one pixel keeps the
        // wave visible as a line.
        cairo_rectangle(cr, row.x + i * step, top, step, std::max(bottom - top, 1.0));
    }
    // The rectangles were gathered into one path and are filled in one go.
    cairo_fill(cr);
}

void paintSpectrogram(cairo_t* cr, const PlotLayout& layout, const Spectrogram& spectrogram)
{
    const Box& row = layout.spectrogram();
    font(cr, layout.smallFontSize());
    rowLabel(cr, layout, {row.x, row.y, row.w, row.h / 2.0}, "spectrum");
    if (spectrogram.columns() == 0 || spectrogram.rows() == 0)
        return;
    // One image pixel per column and frequency band; cairo scales the small image to the row when
    // it is painted.
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, spectrogram.columns(), spectrogram.rows()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return;
    // cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards,
    // so that it neither holds back drawing nor keeps using an outdated copy.
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < spectrogram.rows(); ++y) {
        // The stride counts bytes and may exceed four per pixel times the width, so the line is
        // found by byte arithmetic first and cast afterwards.
        auto* line = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const int band = spectrogram.rows() - 1 - y; // low frequencies at the bottom
        for (int x = 0; x < spectrogram.columns(); ++x) {
            const Rgb c = ramp(spectrogram.level(x, band));
            // RGB24 holds a pixel in a 32-bit number, red in bits 16 to 23, green in 8 to 15 and
            // blue lowest. The ramp's first colour becomes 16, 19 and 25, that is 0x101319.
            line[x] = (static_cast<std::uint32_t>(c.r * 255.0) << 16) | (static_cast<std::uint32_t>(c.g * 255.0) << 8) |
                      static_cast<std::uint32_t>(c.b * 255.0);
        }
    }
    cairo_surface_mark_dirty(image.get());
    // The shift and scale below serve the image only. Without the matching restore, the frequency
    // marks and the rows after them would be drawn in image cells instead of pixels.
    cairo_save(cr);
    cairo_translate(cr, row.x, row.y);
    cairo_scale(cr, row.w / spectrogram.columns(), row.h / spectrogram.rows());
    // A source is tied to the coordinates in force when it is set, so this has to follow the
    // translate and the scale.
    cairo_set_source_surface(cr, image.get(), 0, 0);
    // Applies to the source just set, hence the order. Nearest keeps the cells crisp where cairo
    // would otherwise blend neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, spectrogram.columns(), spectrogram.rows());
    cairo_fill(cr);
    cairo_restore(cr);

    // Frequency marks on the right edge of the label column.
    const double ratio = std::log(spectrogram.highHz() / spectrogram.lowHz());
    for (double hz : {100.0, 1000.0, 10000.0}) {
        // A mark on the edge or beyond it would fall outside the row or on its border, so it is
        // left out.
        if (hz <= spectrogram.lowHz() || hz >= spectrogram.highHz())
            continue;
        // Equal frequency ratios take equal heights. In a range from 10 to 10000 Hz, 100 Hz would
        // lie a third of the way up.
        const double y = row.bottom() - std::log(hz / spectrogram.lowHz()) / ratio * row.h;
        const std::string label = hz >= 1000.0 ? std::to_string(static_cast<int>(hz / 1000.0)) + " kHz"
                                               : std::to_string(static_cast<int>(hz)) + " Hz";
        colour(cr, DimText);
        const double w = textWidth(cr, label);
        // The box passed to text is 12 units high and centred on y, which puts the middle of the
        // label at the height of its tick. The label ends 8 units left of the row and the tick
        // starts at 5, so they do not touch.
        text(cr, row.x - w - 8.0 * layout.unit(), {row.x, y - 6.0 * layout.unit(), 0.0, 12.0 * layout.unit()}, label);
        colour(cr, Guide);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, row.x - 5.0 * layout.unit(), std::floor(y) + 0.5);
        cairo_line_to(cr, row.x - 1.0, std::floor(y) + 0.5);
        cairo_stroke(cr);
    }
}

void paintScenes(cairo_t* cr, const PlotLayout& layout, const democore::SyncTimeline& timeline)
{
    font(cr, layout.smallFontSize());
    rowLabel(cr, layout, layout.scenes(), "scenes");
    fillBox(cr, layout.scenes(), Panel);
    int i = 0;
    // Scene colours repeat after four: the fifth scene has the colour of the first.
    for (const auto& scene : timeline.scenes()) {
        font(cr, layout.smallFontSize(), true);
        band(cr, layout, layout.scenes(), scene.start, scene.end, scene.name,
             SceneColours[i++ % std::size(SceneColours)], Text);
    }
}

// Beat ticks and bar lines in their row, bar lines and second guides faint through the rows below.
void paintGrid(cairo_t* cr, const PlotLayout& layout, const democore::SyncTimeline& timeline)
{
    const Box& row = layout.grid();
    const Box span = layout.gridSpan();
    const double u = layout.unit();
    font(cr, layout.smallFontSize());
    rowLabel(cr, layout, row, timeline.hasGrid() ? "beats (" + timeline.gridName() + ")" : "no beat grid");
    const auto& beats = timeline.beats();
    if (beats.empty())
        return;
    // The difference between two mapped times gives the width of one beat without the offset of
    // the range's start.
    const double beatPx = layout.x(timeline.beatMs()) - layout.x(0.0);
    // Lines closer than three units would merge into a solid area. Beats drop out first as the
    // range gets longer, bars later.
    const bool showBeats = beatPx >= 3.0 * u;
    const bool showBars = beatPx * democore::SyncTimeline::BeatsPerBar >= 3.0 * u;
    // Bar numbers every so many bars that they do not crowd.
    int every = 1;
    // Bars 10 px wide at unit 1 need 36 px per number: every goes to 2 (20 px), then 4 (40 px), so
    // each fourth bar is numbered. beatPx has to be above zero for the loop to end.
    while (beatPx * democore::SyncTimeline::BeatsPerBar * every < 36.0 * u)
        every *= 2;
    for (const auto& beat : beats) {
        const double x = layout.x(beat.time);
        if (beat.barStart && showBars) {
            colour(cr, Guide);
            // Runs from below the beat row to the last row. It is painted ahead of events and
            // triggers, which therefore lie on top of it.
            vline(cr, x, row.bottom(), span.bottom(), 1.0);
            colour(cr, Bar);
            vline(cr, x, row.y + 3.0 * u, row.bottom(), 1.0);
            const int bar = beat.number / democore::SyncTimeline::BeatsPerBar;
            if (bar % every == 0) {
                colour(cr, DimText);
                // Numbers use the upper 60 % of the row and beat ticks the lower 40 %, so the two
                // do not collide.
                text(cr, x + 3.0 * u, {row.x, row.y, row.w, row.h * 0.6}, std::to_string(bar));
            }
        } else if (showBeats) {
            colour(cr, Beat);
            vline(cr, x, row.y + row.h * 0.6, row.bottom(), 1.0);
        }
    }
}

void paintEvents(cairo_t* cr, const PlotLayout& layout, const democore::SyncTimeline& timeline)
{
    const double u = layout.unit();
    const auto& rows = layout.eventRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Box& row = rows[i];
        // Row i does not show ramp i: rows are sorted by start, and eventOrder leads back to the
        // timeline's index.
        const auto& ramp = timeline.ramps()[static_cast<std::size_t>(layout.eventOrder()[i])];
        // Striping alternate rows helps the eye from label to ramp. The fill is partly
        // transparent, so the bar guides beneath still show.
        if (i % 2 == 0)
            fillBox(cr, row, Panel, 0.6);
        font(cr, layout.smallFontSize());
        rowLabel(cr, layout, row, ramp.name, Text);
        const double top = row.y + 3.0 * u;
        const double bottom = row.bottom() - 2.0 * u;
        const double x0 = layout.x(ramp.start);
        const double x1 = layout.x(ramp.end);
        // A ramp may start or end outside the range, and the clip keeps it from running over the
        // labels. Clips only ever narrow, so without the restore the next row would be clipped
        // away entirely.
        cairo_save(cr);
        cairo_rectangle(cr, row.x, row.y, row.w, row.h);
        cairo_clip(cr);
        colour(cr, RampFill, 0.75);
        // A triangle rising from 0 at the start to 1 at the end. For a zero-length event it has no
        // area, and the edge stroked below still shows as an upright line.
        cairo_move_to(cr, x0, bottom);
        cairo_line_to(cr, x1, top);
        cairo_line_to(cr, x1, bottom);
        cairo_close_path(cr);
        cairo_fill(cr);
        // At 1 from its end on.
        colour(cr, RampEdge, 0.2);
        cairo_set_line_width(cr, 1.0 * u);
        cairo_move_to(cr, x1, top);
        cairo_line_to(cr, row.right(), top);
        cairo_stroke(cr);
        colour(cr, RampEdge);
        cairo_move_to(cr, x0, bottom);
        cairo_line_to(cr, x1, top);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void paintTriggers(cairo_t* cr, const PlotLayout& layout, const democore::SyncTimeline& timeline)
{
    const double u = layout.unit();
    const auto& rows = layout.triggerRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Box& row = rows[i];
        // As with events, the row number has to go through triggerOrder to find its list.
        const auto& list = timeline.tickLists()[static_cast<std::size_t>(layout.triggerOrder()[i])];
        if (i % 2 == 0)
            fillBox(cr, row, Panel, 0.6);
        font(cr, layout.smallFontSize());
        rowLabel(cr, layout, row, list.name, Text);
        colour(cr, Tick);
        // The line width is rounded to whole pixels so that ticks stay sharp: 2.25 at unit 1.5
        // becomes 2.
        for (const auto& tick : list.ticks)
            vline(cr, layout.x(tick.time), row.y + 3.0 * u, row.bottom() - 2.0 * u, std::max(1.0, std::round(1.5 * u)));
    }
}

// Per pixel column the worst flashing area of the frames it covers, measured against the limit:
// general flashes in yellow, red flashes in red over them, and the limit as a line.
void paintFlash(cairo_t* cr, const PlotLayout& layout, const Box& row, const flashcheck::FlashReport& report)
{
    const double u = layout.unit();
    font(cr, layout.smallFontSize());
    rowLabel(cr, layout, row, PlotPainter::flashLabel(report), Text);
    fillBox(cr, row, Panel);
    // One slot per whole pixel of the row, and at least one, so that the index computed below has
    // a valid slot to fall into.
    const int columns = std::max(1, static_cast<int>(row.w));
    // Index 0 holds general flashes and index 1 red ones, as in frame.area. Values are multiples
    // of the limit, so 1 means exactly at it.
    std::vector<double> risk[2];
    risk[0].assign(static_cast<std::size_t>(columns), 0.0);
    risk[1].assign(static_cast<std::size_t>(columns), 0.0);
    // The tiny lower bound avoids a division by zero for a report with a limit of zero.
    const double limit = std::max(static_cast<double>(report.areaLimit()), 1e-9);
    for (const auto& frame : report.frames()) {
        const double x = layout.x(frame.timeMs);
        if (x < row.x || x >= row.right())
            continue;
        // The row's width may have a fraction: 100.5 px gives 100 slots, and an offset of 100.2
        // would index one too far without this bound.
        const auto c = std::min(static_cast<std::size_t>(x - row.x), static_cast<std::size_t>(columns - 1));
        // Several frames can share a pixel column. Keeping the largest value means that a single
        // bad frame stays visible, where an average would hide it.
        for (int rule = 0; rule < 2; ++rule)
            risk[rule][c] = std::max(risk[rule][c], frame.area[rule] / limit);
    }
    const double inner = row.h - 2.0 * u;
    const double bottom = row.bottom() - 1.0 * u;
    // General flashes are filled first and red ones over them, so where both occur the red bar
    // covers the lower part of the yellow one.
    for (int rule = 0; rule < 2; ++rule) {
        colour(cr, rule == 0 ? PlotPainter::FlashGeneral : PlotPainter::FlashRed);
        for (int c = 0; c < columns; ++c) {
            // Values above FlashRowTop times the limit are cut off at the row's top instead of
            // running into the row above.
            const double r = std::min(risk[rule][static_cast<std::size_t>(c)], PlotPainter::FlashRowTop);
            if (r <= 0.0)
                continue;
            // Even a very small risk gets one pixel, which sets it apart from none at all.
            const double h = std::max(1.0, r / PlotPainter::FlashRowTop * inner);
            cairo_rectangle(cr, row.x + c, bottom - h, 1.0, h);
        }
        cairo_fill(cr);
    }
    colour(cr, PlotPainter::FlashLimit);
    cairo_set_line_width(cr, std::max(1.0, std::round(u)));
    // The limit is the value 1 on a scale that ends at FlashRowTop, so its line sits at that
    // fraction of the height; a top of 2 would put it halfway up.
    const double limitY = std::floor(bottom - inner / PlotPainter::FlashRowTop) + 0.5;
    const double dash[] = {4.0 * u, 3.0 * u};
    cairo_set_dash(cr, dash, 2, 0.0);
    cairo_move_to(cr, row.x, limitY);
    cairo_line_to(cr, row.right(), limitY);
    cairo_stroke(cr);
    // The dash pattern is part of the context's state. Left set, it would break up the trigger
    // ticks, mark lines and axis drawn later.
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

void paintMarks(cairo_t* cr, const PlotLayout& layout, const OffBeatReport& report)
{
    const double u = layout.unit();
    const double s = layout.markSize();
    for (const auto& item : report.items()) {
        // Empty for an item whose row was left out. The legend still counts such items, as it
        // takes its number from the report.
        const auto mark = layout.mark(item);
        if (!mark)
            continue;
        colour(cr, PlotPainter::MarkLine);
        vline(cr, mark->x, mark->top, mark->bottom, std::max(1.0, std::round(2.0 * u)));
        colour(cr, PlotPainter::MarkFill);
        // Puts the tip on a pixel middle, so that the triangle is symmetrical. It hangs from the
        // row's top and points down along the line.
        const double apex = std::floor(mark->x) + 0.5;
        cairo_move_to(cr, apex - s * 0.65, mark->top);
        cairo_line_to(cr, apex + s * 0.65, mark->top);
        cairo_line_to(cr, apex, mark->top + s);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void paintAxis(cairo_t* cr, const PlotLayout& layout)
{
    const Box& axis = layout.axis();
    const double u = layout.unit();
    colour(cr, Bar);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, axis.x, std::floor(axis.y) + 0.5);
    cairo_line_to(cr, axis.right(), std::floor(axis.y) + 0.5);
    cairo_stroke(cr);
    font(cr, layout.smallFontSize());
    for (const auto& tick : layout.axisTicks()) {
        colour(cr, Bar);
        vline(cr, tick.x, axis.y, axis.y + 5.0 * u, 1.0);
        colour(cr, DimText);
        // Needed to centre the label under its tick, and to push it left if it would pass the
        // right edge.
        const double w = textWidth(cr, tick.label);
        // The last label stays inside the image.
        const double x = std::min(tick.x - w / 2.0, static_cast<double>(layout.width()) - w - 2.0);
        text(cr, x, {axis.x, axis.y + 5.0 * u, axis.w, axis.h - 5.0 * u}, tick.label);
    }
    colour(cr, DimText);
    // Uses the same vertical box as the tick labels, so the word shares their baseline.
    text(cr, layout.labelLeft(), {axis.x, axis.y + 5.0 * u, axis.w, axis.h - 5.0 * u}, "time");
}

// Sets the painting order. timeline and report are used without a test and have to be present;
// cues, wave, spectrogram and flash reports may be missing.
void paint(cairo_t* cr, const PlotLayout& layout, const PlotContent& content)
{
    colour(cr, Background);
    cairo_paint(cr);
    paintTitle(cr, layout, content);
    paintLegend(cr, layout, content);
    // Needs both the data and a place for it: the layout was told separately which rows to
    // reserve, and a left-out row is an empty box.
    if (content.cues && !layout.sections().empty())
        paintCues(cr, layout, *content.cues);
    if (content.wave && !layout.waveform().empty())
        paintWave(cr, layout, *content.wave);
    if (content.spectrogram && !layout.spectrogram().empty())
        paintSpectrogram(cr, layout, *content.spectrogram);
    paintScenes(cr, layout, *content.timeline);
    paintGrid(cr, layout, *content.timeline);
    paintEvents(cr, layout, *content.timeline);
    const auto& flashRows = layout.flashRows();
    // The layout caps the number of flash rows, so the list of reports may be longer than the rows
    // there are.
    for (std::size_t i = 0; i < std::min(content.flash.size(), flashRows.size()); ++i)
        paintFlash(cr, layout, flashRows[i], *content.flash[i]);
    paintTriggers(cr, layout, *content.timeline);
    // Comes after the rows so that no stripe, ramp or tick covers a mark.
    paintMarks(cr, layout, *content.report);
    paintAxis(cr, layout);
}

// Paints onto the surface and finishes it; false with cairo's reason when either failed.
bool draw(cairo_surface_t* surface, const PlotLayout& layout, const PlotContent& content, std::string& error)
{
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) {
        // The block ends the context before the surface is flushed.
        Context cr(cairo_create(surface));
        paint(cr.get(), layout, content);
        // A cairo context keeps its first error and ignores drawing from then on, so one look at
        // the end covers the calls made on it in paint.
        status = cairo_status(cr.get());
    }
    if (status == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        status = cairo_surface_status(surface);
    }
    if (status != CAIRO_STATUS_SUCCESS)
        error = cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
}

} // namespace

// The content is moved in, but what it points to has to exist for as long as images are written.
PlotPainter::PlotPainter(const PlotLayout& layout, PlotContent content) : layout_(layout), content_(std::move(content))
{
}

std::string PlotPainter::flashLabel(const flashcheck::FlashReport& report)
{
    // The verdict is added only on failure, at the end of the label that paintFlash fits into the
    // label column.
    return "flash risk " + std::to_string(report.fps()) + " fps" + (report.passes() ? "" : ": FAIL");
}

bool PlotPainter::writePng(const std::string& path, std::string& error) const
{
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout_.width(), layout_.height()));
    // A surface that could not be created, for lack of memory say, is still returned by cairo with
    // an error status, which draw reads first. The file is written only once the drawing has
    // succeeded.
    if (!draw(surface.get(), layout_, content_, error))
        return false;
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        error = cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
}

bool PlotPainter::writeSvg(const std::string& path, std::string& error) const
{
    Surface surface(cairo_svg_surface_create(path.c_str(), layout_.width(), layout_.height()));
    // Pixels, as the PNG has them, rather than cairo's default points.
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    if (!draw(surface.get(), layout_, content_, error))
        return false;
    // The SVG is written out when the surface finishes.
    cairo_surface_finish(surface.get());
    // Writing the file can still fail after drawing went well, so the status is read again once
    // the surface is finished.
    const cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS)
        error = cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
}

} // namespace syncplot
