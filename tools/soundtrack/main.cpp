// sorrelvane-soundtrack: renders the demo's music and writes its cue sheet.
//
//   sorrelvane-soundtrack render --out data/audio/sorrelvane.ogg [--seconds N] [--quality Q]
//   sorrelvane-soundtrack render --hash [--seconds N]      (render and print the PCM hash only)
//   sorrelvane-soundtrack cues --out data/cues.txt
#include "Composition.h"
#include "Limiter.h"
#include "PcmHash.h"
#include "Renderer.h"
#include "TrackEncoder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Command-line front end that parses the arguments, then either renders the music or writes the
// cue sheet. main fills an Options through parse and picks render or cues, and both build their
// own Composition, so the commands share no state. Exit codes are 0 for success, 1 when encoding
// or writing fails and 2 for wrong usage.
int usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  sorrelvane-soundtrack render --out FILE.ogg [--seconds N] [--quality Q]\n"
                 "  sorrelvane-soundtrack render --hash [--seconds N]\n"
                 "  sorrelvane-soundtrack cues --out FILE\n"
                 "--seconds renders the first N seconds (default: the whole %.0f s track);\n"
                 "--quality is the Vorbis quality 0..1 (default 0.4).\n",
                 soundtrack::Composition::kLengthSeconds);
    return 2;
}

// The delivered file's true-peak limit.
constexpr double kFileCeilingDb = -1.0;

struct Options {
    std::string command;
    std::string out;
    double seconds = soundtrack::Composition::kLengthSeconds;
    double quality = 0.4;
    bool hashOnly = false;
};

// Checks only syntax and ranges; main checks the command name and whether an output path is
// present. Returns false on the first unknown or incomplete option.
bool parse(int argc, char** argv, Options& options) {
    if (argc < 2) return false;
    options.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value option in last place has nothing after it, so it matches no branch below and
        // falls through to the final return false.
        const bool hasValue = i + 1 < argc;
        try {
            if (arg == "--out" && hasValue) options.out = argv[++i];
            else if (arg == "--seconds" && hasValue) options.seconds = std::stod(argv[++i]);
            else if (arg == "--quality" && hasValue) options.quality = std::stod(argv[++i]);
            else if (arg == "--hash") options.hashOnly = true;
            else return false;
        } catch (const std::exception&) {
            // std::stod throws on text that does not start with a number and on values out of
            // range; either way the usage text is shown.
            return false;
        }
    }
    // Written as a negation so that NaN, for which the comparison is false, is rejected too. The
    // upper bound of an hour already means about 346 million floats of PCM.
    if (!(options.seconds > 0.0) || options.seconds > 3600.0) return false;
    if (!(options.quality >= 0.0 && options.quality <= 1.0)) return false;
    return true;
}

int render(const Options& options) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const soundtrack::Composition composition;
    const soundtrack::Renderer renderer(composition.score());
    const long frames = std::lround(options.seconds * soundtrack::Renderer::kSampleRate);
    const std::vector<float> pcm = renderer.render(frames);
    // Covers composing as well as rendering, but not the encoding.
    const double renderSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    float peak = 0.0f;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    std::printf("frames     %ld (%.3f s at %d Hz, stereo)\n", frames, static_cast<double>(frames) / soundtrack::Renderer::kSampleRate,
                soundtrack::Renderer::kSampleRate);
    std::printf("render     %.2f s\n", renderSeconds);
    // The floor keeps log10 away from zero: a silent render prints -180 dBFS.
    std::printf("peak       %.2f dBFS (sample)\n", 20.0 * std::log10(std::max(peak, 1e-9f)));
    std::printf("pcm hash   %s\n", soundtrack::PcmHash::hex(soundtrack::PcmHash::of(pcm)).c_str());
    // Hash mode stops here, before anything is written, so it needs no output path.
    if (options.hashOnly) return 0;

    const auto encoded = soundtrack::TrackEncoder::encode(options.out, pcm, soundtrack::Renderer::kSampleRate,
                                                          options.quality, kFileCeilingDb);
    if (!encoded.ok) {
        std::fprintf(stderr, "cannot write %s: %s\n", options.out.c_str(), encoded.error.c_str());
        return 1;
    }
    std::printf("encoded    %ld frames, true peak %.2f dBTP after decoding, trim %.2f dB\n", encoded.decodedFrames,
                encoded.truePeakDb, encoded.trimDb);
    std::printf("wrote      %s\n", options.out.c_str());
    return 0;
}

int cues(const Options& options) {
    const soundtrack::Composition composition;
    if (!composition.cues().write(options.out)) {
        std::fprintf(stderr, "cannot write %s\n", options.out.c_str());
        return 1;
    }
    std::printf("wrote      %s (%zu cues)\n", options.out.c_str(), composition.cues().cues().size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return usage();
    // With both --hash and --out given, render runs but the path goes unused.
    if (options.command == "render" && (options.hashOnly || !options.out.empty())) return render(options);
    if (options.command == "cues" && !options.out.empty()) return cues(options);
    return usage();
}
