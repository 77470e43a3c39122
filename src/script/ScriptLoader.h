// ScriptLoader: reads data/script.txt block by block. It fills the parameter store and the
// synchronisation data it is given (the process-wide ones unless told otherwise), returns the
// config block's values and the parse errors for the wiring to apply and show, and hands every
// other named block (texture, mesh, material, rendertarget) to the handler that the folder owning
// that kind of thing registered for its keyword. A fresh loader is used for each load. Errors
// are logged with their line number and parsing goes on.
#pragma once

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

    // A keyword without a handler (and not bpm, trigger or event) is an unknown block.
    void setBlockHandler(const std::string& keyword, BlockHandler handler);

    // The whole load into the process-wide parameter store and sync data.
    ScriptLoadResult load(const std::string& path);
    // The whole load: clears params and sync, then parses every block into them. A file that
    // cannot be opened leaves both as they were.
    ScriptLoadResult load(const std::string& path, Params& params, SyncManager& sync);
    // The same over a script already in memory; name stands for the path in log lines.
    ScriptLoadResult loadText(const std::string& name, std::string_view text, Params& params, SyncManager& sync);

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
    bool parseTrigger(TriggerSystem& triggers);
    bool parseEvent(Event& event);

    void parseParameterLine(Params& params, const Tokens& tokens);

    ScriptReader reader_;
    std::map<std::string, BlockHandler> handlers_;
    std::string currentNamespace_;
};

} // namespace democore
