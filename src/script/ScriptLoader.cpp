#include "script/ScriptLoader.h"

#include "audio/Bpm.h"
#include "audio/Event.h"
#include "audio/SyncManager.h"
#include "audio/TriggerSystem.h"
#include "core/FileUtils.h"
#include "core/Log.h"
#include "System.h"
#include "resources/Image.h"
#include "resources/Material.h"
#include "resources/MeshManager.h"
#include "resources/MeshSettings.h"
#include "resources/TextureManager.h"
#include "resources/TextureSettings.h"
#include "script/Params.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <utility>

namespace democore {

namespace {

constexpr const char* blankLineMessage = "blank line";

// Larger render targets than any GL texture could hold would only exhaust memory.
constexpr int maxRenderTargetSide = 16384;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void splitTokens(const std::string& text, ScriptLoader::Tokens& tokens)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
}

std::size_t skipBlanks(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

std::size_t skipDigits(const std::string& text, std::size_t i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// End of the longest prefix from start that reads as a decimal floating-point number, or start.
std::size_t floatPrefixEnd(const std::string& text, std::size_t start)
{
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t wholeStart = i;
    i = skipDigits(text, i);
    const bool wholeDigits = i > wholeStart;
    bool fractionDigits = false;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionEnd = skipDigits(text, i + 1);
        fractionDigits = fractionEnd > i + 1;
        if (wholeDigits || fractionDigits)
            i = fractionEnd;
    }
    if (!wholeDigits && !fractionDigits)
        return start;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t exponentEnd = skipDigits(text, j);
        if (exponentEnd > j)
            i = exponentEnd;
    }
    return i;
}

// End of the longest prefix from start that reads as a decimal integer, or start.
std::size_t intPrefixEnd(const std::string& text, std::size_t start)
{
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digitsEnd = skipDigits(text, i);
    return digitsEnd > i ? digitsEnd : start;
}

// The conversion itself goes through a classic-locale stream, so range checks match a stream's.
template <typename T>
bool streamRead(const std::string& number, T& out)
{
    std::istringstream in(number);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    if (in.fail())
        return false;
    out = value;
    return true;
}

bool parseBool(const std::string& text, bool& out)
{
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

bool parseBlendFactor(const std::string& text, unsigned int& out)
{
    static const std::array<std::pair<const char*, unsigned int>, 10> factors{{
        {"gl_zero", 0u},
        {"gl_one", 1u},
        {"gl_src_alpha", 0x302u},
        {"gl_one_minus_src_color", 0x301u},
        {"gl_one_minus_src_alpha", 0x303u},
        {"gl_dst_alpha", 0x304u},
        {"gl_one_minus_dst_alpha", 0x305u},
        {"gl_dst_color", 0x306u},
        {"gl_one_minus_dst_color", 0x307u},
        {"gl_src_alpha_saturate", 0x308u},
    }};
    for (const auto& [name, value] : factors)
        if (text == name) {
            out = value;
            return true;
        }
    return false;
}

bool parseFloats(const ScriptLoader::Tokens& tokens, std::size_t first, std::size_t count, float* out)
{
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i)
        ok = ScriptLoader::parseFloat(tokens[first + i], out[i]) && ok;
    return ok;
}

bool isNamedBlock(const std::string& keyword)
{
    return keyword == "texture" || keyword == "mesh" || keyword == "material" || keyword == "rendertarget" ||
           keyword == "bpm" || keyword == "trigger" || keyword == "event";
}

} // namespace

bool ScriptLoader::parseFloat(const std::string& text, float& out)
{
    const std::size_t start = skipBlanks(text);
    const std::size_t end = floatPrefixEnd(text, start);
    return end > start && streamRead(text.substr(start, end - start), out);
}

bool ScriptLoader::parseInt(const std::string& text, int& out)
{
    const std::size_t start = skipBlanks(text);
    const std::size_t end = intPrefixEnd(text, start);
    return end > start && streamRead(text.substr(start, end - start), out);
}

bool ScriptLoader::readFile(const std::string& path)
{
    const std::string native = nativePath(path);
    std::error_code error;
    std::ifstream in;
    if (!std::filesystem::is_directory(native, error))
        in.open(native, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        Log::write("ScriptLoader::readFile() - cannot open file ", path, " for reading!");
        return false;
    }

    lines_.clear();
    bool inComment = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The file is text: a CR before the line feed belongs to the line ending.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Only a line's first two characters open or close a comment.
        if (line.size() >= 2 && line.compare(0, 2, "/*") == 0) {
            inComment = true;
            continue;
        }
        if (line.size() >= 2 && line.compare(0, 2, "*/") == 0) {
            inComment = false;
            continue;
        }
        if (inComment)
            continue;
        if (line[0] == ';' || line[0] == '#')
            continue;
        line = toLower(line);
        // Deleted, not replaced: a TAB between two words joins them.
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ';' || c == '\t'; }),
                   line.end());
        if (!line.empty())
            lines_.push_back(ScriptLine{number, line});
    }
    lineCount_ = static_cast<int>(lines_.size());
    return true;
}

bool ScriptLoader::nextLine(Tokens& tokens)
{
    if (nextIndex_ >= lineCount_)
        return false;
    const ScriptLine& line = lines_[static_cast<std::size_t>(nextIndex_)];
    tokens.clear();
    splitTokens(line.text, tokens);
    lastLineNumber_ = line.lineNumber;
    ++nextIndex_;
    return true;
}

void ScriptLoader::reportError(const std::string& message)
{
    Log::write("!! parse error on line(", lastLineNumber_, ") : ", message);
}

bool ScriptLoader::loadScript(const std::string& path)
{
    Log::write("loading script ", path);
    if (!readFile(path)) {
        // Nothing is cleared: a failed reload keeps what the last good load set.
        Log::write("cannot open script file ", path, " for reading!");
        Log::write("Parsing done!");
        return true;
    }

    nextIndex_ = 0;
    lastLineNumber_ = 0;
    SyncManager::instance().clear();
    Params::instance().clear();

    Tokens tokens;
    for (;;) {
        tokens.clear();
        if (!nextLine(tokens))
            break;
        if (tokens.empty()) {
            reportError(blankLineMessage);
            continue;
        }
        const std::string keyword = tokens[0];
        if (keyword == "namespace") {
            if (tokens.size() == 2) {
                currentNamespace_ = toLower(tokens[1]);
                parseNamespace(Params::instance());
            } else {
                reportError("namespace declaration must have exactly 2 tokens");
            }
            continue;
        }
        if (keyword == "config") {
            // The config block's name is never used, so a header without one is fine.
            parseConfig(System::instance());
            continue;
        }
        if (!isNamedBlock(keyword)) {
            reportError("unknown block");
            continue;
        }
        if (tokens.size() < 2) {
            reportError(keyword + " declaration must have a name");
            continue;
        }
        const std::string name = tokens[1];
        // Whatever the block managed to set is registered, closed or not.
        if (keyword == "texture") {
            TextureSettings settings;
            parseTexture(settings);
            TextureManager::instance().addTextureSettings(name, settings);
        } else if (keyword == "mesh") {
            MeshSettings settings;
            parseMesh(settings);
            MeshManager::instance().addSettings(name, settings);
        } else if (keyword == "material") {
            Material material;
            parseMaterial(material);
            MeshManager::instance().addMaterial(name, material);
        } else if (keyword == "rendertarget") {
            Image image;
            parseRenderTarget(image);
            TextureManager::instance().addImage(name, std::move(image));
        } else if (keyword == "bpm") {
            Bpm bpm;
            bpm.setName(name);
            parseBpm(bpm);
            SyncManager::instance().addBpm(name, bpm);
        } else if (keyword == "trigger") {
            TriggerSystem triggers;
            parseTrigger(triggers);
            SyncManager::instance().addTriggers(name, triggers);
        } else {
            Event event;
            parseEvent(event);
            SyncManager::instance().addEvent(name, event);
        }
    }

    Log::write("Parsing done!");
    return true;
}

bool ScriptLoader::openBlock(Tokens& tokens, const char* startMessage)
{
    tokens.clear();
    if (!nextLine(tokens) || tokens.empty() || tokens[0] != "{") {
        reportError(startMessage);
        return false;
    }
    return true;
}

ScriptLoader::BlockEnd ScriptLoader::readBodyLines(const std::function<bool(const Tokens&)>& handleLine)
{
    Tokens tokens;
    for (;;) {
        tokens.clear();
        if (!nextLine(tokens)) {
            reportUnclosed();
            return BlockEnd::EndOfFile;
        }
        if (tokens.empty())
            reportError(blankLineMessage);
        else if (tokens[0] == "}")
            return BlockEnd::Closed;
        else if (!handleLine(tokens))
            return BlockEnd::Abandoned;
    }
}

ScriptLoader::BlockEnd ScriptLoader::readKeyLines(const std::function<void(const Tokens&)>& handleKey)
{
    return readBodyLines([&](const Tokens& line) {
        if (line.size() < 2) {
            reportError("\"" + line[0] + "\" must be followed by = and a value");
            return true;
        }
        if (line[1] != "=") {
            reportError("syntax error");
            return false;
        }
        handleKey(line);
        return true;
    });
}

bool ScriptLoader::readLinesUntilClose(const std::function<void(const Tokens&)>& handleLine)
{
    return readBodyLines([&](const Tokens& line) {
        handleLine(line);
        return true;
    }) == BlockEnd::Closed;
}

bool ScriptLoader::hasValues(const Tokens& tokens, std::size_t first, std::size_t count, const std::string& what)
{
    if (tokens.size() >= first + count)
        return true;
    reportError(what + " needs " + (count == 1 ? std::string("a value") : std::to_string(count) + " values"));
    return false;
}

void ScriptLoader::unknownSymbol(const std::string& key)
{
    reportError("unknown symbol \"" + key + "\"");
}

void ScriptLoader::reportUnclosed()
{
    reportError("end of file before the closing }");
}

bool ScriptLoader::parseNamespace(Params& params)
{
    Tokens tokens;
    if (!openBlock(tokens, "namespace must start with {"))
        return false;
    return readLinesUntilClose([&](const Tokens& line) { parseParameterLine(params, line); });
}

void ScriptLoader::parseParameterLine(Params& params, const Tokens& tokens)
{
    if (tokens.size() < 3) {
        reportError("parameter line needs a type, a key, = and a value");
        return;
    }
    // A misplaced "=" is reported, but the value is still read.
    if (tokens[2] != "=")
        reportError("syntax error");

    const std::string& type = tokens[0];
    const std::string& key = tokens[1];
    const std::string what = type + " \"" + key + "\"";
    const std::string& ns = currentNamespace_;
    float f[4] = {};

    if (type == "float") {
        if (!hasValues(tokens, 3, 1, what))
            return;
        if (parseFloat(tokens[3], f[0]))
            params.addFloat(ns, key, f[0]);
        else
            reportError("cannot parse float");
    } else if (type == "int") {
        if (!hasValues(tokens, 3, 1, what))
            return;
        int value = 0;
        if (parseInt(tokens[3], value))
            params.addInt(ns, key, value);
        else
            reportError("cannot parse int");
    } else if (type == "bool") {
        if (!hasValues(tokens, 3, 1, what))
            return;
        bool value = false;
        if (parseBool(tokens[3], value))
            params.addBool(ns, key, value);
        else
            reportError("cannot parse bool");
    } else if (type == "blendmode") {
        if (!hasValues(tokens, 3, 1, what))
            return;
        unsigned int value = 0;
        if (parseBlendFactor(tokens[3], value))
            params.addBlendmode(ns, key, value);
        else
            reportError("cannot parse blendmode");
    } else if (type == "vector3") {
        if (!hasValues(tokens, 3, 3, what))
            return;
        if (parseFloats(tokens, 3, 3, f))
            params.addVector3(ns, key, demomath::Vector3(f[0], f[1], f[2]));
        else
            reportError("cannot parse vector3");
    } else if (type == "range") {
        if (!hasValues(tokens, 3, 2, what))
            return;
        if (parseFloats(tokens, 3, 2, f))
            params.addRange(ns, key, demomath::Range(f[0], f[1]));
        else
            reportError("cannot parse range");
    } else if (type == "color3") {
        if (!hasValues(tokens, 3, 3, what))
            return;
        if (parseFloats(tokens, 3, 3, f))
            params.addColor3(ns, key, demomath::Color3(f[0], f[1], f[2]));
        else
            reportError("cannot parse color3");
    } else if (type == "color4") {
        if (!hasValues(tokens, 3, 4, what))
            return;
        if (parseFloats(tokens, 3, 4, f))
            params.addColor4(ns, key, demomath::Color4(f[0], f[1], f[2], f[3]));
        else
            reportError("cannot parse color4");
    } else if (type == "string") {
        // An empty string is a value too, so no value token is needed.
        std::string value;
        for (std::size_t i = 3; i < tokens.size(); ++i) {
            if (i > 3)
                value += ' ';
            value += tokens[i];
        }
        params.addString(ns, key, value);
    } else {
        unknownSymbol(type);
    }
}

bool ScriptLoader::parseConfig(System& system)
{
    Tokens tokens;
    if (!openBlock(tokens, "config must start with {"))
        return false;
    return readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "sound" || key == "developermode") {
            if (!hasValues(line, 2, 1, key))
                return;
            bool on = false;
            if (!parseBool(line[2], on))
                reportError("cannot parse " + key);
            else if (key == "sound")
                system.setSoundEnabled(on);
            else
                system.setDeveloperMode(on);
        } else if (key == "song") {
            if (hasValues(line, 2, 1, key))
                system.setSong(line[2]);
        } else if (key == "endtime" || key == "jumptime") {
            if (!hasValues(line, 2, 1, key))
                return;
            int ms = 0;
            const bool ok = parseInt(line[2], ms);
            if (!ok) {
                reportError("cannot parse " + key + " number");
                ms = 100;
            }
            if (key == "endtime")
                system.setEndTime(ms);
            else
                system.setJumpTime(ms);
        } else {
            unknownSymbol(key);
        }
    }) == BlockEnd::Closed;
}

bool ScriptLoader::parseTexture(TextureSettings& settings)
{
    // The texture block has always shared the config block's start message.
    Tokens tokens;
    if (!openBlock(tokens, "config must start with {"))
        return false;
    return readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "upload" || key == "retain" || key == "mipmap") {
            if (!hasValues(line, 2, 1, key))
                return;
            bool on = false;
            if (!parseBool(line[2], on))
                reportError(key == "mipmap" ? std::string("cannot parse texture mipmap ") : "cannot parse texture " + key);
            else if (key == "upload")
                settings.upload = on;
            else if (key == "retain")
                settings.retain = on;
            else
                settings.mipmap = on;
        } else if (key == "filter") {
            if (!hasValues(line, 2, 1, key))
                return;
            if (line[2] == "linear" || line[2] == "nearest")
                settings.linearFilter = line[2] == "linear";
            else
                reportError("cannot parse texture filter");
        } else if (key == "wrap") {
            if (!hasValues(line, 2, 1, key))
                return;
            if (line[2] == "repeat" || line[2] == "clamp")
                settings.repeatWrap = line[2] == "repeat";
            else
                reportError("cannot parse texture wrap mode");
        } else {
            unknownSymbol(key);
        }
    }) == BlockEnd::Closed;
}

bool ScriptLoader::parseMesh(MeshSettings& settings)
{
    Tokens tokens;
    if (!openBlock(tokens, "mesh must start with {"))
        return false;
    return readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        // The error texts are shared between key pairs, as they always were.
        bool MeshSettings::*flag = nullptr;
        const char* message = nullptr;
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
            if (hasValues(line, 2, 1, key))
                settings.texture = line[2];
            return;
        } else {
            unknownSymbol(key);
            return;
        }
        if (!hasValues(line, 2, 1, key))
            return;
        bool on = false;
        if (parseBool(line[2], on))
            settings.*flag = on;
        else
            reportError(message);
    }) == BlockEnd::Closed;
}

bool ScriptLoader::parseMaterial(Material& material)
{
    Tokens tokens;
    if (!openBlock(tokens, "material must start with {"))
        return false;
    material = Material();
    return readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        float rgb[3] = {};
        if (key == "diffuse" || key == "specular" || key == "ambient") {
            if (!hasValues(line, 2, 3, key))
                return;
            if (!parseFloats(line, 2, 3, rgb))
                reportError("cannot parse material " + key);
            else if (key == "diffuse")
                material.setDiffuse(rgb[0], rgb[1], rgb[2]);
            else if (key == "specular")
                material.setSpecular(rgb[0], rgb[1], rgb[2]);
            else
                material.setAmbient(rgb[0], rgb[1], rgb[2]);
        } else if (key == "shininess") {
            if (!hasValues(line, 2, 1, key))
                return;
            // An unreadable shininess is ignored without a message.
            if (parseFloat(line[2], rgb[0]))
                material.setShininess(rgb[0]);
        } else {
            unknownSymbol(key);
        }
    }) == BlockEnd::Closed;
}

bool ScriptLoader::parseRenderTarget(Image& image)
{
    Tokens tokens;
    if (!openBlock(tokens, "Rendertarget must start with {"))
        return false;
    int width = 0;
    int height = 0;
    const BlockEnd end = readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "width" || key == "height") {
            if (!hasValues(line, 2, 1, key))
                return;
            if (!parseInt(line[2], key == "width" ? width : height))
                reportError("cannot parse rendertarget " + key + "!");
        } else {
            unknownSymbol(key);
        }
    });
    // The end of the file closes the block.
    if (end == BlockEnd::Abandoned)
        return false;
    if (width <= 0 || height <= 0)
        reportError("rendertarget definition incomplete!");
    else if (width > maxRenderTargetSide || height > maxRenderTargetSide)
        reportError("rendertarget size too large!");
    else
        image = createBlankImage(width, height);
    return end == BlockEnd::Closed;
}

bool ScriptLoader::parseBpm(Bpm& bpm)
{
    Tokens tokens;
    if (!openBlock(tokens, "BPM must start with {"))
        return false;
    return readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "bpm") {
            if (!hasValues(line, 2, 1, key))
                return;
            float value = 0.0f;
            if (parseFloat(line[2], value))
                bpm.setBpm(value);
            else
                reportError("cannot parse BPM value!");
        } else if (key == "offset") {
            if (!hasValues(line, 2, 1, key))
                return;
            int value = 0;
            if (parseInt(line[2], value))
                bpm.setOffset(value);
            else
                reportError("cannot parse BPM offset!");
        } else {
            unknownSymbol(key);
        }
    }) == BlockEnd::Closed;
}

bool ScriptLoader::parseTrigger(TriggerSystem& triggers)
{
    // The trigger block has always shared the bpm block's start message.
    Tokens tokens;
    if (!openBlock(tokens, "BPM must start with {"))
        return false;
    return readLinesUntilClose([&](const Tokens& line) {
        int time = 0;
        int length = 0;
        bool ok = parseInt(line[0], time);
        if (!ok)
            reportError("cannot parse trigger time!");
        if (line.size() < 2) {
            reportError("trigger line needs a time and a length");
            return;
        }
        if (!parseInt(line[1], length)) {
            reportError("cannot parse trigger length!");
            ok = false;
        }
        // A trigger with an unreadable number would fire at a time nobody wrote.
        if (ok)
            triggers.add(time, length);
    });
}

bool ScriptLoader::parseEvent(Event& event)
{
    Tokens tokens;
    if (!openBlock(tokens, "Event must start with {"))
        return false;
    return readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "time" || key == "length") {
            if (!hasValues(line, 2, 1, key))
                return;
            int value = 0;
            if (!parseInt(line[2], value))
                reportError(key == "time" ? "cannot parse event time!" : "cannot parse event value!");
            else if (key == "time")
                event.setTime(value);
            else
                event.setLength(value);
        } else {
            unknownSymbol(key);
        }
    }) == BlockEnd::Closed;
}

} // namespace democore
