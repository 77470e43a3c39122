#include "developer/InotifyFileWatch.h"

#include "core/FileUtils.h"
#include "core/Log.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace democore {

namespace {

// What an editor's save can look like: a plain write, a rename over the file, or the old file
// moved or deleted and a new one written.
constexpr std::uint32_t WatchedEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_MOVE_SELF | IN_ONLYDIR;

// Big enough for the longest single event (the kernel refuses a smaller read), and small enough
// that one read never holds more than MaxChangesPerPoll events.
constexpr std::size_t ReadBufferBytes =
    std::max(InotifyFileWatch::MaxChangesPerPoll * sizeof(inotify_event), sizeof(inotify_event) + NAME_MAX + 1);

} // namespace

InotifyFileWatch::InotifyFileWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ < 0)
        Log::write("file watch: inotify is not available (", std::strerror(errno), ")");
}

InotifyFileWatch::~InotifyFileWatch()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InotifyFileWatch::addFolder(const std::string& folder)
{
    if (fd_ < 0)
        return false;
    if (folders_.size() >= MaxFolders) {
        Log::write("file watch: cannot watch ", folder, " (already watching ", MaxFolders, " folders)");
        return false;
    }
    const int wd = inotify_add_watch(fd_, nativePath(folder).c_str(), WatchedEvents);
    if (wd < 0) {
        Log::write("file watch: cannot watch ", folder, " (", std::strerror(errno), ")");
        return false;
    }
    folders_[wd] = folder;
    return true;
}

void InotifyFileWatch::poll(std::vector<Change>& changes)
{
    if (fd_ < 0 || folders_.empty())
        return;
    alignas(inotify_event) char buffer[ReadBufferBytes];
    const ssize_t length = ::read(fd_, buffer, sizeof(buffer));
    if (length <= 0)
        return; // EAGAIN: nothing queued
    for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);

        if (event->mask & IN_Q_OVERFLOW) {
            // The kernel dropped events: every folder may hold a change.
            for (const auto& [wd, folder] : folders_)
                changes.push_back({folder, {}});
            continue;
        }
        const auto it = folders_.find(event->wd);
        if (it == folders_.end())
            continue;
        if (event->mask & IN_IGNORED) {
            Log::write("file watch: stopped watching ", it->second, " (the folder is gone)");
            folders_.erase(it);
            continue;
        }
        if (event->mask & IN_MOVE_SELF) {
            // The watch would follow the folder to its new name; the files we want are not there.
            inotify_rm_watch(fd_, event->wd);
            continue;
        }
        if ((event->mask & IN_ISDIR) || event->len == 0)
            continue;
        changes.push_back({it->second, std::string(event->name, ::strnlen(event->name, event->len))});
    }
}

} // namespace democore
