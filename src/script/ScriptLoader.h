// ScriptLoader: reads data/script.txt block by block. It fills the parameter store and the
// synchronisation data it is given (the process-wide ones unless told otherwise), returns the
// config block's values and the parse errors for the wiring to apply and show, and hands every
// other named block (texture, mesh, material, rendertarget) to the handler that the folder owning
// that kind of thing registered for its keyword. A fresh loader is used for each load. Errors
// are logged with their line number and parsing goes on.
#pragma once

#include "script/ScriptLoadOptions.h"
#include "script/ScriptLoadResult.h"
#include "script/ScriptReader.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace democore {

class Bpm;
class Event;
class Params;
class SyncManager;
class TriggerSystem;

class ScriptLoader {
public:
    using Tokens = ScriptReader::Tokens;
    // Reads one named block from its opening "{" on; name is the block's name.
    using BlockHandler = std::function<void(const std::string& name, ScriptReader& reader)>;
    using Options = ScriptLoadOptions;

    // A keyword without a handler (and not bpm, trigger or event) is an unknown block.
    void setBlockHandler(const std::string& keyword, BlockHandler handler);

    // The whole load into the process-wide parameter store and sync data.
    ScriptLoadResult load(const std::string& path);
    // The whole load: clears params and sync, then parses every block into them. A file that
    // cannot be opened leaves both as they were.
    ScriptLoadResult load(const std::string& path, Params& params, SyncManager& sync, Options options = {});
    // The same over a script already in memory; name stands for the path in log lines.
    ScriptLoadResult loadText(const std::string& name, std::string_view text, Params& params, SyncManager& sync,
                              Options options = {});

    // The number readers of the data set's text formats (see TextParse).
    static bool parseFloat(const std::string& text, float& out);
    static bool parseInt(const std::string& text, int& out);

private:
    // Parses the lines the reader holds into params and sync (which it clears first).
    ScriptLoadResult parseRead(Params& params, SyncManager& sync);

    // Block parsers: each returns true when it reached the block's closing line.
    bool parseNamespace(Params& params);
    bool parseConfig(ScriptConfig& config);
    bool parseBpm(Bpm& bpm);
    bool parseTrigger(TriggerSystem& triggers, BlockSite& block);
    bool parseEvent(Event& event, const std::string& name);

    void parseParameterLine(Params& params, const Tokens& tokens);
    void addConfigSite(const std::string& key);
    void addFieldSite(std::map<std::string, std::size_t>& latest, ValueSite::Kind kind, const std::string& name,
                      const std::string& key);

    // Site recording (only with Options::sites).
    // One site of the line handed out last, its text the value tokens [first, last].
    void addSite(ValueSite site, std::size_t first, std::size_t last);
    // The site for a string with no words: an empty span at the end of the line.
    void addEmptySite(ValueSite site);
    // Before a site is added for key: drops the site a former line gave it (latest maps key to site).
    void keepLatest(std::map<std::string, std::size_t>& latest, const std::string& key);
    // The key was set to a value no text gives: its former site is no longer in force.
    void forget(std::map<std::string, std::size_t>& latest, const std::string& key);
    // The sites of a sync block read since start, in force now: those of an earlier block of the
    // same kind and name are dropped.
    void registerBlock(ValueSite::Kind kind, const std::string& name, std::size_t start);

    ScriptReader reader_;
    bool recording_ = false;
    std::vector<ValueSite> sites_;
    std::vector<bool> live_;
    std::vector<RawSpan> spans_;
    std::map<std::pair<int, std::string>, std::pair<std::size_t, std::size_t>> blockSites_;
    std::vector<BlockSite> triggerBlocks_;
    std::map<std::string, std::size_t> configSites_;
    std::map<std::string, BlockHandler> handlers_;
    std::string currentNamespace_;
};

} // namespace democore
