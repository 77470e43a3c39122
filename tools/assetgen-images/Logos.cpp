// Logo artwork: shapes are built as polygons and inside-tests, rasterised with 8x8 supersampling
// into coverage planes, combined, and written as white (slightly tinted) RGB with the artwork in alpha.
// The title blends the logos additively, so only light can be drawn: cut-outs replace dark lines.
#include "Logos.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "OutlineText.h"
#include "PngWriter.h"
#include "Raster.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double signedArea(const Contour& c) {
    double a = 0.0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Point& p = c[i];
        const Point& q = c[(i + 1) % c.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5;
}

// Same winding for every drawn part so the non-zero fill unites overlaps.
Contour oriented(Contour c) {
    if (signedArea(c) < 0) std::reverse(c.begin(), c.end());
    return c;
}

// Rectangle with optional 45-degree chamfers (top-left, top-right, bottom-right, bottom-left).
Contour chamferRect(double x0, double y0, double x1, double y1, double tl = 0, double tr = 0, double br = 0,
                    double bl = 0) {
    Contour c;
    c.push_back({x0 + tl, y0});
    c.push_back({x1 - tr, y0});
    if (tr > 0) c.push_back({x1, y0 + tr});
    c.push_back({x1, y1 - br});
    if (br > 0) c.push_back({x1 - br, y1});
    c.push_back({x0 + bl, y1});
    if (bl > 0) c.push_back({x0, y1 - bl});
    c.push_back({x0, y0 + tl});
    if (tl == 0) c.erase(c.end() - 1);
    return oriented(c);
}

// Slant: points above the baseline move right in proportion to their height.
Contour place(const Contour& c, double ox, double baseline, double slant) {
    Contour out;
    out.reserve(c.size());
    for (const auto& p : c) out.push_back({ox + p.x - slant * p.y, baseline + p.y});
    return out;
}

Plane disc(int w, int h, double cx, double cy, double r) {
    return coverage(
        w, h, [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
        static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(cx + r + 3),
        static_cast<int>(cy + r + 3));
}

Plane ring(int w, int h, double cx, double cy, double r, double thickness) {
    const double ri = r - thickness * 0.5, ro = r + thickness * 0.5;
    return coverage(
        w, h,
        [=](double x, double y) {
            const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d2 <= ro * ro && d2 >= ri * ri;
        },
        static_cast<int>(cx - ro - 2), static_cast<int>(cy - ro - 2), static_cast<int>(cx + ro + 3),
        static_cast<int>(cy + ro + 3));
}

// Soft dilation of a coverage mask by roughly `radius` pixels (for knock-out gaps).
Plane dilate(const Plane& p, float radius) {
    Plane b = blur(p, radius * 0.5f, false);
    for (auto& v : b.values()) {
        const float t = std::clamp((v - 0.02f) / 0.10f, 0.0f, 1.0f);
        v = t * t * (3 - 2 * t);
    }
    return b;
}

bool writeArtwork(const std::string& path, const Plane& alpha, float r, float g, float b) {
    const int w = alpha.width(), h = alpha.height();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < alpha.values().size(); ++i) {
        px[i * 4] = toByte(r);
        px[i * 4 + 1] = toByte(g);
        px[i * 4 + 2] = toByte(b);
        px[i * 4 + 3] = toByte(alpha.values()[i]);
    }
    return writePng(path, w, h, PngFormat::RGBA, px);
}

}  // namespace

bool writeZoltLogo(const std::string& dir, int W, int H) {
    const double capH = 196, stroke = 46, slant = 0.2, chamfer = 14;
    const double baseline = 338;
    const double zW = 162, lW = 122, tW = 170, gap = 26;
    const double R = 118;  // emblem radius
    const double total = zW + gap + 2 * R + gap + lW + gap + tW;
    double x = (W - total) * 0.5 - slant * capH * 0.5;

    std::vector<Contour> letters;
    // Z: two bars and a diagonal whose ends sit flush inside the bars.
    const double zx = x;
    {
        const double d = stroke * 1.32;
        letters.push_back(place(chamferRect(0, -capH, zW, -capH + stroke, chamfer, 0, 0, 0), zx, baseline, slant));
        letters.push_back(place(chamferRect(0, -stroke, zW, 0, 0, 0, chamfer, 0), zx, baseline, slant));
        letters.push_back(place(oriented({{zW - d, -capH + stroke - 1},
                                          {zW, -capH + stroke - 1},
                                          {d, -stroke + 1},
                                          {0, -stroke + 1}}),
                                zx, baseline, slant));
    }
    x += zW + gap;
    const double ecx = x + R + slant * capH * 0.5, ecy = baseline - capH * 0.5;
    x += 2 * R + gap;
    // L
    const double lx = x;
    letters.push_back(place(chamferRect(0, -capH, stroke, 0, chamfer, 0, 0, 0), lx, baseline, slant));
    letters.push_back(place(chamferRect(0, -stroke, lW, 0, 0, chamfer, 0, 0), lx, baseline, slant));
    x += lW + gap;
    // T
    const double tx = x;
    letters.push_back(place(chamferRect(0, -capH, tW, -capH + stroke, chamfer, chamfer, 0, 0), tx, baseline, slant));
    letters.push_back(
        place(chamferRect((tW - stroke) * 0.5, -capH + stroke - 1, (tW + stroke) * 0.5, 0, 0, 0, 0, 0), tx,
              baseline, slant));
    const double rightEdge = tx + tW + slant * capH;

    Plane word = fillContours(W, H, letters);
    // Speed cuts through the letters, echoed outside the word by hairlines.
    const double cutY = baseline - capH * 0.37, cut2Y = cutY + 13;
    Plane cuts = coverage(
        W, H,
        [=](double, double y) { return (y >= cutY - 3.5 && y <= cutY + 3.5) || (y >= cut2Y - 1.5 && y <= cut2Y + 1.5); },
        0, static_cast<int>(cutY - 6), W, static_cast<int>(cut2Y + 6));
    subtractFrom(word, cuts);
    // Brighter cap edge fading to a slightly dimmer foot: a little metal in the light.
    for (int py = 0; py < H; ++py) {
        const double t = std::clamp((py - (baseline - capH)) / capH, 0.0, 1.0);
        const float shade = static_cast<float>(1.0 - 0.22 * t * t);
        for (int px = 0; px < W; ++px) word.at(px, py) *= shade;
    }

    // Emblem: a heavy outer ring, a fine inner ring, dial ticks between them and a bolt through all.
    Plane emblem = ring(W, H, ecx, ecy, R - 10, 20);
    unionInto(emblem, ring(W, H, ecx, ecy, R - 36, 4));
    const int ticks = 40;
    for (int i = 0; i < ticks; ++i) {
        const double a = 2 * kPi * i / ticks;
        const double ca = std::cos(a), sa = std::sin(a);
        const double r0 = R - 31, r1 = (i % 5 == 0) ? R - 21 : R - 25.5;
        const double half = (i % 5 == 0) ? 1.6 : 1.0;
        Plane tick = coverage(
            W, H,
            [=](double px, double py) {
                const double dx = px - ecx, dy = py - ecy;
                const double along = dx * ca + dy * sa, across = -dx * sa + dy * ca;
                return along >= r0 && along <= r1 && std::abs(across) <= half;
            },
            static_cast<int>(ecx - R), static_cast<int>(ecy - R), static_cast<int>(ecx + R), static_cast<int>(ecy + R));
        addInto(emblem, tick, 0.55f);
    }
    // Faint glass in the middle.
    addInto(emblem, disc(W, H, ecx, ecy, R - 40), 0.10f);
    clamp01(emblem);
    const double s = R;
    Contour bolt = oriented({{ecx + 0.40 * s, ecy - 1.26 * s},
                             {ecx - 0.50 * s, ecy + 0.13 * s},
                             {ecx - 0.07 * s, ecy + 0.13 * s},
                             {ecx - 0.40 * s, ecy + 1.26 * s},
                             {ecx + 0.50 * s, ecy - 0.13 * s},
                             {ecx + 0.07 * s, ecy - 0.13 * s}});
    Plane boltShape = fillContours(W, H, {bolt});
    subtractFrom(emblem, dilate(boltShape, 11.0f));
    unionInto(emblem, boltShape);

    // Hairlines continuing the upper cut beyond the word, fading towards the edges.
    const double leftEnd = zx - 18 + slant * (capH * 0.37);
    const double rightStart = rightEdge - slant * (capH * 0.63) + 18;
    Plane lines = coverage(
        W, H,
        [=](double px, double py) {
            if (py < cutY - 1.5 || py > cutY + 1.5) return false;
            return (px > 36 && px < leftEnd) || (px > rightStart && px < W - 36);
        },
        0, static_cast<int>(cutY - 3), W, static_cast<int>(cutY + 3));
    for (int px = 0; px < W; ++px) {
        const double dist = px < W / 2 ? (leftEnd - px) : (px - rightStart);
        const float fade = static_cast<float>(std::clamp(1.0 - dist / 150.0, 0.0, 1.0));
        for (int py = static_cast<int>(cutY - 3); py <= static_cast<int>(cutY + 3); ++py)
            lines.at(px, py) *= 0.25f + 0.75f * fade;
    }

    Plane art = word;
    unionInto(art, emblem);
    unionInto(art, lines);
    clamp01(art);
    return writeArtwork(dir + "/zoltlogo.png", art, 1.0f, 1.0f, 1.0f);
}

bool writeQuenmarLogo(const std::string& dir, int W, int H, const std::string& fontPath) {
    Plane art(W, H);

    // Seal: double ring, a crescent moon, a star and three waves.
    const double cx = W * 0.5, cy = 150, R = 106;
    unionInto(art, ring(W, H, cx, cy, R, 6));
    unionInto(art, ring(W, H, cx, cy, R - 11, 2));
    const double inner = R - 20;
    Plane moon = disc(W, H, cx - 14, cy - 14, 50);
    subtractFrom(moon, disc(W, H, cx + 8, cy - 32, 45));
    // Four-pointed star.
    {
        const double sx = cx + 42, sy = cy - 46, a = 15, b = 3.2;
        std::vector<Contour> star = {oriented({{sx, sy - a},
                                               {sx + b, sy - b},
                                               {sx + a, sy},
                                               {sx + b, sy + b},
                                               {sx, sy + a},
                                               {sx - b, sy + b},
                                               {sx - a, sy},
                                               {sx - b, sy - b}})};
        unionInto(art, fillContours(W, H, star));
        unionInto(art, disc(W, H, cx + 62, cy - 20, 2.6));
        unionInto(art, disc(W, H, cx + 24, cy - 70, 1.8));
    }
    // Waves: sine strokes clipped to the seal, thinner as they go down.
    for (int i = 0; i < 3; ++i) {
        const double baseY = cy + 30 + i * 17;
        const double half = 3.6 - i * 0.8;
        const double phase = i * 1.3;
        const double margin = 6 + i * 2;
        Plane wave = coverage(
            W, H,
            [=](double px, double py) {
                const double dx = px - cx, dy = py - cy;
                if (dx * dx + dy * dy > (inner - margin) * (inner - margin)) return false;
                const double yw = baseY + 6.5 * std::sin(dx / 17.0 + phase);
                const double slope = 6.5 / 17.0 * std::cos(dx / 17.0 + phase);
                return std::abs(py - yw) <= half * std::sqrt(1 + slope * slope);
            },
            static_cast<int>(cx - R), static_cast<int>(baseY - 14), static_cast<int>(cx + R), static_cast<int>(baseY + 14));
        unionInto(art, wave);
        // The moon sets behind the first wave: a thin gap keeps the two shapes apart.
        if (i == 0) {
            subtractFrom(moon, dilate(wave, 7.0f));
            Plane sea = coverage(
                W, H, [=](double px, double py) { return py >= baseY + 6.5 * std::sin((px - cx) / 17.0 + phase); },
                static_cast<int>(cx - R), static_cast<int>(baseY - 14), static_cast<int>(cx + R), static_cast<int>(cy + R));
            subtractFrom(moon, sea);
        }
    }
    unionInto(art, moon);

    // Wordmark in spaced capitals.
    OutlineFont font(fontPath, 132);
    if (!font.ok()) return false;
    const std::u32string text = U"QUENMAR";
    const double tracking = 132 * 0.16;
    std::vector<GlyphShape> glyphs;
    double width = 0.0;
    for (size_t i = 0; i < text.size(); ++i) {
        glyphs.push_back(font.glyph(text[i]));
        width += glyphs.back().advance + (i + 1 < text.size() ? tracking : 0.0);
    }
    const double baseline = 408;
    double pen = (W - width) * 0.5;
    std::vector<Contour> contours;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        for (const auto& c : glyphs[i].contours) {
            Contour placed;
            for (const auto& p : c) placed.push_back({pen + p.x, baseline + p.y});
            contours.push_back(placed);
        }
        pen += glyphs[i].advance + tracking;
    }
    unionInto(art, fillContours(W, H, contours));

    // Rule under the name with a lozenge in the middle.
    const double ruleY = 452, ruleHalf = width * 0.36;
    Plane rule = coverage(
        W, H,
        [=](double px, double py) {
            const double dx = std::abs(px - cx);
            if (std::abs(py - ruleY) <= 1.1 && dx >= 16 && dx <= ruleHalf) return true;
            return dx / 9.0 + std::abs(py - ruleY) / 9.0 <= 1.0;
        },
        0, static_cast<int>(ruleY - 12), W, static_cast<int>(ruleY + 12));
    for (int px = 0; px < W; ++px) {
        const double dx = std::abs(px - cx);
        const float fade = static_cast<float>(std::clamp(1.2 - dx / ruleHalf, 0.0, 1.0));
        for (int py = static_cast<int>(ruleY - 12); py <= static_cast<int>(ruleY + 12); ++py) rule.at(px, py) *= fade;
    }
    unionInto(art, rule);
    // Short rules flanking the seal at its centre line.
    Plane flank = coverage(
        W, H,
        [=](double px, double py) {
            const double dx = std::abs(px - cx);
            return std::abs(py - cy) <= 1.0 && dx >= R + 16 && dx <= R + 150;
        },
        0, static_cast<int>(cy - 3), W, static_cast<int>(cy + 3));
    for (int px = 0; px < W; ++px) {
        const double dx = std::abs(px - cx) - (R + 16);
        const float fade = static_cast<float>(std::clamp(1.0 - dx / 134.0, 0.0, 1.0));
        for (int py = static_cast<int>(cy - 3); py <= static_cast<int>(cy + 3); ++py) flank.at(px, py) *= fade;
    }
    unionInto(art, flank);
    clamp01(art);
    // A faint moonlight tint keeps it from reading as the same white as the other logo.
    return writeArtwork(dir + "/quenmarlogo.png", art, 0.94f, 0.97f, 1.0f);
}

}  // namespace assetgen
