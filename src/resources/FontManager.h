// FontManager: the bitmap fonts by name, read from BMFont text descriptors whose page image is
// a texture of the texture manager.
#pragma once

#include "resources/Font.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace democore {

class FontManager {
public:
    // Every number of a descriptor is kept within +-MaxNumber (the largest character code), so
    // sums of advances and kernings cannot overflow; a number beyond it is cut, with one line.
    static constexpr int MaxNumber = 0x10FFFF;

    static FontManager& instance();

    // Reads the descriptor and registers the font under name (replacing an earlier one).
    void addFont(const std::string& name, const std::string& descriptionFile, const std::string& textureName);
    // The same over a descriptor already in memory; descriptionName names it in log lines.
    void addFontText(const std::string& name, const std::string& descriptionName, std::string_view text,
                     const std::string& textureName);
    // Null and a "Cannot find font" line for an unknown name.
    Font* getFont(const std::string& name);
    // The number after the first "=" of a key=value token; -1 and a log line when unreadable.
    static int parseNumberToken(const std::string& token);

    // Blank-separated tokens where a double-quoted part (a face name with blanks) stays whole.
    static std::vector<std::string> tokenize(const std::string& line);

    const std::map<std::string, std::unique_ptr<Font>>& fonts() const { return fonts_; }
    void clear() { fonts_.clear(); }

private:
    FontManager() = default;
    void addFontLines(const std::string& name, const std::string& descriptionFile,
                      const std::vector<std::string>& lines, const std::string& textureName);

    std::map<std::string, std::unique_ptr<Font>> fonts_;
};

} // namespace democore
