// Renders a character set with FreeType, packs it into one square page and measures kerning
// pairs with HarfBuzz (the OpenType GPOS kerning that FreeType alone does not read).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct BakeRequest {
    std::string fontFile;
    int pixelSize = 48;
    int pageSize = 512;          // grown to the next power of two if the glyphs do not fit
    std::string descriptorPath;  // .fnt output
    std::string pagePath;        // .png output
    std::string pageName;        // file name written into the descriptor's page line
    std::vector<char32_t> characters;
};

struct BakeResult {
    bool ok = false;
    int pageSize = 0;
    int characters = 0;
    int kerningPairs = 0;
    int lineHeight = 0;
    int base = 0;
    std::string faceName;
};

BakeResult bakeFont(const BakeRequest& request);

}  // namespace assetgen
