// Block-based mixer. Automation is read at block edges and gains are interpolated inside a
// block so fades do not step; filters are retuned once per block. Everything is summed in a
// fixed order, so the result is the same on every run.
#include "Renderer.h"

#include "BassVoice.h"
#include "BellVoice.h"
#include "KickVoice.h"
#include "Limiter.h"
#include "NoiseVoice.h"
#include "PadVoice.h"
#include "PluckVoice.h"
#include "Reverb.h"
#include "StereoDelay.h"
#include "Svf.h"

#include <array>
#if defined(__SSE__)
#include <pmmintrin.h>
#include <xmmintrin.h>
#endif
#include <cmath>
#include <memory>

namespace soundtrack {

namespace {
// Turns a score into interleaved stereo samples, working through time in blocks of at most 64
// frames. In each block the live voices add into per-group buffers, new voices start at their own
// sample, and the automation is read. A per-sample loop then filters, ducks and scales the groups,
// feeds the echo and the reverb, and passes the sum through the limiter. Voices, filters and delay
// lines are local to one render call, so nothing carries over to the next.
constexpr int kBlock = 64;
// The group order must match both the send table and the run of gain lanes from PadsGain to
// FxGain, because render indexes all three with the same number.
constexpr std::size_t kBuses = static_cast<std::size_t>(Bus::Count);
// Reverb sends per group: pads Bass Lead Drums Fx.
constexpr std::array<float, kBuses> kReverbSend{0.32f, 0.03f, 0.3f, 0.08f, 0.4f};

// The voice class need not follow the mixer group: Pluck and Bell get different classes but both
// sound in the Lead group. The default branch takes the rest, such as Snare, Crash and Surf, so an
// instrument without a case becomes a NoiseVoice.
std::unique_ptr<Voice> makeVoice(const NoteEvent& e, float rate) {
    switch (e.instrument) {
    case Instrument::Pad:
    case Instrument::AirPad:
    case Instrument::DarkPad: return std::make_unique<PadVoice>(e, rate);
    case Instrument::Bass:
    case Instrument::SubBass: return std::make_unique<BassVoice>(e, rate);
    case Instrument::Pluck: return std::make_unique<PluckVoice>(e, rate);
    case Instrument::Lead:
    case Instrument::Bell:
    case Instrument::Glass: return std::make_unique<BellVoice>(e, rate);
    case Instrument::Kick: return std::make_unique<KickVoice>(e, rate);
    default: return std::make_unique<NoiseVoice>(e, rate);
    }
}

// Decaying tails and filter states would otherwise sink into subnormal floats, which are
// many times slower to compute with and inaudible anyway.
class FlushDenormals {
public:
#if defined(__SSE__)
    FlushDenormals() : saved(_mm_getcsr()) {
        _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
        _MM_SET_DENORMALS_ZERO_MODE(_MM_DENORMALS_ZERO_ON);
    }
    ~FlushDenormals() { _mm_setcsr(saved); }

private:
    unsigned int saved;
#endif
};

struct StereoFilter {
    Svf left, right;
    void setup(float hz, float rate) {
        left.setup(hz, 0.707f, rate);
        right.setup(hz, 0.707f, rate);
    }
};
} // namespace

// Only a reference is kept, so the score must outlive the renderer.
Renderer::Renderer(const Score& s) : score(s) {}

std::vector<float> Renderer::render(long frames) const {
    const FlushDenormals flush;
    const float rate = static_cast<float>(kSampleRate);
    const auto& events = score.events();
    std::size_t nextEvent = 0;
    std::vector<std::unique_ptr<Voice>> voices;

    std::vector<long> kicks;
    for (const NoteEvent& e : events)
        if (e.instrument == Instrument::Kick) kicks.push_back(std::lround(e.time * rate));
    std::size_t nextKick = 0;
    long sinceKick = 1L << 40;
    float duckTail = 0.0f; // exp(-t / 150 ms) since the last kick
    const float duckCoef = std::exp(-1.0f / (0.15f * rate));
    const long duckAttack = std::lround(0.006f * rate);

    Reverb reverb(rate);
    StereoDelay delay(0.375f, 0.5f, rate); // dotted eighth and quarter at 120 bpm
    Limiter limiter(kCeilingDb, 0.004f, 0.25f, rate);
    StereoFilter padFilter, leadFilter, masterHighpass;
    masterHighpass.setup(28.0f, rate);

    std::array<std::array<std::array<float, kBlock>, 2>, kBuses> bus{};
    const long latency = limiter.latency();
    // The limiter's output lags its input by latency samples, so the loop runs that much longer to
    // push the last frames out.
    const long total = frames + latency;
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);

    const auto lane = [&](Lane l, double t) { return score.lane(l).valueAt(t); };

    for (long blockStart = 0; blockStart < total; blockStart += kBlock) {
        const int n = static_cast<int>(std::min<long>(kBlock, total - blockStart));
        const double t0 = static_cast<double>(blockStart) / rate;
        const double t1 = static_cast<double>(blockStart + n) / rate;
        for (auto& b : bus)
            for (auto& ch : b) ch.fill(0.0f);

        // Voices already sounding, then those that start inside this block.
        for (std::size_t i = 0; i < voices.size();) {
            Voice& v = *voices[i];
            auto& b = bus[static_cast<std::size_t>(v.bus())];
            // The index moves on only when the voice survives, since erasing shifts the next voice
            // into slot i. Erasing in place rather than swapping with the last keeps the summing
            // order, and float sums depend on that order.
            if (v.render(b[0].data(), b[1].data(), 0, n)) {
                ++i;
            } else {
                voices.erase(voices.begin() + static_cast<long>(i));
            }
        }
        while (nextEvent < events.size()) {
            const long start = std::lround(events[nextEvent].time * rate);
            if (start >= blockStart + n) break;
            auto voice = makeVoice(events[nextEvent], rate);
            auto& b = bus[static_cast<std::size_t>(voice->bus())];
            // A note at sample 100, in the block that starts at 64, begins at offset 36.
            const int from = static_cast<int>(std::max(0L, start - blockStart));
            if (voice->render(b[0].data(), b[1].data(), from, n)) voices.push_back(std::move(voice));
            ++nextEvent;
        }

        // Retuning changes only the coefficients and keeps the filter state, so the sound runs on
        // across block edges.
        padFilter.setup(lane(Lane::PadsCutoff, t0), rate);
        leadFilter.setup(lane(Lane::LeadCutoff, t0), rate);
        reverb.setDecay(lane(Lane::ReverbDecay, t0));
        delay.setFeedback(lane(Lane::DelayFeedback, t0));

        std::array<float, kBuses> g0{}, g1{};
        for (std::size_t b = 0; b < kBuses; ++b) {
            g0[b] = lane(static_cast<Lane>(static_cast<int>(Lane::PadsGain) + static_cast<int>(b)), t0);
            g1[b] = lane(static_cast<Lane>(static_cast<int>(Lane::PadsGain) + static_cast<int>(b)), t1);
        }
        const float width = lane(Lane::PadsWidth, t0);
        const float duckDepth = lane(Lane::Duck, t0);
        const float rev0 = lane(Lane::ReverbSend, t0), rev1 = lane(Lane::ReverbSend, t1);
        const float del0 = lane(Lane::DelaySend, t0), del1 = lane(Lane::DelaySend, t1);
        const float m0 = lane(Lane::MasterGain, t0), m1 = lane(Lane::MasterGain, t1);

        for (int i = 0; i < n; ++i) {
            const long sample = blockStart + i;
            // w runs from 0 up to but not including 1, so the next block, whose start value is
            // this block's end value, carries on without a repeated step. With a gain going from 0
            // to 1 over 64 frames, frame 32 gets 0.5.
            const float w = static_cast<float>(i) / static_cast<float>(n);
            while (nextKick < kicks.size() && kicks[nextKick] <= sample) {
                ++nextKick;
                sinceKick = 0;
                duckTail = 1.0f;
            }
            // Side-chain pump: a 6 ms dip after each kick, recovering over ~150 ms.
            const float attack = sinceKick < duckAttack ? static_cast<float>(sinceKick) / static_cast<float>(duckAttack) : 1.0f;
            // With a depth of 0.5 the gain is 1 on the kick's own sample and about 0.52 at sample
            // 288, where the attack is complete and the tail is still 0.96.
            const float duck = 1.0f - duckDepth * attack * duckTail;
            duckTail *= duckCoef;
            ++sinceKick;

            float mixL = 0.0f, mixR = 0.0f, revL = 0.0f, revR = 0.0f;
            const float revGain = rev0 + (rev1 - rev0) * w;
            for (std::size_t b = 0; b < kBuses; ++b) {
                float l = bus[b][0][i];
                float r = bus[b][1][i];
                const Bus which = static_cast<Bus>(b);
                if (which == Bus::Pads) {
                    l = padFilter.left.lowpass(l);
                    r = padFilter.right.lowpass(r);
                    // Width scales only the difference between the channels. For l = 0.8 and r =
                    // 0.2, mid is 0.5 and the unscaled side 0.3; width 1 returns the same pair and
                    // width 0 gives 0.5 on both.
                    const float mid = 0.5f * (l + r);
                    const float side = 0.5f * (l - r) * width;
                    l = (mid + side) * duck;
                    r = (mid - side) * duck;
                } else if (which == Bus::Lead) {
                    l = leadFilter.left.lowpass(l);
                    r = leadFilter.right.lowpass(r);
                } else if (which == Bus::Bass) {
                    l *= duck;
                    r *= duck;
                }
                const float g = g0[b] + (g1[b] - g0[b]) * w;
                l *= g;
                r *= g;
                // Written back because the delay send below reads the lead group after its filter
                // and gain.
                bus[b][0][i] = l;
                bus[b][1][i] = r;
                mixL += l;
                mixR += r;
                // Taken after the group gain, so fading a group also fades what it sends to the
                // reverb.
                revL += l * kReverbSend[b] * revGain;
                revR += r * kReverbSend[b] * revGain;
            }

            const auto lead = static_cast<std::size_t>(Bus::Lead);
            const float ds = del0 + (del1 - del0) * w;
            float dl = 0.0f, dr = 0.0f;
            // Must run before the reverb, which takes a quarter of the echoes as extra input.
            delay.process(bus[lead][0][i] * ds, bus[lead][1][i] * ds, dl, dr);
            revL += 0.25f * dl;
            revR += 0.25f * dr;
            float wl = 0.0f, wr = 0.0f;
            reverb.process(revL, revR, wl, wr);

            float l = mixL + dl + wl;
            float r = mixR + dr + wr;
            l = masterHighpass.left.highpass(l);
            r = masterHighpass.right.highpass(r);
            const float master = m0 + (m1 - m0) * w;
            float ol = 0.0f, orr = 0.0f;
            limiter.process(l * master, r * master, ol, orr);
            // Drops the limiter's initial delay: input sample 0 comes out at sample latency and
            // lands in frame 0.
            const long outIndex = sample - latency;
            if (outIndex >= 0 && outIndex < frames) {
                out[static_cast<std::size_t>(outIndex) * 2] = ol;
                out[static_cast<std::size_t>(outIndex) * 2 + 1] = orr;
            }
        }
    }
    return out;
}

} // namespace soundtrack
