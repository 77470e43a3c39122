// TextureManager: every image of the data set and every render-target image, by lower-case name,
// together with the per-image settings from the script. (The GL side is added with the renderer.)
#pragma once

#include "resources/Image.h"
#include "resources/TextureSettings.h"

#include <map>
#include <string>

namespace democore {

class TextureManager {
public:
    static TextureManager& instance();

    // Register, replacing an earlier entry of the same name.
    void addTextureSettings(const std::string& name, const TextureSettings& settings);
    void addImage(const std::string& name, Image image);

    // The image record; an unknown name logs a line and answers an empty 0 x 0 image.
    const Image& getImage(const std::string& name);
    bool hasImage(const std::string& name) const { return images_.count(name) != 0; }

    const std::map<std::string, Image>& images() const { return images_; }
    const std::map<std::string, TextureSettings>& settings() const { return settings_; }

    // Forgets every image and setting (tests start from a clean manager).
    void clear();

private:
    TextureManager() = default;

    std::map<std::string, Image> images_;
    std::map<std::string, TextureSettings> settings_;
};

} // namespace democore
