// SiteText: how a site's text turns into its value, the way a reload reads it, and back. A new
// text must fit its site whole: one word for every type but strings (no blanks, no ';' or TAB,
// which the reader deletes), all of it read, nothing of a line break; a string may hold blanks
// between words, and its words are what a reload stores, lower-cased and joined by one blank.
#pragma once

#include "editing/SiteValue.h"
#include "script/ValueSite.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace democore {

class SiteText {
public:
    // The longest value text an edit may write, well above any number or name.
    static constexpr std::size_t MaxTextBytes = 4096;

    // The value a reload reads from text already in the file (a number's trailing letters and all).
    static std::optional<SiteValue> read(const ValueSite& site, std::string_view text);
    // The value of a new text, or nothing when it does not fit the site.
    static std::optional<SiteValue> readNew(const ValueSite& site, std::string_view text);
    // The text of a value (the shortest that reads back the same float); nothing when the value
    // does not fit the site (another type, a blend factor without a name, a number that is not finite).
    static std::optional<std::string> write(const ValueSite& site, const SiteValue& value);
};

} // namespace democore
