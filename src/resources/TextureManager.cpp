// TextureManager: decoding, upload, binding by name and render-target selection.
#include "resources/TextureManager.h"
#include "core/DataPaths.h"

#include "core/FileUtils.h"
#include "core/Log.h"
#include "resources/FBOManager.h"
#include "resources/ImageDecoder.h"
#include "resources/TextureSampling.h"

#include <GL/glew.h>

namespace democore {

TextureManager& TextureManager::instance()
{
    static TextureManager manager;
    return manager;
}

TextureManager::TextureManager()
{
    // Marks each unit as empty with a name that bindTexture can look up like any other.
    boundNames_.fill(noTexture);
}

// Defined here because the header only forward-declares FBOManager, and unique_ptr needs the full
// type to delete it.
TextureManager::~TextureManager() = default;

void TextureManager::startUp()
{
    Log::write("starting up FBO manager");
    fboManager_ = std::make_unique<FBOManager>();
    fboManager_->init();
    boundNames_.fill(noTexture);
}

void TextureManager::loadImages()
{
    loadImages(DataPaths::Graphics);
}

void TextureManager::loadImages(const std::string& directory)
{
    std::vector<std::string> names;
    listDirectory(directory, names, true);
    // Each listed file counts twice, once for decoding here and once for uploadTextures: 10 files
    // announce 20 steps.
    announceProgress(2 * static_cast<int>(names.size()));

    for (const std::string& name : names) {
        // The last three characters decide, compared as they are: "logo.png" gives "png", while
        // "logo.jpeg" gives "peg" and is passed over.
        const std::string extension = name.size() >= 3 ? name.substr(name.size() - 3) : name;
        if (extension == "jpg" || extension == "png") {
            // The decoder opens the native form and logs the path as written here.
            const std::string path = directory + name;
            auto image = extension == "jpg" ? loadImageRGB(path) : loadImageRGBA(path);
            // A failed decode registers nothing, but the step below still counts as done.
            if (image)
                addImage(name, std::move(*image));
            advanceProgress(1);
        } else {
            Log::write("non-image file ", name, " found in graphics directory!");
            advanceProgress(0);
        }
    }
}

void TextureManager::uploadTextures()
{
    Log::write("uploading textures to OpenGL");
    int count = 0;
    long long bytes = 0;
    addTextureSettings(noTexture, TextureSettings{});
    glEnable(GL_TEXTURE_2D);

    for (auto& [name, image] : images_) {
        // An image the script said nothing about gets the default settings, and they are stored:
        // it is uploaded and its pixels are not retained.
        auto found = settings_.find(name);
        if (found == settings_.end())
            found = settings_.emplace(name, TextureSettings{}).first;
        const TextureSettings settings = found->second;
        if (settings.upload) {
            Texture texture;
            texture.upload(image, settings);
            // Texture holds the GL name as a plain number, so the copy in the map refers to the
            // same GL texture.
            textures_[name] = texture;
            ++count;
            // Counts four bytes per pixel of the full-size level only, without mipmaps: 512 x 512
            // adds 1048576 bytes, logged as 1048k if alone. The cast comes first so the product is
            // not computed in int.
            bytes += static_cast<long long>(image.width) * image.height * 4;
        }
        // Applies to images that were not uploaded as well. The entry itself stays in images_,
        // where bindTextureFBO looks up the size.
        if (!settings.retain)
            image.freePixels();
        advanceProgress(1);
    }
    Log::write("uploaded ", count, " textures, total video memory usage: ", bytes / 1000, "k");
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
    // Static, so the reference returned for an unknown name stays valid after the call.
    static const Image none;
    const auto it = images_.find(name);
    if (it == images_.end()) {
        Log::write("Cannot find image ", name, "!");
        return none;
    }
    return it->second;
}

// The pointer leads into the map and stays valid until clear, since uploading the same name again
// assigns to the entry in place.
const Texture* TextureManager::getTexture(const std::string& name) const
{
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second;
}

void TextureManager::bindTexture(const std::string& name, unsigned int unit)
{
    // Signed arithmetic lets a value below GL_TEXTURE0 come out negative and be refused:
    // GL_TEXTURE0 + 3 gives 3, a bare 3 does not pass. A refused call changes neither GL nor the
    // slot.
    const long long u = static_cast<long long>(unit) - GL_TEXTURE0;
    if (u < 0 || u >= unitCount) {
        Log::write("trying to bind texture ", name, " to an invalid texture unit <<", u, "!");
        return;
    }
    const auto texture = textures_.find(name);
    if (texture == textures_.end()) {
        Log::write("trying to bind texture ", name, " that does not exist!");
        return;
    }

    std::string& slot = boundNames_[static_cast<std::size_t>(u)];
    // Settings missing on either side (a reload dropped them) compare as the defaults.
    const auto lookup = [this](const std::string& key) {
        const auto it = settings_.find(key);
        return it == settings_.end() ? TextureSettings{} : it->second;
    };
    // Read before the slot is overwritten at the end, as the slot still holds the name last bound
    // on this unit.
    const TextureSettings previous = lookup(slot);
    const TextureSettings next = lookup(name);

    // These act on the texture bound on the unit that was active before this call.
    if (next.linearFilter != previous.linearFilter) {
        const GLint filter = next.linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    if (next.repeatWrap != previous.repeatWrap)
        clampTextureEdges();
    clampTextureEdges();

    // Also makes the unit active, so it stays the active one for GL calls after this.
    texture->second.bind(unit);
    slot = name;
}

void TextureManager::resetTextureUnits()
{
    // Counting down from 7 ends on unit 0, which is why that one stays active. The filter and wrap
    // calls change the texture bound on each unit, not the unit itself; the textures stay bound
    // and boundNames_ is kept.
    for (int u = unitCount - 1; u >= 0; --u) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glDisable(GL_TEXTURE_2D);
    }
}

void TextureManager::bindTextureFBO(const std::string& name)
{
    const auto image = images_.find(name);
    if (image == images_.end()) {
        Log::write("TextureManager::bindTextureFBO - can't find image ", name);
        return;
    }
    const auto texture = textures_.find(name);
    if (texture == textures_.end()) {
        Log::write("TextureManager::bindTextureFBO - can't find texture ", name);
        return;
    }
    const int size = image->second.width;
    // There is no FBO manager before startUp or after clear. Both sides are checked here, as only
    // the width is passed on to choose the target.
    if (fboManager_ && FBOManager::isTargetSize(size, image->second.height)) {
        fboManager_->bindTextureFBO(size, texture->second.glName());
        return;
    }
    Log::write("Trying to bind texture ", name, " to a FBO but there is no suitable FBO available!");
}

void TextureManager::unbindFBO()
{
    if (fboManager_)
        fboManager_->unbind();
}

void TextureManager::markLasting(const std::string& name)
{
    // The mark is kept under the GL name, so it can only be set once uploadTextures has made the
    // texture; before that the call does nothing.
    const auto texture = textures_.find(name);
    if (fboManager_ && texture != textures_.end())
        fboManager_->setLasting(texture->second.glName(), true);
}

bool TextureManager::isLasting(const std::string& name) const
{
    const auto texture = textures_.find(name);
    return fboManager_ && texture != textures_.end() && fboManager_->isLasting(texture->second.glName());
}

void TextureManager::dumpUnusedImages()
{
    Log::write("");
    Log::write("TextureManager::dumpUnusedImages()");
    Log::write("-------------------");
    // Only Texture::bind sets the flag, so a render target that was drawn into but never bound for
    // sampling is listed too.
    for (const auto& [name, texture] : textures_)
        if (!texture.used())
            Log::write("  unused texture: ", name);
    Log::write("");
}

void TextureManager::clear()
{
    images_.clear();
    textures_.clear();
    settings_.clear();
    boundNames_.fill(noTexture);
    // Render targets need startUp again after this. The progress callbacks are kept.
    fboManager_.reset();
}

} // namespace democore
