// MeadowSettings: everything the meadow is grown from, read once from the "zived" namespace
// when the scene initialises. Counts from the script are cut to the limits below, so a typo in
// the script cannot ask for millions of flowers.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Range.h"

namespace democore {

class Params;

struct MeadowSettings {
    // Far above what the meadow is tuned with (40 flowers of 5-9 petals, 60 stalks of 20-40
    // hairs); past them a frame would cost more than the demo can spend.
    static constexpr int MaxFlowers = 400;
    static constexpr int MaxTimothies = 1000;
    static constexpr int MaxPetals = 32;
    static constexpr int MaxFluff = 200;

    int seed = 0;
    int flowerCount = 0;
    int timothyCount = 0;

    demomath::Range flowerRadius;
    demomath::Range flowerHeight;
    demomath::Range flowerSize;
    demomath::Range flowerStemBend;
    demomath::Range flowerBend;
    demomath::Range flowerSpeed;
    demomath::Color3 flowerColor1;
    demomath::Color3 flowerColor2;

    demomath::Range petalCount;
    demomath::Range petalDirectionDeviation;
    demomath::Range petalLength;
    demomath::Range petalUp;
    demomath::Range petalAngle;
    demomath::Range petalCurveUp;
    demomath::Range petalSharpness;

    demomath::Range timothyRadius;
    demomath::Range timothyHeight;
    demomath::Range timothySpeed;
    demomath::Range timothyBend;
    demomath::Range fluffPerTimothy;
    demomath::Range fluffInTimothy;
    demomath::Range fluffLength;
    demomath::Range fluffAlpha;

    // The values of the current namespace; missing ones are logged by Params and read neutral.
    // A count above its limit is cut with one log line; so is a petal or hair range that
    // reaches past its limit (each draw is then cut in generation).
    static MeadowSettings read(Params& params);

    // The bound of a flower's petal loop (i < bound, so ceil(n) petals): 0 for n <= 0, at most
    // MaxPetals.
    static float petalLimit(float n);
    // A drawn hair count: n truncated, none below 1, at most MaxFluff.
    static int fluffCount(float n);
};

} // namespace democore
