/*
 * Tells how a stored value's text is to be read and whether two sites fill the same target.
 */
#include "script/ValueSite.h"

namespace democore {

ValueSite::Text ValueSite::text() const
{
    switch (kind) {
    case Kind::Param:
        switch (type) {
        case ParamType::Int: return Text::Int;
        case ParamType::Bool: return Text::Bool;
        case ParamType::Blendmode: return Text::Blendmode;
        case ParamType::String: return Text::String;
        // Every other parameter type is read as float text, one number per site.
        default: return Text::Float;
        }
    case Kind::Config:
        if (key == "sound" || key == "developermode")
            return Text::Bool;
        return key == "song" ? Text::Word : Text::Int;
    case Kind::Bpm: return key == "bpm" ? Text::Float : Text::Int;
    case Kind::Event:
    case Kind::Trigger: return Text::Int;
    }
    return Text::Int;
}

bool ValueSite::sameTarget(const ValueSite& other) const
{
    // span and line are left out, so a value still matches after its text has moved within the
    // script.
    return kind == other.kind && name == other.name && key == other.key && type == other.type &&
           component == other.component && ordinal == other.ordinal;
}

} // namespace democore
