#include "scenes/Zived.h"

namespace democore {

// Still an empty shell: the timeline runs it, nothing is drawn yet.
void Zived::init() {}

void Zived::deinit() {}

void Zived::update() {}

void Zived::draw() {}

} // namespace democore
