#include "FrameSink.h"

namespace capture {

FrameSink::~FrameSink() = default;

} // namespace capture
