// Zived: the "zived" scene of the timeline.
#pragma once

#include "core/Scene.h"

namespace democore {

class Zived : public Scene {
public:
    void init() override;
    void deinit() override;
    void update() override;
    void draw() override;
};

} // namespace democore
