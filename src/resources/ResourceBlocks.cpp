/*
 * Gives the script loader one handler for each of four block kinds. A handler reads its block into
 * a fresh object through ScriptReader and, unless only checking, stores it in the TextureManager
 * or MeshManager singleton. The parsers share one shape: openBlock takes the start, then
 * readKeyLines passes each line to a lambda that checks the value count, parses the value and sets
 * the field. Render targets also draw on a byte budget that is carried from block to block. The
 * dump functions go the other way and write texture settings back as script lines.
 */
#include "resources/ResourceBlocks.h"

#include "core/TextParse.h"
#include "resources/Image.h"
#include "resources/Material.h"
#include "resources/MeshManager.h"
#include "resources/MeshSettings.h"
#include "resources/TextureManager.h"
#include "resources/TextureSettings.h"
#include "script/ScriptLoader.h"

#include <utility>

namespace democore {

namespace {

const char* boolWord(bool value)
{
    return value ? "true" : "false";
}

} // namespace

ScriptLoadResult ResourceBlocks::loadScript(const std::string& path)
{
    // The loader, its handlers and their render target budget last for this call only; what the
    // script declared lives on in the managers.
    ScriptLoader loader;
    registerWith(loader);
    return loader.load(path);
}

void ResourceBlocks::registerWith(ScriptLoader& loader, Use use)
{
    // Checking only, the blocks are read as for the demo and their settings dropped.
    const bool keep = use == Use::Register;
    // keep is captured by value because the handlers run after registerWith has returned.
    loader.setBlockHandler("texture", [keep](const std::string& name, ScriptReader& reader) {
        TextureSettings settings;
        parseTexture(reader, settings);
        if (keep)
            TextureManager::instance().addTextureSettings(name, settings);
    });
    loader.setBlockHandler("mesh", [keep](const std::string& name, ScriptReader& reader) {
        MeshSettings settings;
        parseMesh(reader, settings);
        if (keep)
            MeshManager::instance().addSettings(name, settings);
    });
    loader.setBlockHandler("material", [keep](const std::string& name, ScriptReader& reader) {
        Material material;
        parseMaterial(reader, material);
        if (keep)
            MeshManager::instance().addMaterial(name, material);
    });
    // Each load starts with the whole budget; checking only, no image is made.
    loader.setBlockHandler("rendertarget", [keep, budgetLeft = RenderTargetBudgetBytes](const std::string& name,
                                                                                        ScriptReader& reader) mutable {
        // The handler owns budgetLeft, and being mutable it lowers the same number from one block
        // to the next. Checking goes through the same size parser, so it reports the same errors
        // as a real load.
        if (!keep) {
            int width = 0;
            int height = 0;
            parseRenderTargetSize(reader, width, height, budgetLeft);
            return;
        }
        Image image;
        parseRenderTarget(reader, image, budgetLeft);
        // This runs for a refused block too, so the name is registered either way.
        TextureManager::instance().addImage(name, std::move(image));
    });
}

bool ResourceBlocks::parseTexture(ScriptReader& reader, TextureSettings& settings)
{
    // The texture block has always shared the config block's start message.
    ScriptReader::Tokens tokens;
    if (!reader.openBlock(tokens, "config must start with {"))
        return false;
    // A return inside the lambda ends only the current line, and reading goes on with the next.
    // The result depends on how the block ended, not on whether its lines were good.
    return reader.readKeyLines([&](const ScriptReader::Tokens& line) {
        const std::string& key = line[0];
        if (key == "upload" || key == "retain" || key == "mipmap") {
            // A line such as "mipmap = true" has the key at index 0 and its value at index 2,
            // hence one value from index 2 on.
            if (!reader.hasValues(line, 2, 1, key))
                return;
            bool on = false;
            // The value is parsed into a local first, so an unreadable word leaves the setting as
            // it was. The mipmap message differs from the others by its trailing space.
            if (!TextParse::parseBool(line[2], on))
                reader.reportError(key == "mipmap" ? std::string("cannot parse texture mipmap ") : "cannot parse texture " + key);
            else if (key == "upload")
                settings.upload = on;
            else if (key == "retain")
                settings.retain = on;
            else
                settings.mipmap = on;
        } else if (key == "filter") {
            if (!reader.hasValues(line, 2, 1, key))
                return;
            // Both words are tested before the comparison is stored; otherwise a misspelt "linear"
            // would silently mean nearest. The wrap key works the same way.
            if (line[2] == "linear" || line[2] == "nearest")
                settings.linearFilter = line[2] == "linear";
            else
                reader.reportError("cannot parse texture filter");
        } else if (key == "wrap") {
            if (!reader.hasValues(line, 2, 1, key))
                return;
            if (line[2] == "repeat" || line[2] == "clamp")
                settings.repeatWrap = line[2] == "repeat";
            else
                reader.reportError("cannot parse texture wrap mode");
        } else {
            reader.unknownSymbol(key);
        }
    }) == ScriptReader::BlockEnd::Closed;
}

bool ResourceBlocks::parseMesh(ScriptReader& reader, MeshSettings& settings)
{
    ScriptReader::Tokens tokens;
    if (!reader.openBlock(tokens, "mesh must start with {"))
        return false;
    return reader.readKeyLines([&](const ScriptReader::Tokens& line) {
        const std::string& key = line[0];
        // The error texts are shared between key pairs, as they always were.
        bool MeshSettings::*flag = nullptr;
        const char* message = nullptr;
        // A boolean key only picks the member to set and its error text; the parsing after the
        // chain is shared. A new boolean key must set both, because writing through a null member
        // pointer is undefined.
        if (key == "usevbo") {
            flag = &MeshSettings::useVbo;
            message = "cannot parse mesh vbo";
        } else if (key == "retain") {
            flag = &MeshSettings::retain;
            message = "cannot parse mesh vbo";
        } else if (key == "usefacenormals") {
            flag = &MeshSettings::useFaceNormals;
            message = "cannot parse mesh facenormals";
        } else if (key == "calculatenormals") {
            flag = &MeshSettings::calculateNormals;
            message = "cannot parse mesh facenormals";
        } else if (key == "autotexture") {
            flag = &MeshSettings::autoTexture;
            message = "cannot parse mesh autotexture";
        } else if (key == "texture") {
            // The one key that is not boolean, so it stores its word here and returns before the
            // shared parsing. Whether a texture of that name exists is not checked.
            if (reader.hasValues(line, 2, 1, key))
                settings.texture = line[2];
            return;
        } else {
            // The return keeps a null flag from reaching the assignment below.
            reader.unknownSymbol(key);
            return;
        }
        if (!reader.hasValues(line, 2, 1, key))
            return;
        bool on = false;
        if (TextParse::parseBool(line[2], on))
            settings.*flag = on;
        else
            reader.reportError(message);
    }) == ScriptReader::BlockEnd::Closed;
}

bool ResourceBlocks::parseMaterial(ScriptReader& reader, Material& material)
{
    ScriptReader::Tokens tokens;
    if (!reader.openBlock(tokens, "material must start with {"))
        return false;
    // Reset only once the block has opened: with a missing brace the caller's material stays
    // untouched, otherwise keys not given end up at the defaults. The texture and mesh parsers
    // keep the caller's values instead.
    material = Material();
    return reader.readKeyLines([&](const ScriptReader::Tokens& line) {
        const std::string& key = line[0];
        float rgb[3] = {};
        if (key == "diffuse" || key == "specular" || key == "ambient") {
            if (!reader.hasValues(line, 2, 3, key))
                return;
            // The colour is set only when all three numbers parse, so it is never half changed. In
            // "diffuse = 1 0.5 0" they are tokens 2 to 4.
            if (!ScriptReader::parseFloats(line, 2, 3, rgb))
                reader.reportError("cannot parse material " + key);
            else if (key == "diffuse")
                material.setDiffuse(rgb[0], rgb[1], rgb[2]);
            else if (key == "specular")
                material.setSpecular(rgb[0], rgb[1], rgb[2]);
            else
                material.setAmbient(rgb[0], rgb[1], rgb[2]);
        } else if (key == "shininess") {
            if (!reader.hasValues(line, 2, 1, key))
                return;
            // An unreadable shininess is ignored without a message.
            if (TextParse::parseFloat(line[2], rgb[0]))
                material.setShininess(rgb[0]);
        } else {
            reader.unknownSymbol(key);
        }
    }) == ScriptReader::BlockEnd::Closed;
}

bool ResourceBlocks::parseRenderTarget(ScriptReader& reader, Image& image, std::int64_t& budgetLeft)
{
    int width = 0;
    int height = 0;
    const bool closed = parseRenderTargetSize(reader, width, height, budgetLeft);
    // Both sizes are 0 unless the block was accepted, and then image is left as the caller passed
    // it.
    if (width > 0 && height > 0)
        image = createBlankImage(width, height);
    return closed;
}

bool ResourceBlocks::parseRenderTargetSize(ScriptReader& reader, int& width, int& height, std::int64_t& budgetLeft)
{
    // Zeroed first so that every early return reads as a refusal.
    width = 0;
    height = 0;
    ScriptReader::Tokens tokens;
    if (!reader.openBlock(tokens, "Rendertarget must start with {"))
        return false;
    // Kept apart from width and height, which change only after all checks have passed. The two
    // keys may come in either order.
    int askedWidth = 0;
    int askedHeight = 0;
    const ScriptReader::BlockEnd end = reader.readKeyLines([&](const ScriptReader::Tokens& line) {
        const std::string& key = line[0];
        if (key == "width" || key == "height") {
            if (!reader.hasValues(line, 2, 1, key))
                return;
            if (!TextParse::parseInt(line[2], key == "width" ? askedWidth : askedHeight))
                reader.reportError("cannot parse rendertarget " + key + "!");
        } else {
            reader.unknownSymbol(key);
        }
    });
    // The end of the file closes the block.
    if (end == ScriptReader::BlockEnd::Abandoned)
        return false;
    const std::int64_t bytes = std::int64_t{askedWidth} * askedHeight * 4;
    // At most one of these errors is reported per block. A size never given is still 0 and so
    // counts as incomplete, as does a negative one.
    if (askedWidth <= 0 || askedHeight <= 0) {
        reader.reportError("rendertarget definition incomplete!");
    } else if (askedWidth > MaxRenderTargetSide || askedHeight > MaxRenderTargetSide) {
        reader.reportError("rendertarget size too large!");
    } else if (bytes > budgetLeft) {
        // The message names the whole budget, 128 MiB, not what is left of it.
        reader.reportError("rendertargets over their memory budget of " +
                           std::to_string(RenderTargetBudgetBytes >> 20) + " MiB!");
    } else {
        // Only an accepted block pays. At four bytes a pixel, 4096 by 4096 takes 64 MiB, so two
        // such targets fit exactly and any further one is refused.
        budgetLeft -= bytes;
        width = askedWidth;
        height = askedHeight;
    }
    // Being accepted and being closed are separate answers: a block cut off by the end of the file
    // can have its size granted and charged and still return false.
    return end == ScriptReader::BlockEnd::Closed;
}

// Writes all five keys, defaults included. The wrap and filter words must stay the ones
// parseTexture compares with, or a dumped block could not be read back.
void ResourceBlocks::dumpTextureSettings(const std::string& name, const TextureSettings& settings,
                                         std::vector<std::string>& lines)
{
    lines.push_back("texture " + name);
    lines.push_back("{");
    lines.push_back(std::string("\tmipmap = ") + boolWord(settings.mipmap));
    lines.push_back(std::string("\twrap = ") + (settings.repeatWrap ? "repeat" : "clamp"));
    lines.push_back(std::string("\tfilter = ") + (settings.linearFilter ? "linear" : "nearest"));
    lines.push_back(std::string("\tretain = ") + boolWord(settings.retain));
    lines.push_back(std::string("\tupload = ") + boolWord(settings.upload));
    lines.push_back("}");
}

void ResourceBlocks::dumpTextures(std::vector<std::string>& lines)
{
    // This is the store the texture handler fills; blocks read with CheckOnly never reach it.
    for (const auto& [name, settings] : TextureManager::instance().settings())
        dumpTextureSettings(name, settings, lines);
}

} // namespace democore
