// A FileWatch the test feeds by hand: the folders asked for are recorded, and every change
// pushed in comes out of the next poll.
#pragma once

#include "developer/FileWatch.h"

#include <memory>
#include <string>
#include <vector>

class FakeFileWatch : public democore::FileWatch {
public:
    // What the test keeps hold of after handing the watch over.
    struct Feed {
        std::vector<std::string> folders;
        std::vector<Change> queued;
        int polls = 0;
    };

    explicit FakeFileWatch(std::shared_ptr<Feed> feed) : feed_(std::move(feed)) {}

    bool addFolder(const std::string& folder) override
    {
        feed_->folders.push_back(folder);
        return true;
    }
    void poll(std::vector<Change>& changes) override
    {
        ++feed_->polls;
        changes.insert(changes.end(), feed_->queued.begin(), feed_->queued.end());
        feed_->queued.clear();
    }

private:
    std::shared_ptr<Feed> feed_;
};
