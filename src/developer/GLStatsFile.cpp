#include "developer/GLStatsFile.h"

#include <cstdio>
#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace democore {

namespace {

// Bytes the program holds from malloc, in KB, or -1 where the C library cannot say. The resident
// size also holds what the allocator keeps after a free and steps by tens of MB with it; this
// figure moves only with what is allocated.
long heapInUseKb()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
    return -1;
#endif
}

} // namespace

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
        out << "real=" << realMs << " demo=" << demoMs << " heap=" << heapInUseKb() << ' ' << last_.line() << '\n';
        if (!out)
            return false;
    }
    return std::rename(temp.c_str(), path_.c_str()) == 0;
}

} // namespace democore
