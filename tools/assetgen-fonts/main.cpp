// assetgen-fonts: bakes one font for the demo's text drawing.
// Usage: assetgen-fonts <font file> <pixel size> <page size> <descriptor.fnt> <page.png>
// The page line of the descriptor names the page image by its file name.
#include <cstdio>
#include <string>

#include "FontBaker.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <font file> <pixel size> <page size> <descriptor.fnt> <page.png>\n", argv[0]);
        return 2;
    }
    assetgen::BakeRequest request;
    request.fontFile = argv[1];
    request.pixelSize = std::stoi(argv[2]);
    request.pageSize = std::stoi(argv[3]);
    request.descriptorPath = argv[4];
    request.pagePath = argv[5];
    const std::string page = request.pagePath;
    const size_t slash = page.find_last_of("/\\");
    request.pageName = slash == std::string::npos ? page : page.substr(slash + 1);
    // Printable ASCII, then the Finnish and Swedish letters and é (Latin-1 code points).
    for (char32_t c = 32; c <= 126; ++c) request.characters.push_back(c);
    for (char32_t c : {U'\u00C4', U'\u00C5', U'\u00D6', U'\u00E4', U'\u00E5', U'\u00E9', U'\u00F6'})
        request.characters.push_back(c);

    const assetgen::BakeResult r = assetgen::bakeFont(request);
    if (!r.ok) return 1;
    std::printf("assetgen-fonts: %s %dpx -> %s (%d chars, %d kerning pairs, page %dx%d, lineHeight %d, base %d)\n",
                r.faceName.c_str(), request.pixelSize, request.descriptorPath.c_str(), r.characters, r.kerningPairs,
                r.pageSize, r.pageSize, r.lineHeight, r.base);
    return 0;
}
