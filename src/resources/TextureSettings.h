// TextureSettings: what a script "texture" block says about one image's upload.
#pragma once

namespace democore {

struct TextureSettings {
    bool upload = true;
    bool retain = false;
    bool linearFilter = true;
    bool repeatWrap = true;
    bool mipmap = false;

    bool operator==(const TextureSettings&) const = default;
};

} // namespace democore
