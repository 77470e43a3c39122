// Film grain, smoke and flow field generators.
#include "SurfaceTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Noise.h"
#include "PngWriter.h"
#include "Raster.h"

namespace assetgen {

namespace {

// Generates three kinds of texture from noise with constant seeds, working in floating point and
// converting to bytes just before each PNG is written. Film grain is built in planes, normalised
// and then dirtied by the helpers, which wrap around the edges so that marks continue on the
// opposite side. Smoke is computed pixel by pixel and fades out before the border instead of
// wrapping. The flow field needs its whole plane first, because velocities come from neighbouring
// samples and are scaled by the largest one found.
constexpr double kTwoPi = 6.283185307179586;

// Normalises a plane to the given mean and standard deviation.
void normalise(Plane& p, float mean, float deviation) {
    double sum = 0.0, sq = 0.0;
    for (float v : p.values()) sum += v;
    const double m = sum / p.values().size();
    for (float v : p.values()) sq += (v - m) * (v - m);
    const double sd = std::sqrt(sq / p.values().size());
    // A flat plane has no deviation to divide by; the divisor 1 then sets every value to the mean.
    for (auto& v : p.values()) v = static_cast<float>((v - m) / (sd > 1e-9 ? sd : 1.0) * deviation + mean);
}

// A dust speck: a small irregular blob, dark or bright.
void dust(Plane& p, Rng& rng, float value) {
    // The width serves as the range for both axes, so the plane must be square.
    const int n = p.width();
    const double cx = rng.range(0, n), cy = rng.range(0, n);
    const double radius = rng.range(0.8, 2.6);
    const double stretch = rng.range(0.6, 1.6), angle = rng.range(0, kTwoPi);
    const uint64_t seed = rng.next();
    const int r = static_cast<int>(radius * 2.5) + 2;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const double x = dx * std::cos(angle) + dy * std::sin(angle);
            const double y = (-dx * std::sin(angle) + dy * std::cos(angle)) * stretch;
            // The offset of 10 keeps the noise coordinates positive: r is at most 8, so the lowest
            // is 10 - 5.6 = 4.4.
            const double wobble = 1.0 + 0.35 * periodicNoise(dx * 0.7 + 10, dy * 0.7 + 10, 64, seed);
            const double d = std::sqrt(x * x + y * y) / (radius * wobble);
            // Full strength up to d = 0.5, then a linear fade to nothing at 1.5; d = 1.2 gives
            // 0.3.
            const float a = static_cast<float>(std::clamp(1.5 - d, 0.0, 1.0));
            if (a <= 0.0f) continue;
            // The remainder of a negative number is negative in C++, so n is added and the
            // remainder taken again: with n = 512, -3 becomes 509.
            float& px = p.at(((static_cast<int>(cx) + dx) % n + n) % n, ((static_cast<int>(cy) + dy) % n + n) % n);
            px += (value - px) * a;
        }
}

// A hair: a thin wandering curve.
void hair(Plane& p, Rng& rng, float value) {
    const int n = p.width();
    double x = rng.range(0, n), y = rng.range(0, n);
    double heading = rng.range(0, kTwoPi);
    const int steps = static_cast<int>(rng.range(40, 90));
    const double turn = rng.range(-0.08, 0.08);
    // Quarter-pixel moves, four per step, make a hair 40 to 90 pixels long without gaps. The
    // constant turn bends it one way while the random part makes it waver.
    for (int i = 0; i < steps * 4; ++i) {
        heading += turn + rng.range(-0.05, 0.05);
        x += std::cos(heading) * 0.25;
        y += std::sin(heading) * 0.25;
        // floor, not a plain cast, keeps the fractions within 0..1 left of zero: x = -0.25 gives
        // ix = -1 and fx = 0.75.
        const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        const float fx = static_cast<float>(x - ix), fy = static_cast<float>(y - iy);
        const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        // Bit 0 of k picks the column and bit 1 the row, matching the order of the weights in w.
        for (int k = 0; k < 4; ++k) {
            float& px = p.at(((ix + (k & 1)) % n + n) % n, ((iy + (k >> 1)) % n + n) % n);
            px += (value - px) * std::min(1.0f, w[k] * 0.9f);
        }
    }
}

}  // namespace

bool writeFilmGrain(const std::string& dir, int size) {
    bool ok = true;
    for (int frame = 0; frame < 3; ++frame) {
        // All random choices in a frame come from this one generator in sequence, so adding or
        // moving a draw changes everything after it.
        Rng rng(0x6b6f68696e61ULL + frame * 7919);
        // Fine grain: white noise softened just below a pixel, plus a coarser clump layer.
        Plane fine(size, size), clumps(size, size);
        for (auto& v : fine.values()) v = static_cast<float>(rng.gaussian());
        for (auto& v : clumps.values()) v = static_cast<float>(rng.gaussian());
        fine = blur(fine, 0.55f, true);
        clumps = blur(clumps, 1.6f, true);
        // Blurring lowers the deviation, and by different amounts for the two radii. Resetting
        // both to 1 makes the mixing weights below mean what they say.
        normalise(fine, 0.0f, 1.0f);
        normalise(clumps, 0.0f, 1.0f);
        Plane grain(size, size);
        const uint64_t blotchSeed = rng.next();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Slow exposure flicker across the frame.
                const double blotch =
                    periodicFbm(x * 3.0 / size, y * 3.0 / size, 3, 3, 0.5, blotchSeed);
                grain.at(x, y) = static_cast<float>(fine.at(x, y) + 0.55 * clumps.at(x, y) + 0.5 * blotch);
            }
        // Must come before the dirt, so that specks, hair and scratch keep their absolute levels
        // and do not shift the grain's mean.
        normalise(grain, 0.45f, 0.15f);
        // A little dirt: dark and bright specks, and a hair in one frame.
        const int specks = 5 + frame * 2;
        for (int i = 0; i < specks; ++i) dust(grain, rng, rng.uniform() < 0.6 ? 0.08f : 0.92f);
        if (frame == 1) hair(grain, rng, 0.12f);
        if (frame == 2) {
            // A faint vertical scratch over part of the frame.
            const int sx = static_cast<int>(rng.range(0, size));
            // The length stays below about five sixths of the size, so a scratch that wraps past
            // the bottom never meets its own start.
            const int y0 = static_cast<int>(rng.range(0, size / 2)), len = size / 2 + static_cast<int>(rng.range(0, size / 3));
            for (int i = 0; i < len; ++i) {
                const int y = (y0 + i) % size;
                // The cast below truncates this to -1, 0 or 1, so the scratch shifts sideways by
                // whole pixels.
                const double drift = std::sin(i * 0.013) * 1.5;
                const int x = ((sx + static_cast<int>(drift)) % size + size) % size;
                grain.at(x, y) = grain.at(x, y) * 0.4f + 0.6f * 0.85f;
            }
        }
        std::vector<uint8_t> px(static_cast<size_t>(size) * size);
        for (size_t i = 0; i < px.size(); ++i) px[i] = toByte(grain.values()[i]);
        // A failed write does not stop the loop: the remaining frames are still attempted and the
        // result is false.
        ok &= writePng(dir + "/kohina" + std::to_string(frame + 1) + ".png", size, size, PngFormat::Gray, px);
    }
    return ok;
}

bool writeSmoke(const std::string& dir, int size) {
    const uint64_t seedA = 0x736d6f6b65ULL, seedB = seedA + 17, seedC = seedA + 29;
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    const double c = (size - 1) * 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = (x - c) / c, v = (y - c) / c;  // -1..1
            // A gentle domain warp rounds the billows off.
            const double wx = periodicFbm(u * 1.3 + 5, v * 1.3 + 5, 64, 2, 0.5, seedA);
            // A different offset and seed from wx, so the two warp directions do not move
            // together.
            const double wy = periodicFbm(u * 1.3 + 9, v * 1.3 + 2, 64, 2, 0.5, seedB);
            const double qx = u + 0.22 * wx, qy = v + 0.22 * wy;
            // Soft cloud: low-frequency fbm, fine octaves kept weak.
            const double cloud = 0.5 + 0.5 * periodicFbm(qx * 2.0 + 3, qy * 2.0 + 7, 1024, 4, 0.42, seedC);
            const double r = std::sqrt(qx * qx + qy * qy);
            // Uses the warped radius, so the outline billows too. It falls to about 0.61 at r =
            // 0.38 and 0.14 at r = 0.76.
            const double body = std::exp(-r * r / (2 * 0.38 * 0.38));
            // The puff's true edge, so nothing reaches the border whatever the warp does.
            const double rr = std::sqrt(u * u + v * v);
            // Measured on the unwarped radius: 1 up to 0.66, 0.5 at 0.81, and 0 from 0.96
            // outwards, while the nearest border pixels are at 1.
            const double rim = std::clamp((0.96 - rr) / 0.3, 0.0, 1.0);
            // The cloud term reaches zero below about 0.115, which opens real holes, and the rim
            // is smoothed so the fade has no visible crease.
            const double density = body * std::clamp(0.25 + 1.35 * (cloud - 0.3), 0.0, 1.4) * rim * rim * (3 - 2 * rim);
            const double alpha = std::clamp(density * 1.4, 0.0, 1.0);
            // Light from above left: the upper left of the puff is a touch brighter.
            const double shade = std::clamp(0.86 + 0.16 * (cloud - 0.5) - 0.06 * (u + v), 0.65, 1.0);
            const size_t i = (static_cast<size_t>(y) * size + x) * 4;
            // Colour is written even where alpha is zero, so filtering at the puff's edge does not
            // blend in black.
            px[i] = px[i + 1] = toByte(static_cast<float>(shade));
            px[i + 2] = toByte(static_cast<float>(std::min(1.0, shade * 1.02 + 0.01)));
            px[i + 3] = toByte(static_cast<float>(alpha));
        }
    return writePng(dir + "/smoke1.png", size, size, PngFormat::RGBA, px);
}

bool writeFlowField(const std::string& dir, int size) {
    const uint64_t seedLarge = 0x666c6f77ULL, seedFine = seedLarge + 101;
    // Stream functions sampled on a tileable lattice; velocity is the curl of the large one.
    Plane large(size, size), fine(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Divides by size, not size - 1: the column after the last would equal column 0, so
            // the edge is not sampled twice.
            const double u = static_cast<double>(x) / size, v = static_cast<double>(y) / size;
            large.at(x, y) = static_cast<float>(periodicFbm(u * 3, v * 3, 3, 3, 0.45, seedLarge));
            fine.at(x, y) = static_cast<float>(periodicFbm(u * 6, v * 6, 6, 2, 0.5, seedFine));
        }
    std::vector<float> vx(static_cast<size_t>(size) * size), vy(vx.size());
    // Starts above zero so that a field without slope does not divide by zero later.
    float maxLen = 1e-6f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Wrapped neighbours give the edge pixels the same central difference as the rest;
            // size is added first because x - 1 is negative in column 0.
            const int xp = (x + 1) % size, xm = (x + size - 1) % size;
            const int yp = (y + 1) % size, ym = (y + size - 1) % size;
            const float dpx = (large.at(xp, y) - large.at(xm, y)) * 0.5f;
            const float dpy = (large.at(x, yp) - large.at(x, ym)) * 0.5f;
            const size_t i = static_cast<size_t>(y) * size + x;
            // Taking the slopes crosswise, one negated, makes the flow follow the contours of the
            // plane, so it has no sources or sinks.
            vx[i] = dpy;
            vy[i] = -dpx;
            maxLen = std::max(maxLen, std::sqrt(vx[i] * vx[i] + vy[i] * vy[i]));
        }
    float fmin = 1e9f, fmax = -1e9f;
    for (float v : fine.values()) {
        fmin = std::min(fmin, v);
        fmax = std::max(fmax, v);
    }
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 3);
    for (size_t i = 0; i < vx.size(); ++i) {
        // Soft-limit the speed so most of the field moves, not only the fastest streaks.
        const float len = std::sqrt(vx[i] * vx[i] + vy[i] * vy[i]) / maxLen;
        // Scales the length without turning the vector. A quarter of the top speed becomes about
        // 0.51, since tanh(0.55) / tanh(2.2) is 0.50 / 0.976, while the top speed stays 1. Near
        // zero the ratio is undefined, so the gain is 1.
        const float gain = len > 1e-6f ? std::tanh(len * 2.2f) / (len * std::tanh(2.2f)) : 1.0f;
        // Stored around 0.5, which stands for no movement; the limited length is at most 1, so
        // both components fit in 0..1.
        px[i * 3] = toByte(0.5f + 0.5f * vx[i] / maxLen * gain);
        px[i * 3 + 1] = toByte(0.5f + 0.5f * vy[i] / maxLen * gain);
        // Stretches the fine noise over the full byte range, whatever range the noise itself
        // covered.
        px[i * 3 + 2] = toByte((fine.values()[i] - fmin) / (fmax - fmin));
    }
    return writePng(dir + "/flowtest.png", size, size, PngFormat::RGB, px);
}

}  // namespace assetgen
