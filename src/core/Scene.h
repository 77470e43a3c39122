// Scene: the base every scene derives from. The Demo gives an active scene its position in its
// timeline interval, fixed 10 ms update steps, and one draw per frame.
#pragma once

#include <string>
#include <vector>

namespace democore {

class Scene {
public:
    Scene() = default;
    virtual ~Scene() {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // May run more than once on the same object (developer reload).
    virtual void init() = 0;
    virtual void deinit() = 0;
    // Exactly one 10 ms step.
    virtual void update() = 0;
    virtual void draw() = 0;
    // The render targets whose picture this scene's later frames build on (its feedback).
    virtual std::vector<std::string> lastingTargets() const { return {}; }

    void setPosition(float p) { position = p; }
    float getPosition() const { return position; }

protected:
    float position = 0.0f;
};

} // namespace democore
