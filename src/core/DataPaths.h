// DataPaths: where the data set lies, in one place. Every path is relative: at start the program
// changes its working directory to the folder holding data/ (core/DataLocation picks it). The
// Windows-style folders are kept as the program has always written them (the file utilities
// accept either separator).
#pragma once

#include <string>

namespace democore {

class DataPaths {
public:
    static constexpr const char* Script = "data/script.txt";
    static constexpr const char* ScriptDump = "script_dump.txt";
    static constexpr const char* Audio = "data\\audio\\";
    static constexpr const char* Graphics = "data\\graphics\\";
    static constexpr const char* Shaders = "data\\shaders\\";
    static constexpr const char* Meshes = "data\\meshes\\";
    static constexpr const char* Fonts = "data/fonts/";
    static constexpr const char* Texts = "data/text/";

    // The text lines (poems, credits) of one scene: data/text/<scene>.txt.
    static std::string sceneText(const std::string& scene) { return std::string(Texts) + scene + ".txt"; }
};

} // namespace democore
