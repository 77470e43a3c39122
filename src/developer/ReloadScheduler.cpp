/*
 * Turns file changes into at most one pending reload. notice classifies each change by the rules
 * added beforehand and keeps the largest kind seen with the path that called for it, plus the
 * times of the first and latest change that mattered. take is meant to be polled: it hands the
 * reload out once and clears it, and its times must come from the same clock as notice's.
 */
#include "developer/ReloadScheduler.h"

#include "core/FileUtils.h"

#include <algorithm>
#include <cctype>

namespace democore {

namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

void ReloadScheduler::addFile(const std::string& folder, const std::string& name, Kind kind)
{
    rules_.push_back({folder, toLower(name), {}, kind});
}

void ReloadScheduler::addFolder(const std::string& folder, std::vector<std::string> suffixes, Kind kind)
{
    for (auto& suffix : suffixes)
        suffix = toLower(suffix);
    // The empty name marks a folder rule; classify tells the two sorts of rule apart by that
    // alone.
    rules_.push_back({folder, {}, std::move(suffixes), kind});
}

bool ReloadScheduler::isEditorTemporary(const std::string& name)
{
    if (name.empty() || name.front() == '.' || name.front() == '#' || name.back() == '~')
        return true; // hidden swap files (.x.swp), emacs autosaves (#x#), backups (x~)
    if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
        return true; // vim's "4913" probe of whether the folder is writable
    const std::string lower = toLower(name);
    for (const char* suffix : {".swp", ".swx", ".swo", ".tmp", ".bak", ".orig"})
        if (endsWith(lower, suffix))
            return true;
    return false;
}

ReloadScheduler::Kind ReloadScheduler::classify(const FileWatch::Change& change) const
{
    Kind kind = Kind::None;
    if (change.name.empty()) {
        for (const Rule& rule : rules_)
            if (rule.folder == change.folder)
                kind = std::max(kind, rule.kind);
        return kind;
    }
    if (isEditorTemporary(change.name))
        return Kind::None;
    // Names are matched without case, as the loaders list and look up their files.
    const std::string name = toLower(change.name);
    for (const Rule& rule : rules_) {
        if (rule.folder != change.folder)
            continue;
        const bool matches = rule.name.empty()
                                 ? std::any_of(rule.suffixes.begin(), rule.suffixes.end(),
                                               [&](const std::string& s) { return endsWith(name, s); })
                                 : name == rule.name;
        if (matches)
            kind = std::max(kind, rule.kind);
    }
    return kind;
}

void ReloadScheduler::notice(const FileWatch::Change& change, int nowMs)
{
    const Kind kind = classify(change);
    if (kind == Kind::None)
        return;
    // Only the first change of a burst sets this, so later saves can't push the MaxDelayMs limit
    // back.
    if (pending_ == Kind::None)
        firstChangeMs_ = nowMs;
    lastChangeMs_ = nowMs;
    // A change of equal or smaller kind still restarts the quiet wait but leaves the path as it
    // was.
    if (kind > pending_) {
        pending_ = kind;
        pendingPath_ = change.folder + change.name;
    }
}

std::optional<ReloadScheduler::Reload> ReloadScheduler::take(int nowMs)
{
    if (pending_ == Kind::None)
        return std::nullopt;
    // A single change at 0 is released at 150. Changes at 0, 100, 200 and 300 would be quiet only
    // at 450, so the limit releases them at 400.
    if (nowMs - lastChangeMs_ < QuietMs && nowMs - firstChangeMs_ < MaxDelayMs)
        return std::nullopt;
    Reload reload{pending_, std::move(pendingPath_)};
    pending_ = Kind::None;
    pendingPath_.clear();
    return reload;
}

} // namespace democore
