/*
 * Turns the per-frame results of an analyzer into a report that can be joined, summed up for a
 * reader, saved as text and read back. from and join collect frames and let findWorst pick the
 * worst second and the verdict for each rule; parse instead takes those from the text and checks
 * that the final verdict agrees with them. text and parse must change together, as one writes the
 * keys the other accepts.
 */
#include "FlashReport.h"

#include "FlashRules.h"

#include "core/ArgumentValues.h"
#include "core/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace flashcheck {

namespace {

// The first word of a report; parse refuses a text whose first non-blank line does not start with
// it.
constexpr const char* Magic = "sorrelvane-flash-report";
// The order matches the rule index, 0 and 1, and the names are also keys in the saved text.
const char* const RuleNames[2] = {"general", "red"};

// A share of 0.0025 becomes "0.25 %".
std::string percent(float share)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", share * 100.0f);
    return text;
}

std::string seconds(int ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms / 1000.0);
    return text;
}

// WIDTHxHEIGHT as the programs' options read it, within what the analyzer takes.
bool readSize(std::istream& words, int& width, int& height)
{
    std::string text;
    words >> text;
    return democore::ArgumentValues::size(text, 1, FlashAnalyzer::MaxSide, width, height);
}

// Shares are fractions of the whole frame, so both 0 and 1 are allowed; NaN and infinity are
// refused.
bool finiteShare(float value) { return std::isfinite(value) && value >= 0.0f && value <= 1.0f; }

} // namespace

FlashReport FlashReport::from(const FlashAnalyzer& analyzer, int fromMs)
{
    FlashReport report;
    report.width_ = analyzer.width();
    report.height_ = analyzer.height();
    report.fps_ = analyzer.fps();
    report.fieldW_ = analyzer.fieldWidth();
    report.fieldH_ = analyzer.fieldHeight();
    report.areaLimit_ = analyzer.areaLimit();
    // Frames before fromMs are left out here but were still counted by the analyzer, so the first
    // reported frames can include flashes from just before fromMs.
    for (const FrameRisk& frame : analyzer.frames())
        if (frame.timeMs >= fromMs)
            report.frames_.push_back(frame);
    report.findWorst();
    return report;
}

FlashReport FlashReport::join(const std::vector<FlashReport>& parts)
{
    FlashReport report;
    if (parts.empty())
        return report;
    // Size, rate, field and limit are taken from the first part and not compared with the rest, so
    // the parts must come from runs with the same settings.
    report = parts.front();
    report.frames_.clear();
    for (const FlashReport& part : parts)
        report.frames_.insert(report.frames_.end(), part.frames_.begin(), part.frames_.end());
    // Neighbouring stretches may share the frame at their boundary.
    std::stable_sort(report.frames_.begin(), report.frames_.end(),
                     [](const FrameRisk& a, const FrameRisk& b) { return a.timeMs < b.timeMs; });
    // unique needs equal times side by side, which the sort provides. As the sort is stable, of
    // two frames with the same time the one from the earlier part stays.
    report.frames_.erase(std::unique(report.frames_.begin(), report.frames_.end(),
                                     [](const FrameRisk& a, const FrameRisk& b) { return a.timeMs == b.timeMs; }),
                         report.frames_.end());
    report.findWorst();
    return report;
}

void FlashReport::findWorst()
{
    for (int rule = 0; rule < 2; ++rule) {
        Worst& worst = worst_[rule];
        // Starts afresh, so nothing of an earlier worst second is kept.
        worst = Worst{};
        for (const FrameRisk& frame : frames_) {
            // Area decides first and flashes break a tie; a full tie keeps the earlier frame.
            const bool worse = frame.area[rule] > worst.area ||
                               (frame.area[rule] == worst.area && frame.flashes[rule] > worst.flashes);
            if (worse) {
                worst.area = frame.area[rule];
                worst.flashes = frame.flashes[rule];
                worst.endMs = frame.timeMs;
            }
        }
        // An area exactly at the limit still passes.
        worst.passes = worst.area <= areaLimit_;
    }
}

std::string FlashReport::summary() const
{
    std::ostringstream out;
    out << "flash check: " << (passes() ? "pass" : "FAIL") << " (" << frames_.size() << " frames at " << fps_
        << " fps, " << width_ << "x" << height_ << "; a flashing area may cover " << percent(areaLimit_)
        << " of the frame, a quarter of a 10-degree field)\n";
    for (int rule = 0; rule < 2; ++rule) {
        const Worst& worst = worst_[rule];
        out << "  " << RuleNames[rule] << " flashes: " << (worst.passes ? "pass" : "FAIL");
        if (worst.flashes == 0 && worst.area == 0.0f) {
            out << ", nothing flashes more than three times in a second\n";
            continue;
        }
        // The second ends at the worst frame, so an endMs of 7500 is shown as 6.500-7.500.
        out << ", worst second " << seconds(worst.endMs - 1000) << "-" << seconds(worst.endMs) << " s: "
            << percent(worst.area) << " of the frame flashing more than three times";
        // areaLimit_ is FieldShare times the field's part of the frame, so this turns a share of
        // the frame into a share of the field. With a field covering 0.01 of the frame, an area of
        // 0.005 comes out as 50 %. A limit of 0, which parse accepts, could not be divided by.
        if (areaLimit_ > 0.0f)
            out << " (" << percent(worst.area * FlashRules::FieldShare / areaLimit_) << " of a 10-degree field)";
        out << " (up to " << worst.flashes << " flashes)\n";
    }
    return out.str();
}

std::string FlashReport::text() const
{
    std::ostringstream out;
    out << Magic << " 1\n";
    out << "size " << width_ << "x" << height_ << "\n";
    out << "fps " << fps_ << "\n";
    out << "field " << fieldW_ << "x" << fieldH_ << "\n";
    char line[160];
    // Six decimals round the figures, so a value read back may differ slightly from the one held
    // here.
    std::snprintf(line, sizeof line, "limit %.6f\n", areaLimit_);
    out << line;
    for (int rule = 0; rule < 2; ++rule) {
        const Worst& w = worst_[rule];
        std::snprintf(line, sizeof line, "%s %s %.6f %d %d\n", RuleNames[rule], w.passes ? "pass" : "fail",
                      w.area, w.flashes, w.endMs);
        out << line;
    }
    out << "verdict " << (passes() ? "pass" : "fail") << "\n";
    for (const FrameRisk& f : frames_) {
        std::snprintf(line, sizeof line, "frame %d %.6f %.6f %d %d\n", f.timeMs, f.area[0], f.area[1],
                      f.flashes[0], f.flashes[1]);
        out << line;
    }
    return out.str();
}

bool FlashReport::write(const std::string& path, std::string& error) const
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text();
    // Closing flushes what is still buffered, so the one test afterwards covers a failed open,
    // write or flush.
    file.close();
    if (!file) {
        error = "cannot write the flash report " + path;
        return false;
    }
    return true;
}

std::optional<FlashReport> FlashReport::read(const std::string& path, std::string& error)
{
    const auto content = democore::readFileContents(path, MaxFileBytes);
    if (!content) {
        error = "cannot read the flash report " + path + " (missing, a folder, or over 256 MiB)";
        return std::nullopt;
    }
    return parse(*content, error);
}

std::optional<FlashReport> FlashReport::parse(const std::string& text, std::string& error)
{
    FlashReport report;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool haveHeader = false;
    // size, fps, field, limit, general, red, verdict: a report without one of them is cut short.
    bool seen[7] = {};
    bool verdictPasses = false;
    // lineNumber is captured by reference, so the message names the line reached when fail is
    // called.
    const auto fail = [&](const std::string& why) {
        error = "flash report line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string key;
        // Blank lines are skipped but still counted, so the numbers in messages match the text.
        if (!(words >> key))
            continue;
        // The header has to come before the other keys. After it they may come in any order; a
        // repeated key replaces the earlier value, except for frame, which adds one more.
        if (!haveHeader) {
            int version = 0;
            if (key != Magic || !(words >> version) || version != 1)
                return fail("not a flash report of version 1");
            haveHeader = true;
            continue;
        }
        if (key == "size") {
            seen[0] = true;
            if (!readSize(words, report.width_, report.height_))
                return fail("a size of 1x1 to 8192x8192 expected");
        } else if (key == "fps") {
            seen[1] = true;
            if (!(words >> report.fps_) || report.fps_ < FlashAnalyzer::MinFps || report.fps_ > FlashAnalyzer::MaxFps)
                return fail("a frame rate of 4 to 1000 expected");
        } else if (key == "field") {
            seen[2] = true;
            if (!readSize(words, report.fieldW_, report.fieldH_))
                return fail("a field size expected");
        } else if (key == "limit") {
            seen[3] = true;
            if (!(words >> report.areaLimit_) || !finiteShare(report.areaLimit_))
                return fail("an area limit of 0 to 1 expected");
        } else if (key == RuleNames[0] || key == RuleNames[1]) {
            const int rule = key == RuleNames[0] ? 0 : 1;
            // general marks entry 4 and red entry 5.
            seen[4 + rule] = true;
            Worst& w = report.worst_[rule];
            std::string verdict;
            if (!(words >> verdict >> w.area >> w.flashes >> w.endMs) || (verdict != "pass" && verdict != "fail") ||
                !finiteShare(w.area) || w.flashes < 0)
                return fail("a rule's verdict, area, flashes and time expected");
            // The rule's verdict is taken as written, not worked out again from the rounded area
            // and limit.
            w.passes = verdict == "pass";
        } else if (key == "verdict") {
            std::string verdict;
            if (!(words >> verdict) || (verdict != "pass" && verdict != "fail"))
                return fail("a verdict of pass or fail expected");
            seen[6] = true;
            verdictPasses = verdict == "pass";
        } else if (key == "frame") {
            // Tested before the frame is added, so the report holds at most MaxFrames.
            if (static_cast<long long>(report.frames_.size()) >= FlashAnalyzer::MaxFrames)
                return fail("more frames than a report may hold");
            FrameRisk f;
            if (!(words >> f.timeMs >> f.area[0] >> f.area[1] >> f.flashes[0] >> f.flashes[1]) ||
                !finiteShare(f.area[0]) || !finiteShare(f.area[1]) || f.flashes[0] < 0 || f.flashes[1] < 0)
                return fail("a frame's time, two areas and two flash counts expected");
            // Frames keep the order of the text; nothing sorts them here.
            report.frames_.push_back(f);
        } else {
            return fail("unknown key " + key);
        }
    }
    // This is the case for a text that is empty or holds just blank lines.
    if (!haveHeader)
        return fail("empty");
    for (bool have : seen)
        if (!have)
            return fail("the report ends before its size, frame rate, field, limit, rules and verdict");
    // A report must not read as passing when it says it failed.
    if (verdictPasses != report.passes())
        return fail("the verdict disagrees with the rules' verdicts");
    return report;
}

} // namespace flashcheck
