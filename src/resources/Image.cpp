/*
 * Makes images whose RGBA bytes are already allocated and zeroed, so empty() is false for them.
 */
#include "resources/Image.h"

#include <cstddef>

namespace democore {

Image createBlankImage(int width, int height)
{
    // Each factor is widened before multiplying, so the product is not computed in int.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    return Image(width, height, std::vector<std::uint8_t>(bytes, 0));
}

} // namespace democore
