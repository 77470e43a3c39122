// InotifyFileWatch: FileWatch over Linux inotify. One non-blocking descriptor; a poll is one
// read of whatever the kernel has queued, so it costs one system call and no file look-ups.
#pragma once

#include "developer/FileWatch.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace democore {

class InotifyFileWatch : public FileWatch {
public:
    // The program watches three folders; more is a mistake, not a need.
    static constexpr std::size_t MaxFolders = 16;
    // The changes one poll hands out; the rest wait in the kernel's queue for the next frame.
    static constexpr std::size_t MaxChangesPerPoll = 64;

    InotifyFileWatch();
    ~InotifyFileWatch() override;
    InotifyFileWatch(const InotifyFileWatch&) = delete;
    InotifyFileWatch& operator=(const InotifyFileWatch&) = delete;

    bool addFolder(const std::string& folder) override;
    void poll(std::vector<Change>& changes) override;

private:
    int fd_ = -1;
    std::map<int, std::string> folders_;
};

} // namespace democore
