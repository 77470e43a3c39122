#include "scenes/Title.h"

namespace democore {

// Still an empty shell: the timeline runs it, nothing is drawn yet.
void Title::init() {}

void Title::deinit() {}

void Title::update() {}

void Title::draw() {}

} // namespace democore
