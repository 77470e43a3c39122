#include "developer/GLStatsFile.h"

#include <cstdio>
#include <fstream>

namespace democore {

GLStatsFile::GLStatsFile(std::string path, int intervalMs) : path_(std::move(path)), intervalMs_(intervalMs) {}

bool GLStatsFile::update(int realMs, int demoMs)
{
    // The real clock only moves forward; a smaller value means it was restarted, so write now.
    if (written_ && realMs >= lastWriteMs_ && realMs - lastWriteMs_ < intervalMs_)
        return false;
    written_ = true;
    lastWriteMs_ = realMs;
    last_ = GLObjectCount::take();
    const std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "real=" << realMs << " demo=" << demoMs << ' ' << last_.line() << '\n';
        if (!out)
            return false;
    }
    return std::rename(temp.c_str(), path_.c_str()) == 0;
}

} // namespace democore
