// ScriptLoader: reads data/script.txt and parses its blocks into the parameter store, the run
// configuration, the texture and mesh registries and the synchronisation data. A fresh loader
// is used for each load. Errors are logged with their line number and parsing goes on.
#pragma once

#include "script/ScriptLine.h"

#include <functional>
#include <string>
#include <vector>

namespace demomath {
class Range;
}

namespace democore {

class Bpm;
class Event;
class Image;
class Material;
class Params;
class System;
class TriggerSystem;
struct MeshSettings;
struct TextureSettings;

class ScriptLoader {
public:
    using Tokens = std::vector<std::string>;

    // The whole load: clears the parameter store and the sync data, then parses every block.
    // True in every case; a file that cannot be opened leaves all stores as they were.
    bool loadScript(const std::string& path);

    // Reads and prepares the lines: comments and empty lines dropped, text lower-cased,
    // ';' and TAB removed. False (and one log line) when the file cannot be opened.
    bool readFile(const std::string& path);

    // Hands out the next line's words; false at the end, leaving tokens as they were.
    bool nextLine(Tokens& tokens);

    // Logs a parse error for the line handed out last.
    void reportError(const std::string& message);

    // Number readers shared with the font and mesh loaders. Leading blanks are skipped, the
    // longest numeric prefix is read and the rest ignored; the int reader stops at a decimal
    // point. False, leaving out unchanged, when no number can be read or it does not fit.
    static bool parseFloat(const std::string& text, float& out);
    static bool parseInt(const std::string& text, int& out);

    const std::vector<ScriptLine>& lines() const { return lines_; }

private:
    // Block parsers: each returns true when it reached the block's closing line.
    bool parseNamespace(Params& params);
    bool parseConfig(System& system);
    bool parseTexture(TextureSettings& settings);
    bool parseMesh(MeshSettings& settings);
    bool parseMaterial(Material& material);
    bool parseRenderTarget(Image& image);
    bool parseBpm(Bpm& bpm);
    bool parseTrigger(TriggerSystem& triggers);
    bool parseEvent(Event& event);

    void parseParameterLine(Params& params, const Tokens& tokens);

    // Expects "{"; reports startMessage otherwise (also at the end of the file).
    bool openBlock(Tokens& tokens, const char* startMessage);
    // Reads a block body up to its "}": blank lines are reported, every other line goes to
    // handleLine, which answers false to abandon the block.
    enum class BlockEnd { Closed, Abandoned, EndOfFile };
    BlockEnd readBodyLines(const std::function<bool(const Tokens&)>& handleLine);
    // Hands every key line of a "key = value" block body to handleKey; a line whose second
    // token is not "=" abandons the block.
    BlockEnd readKeyLines(const std::function<void(const Tokens&)>& handleKey);
    // Hands every other body line of a block (namespace, trigger) to handleLine; true at "}",
    // false when the file ended first.
    bool readLinesUntilClose(const std::function<void(const Tokens&)>& handleLine);
    // Reports a line whose value tokens are fewer than its key needs.
    bool hasValues(const Tokens& tokens, std::size_t first, std::size_t count, const std::string& what);
    // Reports an unknown key.
    void unknownSymbol(const std::string& key);
    // Reports a block cut off by the end of the file.
    void reportUnclosed();

    std::vector<ScriptLine> lines_;
    int nextIndex_ = 0;
    int lineCount_ = 0;
    int lastLineNumber_ = 0;
    std::string currentNamespace_;
};

} // namespace democore
