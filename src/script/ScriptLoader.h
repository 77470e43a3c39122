// ScriptLoader: reads data/script.txt block by block. It fills the parameter store and the
// synchronisation data itself, collects the config block into a ScriptConfig for the wiring to
// apply, and hands every other named block (texture, mesh, material, rendertarget) to the
// handler that the folder owning that kind of thing registered for its keyword. A fresh loader
// is used for each load. Errors are logged with their line number and parsing goes on.
#pragma once

#include "script/ScriptConfig.h"
#include "script/ScriptReader.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace democore {

class Bpm;
class Event;
class LoadProblems;
class Params;
class TriggerSystem;

class ScriptLoader {
public:
    using Tokens = ScriptReader::Tokens;
    // Reads one named block from its opening "{" on; name is the block's name.
    using BlockHandler = std::function<void(const std::string& name, ScriptReader& reader)>;

    // A keyword without a handler (and not bpm, trigger or event) is an unknown block.
    void setBlockHandler(const std::string& keyword, BlockHandler handler);

    // The whole load: clears the parameter store and the sync data, then parses every block.
    // True in every case; a file that cannot be opened leaves all stores as they were.
    bool loadScript(const std::string& path);

    // Where parse errors are kept besides the log; each load first clears the script's share.
    void setProblems(LoadProblems* problems)
    {
        problems_ = problems;
        reader_.setProblems(problems);
    }

    // The config block of the last load.
    const ScriptConfig& config() const { return config_; }

    bool readFile(const std::string& path) { return reader_.readFile(path); }
    bool nextLine(Tokens& tokens) { return reader_.nextLine(tokens); }
    void reportError(const std::string& message) { reader_.reportError(message); }
    const std::vector<ScriptLine>& lines() const { return reader_.lines(); }

    // The number readers of the data set's text formats (see TextParse).
    static bool parseFloat(const std::string& text, float& out);
    static bool parseInt(const std::string& text, int& out);

private:
    // Block parsers: each returns true when it reached the block's closing line.
    bool parseNamespace(Params& params);
    bool parseConfig(ScriptConfig& config);
    bool parseBpm(Bpm& bpm);
    bool parseTrigger(TriggerSystem& triggers);
    bool parseEvent(Event& event);

    void parseParameterLine(Params& params, const Tokens& tokens);

    ScriptReader reader_;
    std::map<std::string, BlockHandler> handlers_;
    ScriptConfig config_;
    std::string currentNamespace_;
    LoadProblems* problems_ = nullptr;
};

} // namespace democore
