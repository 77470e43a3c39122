// ResourceBlocks: the script blocks that describe resources — texture settings, meshes,
// materials and render targets — read through the script reader and registered with the texture
// and mesh managers, and the texture settings written back out for the script dump. The demo, its
// tools and tests read a script with these blocks through loadScript.
#pragma once

#include "script/ScriptLoadResult.h"
#include "script/ScriptReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace democore {

class Image;
class Material;
class ScriptLoader;
struct MeshSettings;
struct TextureSettings;

class ResourceBlocks {
public:
    // A render target is at most this wide and high, and the render targets of one script load
    // together hold at most this many bytes (the demo's own take about 82 MB); a block beyond
    // either is reported and registers an empty image.
    static constexpr int MaxRenderTargetSide = 4096;
    static constexpr std::int64_t RenderTargetBudgetBytes = std::int64_t{128} << 20;

    // The "texture", "mesh", "material" and "rendertarget" blocks, each registered under its
    // name with the texture or mesh manager, whatever the block managed to set, closed or not.
    // With CheckOnly the blocks are read and their limits checked, but nothing is registered and
    // no render target image is made: for reading scripts that will not be shown (the fuzz harness).
    enum class Use { Register, CheckOnly };
    static void registerWith(ScriptLoader& loader, Use use = Use::Register);
    // The script at path read by a loader with these blocks registered, as the demo reads it,
    // into the process-wide stores.
    static ScriptLoadResult loadScript(const std::string& path);

    // Block parsers: each returns true when it reached the block's closing line.
    static bool parseTexture(ScriptReader& reader, TextureSettings& settings);
    static bool parseMesh(ScriptReader& reader, MeshSettings& settings);
    static bool parseMaterial(ScriptReader& reader, Material& material);
    // budgetLeft is what the load's render targets may still take; the block's image comes off it.
    static bool parseRenderTarget(ScriptReader& reader, Image& image, std::int64_t& budgetLeft);
    // The same up to the image: width and height are what the block asks for once it is within
    // the limits and the budget (which it comes off), and 0 when it is refused.
    static bool parseRenderTargetSize(ScriptReader& reader, int& width, int& height, std::int64_t& budgetLeft);

    // Appends the block of one texture's settings.
    static void dumpTextureSettings(const std::string& name, const TextureSettings& settings,
                                    std::vector<std::string>& lines);
    // Appends the blocks of every registered texture setting, in name order.
    static void dumpTextures(std::vector<std::string>& lines);
};

} // namespace democore
