// Warning boxes through SDL, which needs neither a window of ours nor the video subsystem.
#include "window/MessageBox.h"

#include <SDL.h>

namespace democore {

bool MessageBox::showWarning(const std::string& caption, const std::string& text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace democore
