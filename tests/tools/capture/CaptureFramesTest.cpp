// The capture program on the real data set under Xvfb: Title frames checked by pixel statistics,
// the same request giving the same bytes, and a video carrying the soundtrack cut to its range.
#include "CaptureRun.h"
#include "CapturedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace {

using namespace capturetest;

const fs::path RealData = fs::path(SOURCE_ROOT) / "data";

using Image = CapturedImage;

struct Stats {
    float mean = 0.0f;
    float brightShare = 0.0f; // share of pixels above the threshold
    float centreX = 0.0f;     // mean place of those pixels, 0..1 across the frame
    float centreY = 0.0f;
};

Stats measure(const Image& image, float threshold)
{
    Stats stats;
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (count == 0)
        return stats;
    double sum = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    std::size_t bright = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float l = image.luminance(i);
        sum += l;
        if (l > threshold) {
            ++bright;
            sx += static_cast<double>(i % static_cast<std::size_t>(image.width)) / image.width;
            sy += static_cast<double>(i / static_cast<std::size_t>(image.width)) / image.height;
        }
    }
    stats.mean = static_cast<float>(sum / static_cast<double>(count));
    stats.brightShare = static_cast<float>(static_cast<double>(bright) / static_cast<double>(count));
    if (bright > 0) {
        stats.centreX = static_cast<float>(sx / static_cast<double>(bright));
        stats.centreY = static_cast<float>(sy / static_cast<double>(bright));
    }
    return stats;
}

std::vector<std::string> fileNames(const fs::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool haveProgram(const std::string& name, const fs::path& cwd)
{
    return run("/usr/bin/env", {name, "-version"}, cwd).status == 0;
}

class CaptureFrames : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
        ASSERT_TRUE(fs::exists(RealData / "script.txt")) << "the data set has no script.txt";
    }

    // The real data set seen from the scratch folder, so log.txt lands there.
    void linkRealData() { fs::create_directory_symlink(RealData, root() / "data"); }

    // The real data set with its own script whose song is a generated test tone.
    void buildDataWithTone(bool withSong)
    {
        const fs::path data = root() / "data";
        fs::create_directories(data / "audio");
        for (const auto& entry : fs::directory_iterator(RealData)) {
            const std::string name = entry.path().filename().string();
            if (name != "script.txt" && name != "audio")
                fs::create_directory_symlink(entry.path(), data / name);
        }
        std::istringstream script(readFile(RealData / "script.txt"));
        std::ofstream out(data / "script.txt");
        for (std::string line; std::getline(script, line);) {
            const auto first = line.find_first_not_of(" \t");
            const bool song = first != std::string::npos && line.compare(first, 4, "song") == 0 &&
                              line.find('=') != std::string::npos;
            out << (song ? "\tsong = tone.wav" : line) << '\n';
        }
        if (withSong)
            writeTone(data / "audio" / "tone.wav");
    }

    // One second of silence, then one second of a 440 Hz tone at half scale; 8 kHz mono.
    static void writeTone(const fs::path& path)
    {
        constexpr int Rate = 8000;
        std::vector<std::int16_t> samples(2 * Rate, 0);
        for (int i = Rate; i < 2 * Rate; ++i)
            samples[static_cast<std::size_t>(i)] =
                static_cast<std::int16_t>(16384.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / Rate));
        const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + dataBytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(Rate);
        u32(Rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(dataBytes);
        out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    }

    const fs::path& root() const { return dir_.path(); }

private:
    ScratchDir dir_;
};

TEST_F(CaptureFrames, TitleRisesFromBlackShowsTheLogosAndFadesBackToBlack)
{
    linkRealData();
    // Every frame draws into the full-size post-processing targets whatever the window size, so
    // the runs are kept short: the opening from 0 at the lowest rate the fixed-step simulation
    // allows, the close from 13.5 s at a rate where the feedback decays as it does in play (it
    // fades per frame, so at 4 frames/s its trail would outlast the scene; the close starts cold,
    // or it would carry the trail of 13.5 s at 10 frames/s).
    const RunResult opening =
        capture({"--at", "0,7.5", "--fps", "4", "--size", "320x180", "--frames", "out"}, root());
    ASSERT_EQ(opening.status, 0) << opening.err;
    EXPECT_NE(opening.err.find("simulating ["), std::string::npos) << "no progress bar";
    const RunResult closing = capture(
        {"--cold", "--from", "13.5", "--at", "14.99,15", "--fps", "10", "--size", "320x180", "--frames", "out"}, root());
    ASSERT_EQ(closing.status, 0) << closing.err;
    ASSERT_EQ(fileNames(root() / "out"), (std::vector<std::string>{"at_000000ms.png", "at_007500ms.png",
                                                                   "at_014990ms.png", "at_015000ms.png"}));

    const Image start = readPng(root() / "out" / "at_000000ms.png");
    ASSERT_EQ(start.width, 320);
    ASSERT_EQ(start.height, 180);
    const Stats black = measure(start, 8.0f);
    EXPECT_LT(black.mean, 0.5f);
    EXPECT_EQ(black.brightShare, 0.0f);

    const Stats middle = measure(readPng(root() / "out" / "at_007500ms.png"), 64.0f);
    EXPECT_GT(middle.brightShare, 0.01f) << "no logo to be seen at 7.5 s (mean " << middle.mean << ")";
    if (middle.brightShare > 0.0f) {
        // The logos sit about the middle of the frame, not in a corner.
        EXPECT_GT(middle.centreX, 0.2f);
        EXPECT_LT(middle.centreX, 0.8f);
        EXPECT_GT(middle.centreY, 0.2f);
        EXPECT_LT(middle.centreY, 0.8f);
    }

    for (const char* name : {"at_014990ms.png", "at_015000ms.png"}) {
        const Stats end = measure(readPng(root() / "out" / name), 32.0f);
        EXPECT_LT(end.mean, 2.0f) << name;
        EXPECT_LT(end.brightShare, 0.001f) << name;
    }
}

TEST_F(CaptureFrames, TheSameRequestGivesTheSameBytes)
{
    linkRealData();
    const std::vector<std::string> range{"--from", "7", "--to", "7.25", "--fps", "20", "--size", "320x180"};
    auto withOutput = [&range](std::vector<std::string> extra) {
        std::vector<std::string> args = range;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    // Once from the folder holding data/, once from elsewhere through --data.
    const RunResult first = capture(withOutput({"--frames", "first"}), root());
    ASSERT_EQ(first.status, 0) << first.err;
    fs::create_directories(root() / "elsewhere");
    const RunResult second = capture(withOutput({"--data", "../data", "--frames", "second"}), root() / "elsewhere");
    ASSERT_EQ(second.status, 0) << second.err;

    const std::vector<std::string> expected{"frame_000000.png", "frame_000001.png", "frame_000002.png",
                                            "frame_000003.png", "frame_000004.png"};
    ASSERT_EQ(fileNames(root() / "first"), expected);
    ASSERT_EQ(fileNames(root() / "elsewhere" / "second"), expected);
    for (const auto& name : expected) {
        const std::string a = readFile(root() / "first" / name);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == readFile(root() / "elsewhere" / "second" / name)) << name << " differs";
    }
    // Not a comparison of two black screens.
    EXPECT_GT(measure(readPng(root() / "first" / expected[2]), 64.0f).brightShare, 0.01f);
}

// A moment captured on its own is the whole run's moment, byte for byte: the frames before it
// are caught up on, with every update and random draw, though few of them are drawn.
TEST_F(CaptureFrames, AMomentAloneIsTheWholeRunsMoment)
{
    linkRealData();
    const std::vector<std::string> grid{"--fps", "10", "--size", "160x90"};
    auto with = [&grid](std::vector<std::string> args) {
        args.insert(args.end(), grid.begin(), grid.end());
        return args;
    };
    const RunResult whole = capture(with({"--cold", "--at", "3,17", "--frames", "whole"}), root());
    ASSERT_EQ(whole.status, 0) << whole.err;
    const RunResult summer = capture(with({"--at", "17", "--frames", "summer"}), root());
    ASSERT_EQ(summer.status, 0) << summer.err;
    const RunResult title = capture(with({"--from", "2.9", "--to", "3.1", "--frames", "title"}), root());
    ASSERT_EQ(title.status, 0) << title.err;

    const std::string wholeSummer = readFile(root() / "whole" / "at_017000ms.png");
    ASSERT_FALSE(wholeSummer.empty());
    EXPECT_TRUE(readFile(root() / "summer" / "at_017000ms.png") == wholeSummer) << "17 s differs";
    ASSERT_EQ(fileNames(root() / "title"), (std::vector<std::string>{"frame_000000.png", "frame_000001.png"}));
    EXPECT_TRUE(readFile(root() / "title" / "frame_000001.png") == readFile(root() / "whole" / "at_003000ms.png"))
        << "3 s differs";
    // Not two black screens.
    EXPECT_GT(measure(readPng(root() / "whole" / "at_017000ms.png"), 64.0f).brightShare, 0.001f);
}

// Past the script's end there is nothing to catch up to; the request is refused, not run.
TEST_F(CaptureFrames, AMomentPastTheEndIsRefused)
{
    linkRealData();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--from", "250", "--frames", "out"}, "--from 250 lies past the script's end at 199 s"},
        {{"--at", "5,199", "--frames", "out"}, "--at 199 lies past the script's end at 199 s"},
        {{"--from", "300", "--to", "400", "--video", "out.mp4"}, "--from 300 lies past the script's end"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--size", "160x90"});
        const RunResult result = capture(args, root());
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST_F(CaptureFrames, TheVideoCarriesTheSongCutToTheRange)
{
    if (!haveProgram("ffmpeg", root()) || !haveProgram("ffprobe", root()))
        GTEST_SKIP() << "ffmpeg is not installed";
    buildDataWithTone(true);
    // The tone starts at 1 s; a capture from 0.8 s hears it from 0.2 s of the clip on.
    const RunResult result =
        capture({"--from", "0.8", "--to", "1.6", "--fps", "10", "--size", "160x90", "--video", "clip.mp4"}, root());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("capturing ["), std::string::npos) << "no progress bar";

    const RunResult probe = run("/usr/bin/env",
                                {"ffprobe", "-v", "error", "-show_entries",
                                 "stream=codec_type,width,height,nb_frames", "-of", "default=nw=1", "clip.mp4"},
                                root());
    ASSERT_EQ(probe.status, 0) << probe.err;
    EXPECT_NE(probe.out.find("codec_type=video\nwidth=160\nheight=90\nnb_frames=8\n"), std::string::npos)
        << probe.out;
    EXPECT_NE(probe.out.find("codec_type=audio"), std::string::npos) << probe.out;

    const RunResult decode = run("/usr/bin/env",
                                 {"ffmpeg", "-v", "error", "-i", "clip.mp4", "-vn", "-ac", "1", "-ar", "8000", "-f",
                                  "s16le", "audio.raw"},
                                 root());
    ASSERT_EQ(decode.status, 0) << decode.err;
    const std::string raw = readFile(root() / "audio.raw");
    std::vector<std::int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), samples.size() * 2);
    EXPECT_GT(samples.size(), 6000u);
    EXPECT_LT(samples.size(), 7200u);
    auto rms = [&samples](double from, double to) {
        double sum = 0.0;
        int n = 0;
        const auto end = std::min(samples.size(), static_cast<std::size_t>(to * 8000));
        for (auto i = static_cast<std::size_t>(from * 8000); i < end; ++i, ++n)
            sum += static_cast<double>(samples[i]) * samples[i];
        return n > 0 ? std::sqrt(sum / n) : 0.0;
    };
    EXPECT_LT(rms(0.0, 0.15), 300.0) << "the clip should open on the song's silence";
    EXPECT_GT(rms(0.3, 0.7), 8000.0) << "the tone at 1 s of the song should sound from 0.2 s of the clip";
}

TEST_F(CaptureFrames, AMissingSongGivesASilentVideoAndSaysSo)
{
    if (!haveProgram("ffmpeg", root()) || !haveProgram("ffprobe", root()))
        GTEST_SKIP() << "ffmpeg is not installed";
    buildDataWithTone(false);
    const RunResult result =
        capture({"--from", "1", "--to", "1.5", "--fps", "10", "--size", "160x90", "--video", "clip.mkv"}, root());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("data/audio/tone.wav not found; the video will be silent"), std::string::npos)
        << result.err;
    const RunResult probe = run(
        "/usr/bin/env", {"ffprobe", "-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", "clip.mkv"},
        root());
    EXPECT_EQ(probe.out, "video\n");
}

} // namespace
