// BMFont text output: info, common, page, chars, char, kernings and kerning lines in the usual
// key order (readers that go by token position depend on it: common lists lineHeight, base,
// scaleW, scaleH; char lists id, x, y, width, height, xoffset, yoffset, xadvance, page, chnl).
#include "FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "PngWriter.h"

namespace assetgen {

namespace {

// Every glyph rectangle carries one transparent texel on each side so bilinear sampling at the
// quad edges never reaches a neighbour, and rectangles are a further texel apart.
constexpr int kPadding = 1;
constexpr int kSpacing = 2;

struct BakedGlyph {
    char32_t id = 0;
    int width = 0, height = 0;  // including padding; 0 x 0 for blank glyphs
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;
    std::vector<uint8_t> alpha;  // width x height
};

struct FtLibrary {
    FT_Library lib = nullptr;
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};
struct FtFace {
    FT_Face face = nullptr;
    ~FtFace() {
        if (face) FT_Done_Face(face);
    }
};
struct HbFontDeleter {
    void operator()(hb_font_t* f) const { hb_font_destroy(f); }
};
struct HbBufferDeleter {
    void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

// Shelf packing, tallest first; returns false when the page is too small.
bool pack(std::vector<BakedGlyph*>& order, int page) {
    int x = kSpacing, y = kSpacing, shelf = 0;
    for (BakedGlyph* g : order) {
        if (g->width == 0) {
            g->x = g->y = 0;
            continue;
        }
        if (x + g->width + kSpacing > page) {
            x = kSpacing;
            y += shelf + kSpacing;
            shelf = 0;
        }
        if (y + g->height + kSpacing > page) return false;
        g->x = x;
        g->y = y;
        x += g->width + kSpacing;
        shelf = std::max(shelf, g->height);
    }
    return true;
}

// Pen movement from the first glyph to the second, 26.6 units, with or without kerning.
long pairAdvance(hb_font_t* font, hb_buffer_t* buffer, char32_t a, char32_t b, bool kern) {
    hb_buffer_clear_contents(buffer);
    const uint32_t text[2] = {static_cast<uint32_t>(a), static_cast<uint32_t>(b)};
    hb_buffer_add_utf32(buffer, text, 2, 0, 2);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    // Only kerning may differ between the two runs; ligatures and contextual forms stay off so
    // the pair is the two stand-alone glyphs of the page.
    hb_feature_t features[5];
    const char* names[5] = {"liga=0", "clig=0", "calt=0", "dlig=0", kern ? "kern=1" : "kern=0"};
    for (int i = 0; i < 5; ++i) hb_feature_from_string(names[i], -1, &features[i]);
    hb_shape(font, buffer, features, 5);
    unsigned int count = 0;
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    if (count != 2) return 0;
    return pos[0].x_advance + pos[1].x_offset - pos[0].x_offset;
}

}  // namespace

BakeResult bakeFont(const BakeRequest& request) {
    BakeResult result;
    FtLibrary library;
    FtFace face;
    if (FT_Init_FreeType(&library.lib) != 0 || FT_New_Face(library.lib, request.fontFile.c_str(), 0, &face.face) != 0) {
        std::fprintf(stderr, "assetgen-fonts: cannot open %s\n", request.fontFile.c_str());
        return result;
    }
    FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(request.pixelSize));
    result.faceName = std::string(face.face->family_name ? face.face->family_name : "unknown");
    if (face.face->style_name && std::string(face.face->style_name) != "Regular")
        result.faceName += std::string(" ") + face.face->style_name;
    const FT_Size_Metrics& m = face.face->size->metrics;
    result.base = static_cast<int>(std::lround(m.ascender / 64.0));
    result.lineHeight = static_cast<int>(std::lround(m.height / 64.0));

    std::vector<BakedGlyph> glyphs;
    for (char32_t c : request.characters) {
        const FT_UInt index = FT_Get_Char_Index(face.face, c);
        if (index == 0) {
            std::fprintf(stderr, "assetgen-fonts: U+%04X missing from the face, skipped\n", static_cast<unsigned>(c));
            continue;
        }
        // Unhinted: the page is drawn scaled, so faithful shapes beat pixel snapping.
        if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
        const FT_GlyphSlot slot = face.face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        BakedGlyph g;
        g.id = c;
        g.xadvance = static_cast<int>(std::lround(slot->advance.x / 64.0));
        if (bm.width > 0 && bm.rows > 0) {
            g.width = static_cast<int>(bm.width) + 2 * kPadding;
            g.height = static_cast<int>(bm.rows) + 2 * kPadding;
            g.xoffset = slot->bitmap_left - kPadding;
            g.yoffset = result.base - slot->bitmap_top - kPadding;
            g.alpha.assign(static_cast<size_t>(g.width) * g.height, 0);
            for (unsigned int row = 0; row < bm.rows; ++row)
                for (unsigned int col = 0; col < bm.width; ++col)
                    g.alpha[(row + kPadding) * g.width + col + kPadding] = bm.buffer[row * bm.pitch + col];
        }
        glyphs.push_back(std::move(g));
    }

    std::vector<BakedGlyph*> order;
    for (auto& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const BakedGlyph* a, const BakedGlyph* b) {
        if (a->height != b->height) return a->height > b->height;
        return a->id < b->id;
    });
    int page = request.pageSize;
    while (!pack(order, page)) page *= 2;
    result.pageSize = page;

    std::vector<uint8_t> pixels(static_cast<size_t>(page) * page * 4, 0);
    // White everywhere so filtering at glyph edges never darkens the colour, coverage in alpha.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    for (const auto& g : glyphs)
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col)
                pixels[((static_cast<size_t>(g.y) + row) * page + g.x + col) * 4 + 3] = g.alpha[row * g.width + col];

    // Kerning measured in the same unhinted 26.6 units as the advances.
    std::unique_ptr<hb_font_t, HbFontDeleter> hbFont(hb_ft_font_create_referenced(face.face));
    hb_ft_font_set_load_flags(hbFont.get(), FT_LOAD_NO_HINTING);
    std::unique_ptr<hb_buffer_t, HbBufferDeleter> buffer(hb_buffer_create());
    std::map<std::pair<char32_t, char32_t>, int> kerning;
    for (const auto& a : glyphs)
        for (const auto& b : glyphs) {
            const long with = pairAdvance(hbFont.get(), buffer.get(), a.id, b.id, true);
            const long without = pairAdvance(hbFont.get(), buffer.get(), a.id, b.id, false);
            const int amount = static_cast<int>(std::lround((with - without) / 64.0));
            if (amount != 0) kerning[{a.id, b.id}] = amount;
        }

    std::ostringstream out;
    out << "info face=\"" << result.faceName << "\" size=" << request.pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" << kPadding << ","
        << kPadding << "," << kPadding << "," << kPadding << " spacing=" << kSpacing << "," << kSpacing
        << " outline=0\n";
    out << "common lineHeight=" << result.lineHeight << " base=" << result.base << " scaleW=" << page
        << " scaleH=" << page << " pages=1 packed=0 alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4\n";
    out << "page id=0 file=\"" << request.pageName << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    std::vector<const BakedGlyph*> byId;
    for (const auto& g : glyphs) byId.push_back(&g);
    std::sort(byId.begin(), byId.end(), [](const BakedGlyph* a, const BakedGlyph* b) { return a->id < b->id; });
    for (const BakedGlyph* g : byId) {
        out << "char id=" << static_cast<uint32_t>(g->id) << " x=" << g->x << " y=" << g->y
            << " width=" << g->width << " height=" << g->height << " xoffset=" << g->xoffset
            << " yoffset=" << g->yoffset << " xadvance=" << g->xadvance << " page=0 chnl=15\n";
    }
    out << "kernings count=" << kerning.size() << "\n";
    for (const auto& [pair, amount] : kerning) {
        out << "kerning first=" << static_cast<uint32_t>(pair.first) << " second=" << static_cast<uint32_t>(pair.second)
            << " amount=" << amount << "\n";
    }

    std::ofstream fnt(request.descriptorPath, std::ios::binary);
    if (!fnt) {
        std::fprintf(stderr, "assetgen-fonts: cannot write %s\n", request.descriptorPath.c_str());
        return result;
    }
    fnt << out.str();
    if (!fnt || !writePng(request.pagePath, page, page, PngFormat::RGBA, pixels)) return result;
    result.characters = static_cast<int>(glyphs.size());
    result.kerningPairs = static_cast<int>(kerning.size());
    result.ok = true;
    return result;
}

}  // namespace assetgen
