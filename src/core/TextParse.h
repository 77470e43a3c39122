// TextParse: the number, truth-value and token readers that every text format of the data set
// shares (the script, font descriptions, OBJ meshes). Leading blanks are skipped, the longest
// numeric prefix is read and the rest ignored; the int reader stops at a decimal point. A reader
// answers false, leaving out unchanged, when no value can be read or it does not fit.
#pragma once

#include <string>
#include <vector>

namespace democore {

class TextParse {
public:
    static bool parseFloat(const std::string& text, float& out);
    static bool parseInt(const std::string& text, int& out);
    // "true" or "false" exactly.
    static bool parseBool(const std::string& text, bool& out);
    // Appends the words of text separated by blanks (space, TAB, line ends, VT, FF).
    static void splitTokens(const std::string& text, std::vector<std::string>& tokens);
};

} // namespace democore
