/*
 * Clears or tests all nine value tables together; a table added to the class has to be added to
 * both functions, or its values would survive clear and go unnoticed by empty.
 */
#include "script/ParamNamespace.h"

namespace democore {

void ParamNamespace::clear()
{
    floats.clear();
    ints.clear();
    vector3s.clear();
    color3s.clear();
    color4s.clear();
    strings.clear();
    bools.clear();
    blendmodes.clear();
    ranges.clear();
}

bool ParamNamespace::empty() const
{
    return floats.empty() && ints.empty() && vector3s.empty() && color3s.empty() && color4s.empty() &&
           strings.empty() && bools.empty() && blendmodes.empty() && ranges.empty();
}

} // namespace democore
