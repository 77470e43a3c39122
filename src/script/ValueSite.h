// ValueSite: where one value the loader stored stands in the script's bytes, and what it fills:
// a parameter (namespace, key, type and, for a vector or colour, which component), a config key,
// a bpm or event field, or one number of a trigger line. Only the value that is in force has a
// site: the first definition of a parameter, the last of a config key or block field, the last
// block of a bpm, event or trigger name.
#pragma once

#include "script/ParamType.h"
#include "script/RawSpan.h"

#include <string>

namespace democore {

struct ValueSite {
    enum class Kind { Param, Config, Bpm, Event, Trigger };
    // How a value's text is read.
    enum class Text { Float, Int, Bool, Blendmode, String, Word };

    Kind kind = Kind::Param;
    RawSpan span;   // the value's text; for a string all its words, blanks between them included
    int line = 0;   // 1-based physical line
    // A parameter's namespace, or the bpm, event or trigger block's name (empty for config).
    std::string name;
    // A parameter's key, the config key, or the field: "bpm", "offset", "time", "length".
    std::string key;
    ParamType type = ParamType::Float;  // parameters only
    int component = 0;                  // which number of a multi-component parameter
    int ordinal = 0;                    // triggers: the line's place in its block, in file order

    Text text() const;
    // Same target, wherever its text stands.
    bool sameTarget(const ValueSite& other) const;
};

} // namespace democore
