// The two group logos shown by the title scene: light artwork on a transparent background.
#pragma once

#include <string>

namespace assetgen {

// zoltlogo.png: a slanted geometric wordmark whose O is a ringed lightning emblem.
bool writeZoltLogo(const std::string& dir, int width, int height);

// quenmarlogo.png: a moon-over-waves seal above a spaced serif wordmark.
// fontPath: the serif face used for the lettering.
bool writeQuenmarLogo(const std::string& dir, int width, int height, const std::string& fontPath);

}  // namespace assetgen
