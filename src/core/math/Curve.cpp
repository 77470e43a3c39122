// Curve: out-of-line destructor so the vtable has one home.
#include "core/math/Curve.h"

namespace demomath {

Curve::~Curve() = default;

} // namespace demomath
