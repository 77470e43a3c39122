// TextureManager: every image of the data set and every render-target image, by lower-case name,
// the per-image settings from the script, and the GL textures made from them. It owns the
// framebuffer objects through which render targets are drawn into.
#pragma once

#include "resources/Image.h"
#include "resources/Texture.h"
#include "resources/TextureSettings.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace democore {

class FBOManager;

class TextureManager {
public:
    static TextureManager& instance();
    ~TextureManager();

    // Told of the loading work, so the wiring can draw a loading bar: announce adds steps to
    // the total; advance marks steps done (0 when a file was passed over) and is a moment to draw.
    struct Progress {
        std::function<void(int steps)> announce;
        std::function<void(int steps)> advance;
    };
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // Creates the framebuffer objects and empties the texture-unit slots (needs a GL context).
    void startUp();
    // Decodes every jpg and png of the graphics directory.
    void loadImages();
    void loadImages(const std::string& directory);
    // Makes GL textures of the registered images, honouring their settings.
    void uploadTextures();

    // Register, replacing an earlier entry of the same name.
    void addTextureSettings(const std::string& name, const TextureSettings& settings);
    void addImage(const std::string& name, Image image);

    // The image record; an unknown name logs a line and answers an empty 0 x 0 image.
    const Image& getImage(const std::string& name);
    bool hasImage(const std::string& name) const { return images_.count(name) != 0; }

    // unit is the GL enum GL_TEXTURE0 ... GL_TEXTURE0 + 7.
    void bindTexture(const std::string& name, unsigned int unit);
    // Linear filtering, repeat wrap and 2D texturing off on all eight units; unit 0 left active.
    void resetTextureUnits();
    // Render into the named square texture from now on; unbindFBO goes back to the window.
    void bindTextureFBO(const std::string& name);
    void unbindFBO();
    // The named target keeps its picture for later frames (see FBOManager::setSkipTransient).
    void markLasting(const std::string& name);
    bool isLasting(const std::string& name) const;
    // Logs the textures nothing ever bound.
    void dumpUnusedImages();

    // Null when no texture of that name was uploaded.
    const Texture* getTexture(const std::string& name) const;
    bool hasTexture(const std::string& name) const { return textures_.count(name) != 0; }
    FBOManager* fboManager() { return fboManager_.get(); }

    const std::map<std::string, Image>& images() const { return images_; }
    const std::map<std::string, TextureSettings>& settings() const { return settings_; }
    const std::map<std::string, Texture>& textures() const { return textures_; }

    // Forgets every image, setting, texture and the framebuffer objects without touching GL
    // (tests start from a clean manager; the GL objects die with their context).
    void clear();

    static constexpr const char* noTexture = "no texture";
    static constexpr int unitCount = 8;

private:
    void announceProgress(int steps) const
    {
        if (progress_.announce)
            progress_.announce(steps);
    }
    void advanceProgress(int steps) const
    {
        if (progress_.advance)
            progress_.advance(steps);
    }

    Progress progress_;
    TextureManager();

    std::map<std::string, Image> images_;
    std::map<std::string, Texture> textures_;
    std::map<std::string, TextureSettings> settings_;
    std::array<std::string, unitCount> boundNames_;
    std::unique_ptr<FBOManager> fboManager_;
};

} // namespace democore
