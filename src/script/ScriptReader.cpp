/*
 * Turns script text into a list of prepared lines and hands them out one at a time as words.
 * readText does all the filtering up front and keeps each line's physical number and place in the
 * raw bytes. nextLine then steps through the list, and both reportError and tokenSpans refer to
 * the line it handed out last. The block helpers all read through nextLine, with readBodyLines as
 * the one loop under readKeyLines and readLinesUntilClose.
 */
#include "script/ScriptReader.h"

#include "core/FileUtils.h"
#include "core/LoadProblems.h"
#include "core/Log.h"
#include "core/TextLines.h"
#include "core/TextParse.h"

#include <algorithm>
#include <sstream>

namespace democore {

bool ScriptReader::readFile(const std::string& path)
{
    auto text = readFileContents(path, MaxTextFileBytes);
    if (!text) {
        Log::write("ScriptLoader::readFile() - cannot open file ", path, " for reading!");
        return false;
    }
    // The text moves into the member first because raw_ only views it, and tokenSpans reads
    // through that view long after this call.
    fileText_ = std::move(*text);
    readText(path, fileText_);
    return true;
}

void ScriptReader::readText(const std::string& name, std::string_view text)
{
    path_ = name;
    raw_ = text;
    lines_.clear();
    nextIndex_ = 0;
    lastLineNumber_ = 0;
    bool inComment = false;
    int number = 0;
    // The file is text: a CR before the line feed belongs to the line ending (dropped).
    forEachTextLine(text, [&](std::string& line, std::size_t start) {
        // Counted before any line is skipped, so error messages give the physical line even after
        // comments and empty lines.
        ++number;
        if (line.empty())
            return true;
        // Only a line's first two characters open or close a comment.
        if (line.size() >= 2 && line.compare(0, 2, "/*") == 0) {
            // The whole line is dropped, so script text after the opening mark on the same line is
            // lost too.
            inComment = true;
            return true;
        }
        // Tested before the inComment skip below, otherwise a comment could not end.
        if (line.size() >= 2 && line.compare(0, 2, "*/") == 0) {
            inComment = false;
            return true;
        }
        // Only the first column counts here. A ';' further along is merely deleted by prepare, and
        // the text after it stays in force.
        if (inComment || line[0] == ';' || line[0] == '#')
            return true;
        const std::size_t rawLength = line.size();
        std::string prepared = prepare(line);
        // A line of only TABs and ';' vanishes here without a report, while a line of spaces is
        // kept and later counts as a blank line.
        if (!prepared.empty())
            lines_.push_back(ScriptLine{number, std::move(prepared), start, rawLength});
        return true;
    });
    lineCount_ = static_cast<int>(lines_.size());
}

std::string ScriptReader::prepare(std::string_view raw)
{
    // Apart from the deleted characters, each prepared byte must match one raw byte, since
    // tokenSpans walks the two in step.
    std::string line = toLower(std::string(raw));
    // Deleted, not replaced: a TAB between two words joins them.
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ';' || c == '\t'; }),
               line.end());
    return line;
}

// Finds the words again in the raw bytes, with an exclusive end. If "a", TAB, "b = 1;" starts at
// byte 0, its prepared text is "ab = 1" and the spans are 0 to 3, 4 to 5 and 6 to 7.
void ScriptReader::tokenSpans(std::vector<RawSpan>& spans) const
{
    spans.clear();
    if (nextIndex_ == 0)
        return;
    // nextLine has already stepped past the line it handed out, hence the minus one.
    const ScriptLine& line = lines_[static_cast<std::size_t>(nextIndex_ - 1)];
    const std::string_view raw = raw_.substr(line.rawStart, line.rawLength);
    // Walk the raw bytes alongside the prepared ones: only ';' and TAB were deleted.
    std::size_t kept = 0;
    bool inWord = false;
    for (std::size_t j = 0; j < raw.size(); ++j) {
        // Skipping leaves inWord and kept alone, so a TAB inside a word does not start a new span.
        if (raw[j] == ';' || raw[j] == '\t')
            continue;
        const bool blank = TextParse::isBlank(line.text[kept]);
        if (!blank && !inWord)
            spans.push_back(RawSpan{line.rawStart + j, 0});
        if (!blank)
            spans.back().end = line.rawStart + j + 1;
        inWord = !blank;
        ++kept;
    }
}

bool ScriptReader::nextLine(Tokens& tokens)
{
    if (nextIndex_ >= lineCount_)
        return false;
    const ScriptLine& line = lines_[static_cast<std::size_t>(nextIndex_)];
    tokens.clear();
    TextParse::splitTokens(line.text, tokens);
    // At the end of the script this keeps its value, so an unclosed block is reported on the last
    // line handed out.
    lastLineNumber_ = line.lineNumber;
    ++nextIndex_;
    return true;
}

void ScriptReader::reportError(const std::string& message)
{
    Log::write("!! parse error on line(", lastLineNumber_, ") : ", message);
    if (problems_)
        problems_->add(LoadProblems::Source::Script, path_ + " line " + std::to_string(lastLineNumber_) + ": " + message);
}

// The line read is used up even when it is not "{", so reading goes on after it. Only the first
// word is tested.
bool ScriptReader::openBlock(Tokens& tokens, const char* startMessage)
{
    tokens.clear();
    if (!nextLine(tokens) || tokens.empty() || tokens[0] != "{") {
        reportError(startMessage);
        return false;
    }
    return true;
}

ScriptReader::BlockEnd ScriptReader::readBodyLines(const std::function<bool(const Tokens&)>& handleLine)
{
    Tokens tokens;
    for (;;) {
        tokens.clear();
        if (!nextLine(tokens)) {
            reportUnclosed();
            return BlockEnd::EndOfFile;
        }
        if (tokens.empty())
            reportError(BlankLineMessage);
        else if (tokens[0] == "}")
            return BlockEnd::Closed;
        else if (!handleLine(tokens))
            return BlockEnd::Abandoned;
    }
}

// A lone key is reported and skipped, but "bpm 120" abandons the block and leaves its remaining
// lines unread for the caller. "bpm =" passes with two tokens, so handleKey must check the value
// count before it reads tokens[2].
ScriptReader::BlockEnd ScriptReader::readKeyLines(const std::function<void(const Tokens&)>& handleKey)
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

bool ScriptReader::readLinesUntilClose(const std::function<void(const Tokens&)>& handleLine)
{
    // The handler answers true every time, so the only other outcome is the end of the file.
    return readBodyLines([&](const Tokens& line) {
        handleLine(line);
        return true;
    }) == BlockEnd::Closed;
}

bool ScriptReader::hasValues(const Tokens& tokens, std::size_t first, std::size_t count, const std::string& what)
{
    // For "size = 1 2" with first 2 and count 3, five tokens are needed and four are there, so the
    // line is reported.
    if (tokens.size() >= first + count)
        return true;
    reportError(what + " needs " + (count == 1 ? std::string("a value") : std::to_string(count) + " values"));
    return false;
}

void ScriptReader::unknownSymbol(const std::string& key)
{
    reportError("unknown symbol \"" + key + "\"");
}

void ScriptReader::reportUnclosed()
{
    reportError("end of file before the closing }");
}

// Indexes without a check: tokens must hold first + count entries, as hasValues tests, and out
// must have room for count floats.
bool ScriptReader::parseFloats(const Tokens& tokens, std::size_t first, std::size_t count, float* out)
{
    bool ok = true;
    // The parse stands left of the && so that later numbers are still read after one has failed.
    for (std::size_t i = 0; i < count; ++i)
        ok = TextParse::parseFloat(tokens[first + i], out[i]) && ok;
    return ok;
}

} // namespace democore
