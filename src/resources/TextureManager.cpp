#include "resources/TextureManager.h"

#include "core/Log.h"

namespace democore {

TextureManager& TextureManager::instance()
{
    static TextureManager manager;
    return manager;
}

void TextureManager::addTextureSettings(const std::string& name, const TextureSettings& settings)
{
    settings_[name] = settings;
}

void TextureManager::addImage(const std::string& name, Image image)
{
    images_[name] = std::move(image);
}

const Image& TextureManager::getImage(const std::string& name)
{
    static const Image none;
    const auto it = images_.find(name);
    if (it == images_.end()) {
        Log::write("Cannot find image ", name, "!");
        return none;
    }
    return it->second;
}

void TextureManager::clear()
{
    images_.clear();
    settings_.clear();
}

} // namespace democore
