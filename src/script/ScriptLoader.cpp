/*
 * Reads a script block by block and spreads its values over the parameter store, the sync data,
 * the returned config and the registered block handlers. Both load functions end in parseRead,
 * which clears the stores, then takes one header line per pass and lets the matching parser
 * consume the block's body. With recording on, the parsers also append a site for each value to
 * sites_, with a flag at the same index of live_. A value that is later replaced only loses its
 * flag, so indexes held elsewhere stay valid, and parseRead copies out the flagged sites at the
 * end. That bookkeeping is emptied after each parse, so one loader can load again.
 */
#include "script/ScriptLoader.h"

#include "sync/Bpm.h"
#include "sync/Event.h"
#include "sync/SyncManager.h"
#include "sync/TriggerSystem.h"
#include "core/FileUtils.h"
#include "core/LoadProblems.h"
#include "core/Log.h"
#include "core/TextParse.h"
#include "script/BlendFactors.h"
#include "script/Params.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace democore {

namespace {

// One typed parameter line: its type (the word and how many value tokens follow "=") and how they
// are read and stored.
struct ParameterType {
    // Gives both the word that selects this entry and the number of value tokens, through
    // paramTypeWord and paramComponents.
    ParamType type;
    // Unreadable when a value token cannot be read, Duplicate when the key was already there.
    enum class Stored { Unreadable, Duplicate, Added };
    // The caller checks first that the line has enough value tokens, since storeOne indexes its
    // token directly.
    Stored (*store)(Params& params, const std::string& ns, const std::string& key, const ScriptReader::Tokens& tokens);
};

using Stored = ParameterType::Stored;

// Translates the answer of the add functions, where false means that an earlier definition of the
// key was kept.
Stored stored(bool added)
{
    return added ? Stored::Added : Stored::Duplicate;
}

// In "float speed = 2" the tokens are the type at 0, the key at 1, "=" at 2 and the value at 3.
constexpr std::size_t FirstValue = 3;

// Reads N floats from the first value token on and hands them to store.
template <std::size_t N, typename Store>
Stored storeFloats(const ScriptReader::Tokens& tokens, Store store)
{
    // The store function runs only after parseFloats succeeds, so a vector with an unreadable part
    // is not stored half-filled.
    float f[N] = {};
    if (!ScriptReader::parseFloats(tokens, FirstValue, N, f))
        return Stored::Unreadable;
    return stored(store(f));
}

// Reads one value token with parse and hands the value to store.
template <typename T, typename Parse, typename Store>
Stored storeOne(const ScriptReader::Tokens& tokens, Parse parse, Store store)
{
    T value{};
    if (!parse(tokens[FirstValue], value))
        return Stored::Unreadable;
    return stored(store(value));
}

using Tokens = ScriptReader::Tokens;

// The types with a fixed number of values. Strings are missing because they may take no token or
// many; parseParameterLine handles them before it searches this table.
const ParameterType ParameterTypes[] = {
    {ParamType::Float,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeOne<float>(t, TextParse::parseFloat, [&](float v) { return p.addFloat(ns, key, v); });
     }},
    {ParamType::Int,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeOne<int>(t, TextParse::parseInt, [&](int v) { return p.addInt(ns, key, v); });
     }},
    {ParamType::Bool,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeOne<bool>(t, TextParse::parseBool, [&](bool v) { return p.addBool(ns, key, v); });
     }},
    {ParamType::Blendmode,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeOne<unsigned int>(t, BlendFactors::parse, [&](unsigned int v) { return p.addBlendmode(ns, key, v); });
     }},
    {ParamType::Vector3,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeFloats<3>(t, [&](const float* f) { return p.addVector3(ns, key, demomath::Vector3(f[0], f[1], f[2])); });
     }},
    {ParamType::Range,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeFloats<2>(t, [&](const float* f) { return p.addRange(ns, key, demomath::Range(f[0], f[1])); });
     }},
    {ParamType::Color3,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeFloats<3>(t, [&](const float* f) { return p.addColor3(ns, key, demomath::Color3(f[0], f[1], f[2])); });
     }},
    {ParamType::Color4,
     [](Params& p, const std::string& ns, const std::string& key, const Tokens& t) {
         return storeFloats<4>(
             t, [&](const float* f) { return p.addColor4(ns, key, demomath::Color4(f[0], f[1], f[2], f[3])); });
     }},
};

} // namespace

// Must be called before the load that needs the handler, with the keyword in lower case, because
// the reader's lines are lower-cased. A second handler for a keyword replaces the first. One set
// for "namespace", "config", "bpm", "trigger" or "event" is never reached, as parseRead deals with
// those words itself.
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

// Fills the process-wide stores that the running program reads.
ScriptLoadResult ScriptLoader::load(const std::string& path)
{
    return load(path, Params::instance(), SyncManager::instance());
}

ScriptLoadResult ScriptLoader::load(const std::string& path, Params& params, SyncManager& sync, Options options)
{
    ScriptLoadResult result;
    Log::write("loading script ", path);
    if (!reader_.readFile(path)) {
        // Nothing is cleared: a failed reload keeps what the last good load set.
        Log::write("cannot open script file ", path, " for reading!");
        // Added to the result directly, because the reader is given its problem list only in
        // parseRead.
        result.problems.add(LoadProblems::Source::Script, "cannot open script file " + path);
        Log::write("Parsing done!");
        return result;
    }
    // Set anew on each load, so the choice of an earlier load doesn't carry over.
    recording_ = options.sites;
    return parseRead(params, sync);
}

// Has no failure path for reading: the text is already in memory, so the stores are always cleared
// and refilled, and the result always says read.
ScriptLoadResult ScriptLoader::loadText(const std::string& name, std::string_view text, Params& params,
                                        SyncManager& sync, Options options)
{
    Log::write("loading script ", name);
    reader_.readText(name, text);
    recording_ = options.sites;
    return parseRead(params, sync);
}

// Expects the reader to hold the script already and recording_ to be set.
ScriptLoadResult ScriptLoader::parseRead(Params& params, SyncManager& sync)
{
    ScriptLoadResult result;
    result.read = true;
    // Errors the reader reports from here on land in this result. The pointer is to a local
    // object, so it is taken back before the function returns.
    reader_.setProblems(&result.problems);
    // Clearing waits until the script has been read. It can't be left out: the first definition of
    // a key wins, so on a reload the old values would block the new ones.
    sync.clear();
    params.clear();
    // About one value a line: growing the list of sites a site at a time costs more than the rest.
    if (recording_) {
        sites_.reserve(reader_.lines().size());
        live_.reserve(reader_.lines().size());
    }

    Tokens tokens;
    // Each pass expects a header line. The parser it calls moves the same reader through the body,
    // so the next pass starts behind that block.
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
                // Two blocks with the same namespace name add to the same tables. A key of the
                // same type repeated in the second block is dropped as a duplicate, unlike a
                // repeated bpm, trigger or event block, which replaces the earlier one.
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
            // Only the header is consumed here. The lines of the unknown block's body come back
            // through this loop and are judged as headers themselves.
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
            // The handler has to read its own block up to the closing brace; lines it leaves
            // behind would be taken for headers.
            handler->second(name, reader_);
        } else if (keyword == "bpm") {
            Bpm bpm;
            // Set before parsing, because parseBpm takes the name for its sites from the object.
            bpm.setName(name);
            // Marks where this block's sites begin; registerBlock later takes everything from here
            // to the end of the list as belonging to the block.
            const std::size_t first = sites_.size();
            parseBpm(bpm);
            sync.addBpm(name, bpm);
            registerBlock(ValueSite::Kind::Bpm, name, first);
        } else if (keyword == "trigger") {
            TriggerSystem triggers;
            const std::size_t first = sites_.size();
            // The header's line number must be taken now, before parseTrigger moves the reader on.
            // The two zeros are the opening and closing lines, and stay zero if the block is never
            // opened or closed.
            BlockSite block{name, reader_.lastLineNumber(), 0, 0};
            parseTrigger(triggers, block);
            sync.addTriggers(name, triggers);
            registerBlock(ValueSite::Kind::Trigger, name, first);
            if (recording_) {
                // The later block replaces the earlier one of that name, so just one entry per
                // name may remain.
                std::erase_if(triggerBlocks_, [&](const BlockSite& b) { return b.name == name; });
                triggerBlocks_.push_back(block);
            }
        } else {
            Event event;
            const std::size_t first = sites_.size();
            parseEvent(event, name);
            sync.addEvent(name, event);
            registerBlock(ValueSite::Kind::Event, name, first);
        }
    }

    reader_.setProblems(nullptr);
    if (recording_) {
        result.sites.reserve(static_cast<std::size_t>(std::count(live_.begin(), live_.end(), true)));
        // Sites were appended as the lines were read, so skipping the dead ones keeps the file
        // order.
        for (std::size_t i = 0; i < sites_.size(); ++i)
            if (live_[i])
                result.sites.push_back(std::move(sites_[i]));
        result.triggerBlocks = std::move(triggerBlocks_);
    }
    // The indexes in blockSites_ and configSites_ point into sites_, so these lists must be
    // emptied together.
    sites_.clear();
    live_.clear();
    blockSites_.clear();
    triggerBlocks_.clear();
    configSites_.clear();
    Log::write("Parsing done!");
    return result;
}

// Records the stretch from token first to token last, both included. For "string title = big red
// car" that is tokens 3 to 5, from the start of "big" to the end of "car". Call it while the
// reader is still on the value's line, since spans and line number come from the line last read.
void ScriptLoader::addSite(ValueSite site, std::size_t first, std::size_t last)
{
    reader_.tokenSpans(spans_);
    site.span = RawSpan{spans_[first].begin, spans_[last].end};
    site.line = reader_.lastLineNumber();
    sites_.push_back(std::move(site));
    // Has to grow in step with sites_, because the two are matched by index.
    live_.push_back(true);
}

// Gives a value without any token a span of zero length, the place where text could be inserted.
void ScriptLoader::addEmptySite(ValueSite site)
{
    reader_.tokenSpans(spans_);
    // After the last word, before a ';' that may follow it.
    site.span = RawSpan{spans_.back().end, spans_.back().end};
    site.line = reader_.lastLineNumber();
    sites_.push_back(std::move(site));
    live_.push_back(true);
}

// Call this just before adding the site: it notes sites_.size() as the index the new site will
// get. If a key's first value is site 4 and its second becomes site 6, live_[4] turns false and
// the map then says 6.
void ScriptLoader::keepLatest(std::map<std::string, std::size_t>& latest, const std::string& key)
{
    const auto [it, added] = latest.try_emplace(key, sites_.size());
    if (!added) {
        live_[it->second] = false;
        it->second = sites_.size();
    }
}

// For a key whose value in force no longer comes from any line of the file: its site dies and no
// new one takes its place.
void ScriptLoader::forget(std::map<std::string, std::size_t>& latest, const std::string& key)
{
    const auto it = latest.find(key);
    if (it != latest.end()) {
        live_[it->second] = false;
        latest.erase(it);
    }
}

// Notes the index range [start, sites_.size()) under kind and name, so a bpm and an event may
// share a name. If "main" held sites 0 and 1 and a second bpm "main" adds 5 and 6, the first two
// die and the range becomes 5 to 7. A later block that set nothing still retires the earlier
// sites.
void ScriptLoader::registerBlock(ValueSite::Kind kind, const std::string& name, std::size_t start)
{
    if (!recording_)
        return;
    // A later block of the same name replaces the earlier one in the store, so its sites go too.
    const auto [it, added] = blockSites_.try_emplace({static_cast<int>(kind), name}, start, sites_.size());
    if (!added) {
        for (std::size_t i = it->second.first; i < it->second.second; ++i)
            live_[i] = false;
        it->second = {start, sites_.size()};
    }
}

bool ScriptLoader::parseNamespace(Params& params)
{
    Tokens tokens;
    if (!reader_.openBlock(tokens, "namespace must start with {"))
        return false;
    return reader_.readLinesUntilClose([&](const Tokens& line) { parseParameterLine(params, line); });
}

// Stores one "type key = value" line in the current namespace. A line that can't be used is
// reported and skipped, and the rest of the block is still read.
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
    ValueSite site;
    site.name = ns;
    site.key = key;
    if (type == "string") {
        // An empty string is a value too, so no value token is needed.
        std::string value;
        // The words are joined with single spaces, so a wider gap in the file shrinks to one.
        for (std::size_t i = 3; i < tokens.size(); ++i) {
            if (i > 3)
                value += ' ';
            value += tokens[i];
        }
        // The store call comes first in the condition so that it runs even when nothing is
        // recorded. A duplicate gets no site, as the first definition stays in force.
        if (params.addString(ns, key, value) && recording_) {
            site.type = ParamType::String;
            if (tokens.size() > 3)
                addSite(std::move(site), 3, tokens.size() - 1);
            else
                addEmptySite(std::move(site));
        }
        return;
    }
    const auto found = std::find_if(std::begin(ParameterTypes), std::end(ParameterTypes),
                                    [&type](const ParameterType& t) { return type == paramTypeWord(t.type); });
    if (found == std::end(ParameterTypes)) {
        reader_.unknownSymbol(type);
        return;
    }
    const auto values = static_cast<std::size_t>(paramComponents(found->type));
    // Must pass before the store function runs, which relies on the value tokens being there.
    if (!reader_.hasValues(tokens, 3, values, type + " \"" + key + "\""))
        return;
    const Stored result = found->store(params, ns, key, tokens);
    if (result == Stored::Unreadable)
        reader_.reportError(std::string("cannot parse ") + paramTypeWord(found->type));
    // For a duplicate the site of the first definition stays live, matching the value in the
    // store.
    if (result != Stored::Added || !recording_)
        return;
    site.type = found->type;
    // One site per number, so each can be located alone: "color3 fog = 1 0.5 0" gives components
    // 0, 1 and 2 at tokens 3, 4 and 5. The site is passed as a copy because the next round reuses
    // it.
    for (std::size_t i = 0; i < values; ++i) {
        site.component = static_cast<int>(i);
        addSite(site, FirstValue + i, FirstValue + i);
    }
}

// Here the last line for a key wins, the opposite of parameters. configSites_ lives for the whole
// parse, so a second config block also retires the sites of the first. The value is token 2, after
// the key and "=".
void ScriptLoader::addConfigSite(const std::string& key)
{
    if (!recording_)
        return;
    keepLatest(configSites_, key);
    ValueSite site;
    site.kind = ValueSite::Kind::Config;
    site.key = key;
    addSite(std::move(site), 2, 2);
}

// Does the same for a bpm or event block, but with a map the block's parser owns. It only sees
// repeats inside one block; registerBlock settles repeats between blocks.
void ScriptLoader::addFieldSite(std::map<std::string, std::size_t>& latest, ValueSite::Kind kind,
                                const std::string& name, const std::string& key)
{
    if (!recording_)
        return;
    keepLatest(latest, key);
    ValueSite site;
    site.kind = kind;
    site.name = name;
    site.key = key;
    addSite(std::move(site), 2, 2);
}

// Writes straight into the result's config, so several config blocks add up key by key.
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
            // An unreadable switch leaves the field as it was: empty, or set by an earlier line.
            if (!TextParse::parseBool(line[2], on)) {
                reader_.reportError("cannot parse " + key);
                return;
            }
            if (key == "sound")
                config.sound = on;
            else
                config.developerMode = on;
            addConfigSite(key);
        } else if (key == "song") {
            if (reader_.hasValues(line, 2, 1, key)) {
                config.song = line[2];
                addConfigSite(key);
            }
        } else if (key == "endtime" || key == "jumptime") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            int ms = 0;
            const bool ok = TextParse::parseInt(line[2], ms);
            // An unreadable time is not skipped but set to 100, which also overrides an earlier
            // good line. After "endtime = 5000" and "endtime = abc" the value is 100, and the site
            // of 5000 is forgotten because it no longer holds the value in force.
            if (!ok) {
                reader_.reportError("cannot parse " + key + " number");
                ms = 100;
                if (recording_)
                    forget(configSites_, key);
            } else {
                addConfigSite(key);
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
    // Starts empty for each block, so a repeated key here retires just the site from this same
    // block.
    std::map<std::string, std::size_t> latest;
    return reader_.readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "bpm") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            float value = 0.0f;
            // A value that can't be read changes neither the field nor its site, so an earlier
            // good line stays in force.
            if (TextParse::parseFloat(line[2], value)) {
                bpm.setBpm(value);
                addFieldSite(latest, ValueSite::Kind::Bpm, bpm.name(), key);
            } else
                reader_.reportError("cannot parse BPM value!");
        } else if (key == "offset") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            int value = 0;
            if (TextParse::parseInt(line[2], value)) {
                bpm.setOffset(value);
                addFieldSite(latest, ValueSite::Kind::Bpm, bpm.name(), key);
            } else
                reader_.reportError("cannot parse BPM offset!");
        } else {
            reader_.unknownSymbol(key);
        }
    }) == ScriptReader::BlockEnd::Closed;
}

bool ScriptLoader::parseTrigger(TriggerSystem& triggers, BlockSite& site)
{
    // The trigger block has always shared the bpm block's start message.
    Tokens tokens;
    if (!reader_.openBlock(tokens, "BPM must start with {"))
        return false;
    // The line last read is now the one that opened the block.
    site.openLine = reader_.lastLineNumber();
    // Collected and sorted once when the block ends: sorting at every line made a long list
    // load in quadratic time.
    std::vector<Trigger> block;
    // Keeps the message about the limit to one per block, however many lines follow.
    bool cut = false;
    const bool closed = reader_.readLinesUntilClose([&](const Tokens& line) {
        int time = 0;
        int length = 0;
        // Parsing goes on to the length even when the time is bad, so both errors of a line are
        // reported in one load.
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
        // Checked before recording, so a trigger beyond the limit gets neither an entry nor sites.
        if (static_cast<int>(block.size()) < TriggerSystem::MaxTriggers) {
            if (recording_) {
                ValueSite number;
                number.kind = ValueSite::Kind::Trigger;
                number.name = site.name;
                // Counts the accepted triggers in the order they are written, before any sorting.
                // Rejected lines take no number.
                number.ordinal = static_cast<int>(block.size());
                number.key = "time";
                addSite(number, 0, 0);
                number.key = "length";
                addSite(std::move(number), 1, 1);
            }
            block.push_back(Trigger{time, length});
        } else if (!cut) {
            reader_.reportError("trigger list cut at " + std::to_string(TriggerSystem::MaxTriggers) + " triggers");
            cut = true;
        }
    });
    // Runs for an unclosed block too, so the triggers read up to that point are kept.
    triggers.addAll(block);
    if (closed)
        site.closeLine = reader_.lastLineNumber();
    return closed;
}

// The name serves only to label the sites; the event itself is filed under it by the caller.
bool ScriptLoader::parseEvent(Event& event, const std::string& name)
{
    Tokens tokens;
    if (!reader_.openBlock(tokens, "Event must start with {"))
        return false;
    std::map<std::string, std::size_t> latest;
    return reader_.readKeyLines([&](const Tokens& line) {
        const std::string& key = line[0];
        if (key == "time" || key == "length") {
            if (!reader_.hasValues(line, 2, 1, key))
                return;
            int value = 0;
            if (!TextParse::parseInt(line[2], value))
                reader_.reportError(key == "time" ? "cannot parse event time!" : "cannot parse event value!");
            else {
                if (key == "time")
                    event.setTime(value);
                else
                    event.setLength(value);
                addFieldSite(latest, ValueSite::Kind::Event, name, key);
            }
        } else {
            reader_.unknownSymbol(key);
        }
    }) == ScriptReader::BlockEnd::Closed;
}

} // namespace democore
