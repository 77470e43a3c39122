/*
 * Turns a site's text into a value and back, with two degrees of strictness. Reading text already
 * in the file goes through the reader's own preparation and takes the first word, or all the words
 * of a string. New text is refused when the reader would cut or split it, and its word must parse
 * whole. Writing formats the value and then puts the result through the same check as new text.
 */
#include "editing/SiteText.h"

#include "core/FileUtils.h"
#include "core/TextParse.h"
#include "script/BlendFactors.h"
#include "script/ScriptReader.h"

#include <cmath>
#include <vector>

namespace democore {

namespace {

using Text = ValueSite::Text;

// The words a reload sees in text.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    // Sharing the reader's prepare keeps read in step with the loader: a change to its rules
    // arrives here without a second copy.
    TextParse::splitTokens(ScriptReader::prepare(text), out);
    return out;
}

// whole decides about a number such as "0.5x": false reads 0.5, as a reload does, true refuses it.
// Truth values, blend factors and words are handled the same either way.
std::optional<SiteValue> readWord(Text type, const std::string& word, bool whole)
{
    switch (type) {
    case Text::Float: {
        float value = 0.0f;
        if (whole ? TextParse::parseWholeFloat(word, value) : TextParse::parseFloat(word, value))
            return SiteValue(std::in_place_type<float>, value);
        return std::nullopt;
    }
    case Text::Int: {
        int value = 0;
        if (whole ? TextParse::parseWholeInt(word, value) : TextParse::parseInt(word, value))
            return SiteValue(std::in_place_type<int>, value);
        return std::nullopt;
    }
    case Text::Bool: {
        bool value = false;
        if (TextParse::parseBool(word, value))
            return SiteValue(std::in_place_type<bool>, value);
        return std::nullopt;
    }
    case Text::Blendmode: {
        unsigned int value = 0;
        if (BlendFactors::parse(word, value))
            return SiteValue(std::in_place_type<unsigned int>, value);
        return std::nullopt;
    }
    case Text::Word:
    case Text::String: break;
    }
    // Words are taken as they are, even an empty one, so callers must rule that out first.
    return SiteValue(std::in_place_type<std::string>, word);
}

bool breaksLine(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

std::optional<SiteValue> SiteText::read(const ValueSite& site, std::string_view text)
{
    const std::vector<std::string> found = words(text);
    if (site.text() == Text::String) {
        std::string joined;
        for (const std::string& word : found)
            joined += (joined.empty() ? "" : " ") + word;
        return SiteValue(std::in_place_type<std::string>, joined);
    }
    // A string without words is an empty string; the other types need a word, and front() on an
    // empty vector is undefined.
    if (found.empty())
        return std::nullopt;
    return readWord(site.text(), found.front(), false);
}

std::optional<SiteValue> SiteText::readNew(const ValueSite& site, std::string_view text)
{
    if (text.size() > MaxTextBytes)
        return std::nullopt;
    // "1 2" passes here for a string but not for a float, where a reload would stop after the 1.
    for (const char c : text)
        if (breaksLine(c) || c == ';' || c == '\t' || (site.text() != Text::String && TextParse::isBlank(c)))
            return std::nullopt;
    if (site.text() == Text::String) {
        // Blanks around the words would move them from where a reload finds them.
        const bool padded = !text.empty() && (TextParse::isBlank(text.front()) || TextParse::isBlank(text.back()));
        return padded ? std::nullopt : read(site, text);
    }
    if (text.empty())
        return std::nullopt;
    // This path does not go through prepare, so the lower-casing happens here.
    return readWord(site.text(), toLower(std::string(text)), true);
}

std::optional<std::string> SiteText::write(const ValueSite& site, const SiteValue& value)
{
    std::string text;
    switch (site.text()) {
    case Text::Float:
        // The held type is tested before std::get, which throws on another alternative.
        if (!std::holds_alternative<float>(value) || !std::isfinite(std::get<float>(value)))
            return std::nullopt;
        text = TextParse::shortest(std::get<float>(value));
        break;
    case Text::Int:
        if (!std::holds_alternative<int>(value))
            return std::nullopt;
        text = std::to_string(std::get<int>(value));
        break;
    case Text::Bool:
        if (!std::holds_alternative<bool>(value))
            return std::nullopt;
        text = std::get<bool>(value) ? "true" : "false";
        break;
    case Text::Blendmode:
        if (!std::holds_alternative<unsigned int>(value))
            return std::nullopt;
        text = BlendFactors::name(std::get<unsigned int>(value));
        break;
    case Text::Word:
    case Text::String:
        if (!std::holds_alternative<std::string>(value))
            return std::nullopt;
        text = std::get<std::string>(value);
        break;
    }
    // A string is stored as a reload stores it; every other value reads back as itself.
    if (!readNew(site, text))
        return std::nullopt;
    return text;
}

} // namespace democore
