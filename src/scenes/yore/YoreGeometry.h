// YoreGeometry: the vertex arrays of the Yore scene, filled without GL (so they can be checked
// and timed on their own) and then sent to GL as client-side arrays.
#pragma once

#include "core/math/Vector3.h"

#include <vector>

namespace demomath {
class CatmullRomCurve;
}

namespace democore {

class MoonParticle;
class Star;

class YoreGeometry {
public:
    // A coloured, optionally textured vertex (puffs and stars).
    struct Vertex {
        demomath::Vector3 position;
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        float u = 0.0f, v = 0.0f;
    };

    // Arc stepping in turns; the outer arc's length comes from the script, so its vertex count
    // is bounded (angles far apart, or so large that the step no longer moves them).
    static constexpr float ArcStep = 0.01f;
    static constexpr int MaxArcVertices = 1000;
    // Half extent and spacing of the ground grid on the plane y = 0.
    static constexpr float GridExtent = 10.0f;
    static constexpr float GridSpacing = 0.4f;
    // Parameter step of the shore line strip (201 vertices).
    static constexpr float ShoreStep = 0.005f;

    // The moon's lit edge in its own frame: u = start, then u += ArcStep while u < end,
    // (sin 2πu, cos 2πu, 0)·size. u = 0 is straight up, 0.25 is +x.
    static void outerArc(float startTurn, float endTurn, float size, std::vector<demomath::Vector3>& out);
    // The half circle through the heights of the outer arc's ends, centred between them:
    // 51 vertices from v = 0.5 to v = 1. When both ends have the same x (start + end = 0.5 or
    // 1.5) it meets the outer arc at its ends and closes the crescent.
    static void innerArc(float startTurn, float endTurn, float size, std::vector<demomath::Vector3>& out);
    // The shore as a line strip; empty when the curve cannot be evaluated (fewer than four
    // points), since every sample would be the origin.
    static void shoreStrip(const demomath::CatmullRomCurve& shore, std::vector<demomath::Vector3>& out);
    // One camera-facing quad per puff, in the moon's frame: half edge swell·size along right and
    // up, colour (1, 1, 1, alpha·swell), corners (0,0), (1,0), (1,1), (0,1).
    static void puffQuads(const std::vector<MoonParticle>& puffs, const demomath::Vector3& right,
                          const demomath::Vector3& up, std::vector<Vertex>& out);
    // One point per star that shows (fade·alpha above 0), in its colour.
    static void starPoints(const std::vector<Star>& stars, std::vector<Vertex>& out);

    // Multiplies every vertex's alpha by gain.
    static void scaleAlpha(std::vector<Vertex>& vertices, float gain);

    // Send an array with glDrawArrays; mode is a GL primitive (GL_LINES, GL_LINE_STRIP, ...).
    // The positions take the current colour; vertices carry their own, and texture coordinates
    // when textured.
    static void draw(unsigned int mode, const std::vector<demomath::Vector3>& positions);
    static void draw(unsigned int mode, const std::vector<Vertex>& vertices, bool textured);
};

} // namespace democore
