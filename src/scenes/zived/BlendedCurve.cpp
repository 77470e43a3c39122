/*
 * Samples two Bezier curves at shared parameters and writes their blend into vertex batches. Call
 * sample first; after that the append methods only read the stored points, and the weight w can
 * change on every call.
 */
#include "scenes/zived/BlendedCurve.h"

#include "render/VertexBatch.h"

#include <algorithm>

namespace democore {

// A zero, negative or NaN step gives an empty list.
std::vector<float> BlendedCurve::sampleTimes(float step, float end)
{
    std::vector<float> times;
    // A step that cannot reach the end would never stop.
    if (!(step > 0.0f))
        return times;
    for (float t = 0.0f; t < end; t += step)
        times.push_back(t);
    return times;
}

void BlendedCurve::sample(const demomath::BezierCurve& rest, const demomath::BezierCurve& bent, float step,
                          float end)
{
    // All three arrays are replaced together and stay equally long, so index i means the same
    // parameter in each of them.
    times_ = sampleTimes(step, end);
    rest_.clear();
    delta_.clear();
    rest_.reserve(times_.size());
    delta_.reserve(times_.size());
    for (float t : times_) {
        const demomath::Vector3 a = rest.getValue(t);
        rest_.push_back(a);
        // Stored relative to the rest point, so weight 0 gives the rest shape and weight 1 the
        // bent one.
        delta_.push_back(bent.getValue(t) - a);
    }
}

void BlendedCurve::appendCurve(VertexBatch& batch, float w, const demomath::Color3& c, float alpha) const
{
    batch.beginRun();
    for (std::size_t i = 0; i < rest_.size(); ++i)
        batch.add(at(i, w), c, alpha);
    batch.endRun();
}

void BlendedCurve::appendRibbon(VertexBatch& batch, const BlendedCurve& other, float w, const demomath::Color3& c,
                                float alpha) const
{
    // The shorter curve sets the length, which keeps at within both when their sample counts
    // differ.
    const std::size_t n = std::min(size(), other.size());
    batch.beginRun();
    for (std::size_t i = 0; i < n; ++i) {
        batch.add(at(i, w), c, alpha);
        batch.add(other.at(i, w), c, alpha);
    }
    batch.endRun();
}

} // namespace democore
