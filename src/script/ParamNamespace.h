// ParamNamespace: the typed tuning values of one namespace, one ordered table per value type.
// The same key may be present once in each table.
#pragma once

#include "core/math/Color3.h"
#include "core/math/Color4.h"
#include "core/math/Range.h"
#include "core/math/Vector3.h"

#include <map>
#include <string>

namespace democore {

class ParamNamespace {
public:
    // Empties every table.
    void clear();
    // True when no table holds anything.
    bool empty() const;

    // Ordered by key so that a dump comes out sorted.
    std::map<std::string, float> floats;
    std::map<std::string, int> ints;
    std::map<std::string, demomath::Vector3> vector3s;
    std::map<std::string, demomath::Color3> color3s;
    std::map<std::string, demomath::Color4> color4s;
    std::map<std::string, std::string> strings;
    std::map<std::string, bool> bools;
    std::map<std::string, unsigned int> blendmodes;  // OpenGL blend factor constants
    std::map<std::string, demomath::Range> ranges;
};

} // namespace democore
