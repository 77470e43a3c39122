// MessageBox: shows a warning box to the user (window start-up failures). It is only the
// platform call; whoever shows messages keeps a replaceable handler so tests can record them.
#pragma once

#include <string>

namespace democore {

class MessageBox {
public:
    // A warning box with one button. Returns false when it could not be shown (no display).
    static bool showWarning(const std::string& caption, const std::string& text);
};

} // namespace democore
