// The gate between the parameter panel and the demo's own use of keys and pointer.
#include "developer/InputGate.h"

#include <gtest/gtest.h>

#include <set>

using democore::InputGate;
using democore::PointerState;

TEST(InputGate, ThePointerReachesTheStripOnlyWhileThePanelHasNotGotIt)
{
    InputGate gate;
    PointerState pointer;
    pointer.x = 30.0f;
    pointer.inside = true;
    for (const bool mouseTaken : {false, true, false}) {
        gate.setTaken(false, mouseTaken);
        EXPECT_EQ(gate.pointerForStrip(pointer).has_value(), !mouseTaken);
    }
    gate.setTaken(true, false);
    EXPECT_TRUE(gate.pointerForStrip(pointer).has_value()) << "the keyboard alone does not take the pointer";
}

TEST(InputGate, KeysHeldWhileTakenStayThePanelsUntilReleased)
{
    InputGate gate;
    std::set<int> held;
    const auto refresh = [&] { gate.refresh([&](int vk) { return held.count(vk) > 0; }); };
    struct Step {
        bool taken;
        std::set<int> held;
        int key;
        bool passes;
    };
    const Step steps[] = {
        {false, {}, 'J', true},            // free
        {true, {'J'}, 'J', false},         // taken: nothing passes
        {true, {'J'}, 'S', false},
        {false, {'J'}, 'J', false},        // let go, J still held: still the panel's
        {false, {'J'}, 'S', true},         // other keys are free
        {false, {}, 'J', true},            // released: free again
        {false, {'S'}, 'S', true},         // pressed while free: the demo's
        {true, {'S'}, 'S', false},
        {false, {'S'}, 'S', false},        // held across a take it becomes the panel's
        {false, {}, 'S', true},
    };
    int index = 0;
    for (const Step& step : steps) {
        gate.setTaken(step.taken, false);
        held = step.held;
        refresh();
        EXPECT_EQ(gate.passes(step.key), step.passes) << "step " << index;
        ++index;
    }
}
