#include "script/ScriptLoader.h"

#include "sync/Bpm.h"
#include "sync/Event.h"
#include "sync/SyncManager.h"
#include "sync/TriggerSystem.h"
#include "core/FileUtils.h"
#include "core/LoadProblems.h"
#include "core/Log.h"
#include "core/TextParse.h"
#include "script/Params.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace democore {

namespace {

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

// One typed parameter line: how many value tokens follow "=" and how they are read and stored.
struct ParameterType {
    const char* name;
    std::size_t values;
    bool (*store)(Params& params, const std::string& ns, const std::string& key, const ScriptReader::Tokens& tokens);
};

constexpr std::size_t FirstValue = 3;

// Reads N floats from the first value token on and hands them to store; false when any cannot be read.
template <std::size_t N, typename Store>
bool storeFloats(const ScriptReader::Tokens& tokens, Store store)
{
    float f[N] = {};
    if (!ScriptReader::parseFloats(tokens, FirstValue, N, f))
        return false;
    store(f);
    return true;
}

// Reads one value token with parse and hands the value to store; false when it cannot be read.
template <typename T, typename Parse, typename Store>
bool storeOne(const ScriptReader::Tokens& tokens, Parse parse, Store store)
{
    T value{};
    if (!parse(tokens[FirstValue], value))
        return false;
    store(value);
    return true;
}

using Tokens = ScriptReader::Tokens;

const ParameterType ParameterTypes[] = {
    {"float", 1,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeOne<float>(t, TextParse::parseFloat, [&](float v) { p.addFloat(ns, key, v); });
     }},
    {"int", 1,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeOne<int>(t, TextParse::parseInt, [&](int v) { p.addInt(ns, key, v); });
     }},
    {"bool", 1,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeOne<bool>(t, TextParse::parseBool, [&](bool v) { p.addBool(ns, key, v); });
     }},
    {"blendmode", 1,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeOne<unsigned int>(t, parseBlendFactor, [&](unsigned int v) { p.addBlendmode(ns, key, v); });
     }},
    {"vector3", 3,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeFloats<3>(t, [&](const float* f) { p.addVector3(ns, key, demomath::Vector3(f[0], f[1], f[2])); });
     }},
    {"range", 2,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeFloats<2>(t, [&](const float* f) { p.addRange(ns, key, demomath::Range(f[0], f[1])); });
     }},
    {"color3", 3,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeFloats<3>(t, [&](const float* f) { p.addColor3(ns, key, demomath::Color3(f[0], f[1], f[2])); });
     }},
    {"color4", 4,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeFloats<4>(
             t, [&](const float* f) { p.addColor4(ns, key, demomath::Color4(f[0], f[1], f[2], f[3])); });
     }},
};

} // namespace

void ScriptLoader::setBlockHandler(const std::string& keyword, BlockHandler handler)
{
    handlers_[keyword] = std::move(handler);
}

bool ScriptLoader::parseFloat(const std::string& text, float& out)
{
    return TextParse::parseFloat(text, out);
}

bool ScriptLoader::parseInt(const std::string& text, int& out)
{
    return TextParse::parseInt(text, out);
}

ScriptLoadResult ScriptLoader::load(const std::string& path)
{
    return load(path, Params::instance(), SyncManager::instance());
}

ScriptLoadResult ScriptLoader::load(const std::string& path, Params& params, SyncManager& sync)
{
    ScriptLoadResult result;
    Log::write("loading script ", path);
    if (!reader_.readFile(path)) {
        // Nothing is cleared: a failed reload keeps what the last good load set.
        Log::write("cannot open script file ", path, " for reading!");
        result.problems.add(LoadProblems::Source::Script, "cannot open script file " + path);
        Log::write("Parsing done!");
        return result;
    }
    return parseRead(params, sync);
}

ScriptLoadResult ScriptLoader::loadText(const std::string& name, std::string_view text, Params& params,
                                        SyncManager& sync)
{
    Log::write("loading script ", name);
    reader_.readText(name, text);
    return parseRead(params, sync);
}

ScriptLoadResult ScriptLoader::parseRead(Params& params, SyncManager& sync)
{
    ScriptLoadResult result;
    result.read = true;
    reader_.setProblems(&result.problems);
    sync.clear();
    params.clear();

    Tokens tokens;
    for (;;) {
        tokens.clear();
        if (!reader_.nextLine(tokens))
            break;
        if (tokens.empty()) {
            reader_.reportError(ScriptReader::BlankLineMessage);
            continue;
        }
        const std::string keyword = tokens[0];
        if (keyword == "namespace") {
            if (tokens.size() == 2) {
                currentNamespace_ = toLower(tokens[1]);
                parseNamespace(params);
            } else {
                reader_.reportError("namespace declaration must have exactly 2 tokens");
            }
            continue;
        }
        if (keyword == "config") {
            // The config block's name is never used, so a header without one is fine.
            parseConfig(result.config);
            continue;
        }
        const auto handler = handlers_.find(keyword);
        const bool builtIn = keyword == "bpm" || keyword == "trigger" || keyword == "event";
        if (!builtIn && handler == handlers_.end()) {
            reader_.reportError("unknown block");
            continue;
        }
        if (tokens.size() < 2) {
            reader_.reportError(keyword + " declaration must have a name");
            continue;
        }
        const std::string name = tokens[1];
        // Whatever the block managed to set is registered, closed or not.
        if (!builtIn) {
            handler->second(name, reader_);
        } else if (keyword == "bpm") {
            Bpm bpm;
            bpm.setName(name);
            parseBpm(bpm);
            sync.addBpm(name, bpm);
        } else if (keyword == "trigger") {
            TriggerSystem triggers;
            parseTrigger(triggers);
            sync.addTriggers(name, triggers);
        } else {
            Event event;
            parseEvent(event);
            sync.addEvent(name, event);
        }
    }

    reader_.setProblems(nullptr);
    Log::write("Parsing done!");
    return result;
}

bool ScriptLoader::parseNamespace(Params& params)
{
    Tokens tokens;
    if (!reader_.openBlock(tokens, "namespace must start with {"))
        return false;
    return reader_.readLinesUntilClose([&](const Tokens& line) { parseParameterLine(params, line); });
}

void ScriptLoader::parseParameterLine(Params& params, const Tokens& tokens)
{
    if (tokens.size() < 3) {
        reader_.reportError("parameter line needs a type, a key, = and a value");
        return;
    }
    // A misplaced "=" is reported, but the value is still read.
    if (tokens[2] != "=")
        reader_.reportError("syntax error");

    const std::string& type = tokens[0];
    const std::string& key = tokens[1];
    const std::string& ns = currentNamespace_;
    if (type == "string") {
        // An empty string is a value too, so no value token is needed.
        std::string value;
        for (std::size_t i = 3; i < tokens.size(); ++i) {
            if (i > 3)
                value += ' ';
            value += tokens[i];
        }
        params.addString(ns, key, value);
        return;
    }
    const auto found = std::find_if(std::begin(ParameterTypes), std::end(ParameterTypes),
                                    [&type](const ParameterType& t) { return type == t.name; });
    if (found == std::end(ParameterTypes)) {
        reader_.unknownSymbol(type);
        return;
    }
    if (!reader_.hasValues(tokens, 3, found->values, type + " \"" + key + "\""))
        return;
    if (!found->store(params, ns, key, tokens))
        reader_.reportError(std::string("cannot parse ") + found->name);
}

bool ScriptLoader::parseConfig(ScriptConfig& config)
{
    Tokens tokens;
    if (!reader_.openBlock(tokens, "config must start with {"))
        return false;
    return reader_.readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "sound" || key == "developermode") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            bool on = false;
            if (!TextParse::parseBool(line[2], on))
                reader_.reportError("cannot parse " + key);
            else if (key == "sound")
                config.sound = on;
            else
                config.developerMode = on;
        } else if (key == "song") {
            if (reader_.hasValues(line, 2, 1, key))
                config.song = line[2];
        } else if (key == "endtime" || key == "jumptime") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            int ms = 0;
            const bool ok = TextParse::parseInt(line[2], ms);
            if (!ok) {
                reader_.reportError("cannot parse " + key + " number");
                ms = 100;
            }
            if (key == "endtime")
                config.endTime = ms;
            else
                config.jumpTime = ms;
        } else {
            reader_.unknownSymbol(key);
        }
    }) == ScriptReader::BlockEnd::Closed;
}

bool ScriptLoader::parseBpm(Bpm& bpm)
{
    Tokens tokens;
    if (!reader_.openBlock(tokens, "BPM must start with {"))
        return false;
    return reader_.readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "bpm") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            float value = 0.0f;
            if (TextParse::parseFloat(line[2], value))
                bpm.setBpm(value);
            else
                reader_.reportError("cannot parse BPM value!");
        } else if (key == "offset") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            int value = 0;
            if (TextParse::parseInt(line[2], value))
                bpm.setOffset(value);
            else
                reader_.reportError("cannot parse BPM offset!");
        } else {
            reader_.unknownSymbol(key);
        }
    }) == ScriptReader::BlockEnd::Closed;
}

bool ScriptLoader::parseTrigger(TriggerSystem& triggers)
{
    // The trigger block has always shared the bpm block's start message.
    Tokens tokens;
    if (!reader_.openBlock(tokens, "BPM must start with {"))
        return false;
    // Collected and sorted once when the block ends: sorting at every line made a long list
    // load in quadratic time.
    std::vector<Trigger> block;
    bool cut = false;
    const bool closed = reader_.readLinesUntilClose([&](const Tokens& line) {
        int time = 0;
        int length = 0;
        bool ok = TextParse::parseInt(line[0], time);
        if (!ok)
            reader_.reportError("cannot parse trigger time!");
        if (line.size() < 2) {
            reader_.reportError("trigger line needs a time and a length");
            return;
        }
        if (!TextParse::parseInt(line[1], length)) {
            reader_.reportError("cannot parse trigger length!");
            ok = false;
        }
        // A trigger with an unreadable number would fire at a time nobody wrote.
        if (!ok)
            return;
        if (static_cast<int>(block.size()) < TriggerSystem::MaxTriggers) {
            block.push_back(Trigger{time, length});
        } else if (!cut) {
            reader_.reportError("trigger list cut at " + std::to_string(TriggerSystem::MaxTriggers) + " triggers");
            cut = true;
        }
    });
    triggers.addAll(block);
    return closed;
}

bool ScriptLoader::parseEvent(Event& event)
{
    Tokens tokens;
    if (!reader_.openBlock(tokens, "Event must start with {"))
        return false;
    return reader_.readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "time" || key == "length") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            int value = 0;
            if (!TextParse::parseInt(line[2], value))
                reader_.reportError(key == "time" ? "cannot parse event time!" : "cannot parse event value!");
            else if (key == "time")
                event.setTime(value);
            else
                event.setLength(value);
        } else {
            reader_.unknownSymbol(key);
        }
    }) == ScriptReader::BlockEnd::Closed;
}

} // namespace democore
