#include "scenes/Yore.h"

namespace democore {

// Still an empty shell: the timeline runs it, nothing is drawn yet.
void Yore::init() {}

void Yore::deinit() {}

void Yore::update() {}

void Yore::draw() {}

} // namespace democore
