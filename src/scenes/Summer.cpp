#include "scenes/Summer.h"

namespace democore {

// Still an empty shell: the timeline runs it, nothing is drawn yet.
void Summer::init() {}

void Summer::deinit() {}

void Summer::update() {}

void Summer::draw() {}

} // namespace democore
