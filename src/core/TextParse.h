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
    // The same readers that take only a whole number: no blanks and nothing after it.
    static bool parseWholeFloat(const std::string& text, float& out);
    static bool parseWholeInt(const std::string& text, int& out);
    // "true" or "false" exactly.
    static bool parseBool(const std::string& text, bool& out);
    // Appends the words of text separated by blanks (space, TAB, line ends, VT, FF).
    static void splitTokens(const std::string& text, std::vector<std::string>& tokens);
    // The blanks splitTokens splits at.
    static bool isBlank(char c);

    // The shortest text that reads back as the same number ("0.1", "1e+20"); non-finite values
    // give "inf" or "nan", which no reader here takes.
    static std::string shortest(float value);
    static std::string shortest(double value);
};

} // namespace democore
