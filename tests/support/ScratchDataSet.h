// The source tree's data set copied into the test's scratch working folder, without its music
// (the clock runs alone), for tests that run the whole program on it and may change its files.
#pragma once

#include <filesystem>

inline void copyDataSetWithoutMusic()
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(SOURCE_ROOT) / "data";
    fs::remove_all("data");
    fs::create_directories("data");
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "audio")
            fs::copy(entry.path(), fs::path("data") / entry.path().filename(), fs::copy_options::recursive);
}
