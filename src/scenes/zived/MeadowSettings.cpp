/*
 * Copies the meadow's tuning values out of Params into one plain struct and keeps its counts
 * within the limits. read takes them from whichever namespace is current, so the caller must have
 * selected it with useNamespace beforehand. Flower and stalk counts are cut on the spot, whereas
 * petal and hair ranges are kept as written and only logged. Numbers drawn from those ranges are
 * meant to pass through petalLimit and fluffCount.
 */
#include "scenes/zived/MeadowSettings.h"

#include "core/Log.h"
#include "script/Params.h"

#include <algorithm>
#include <cmath>

namespace democore {

namespace {

// With a limit of 400, a value of 450 gives 400 and -3 gives 0; both limits themselves pass
// silently.
int cutCount(const char* name, int value, int limit)
{
    if (value > limit) {
        Log::write("zived: ", name, " ", value, " is more than ", limit, ", using ", limit);
        return limit;
    }
    if (value < 0) {
        Log::write("zived: ", name, " ", value, " is less than 0, using 0");
        return 0;
    }
    return value;
}

void warnRange(const char* name, const demomath::Range& range, float limit)
{
    // Both ends are compared, so a range written with its larger number first is still judged by
    // that number.
    const float reach = std::max(range.minimum, range.maximum);
    if (reach > limit)
        Log::write("zived: ", name, " reaches ", reach, ", more than ", limit, "; each draw is cut to ", limit);
}

} // namespace

MeadowSettings MeadowSettings::read(Params& params)
{
    MeadowSettings s;
    s.seed = params.getInt("seed");
    s.flowerCount = cutCount("flowercount", params.getInt("flowercount"), MaxFlowers);
    s.timothyCount = cutCount("timothycount", params.getInt("timothycount"), MaxTimothies);

    s.flowerRadius = params.getRange("flowerradius");
    s.flowerHeight = params.getRange("flowerheight");
    s.flowerSize = params.getRange("flowersize");
    s.flowerStemBend = params.getRange("flowerstembend");
    s.flowerBend = params.getRange("flowerbend");
    s.flowerSpeed = params.getRange("flowerspeed");
    s.flowerColor1 = params.getColor3("flowercolor1");
    s.flowerColor2 = params.getColor3("flowercolor2");

    s.petalCount = params.getRange("petalcount");
    // The limit itself is allowed: a range reaching 32 stays silent, one reaching 32.5 is logged.
    warnRange("petalcount", s.petalCount, static_cast<float>(MaxPetals));
    s.petalDirectionDeviation = params.getRange("petaldirectiondeviation");
    s.petalLength = params.getRange("petallength");
    s.petalUp = params.getRange("petalup");
    s.petalAngle = params.getRange("petalangle");
    s.petalCurveUp = params.getRange("petalcurveup");
    s.petalSharpness = params.getRange("petalsharpness");

    s.timothyRadius = params.getRange("timothyradius");
    s.timothyHeight = params.getRange("timothyheight");
    s.timothySpeed = params.getRange("timothyspeed");
    s.timothyBend = params.getRange("timothybend");
    s.fluffPerTimothy = params.getRange("fluffpertimothy");
    // Hair counts are truncated, so MaxFluff + 0.99 still gives MaxFluff hairs.
    warnRange("fluffpertimothy", s.fluffPerTimothy, static_cast<float>(MaxFluff + 1));
    s.fluffInTimothy = params.getRange("fluffintimothy");
    s.fluffLength = params.getRange("flufflength");
    s.fluffAlpha = params.getRange("fluffalpha");
    return s;
}

// The fraction is kept for the loop test: 5.3 lets i run from 0 to 5, which makes six petals. NaN
// fails the comparison and gives 0.
float MeadowSettings::petalLimit(float n)
{
    // Checked in float before anything is converted: a huge draw must not overflow an int.
    if (!(n > 0.0f))
        return 0.0f;
    return std::min(n, static_cast<float>(MaxPetals));
}

int MeadowSettings::fluffCount(float n)
{
    // Written as a negated test so that NaN ends here too, along with draws such as 0.9.
    if (!(n >= 1.0f))
        return 0;
    // Deciding this before the cast keeps the conversion within int's range: 200.99 gives 200
    // here, 57.8 gives 57 below.
    if (n >= static_cast<float>(MaxFluff))
        return MaxFluff;
    return static_cast<int>(n);
}

} // namespace democore
