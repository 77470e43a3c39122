/*
 * Builds fonts from BMFont text descriptors and keeps them by name. A descriptor from a file or
 * from memory is split into lines, and both routes end in addFontLines, which picks values by
 * their position in the line, not by key. Line order matters: "common" gives the page size that
 * later "char" lines divide by, and "kerning" needs its first glyph to exist already. getFont
 * hands out pointers to fonts that the map owns, so adding the same name again or calling clear()
 * ends the life of the font behind an earlier pointer.
 */
#include "resources/FontManager.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "core/TextParse.h"

#include <algorithm>
#include <cctype>

namespace democore {

FontManager& FontManager::instance()
{
    static FontManager manager;
    return manager;
}

std::vector<std::string> FontManager::tokenize(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string current;
    bool quoted = false;
    bool inToken = false;
    for (const char c : line) {
        // Blanks end a token only outside quotes: info face="My Font" size=32 gives three tokens,
        // the second being face="My Font".
        if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inToken)
                tokens.push_back(current);
            current.clear();
            inToken = false;
            continue;
        }
        // The quote character itself stays in the token, and an unclosed quote makes the rest of
        // the line part of it.
        if (c == '"')
            quoted = !quoted;
        current += c;
        inToken = true;
    }
    if (inToken)
        tokens.push_back(current);
    return tokens;
}

int FontManager::parseNumberToken(const std::string& token)
{
    const auto equals = token.find('=');
    // A token without "=" is parsed whole, so "xadvance=17" and "17" both give 17.
    const std::string value = equals == std::string::npos ? token : token.substr(equals + 1);
    int number = 0;
    if (TextParse::parseInt(value, number))
        return number;
    Log::write("FontManager::parseNumberToken() - cannot parse token ", token);
    // -1 is also a valid reading, as in "xoffset=-1"; only the log line tells the two apart.
    return -1;
}

void FontManager::addFont(const std::string& name, const std::string& descriptionFile, const std::string& textureName)
{
    Log::write("FontManager::addFont() - name = ", name, " descriptionfile = ", descriptionFile,
               " texturename = ", textureName);
    std::vector<std::string> lines;
    // A failed read returns before fonts_ is touched, so a font already registered under this name
    // stays.
    if (!readLines(descriptionFile, lines, true)) {
        Log::write("cannot open font description ", descriptionFile);
        return;
    }
    addFontLines(name, descriptionFile, lines, textureName);
}

void FontManager::addFontText(const std::string& name, const std::string& descriptionName, std::string_view text,
                              const std::string& textureName)
{
    std::vector<std::string> lines;
    splitLines(text, lines, true);
    addFontLines(name, descriptionName, lines, textureName);
}

void FontManager::addFontLines(const std::string& name, const std::string& descriptionFile,
                               const std::vector<std::string>& lines, const std::string& textureName)
{
    auto font = std::make_unique<Font>();
    font->init(name, textureName);
    // These sizes hold for "char" lines that come before a "common" line.
    int pageWidth = 256;
    int pageHeight = 256;

    // Token n of the line (1-based) as a number within the checked range; a missing token reads
    // as unparseable.
    const auto number = [&descriptionFile](const std::vector<std::string>& tokens, std::size_t n) {
        const std::string token = n <= tokens.size() ? tokens[n - 1] : std::string();
        const int value = parseNumberToken(token);
        // 1114112, for example, is cut to 1114111; negative values are limited the same way.
        const int kept = std::clamp(value, -MaxNumber, MaxNumber);
        if (kept != value)
            Log::write("font description ", descriptionFile, ": ", token, " cut to ", kept);
        return kept;
    };

    for (const std::string& line : lines) {
        const std::vector<std::string> tokens = tokenize(line);
        if (tokens.empty())
            continue;
        const std::string& kind = tokens[0];
        if (kind == "chars") {
            // The announced count is only logged; the glyphs come from the "char" lines
            // themselves.
            Log::write("font has ", number(tokens, 2), " chars\n");
        } else if (kind == "common") {
            font->setLineHeight(number(tokens, 3));
            pageWidth = number(tokens, 4);
            pageHeight = number(tokens, 5);
            Log::write("font dimensions: ", pageWidth, "x", pageHeight);
        } else if (kind == "kernings") {
            Log::write("font has ", number(tokens, 2), " kerning pairs\n");
        } else if (kind == "kerning") {
            const int first = number(tokens, 2);
            const int second = number(tokens, 3);
            const int amount = number(tokens, 4);
            // A pair whose first character has no glyph yet is dropped. The second character is
            // not checked.
            if (Glyph* g = font->glyph(first))
                g->kerning[second] = amount;
        } else if (kind == "char") {
            Glyph g;
            // The order must match the order of values in a "char" line: token 2 is the id and
            // token 11 is chnl.
            int* fields[] = {&g.id, &g.x, &g.y, &g.width, &g.height, &g.xoffset, &g.yoffset, &g.xadvance, &g.page, &g.chnl};
            for (std::size_t i = 0; i < std::size(fields); ++i)
                *fields[i] = number(tokens, i + 2);
            // A page size of 0 (or an unreadable one) would divide by zero.
            const float w = pageWidth != 0 ? static_cast<float>(pageWidth) : 1.0f;
            const float h = pageHeight != 0 ? static_cast<float>(pageHeight) : 1.0f;
            // With x 64, width 32 and a page 256 wide, texLeft is 0.25 and texRight is 0.25 +
            // 0.125 = 0.375.
            g.texLeft = static_cast<float>(g.x) / w;
            g.texTop = static_cast<float>(g.y) / h;
            g.texRight = g.texLeft + static_cast<float>(g.width) / w;
            g.texBottom = g.texTop + static_cast<float>(g.height) / h;
            font->addGlyph(g);
        }
    }
    fonts_[name] = std::move(font);
}

Font* FontManager::getFont(const std::string& name)
{
    const auto it = fonts_.find(name);
    if (it == fonts_.end()) {
        Log::write("Cannot find font ", name, "!");
        return nullptr;
    }
    return it->second.get();
}

} // namespace democore
