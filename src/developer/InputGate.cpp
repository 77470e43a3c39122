#include "developer/InputGate.h"

namespace democore {

void InputGate::setTaken(bool keyboard, bool mouse)
{
    keyboard_ = keyboard;
    mouse_ = mouse;
}

void InputGate::refresh(const IsDown& isDown)
{
    // Nothing taken and nothing kept: the usual frame, with the panel hidden or left alone.
    if (!keyboard_ && kept_.none())
        return;
    for (int vk = 1; vk < KeyCount; ++vk) {
        const auto bit = static_cast<std::size_t>(vk);
        if (!isDown(vk))
            kept_.reset(bit);
        else if (keyboard_)
            kept_.set(bit);
    }
}

bool InputGate::passes(int vk) const
{
    if (keyboard_)
        return false;
    return vk <= 0 || vk >= KeyCount || !kept_.test(static_cast<std::size_t>(vk));
}

std::optional<PointerState> InputGate::pointerForStrip(const PointerState& pointer) const
{
    if (mouse_)
        return std::nullopt;
    return pointer;
}

} // namespace democore
