// ScriptReader: the script as a sequence of prepared lines and the block grammar every block
// shares: the opening "{", body lines up to "}", "key = value" lines, and parse errors stamped
// with the physical line number. The loader and the block parsers of other folders read through it.
#pragma once

#include "script/RawSpan.h"
#include "script/ScriptLine.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace democore {

class LoadProblems;

class ScriptReader {
public:
    using Tokens = std::vector<std::string>;

    // Reads and prepares the lines: comments and empty lines dropped, text lower-cased,
    // ';' and TAB removed. False (and one log line) when the file cannot be opened.
    bool readFile(const std::string& path);
    // The same over a script already in memory; name stands for the path in log lines. The
    // raw spans below look into text, which must outlive the reading of its lines.
    void readText(const std::string& name, std::string_view text);

    // What a raw line becomes before it is split: lower-cased, every ';' and TAB deleted.
    static std::string prepare(std::string_view raw);

    // Hands out the next line's words; false at the end, leaving tokens as they were.
    bool nextLine(Tokens& tokens);

    // Logs a parse error for the line handed out last (and keeps it in the problem list, if any).
    void reportError(const std::string& message);
    void setProblems(LoadProblems* problems) { problems_ = problems; }

    const std::vector<ScriptLine>& lines() const { return lines_; }
    // The physical line handed out last (0 before the first).
    int lastLineNumber() const { return lastLineNumber_; }
    // Where each word of the line handed out last stands in the file, in token order. A word
    // joined across a TAB spans the TAB; a ';' before or after a word is not in its span.
    void tokenSpans(std::vector<RawSpan>& spans) const;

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

    // Reads count floats from tokens[first]; false when any of them cannot be read.
    static bool parseFloats(const Tokens& tokens, std::size_t first, std::size_t count, float* out);

    static constexpr const char* BlankLineMessage = "blank line";

private:
    std::vector<ScriptLine> lines_;
    // The file's bytes when read from a path; raw_ looks at them or at the text given.
    std::string fileText_;
    std::string_view raw_;
    int nextIndex_ = 0;
    int lineCount_ = 0;
    int lastLineNumber_ = 0;
    std::string path_;
    LoadProblems* problems_ = nullptr;
};

} // namespace democore
