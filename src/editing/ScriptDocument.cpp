/*
 * Holds a script's bytes with a table of their lines and a list of value sites pointing into them,
 * and moves all three in step when a text is replaced or a trigger line goes in or out. A site's
 * id is its index in sites_, so a site taken out is marked dead in live_ and keeps its place, and
 * ids held by an undo step stay good. Taking a line out is two steps: cutLine or cutLines
 * describes it without changing anything, then removeCut or removeCuts carries it out. The restore
 * calls expect the document as it stood right after that removal, so steps must be undone in
 * reverse order.
 */
#include "editing/ScriptDocument.h"

#include "core/TextParse.h"
#include "editing/SiteText.h"
#include "script/ScriptLoader.h"
#include "sync/TriggerSystem.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <variant>

namespace democore {

namespace {

// Answers 0 for a text that does not read as an int, so the sorting and counting below need no
// failure case.
int readInt(const ValueSite& site, std::string_view text)
{
    // One plain word, as nearly every number is, reads as SiteText::read reads it, without the
    // copies: trigger edits read every time of their list.
    if (text.find_first_of(" \t;\n\v\f\r") == std::string_view::npos) {
        int value = 0;
        return TextParse::parseInt(std::string(text), value) ? value : 0;
    }
    const auto value = SiteText::read(site, text);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : 0;
}

// A trigger line can have two sites, time and length; matching the time alone counts each line
// once.
bool isTime(const ValueSite& site, const std::string& list)
{
    return site.kind == ValueSite::Kind::Trigger && site.key == "time" && site.name == list;
}

} // namespace

// Members are initialised in the order the class declares them, so bytes_ must be declared before
// fileBytes_, and sites_ before live_, which take their content and size from them.
ScriptDocument::ScriptDocument(std::string bytes, std::vector<ValueSite> sites, std::vector<BlockSite> triggerBlocks)
    : bytes_(std::move(bytes)), fileBytes_(bytes_), sites_(std::move(sites)), live_(sites_.size(), true),
      triggerBlocks_(std::move(triggerBlocks))
{
    buildLines();
}

ScriptDocument ScriptDocument::load(const std::string& name, std::string bytes, ScriptLoader& loader, Params& params,
                                    SyncManager& sync, ScriptLoadResult* result)
{
    ScriptLoadResult loaded = loader.loadText(name, bytes, params, sync, ScriptLoadOptions{true});
    // The loader has read the bytes by now, so they can be moved. The sites and blocks move out of
    // loaded as well, so a caller's result arrives without them.
    ScriptDocument document(std::move(bytes), std::move(loaded.sites), std::move(loaded.triggerBlocks));
    if (result)
        *result = std::move(loaded);
    return document;
}

void ScriptDocument::buildLines()
{
    // Cut as the reader cuts: every line feed ends a line, a CR before it belongs to the ending.
    lines_.clear();
    // "ab\r\ncd" gives the lines {0, 2, 4} and {4, 6, 6} as start, contentEnd and end. Bytes
    // ending in a line feed get no empty line after it, and an empty document has no lines.
    for (std::size_t start = 0; start < bytes_.size();) {
        const std::size_t feed = bytes_.find('\n', start);
        const std::size_t end = feed == std::string::npos ? bytes_.size() : feed + 1;
        std::size_t contentEnd = feed == std::string::npos ? bytes_.size() : feed;
        if (contentEnd > start && bytes_[contentEnd - 1] == '\r')
            --contentEnd;
        lines_.push_back(Line{start, contentEnd, end});
        start = end;
    }
}

// Line numbers count from 1, and one out of range gives an empty view. The view points into
// bytes_, so it lasts only until the next edit.
std::string_view ScriptDocument::line(int number) const
{
    if (number < 1 || number > lineCount())
        return {};
    const Line& l = lines_[static_cast<std::size_t>(number - 1)];
    return std::string_view(bytes_).substr(l.start, l.contentEnd - l.start);
}

std::string_view ScriptDocument::lineEnding(int number) const
{
    if (number < 1 || number > lineCount())
        return {};
    const Line& l = lines_[static_cast<std::size_t>(number - 1)];
    return std::string_view(bytes_).substr(l.contentEnd, l.end - l.contentEnd);
}

// Empty for a dead site as well as for a live one with no text. Like line(), it is a view into
// bytes_ that an edit invalidates.
std::string_view ScriptDocument::text(SiteId id) const
{
    if (!isLive(id))
        return {};
    const RawSpan& span = sites_[id].span;
    return std::string_view(bytes_).substr(span.begin, span.size());
}

std::optional<ScriptDocument::SiteId> ScriptDocument::find(const ValueSite& target) const
{
    for (SiteId id = 0; id < sites_.size(); ++id)
        if (live_[id] && sites_[id].sameTarget(target))
            return id;
    return std::nullopt;
}

// The first block of that name wins. Callers must be ready for null.
const BlockSite* ScriptDocument::triggerBlock(const std::string& list) const
{
    for (const BlockSite& block : triggerBlocks_)
        if (block.name == list)
            return &block;
    return nullptr;
}

// Swaps the site's text in place and shifts what follows it. lines_ is only shifted here, not cut
// anew, so the text must not bring in or take out a line feed.
bool ScriptDocument::replace(SiteId id, std::string_view text)
{
    if (!isLive(id))
        return false;
    ValueSite& site = sites_[id];
    const RawSpan old = site.span;
    // The copy also matters when text is a view into bytes_ itself, which the replace below would
    // change under it.
    std::string written(text);
    // Words written right after a string's "=" (it had none) get a blank before them, or they
    // would join it. The blank belongs to the site's text from then on, so writing the old text
    // back takes it away again and the file is as it was to the byte.
    if (site.text() == ValueSite::Text::String && !text.empty() && !TextParse::isBlank(text.front()) &&
        joinsWordBefore(old.begin))
        written.insert(written.begin(), ' ');
    const std::size_t begin = old.begin;
    // Compared by subtraction so that no sum can overflow, with std::min keeping the right side
    // from wrapping below zero. With a limit of 100, 90 bytes, 5 going out and 20 coming in, 85 >
    // 80 refuses the edit.
    if (bytes_.size() - old.size() > MaxBytes - std::min(MaxBytes, written.size()))
        return false;
    bytes_.replace(old.begin, old.size(), written);
    const auto delta = static_cast<std::ptrdiff_t>(written.size()) - static_cast<std::ptrdiff_t>(old.size());
    site.span = RawSpan{old.end, old.end};  // out of the way of the shift below
    // Starting one past old.end leaves the parked site alone. The first line lies past the last
    // one and the line delta is 0, so no line number changes.
    shiftSites(old.end + 1, delta, lineCount() + 1, 0);
    site.span = RawSpan{begin, begin + written.size()};
    // Only the lines from the edited one on move.
    const auto at = std::upper_bound(lines_.begin(), lines_.end(), old.begin,
                                     [](std::size_t offset, const Line& l) { return offset < l.start; });
    // upper_bound finds the first line starting after the edit, so the one before it holds the
    // edit. That line keeps its start and only its ends move: with lines at 0, 10 and 20, an edit
    // at 12 that adds 3 bytes leaves 10 alone and moves 20 to 23.
    for (auto it = at == lines_.begin() ? at : std::prev(at); it != lines_.end(); ++it) {
        if (it->start > old.begin)
            it->start = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->start) + delta);
        it->contentEnd = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->contentEnd) + delta);
        it->end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->end) + delta);
    }
    return true;
}

// True when a word written at offset would run into the one before it. For "key=;" and the offset
// after the ';', the walk back stops at '=', which is no blank, so the answer is true; at the
// start of the document it is false.
bool ScriptDocument::joinsWordBefore(std::size_t offset) const
{
    // The reader deletes ';' and TAB, so what counts is the byte before them.
    while (offset > 0 && (bytes_[offset - 1] == ';' || bytes_[offset - 1] == '\t'))
        --offset;
    return offset > 0 && !TextParse::isBlank(bytes_[offset - 1]);
}

// Moves the spans beginning at or after from by delta bytes, and the line numbers from firstLine
// on by lineDelta. A block line of 0, which insertTrigger takes as missing, stays 0 because
// firstLine is at least 1.
void ScriptDocument::shiftSites(std::size_t from, std::ptrdiff_t delta, int firstLine, int lineDelta)
{
    // Dead sites move too, harmlessly: a cut puts their places back when it is restored.
    for (ValueSite& site : sites_) {
        if (site.span.begin >= from) {
            site.span.begin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(site.span.begin) + delta);
            site.span.end = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(site.span.end) + delta);
        }
        if (lineDelta != 0 && site.line >= firstLine)
            site.line += lineDelta;
    }
    for (BlockSite& block : triggerBlocks_)
        for (int* number : {&block.headerLine, &block.openLine, &block.closeLine})
            if (*number >= firstLine)
                *number += lineDelta;
}

// Only live sites move. A line that is out keeps the ordinal it had, and the restore calls read it
// from there, since a LineCut does not carry it.
void ScriptDocument::shiftOrdinals(const std::string& list, int from, int delta)
{
    for (SiteId id = 0; id < sites_.size(); ++id)
        if (live_[id] && sites_[id].kind == ValueSite::Kind::Trigger && sites_[id].name == list &&
            sites_[id].ordinal >= from)
            sites_[id].ordinal += delta;
}

// Nothing when the line has no length of its own; comparing name and line keeps a neighbouring
// line's site from being taken for it.
std::optional<ScriptDocument::SiteId> ScriptDocument::lengthSite(SiteId timeSite) const
{
    // The loader and insertTrigger put a line's length site right after its time site.
    const SiteId next = timeSite + 1;
    if (!isLive(timeSite) || !isLive(next) || sites_[timeSite].kind != ValueSite::Kind::Trigger ||
        sites_[timeSite].key != "time")
        return std::nullopt;
    const ValueSite& length = sites_[next];
    if (length.kind != ValueSite::Kind::Trigger || length.key != "length" || length.name != sites_[timeSite].name ||
        length.line != sites_[timeSite].line)
        return std::nullopt;
    return next;
}

// A line without a length site reads as length 0. The id is used as an index unchecked, so it must
// be a time site of this document.
Trigger ScriptDocument::trigger(SiteId timeSite) const
{
    const auto length = lengthSite(timeSite);
    return Trigger{readInt(sites_[timeSite], text(timeSite)), length ? readInt(sites_[*length], text(*length)) : 0};
}

int ScriptDocument::triggerIndex(SiteId timeSite) const
{
    const ValueSite& mine = sites_[timeSite];
    const int time = readInt(mine, text(timeSite));
    int index = 0;
    for (SiteId id = 0; id < sites_.size(); ++id) {
        if (id == timeSite || !live_[id] || !isTime(sites_[id], mine.name))
            continue;
        const int other = readInt(sites_[id], text(id));
        if (other < time || (other == time && sites_[id].ordinal < mine.ordinal))
            ++index;
    }
    return index;
}

std::vector<ScriptDocument::SiteId> ScriptDocument::triggerSites(const std::string& list) const
{
    struct Entry {
        int time;
        int ordinal;
        SiteId id;
    };
    // Times are read once, before the sort, so comparisons parse nothing. The ordinal settles
    // equal times, which std::sort alone would leave in any order.
    std::vector<Entry> entries;
    for (SiteId id = 0; id < sites_.size(); ++id)
        if (live_[id] && isTime(sites_[id], list))
            entries.push_back({readInt(sites_[id], text(id)), sites_[id].ordinal, id});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.time != b.time ? a.time < b.time : a.ordinal < b.ordinal;
    });
    std::vector<SiteId> ids;
    ids.reserve(entries.size());
    for (const Entry& entry : entries)
        ids.push_back(entry.id);
    return ids;
}

int ScriptDocument::triggerCount(const std::string& list) const
{
    int count = 0;
    for (SiteId id = 0; id < sites_.size(); ++id)
        if (live_[id] && isTime(sites_[id], list))
            ++count;
    return count;
}

// A line of nothing but blanks is returned whole, being all indent.
std::string ScriptDocument::indentOf(int number) const
{
    const std::string_view text = line(number);
    const std::size_t end = text.find_first_not_of(" \t");
    return std::string(text.substr(0, end == std::string_view::npos ? text.size() : end));
}

std::string_view ScriptDocument::someEnding() const
{
    for (int number = 1; number <= lineCount(); ++number)
        if (!lineEnding(number).empty())
            return lineEnding(number);
    return "\n";
}

std::optional<LineCut> ScriptDocument::insertTrigger(const std::string& list, const Trigger& trigger)
{
    const BlockSite* block = triggerBlock(list);
    // A list needs a block with an opening line to hold the new entry, and may not grow past
    // MaxTriggers.
    if (!block || block->openLine == 0 || triggerCount(list) >= TriggerSystem::MaxTriggers)
        return std::nullopt;
    // The last line (in file order) not later than the new one, else the first line.
    std::optional<SiteId> notLater;
    std::optional<SiteId> first;
    for (SiteId id = 0; id < sites_.size(); ++id) {
        if (!live_[id] || !isTime(sites_[id], list))
            continue;
        if (!first || sites_[id].span.begin < sites_[*first].span.begin)
            first = id;
        if (readInt(sites_[id], text(id)) <= trigger.time &&
            (!notLater || sites_[id].span.begin > sites_[*notLater].span.begin))
            notLater = id;
    }
    int before = 0;  // the new line's number
    std::string indent;
    if (notLater) {
        before = sites_[*notLater].line + 1;
        indent = indentOf(sites_[*notLater].line);
    } else if (first) {
        before = sites_[*first].line;
        indent = indentOf(before);
    } else {
        // An empty list takes the new line where the closing line stands, pushing that one down,
        // or right below the opening line when there is no closing one.
        before = block->closeLine != 0 ? block->closeLine : block->openLine + 1;
        indent = indentOf(block->openLine) + "\t";
    }
    LineCut cut;
    cut.line = before;
    const std::string entry = indent + std::to_string(trigger.time) + " " + std::to_string(trigger.length);
    if (before <= lineCount()) {
        cut.offset = lines_[static_cast<std::size_t>(before - 1)].start;
        // Borrowing the ending of the line above keeps a CR LF script in CR LF.
        cut.bytes = entry + std::string(lineEnding(before - 1));
    } else if (!lines_.empty() && lines_.back().end != lines_.back().contentEnd && bytes_.back() == '\n') {
        // The test for '\n' is needed besides the one on the ends: buildLines also leaves a lone
        // CR at the very end out of the content, so differing ends do not prove a line feed.
        cut.offset = bytes_.size();
        cut.bytes = entry + std::string(lineEnding(lineCount()));
    } else {
        // The file ends without a line feed: the new last line brings the one before it its ending.
        cut.offset = bytes_.size();
        cut.bytes = std::string(someEnding()) + entry;
    }
    // The entry starts at 0 unless an ending was put before it. For "\r\n\t100 8" it starts at 2,
    // the time spans 3 to 6 and the length 7 to 8, all counted from cut.offset.
    const std::size_t entryStart = cut.bytes.find(entry);
    const std::size_t timeStart = entryStart + indent.size();
    const std::size_t timeEnd = timeStart + std::to_string(trigger.time).size();
    // The new line's place among the list's lines, in file order.
    int ordinal = 0;
    for (SiteId id = 0; id < sites_.size(); ++id)
        if (live_[id] && isTime(sites_[id], list) && sites_[id].span.begin < cut.offset)
            ++ordinal;
    ValueSite number;
    number.kind = ValueSite::Kind::Trigger;
    number.name = list;
    number.ordinal = ordinal;
    number.line = before;
    number.key = "time";
    // Time first and length right after it, as lengthSite expects. Both start dead because
    // restoreCut refuses live sites; it brings them to life with the spans from the cut.
    sites_.push_back(number);
    number.key = "length";
    sites_.push_back(number);
    live_.push_back(false);
    live_.push_back(false);
    cut.sites = {sites_.size() - 2, sites_.size() - 1};
    cut.spans = {RawSpan{timeStart, timeEnd}, RawSpan{timeEnd + 1, entryStart + entry.size()}};
    // The same path as a redo, so lines, later sites and ordinals are adjusted in one place. If it
    // refuses, the bytes are unchanged and the two new sites stay dead.
    if (!restoreCut(cut))
        return std::nullopt;
    return cut;
}

// Either site of a trigger line will do. The document is unchanged until removeCut is given the
// result.
std::optional<LineCut> ScriptDocument::cutLine(SiteId id) const
{
    if (!isLive(id) || sites_[id].kind != ValueSite::Kind::Trigger)
        return std::nullopt;
    const int number = sites_[id].line;
    if (number < 1 || number > lineCount())
        return std::nullopt;
    const Line& l = lines_[static_cast<std::size_t>(number - 1)];
    LineCut cut;
    cut.line = number;
    cut.offset = l.start;
    // A last line without a line feed goes with the ending before it, so the file still ends
    // as it did.
    if (number == lineCount() && number > 1 && (l.end == l.start || bytes_[l.end - 1] != '\n'))
        cut.offset = lines_[static_cast<std::size_t>(number - 2)].contentEnd;
    // With "x\r\n10 5" and the last line cut, offset is 1 and the bytes are "\r\n10 5"; the time
    // at 3 to 5 gets the span 2 to 4.
    cut.bytes = bytes_.substr(cut.offset, l.end - cut.offset);
    for (SiteId other = 0; other < sites_.size(); ++other)
        if (live_[other] && sites_[other].line == number) {
            cut.sites.push_back(other);
            cut.spans.push_back(RawSpan{sites_[other].span.begin - cut.offset, sites_[other].span.end - cut.offset});
        }
    return cut;
}

// Describes many lines at once, with offsets, lines and ordinals all as they are before any of
// them goes. One unsuitable site refuses the whole set.
std::optional<std::vector<LineCut>> ScriptDocument::cutLines(const std::vector<SiteId>& timeSites) const
{
    // The live sites of every line, found once.
    std::vector<std::vector<SiteId>> onLine(lines_.size() + 1);
    for (SiteId id = 0; id < sites_.size(); ++id)
        if (live_[id] && sites_[id].line >= 1 && sites_[id].line <= lineCount())
            onLine[static_cast<std::size_t>(sites_[id].line)].push_back(id);
    std::vector<int> numbers;
    for (const SiteId id : timeSites) {
        if (!isLive(id) || sites_[id].kind != ValueSite::Kind::Trigger || sites_[id].key != "time")
            return std::nullopt;
        const int number = sites_[id].line;
        if (number < 1 || number > lineCount())
            return std::nullopt;
        const Line& l = lines_[static_cast<std::size_t>(number - 1)];
        if (l.end == l.contentEnd)
            return std::nullopt;  // no line feed: the single cut handles it
        numbers.push_back(number);
    }
    // removeCuts needs the cuts in file order without overlap; sorting gives the order, and a line
    // named twice is refused.
    std::sort(numbers.begin(), numbers.end());
    if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
        return std::nullopt;
    std::vector<LineCut> cuts;
    cuts.reserve(numbers.size());
    for (const int number : numbers) {
        const Line& l = lines_[static_cast<std::size_t>(number - 1)];
        LineCut cut;
        cut.line = number;
        cut.offset = l.start;
        cut.bytes = bytes_.substr(l.start, l.end - l.start);
        for (const SiteId other : onLine[static_cast<std::size_t>(number)]) {
            cut.sites.push_back(other);
            cut.spans.push_back(RawSpan{sites_[other].span.begin - cut.offset, sites_[other].span.end - cut.offset});
        }
        cuts.push_back(std::move(cut));
    }
    return cuts;
}

namespace {

// How many of the sorted values are at most v.
template <typename T>
std::size_t countUpTo(const std::vector<T>& sorted, T v)
{
    // Passing v - 1 for whole numbers counts those strictly below v, which the line and ordinal
    // shifts in removeCuts use.
    return static_cast<std::size_t>(std::upper_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
}

} // namespace

// Everything is checked before anything changes, so false leaves the document as it was. One pass
// then does what a removeCut per line would, without rebuilding the bytes and lines each time.
bool ScriptDocument::removeCuts(const std::vector<LineCut>& cuts)
{
    std::vector<std::size_t> offsets;
    // Holds one entry more than there are cuts: entry k is the size of the first k together, so a
    // count from countUpTo indexes it directly.
    std::vector<std::size_t> removedBefore{0}; // bytes taken out before cut i
    std::vector<int> lines;
    std::map<std::string, std::vector<int>> ordinals; // of the lines taken out, by list
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const LineCut& cut = cuts[i];
        if (cut.offset > bytes_.size() || bytes_.compare(cut.offset, cut.bytes.size(), cut.bytes) != 0 ||
            (i > 0 && cut.offset < cuts[i - 1].offset + cuts[i - 1].bytes.size()))
            return false;
        for (const SiteId id : cut.sites)
            if (!isLive(id))
                return false;
        offsets.push_back(cut.offset);
        removedBefore.push_back(removedBefore.back() + cut.bytes.size());
        lines.push_back(cut.line);
        if (!cut.sites.empty())
            ordinals[sites_[cut.sites.front()].name].push_back(sites_[cut.sites.front()].ordinal);
    }
    for (auto& [list, taken] : ordinals)
        std::sort(taken.begin(), taken.end());
    // Dead before the ordinals shift, so the lines taken out keep theirs for restoreCuts.
    for (const LineCut& cut : cuts)
        for (const SiteId id : cut.sites)
            live_[id] = false;
    std::string kept;
    kept.reserve(bytes_.size() - removedBefore.back());
    std::size_t from = 0;
    for (const LineCut& cut : cuts) {
        kept.append(bytes_, from, cut.offset - from);
        from = cut.offset + cut.bytes.size();
    }
    kept.append(bytes_, from, std::string::npos);
    bytes_ = std::move(kept);
    for (SiteId id = 0; id < sites_.size(); ++id) {
        ValueSite& site = sites_[id];
        // As removeCut moves them one cut at a time: spans at or after a cut, lines after it.
        const std::size_t before = removedBefore[countUpTo(offsets, site.span.begin)];
        site.span = RawSpan{site.span.begin - before, site.span.end - before};
        site.line -= static_cast<int>(countUpTo(lines, site.line - 1));
        if (live_[id] && site.kind == ValueSite::Kind::Trigger)
            if (const auto taken = ordinals.find(site.name); taken != ordinals.end())
                site.ordinal -= static_cast<int>(countUpTo(taken->second, site.ordinal - 1));
    }
    for (BlockSite& block : triggerBlocks_)
        for (int* number : {&block.headerLine, &block.openLine, &block.closeLine})
            *number -= static_cast<int>(countUpTo(lines, *number - 1));
    buildLines();
    return true;
}

// The inverse of removeCuts. Cuts are stated for the document with all of them in, so each place
// is first converted to the document as it stands, and then everything live is shifted in one
// pass.
bool ScriptDocument::restoreCuts(const std::vector<LineCut>& cuts)
{
    // Where each cut goes in the document as it stands, its line there, and its ordinal there.
    std::vector<std::size_t> at;
    std::vector<std::size_t> addedBefore{0};
    std::vector<int> lines;
    std::map<std::string, std::vector<int>> ordinals;
    std::size_t size = bytes_.size();
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const LineCut& cut = cuts[i];
        // An offset below the bytes added so far would wrap in the subtraction that follows. The
        // cuts must also be in file order and not overlap.
        if (cut.sites.size() != cut.spans.size() || cut.offset < addedBefore.back() ||
            (i > 0 && cut.offset < cuts[i - 1].offset + cuts[i - 1].bytes.size()))
            return false;
        for (const SiteId id : cut.sites)
            if (id >= sites_.size() || live_[id])
                return false;
        // Cuts of 4 bytes at 10 and 6 at 20 go in at 10 and 16 of the present bytes. A site now at
        // 20 lies after both and returns to 30.
        at.push_back(cut.offset - addedBefore.back());
        addedBefore.push_back(addedBefore.back() + cut.bytes.size());
        lines.push_back(cut.line - static_cast<int>(i));
        size += cut.bytes.size();
    }
    // The places never decrease, so checking the last one against the size covers the others.
    if (size > MaxBytes || (!at.empty() && at.back() > bytes_.size()))
        return false;
    for (const LineCut& cut : cuts)
        if (!cut.sites.empty()) {
            auto& list = ordinals[sites_[cut.sites.front()].name];
            // The list's size is the number of its lines already counted, so ordinals 1 and 2
            // become 1 and 1, and a live line now at 1 moves up to 3. This needs a list's cuts in
            // ordinal order.
            list.push_back(sites_[cut.sites.front()].ordinal - static_cast<int>(list.size()));
        }
    std::string grown;
    grown.reserve(size);
    std::size_t from = 0;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        grown.append(bytes_, from, at[i] - from);
        grown += cuts[i].bytes;
        from = at[i];
    }
    grown.append(bytes_, from, std::string::npos);
    bytes_ = std::move(grown);
    for (SiteId id = 0; id < sites_.size(); ++id) {
        ValueSite& site = sites_[id];
        // The sites coming back are still dead here; they get their span and line from reviveSites
        // and already hold the right ordinal.
        if (!live_[id])
            continue;
        const std::size_t added = addedBefore[countUpTo(at, site.span.begin)];
        site.span = RawSpan{site.span.begin + added, site.span.end + added};
        site.line += static_cast<int>(countUpTo(lines, site.line));
        if (site.kind == ValueSite::Kind::Trigger)
            if (const auto put = ordinals.find(site.name); put != ordinals.end())
                site.ordinal += static_cast<int>(countUpTo(put->second, site.ordinal));
    }
    for (BlockSite& block : triggerBlocks_)
        for (int* number : {&block.headerLine, &block.openLine, &block.closeLine})
            *number += static_cast<int>(countUpTo(lines, *number));
    // Only after the shifts, which would otherwise move the restored sites a second time.
    for (const LineCut& cut : cuts)
        reviveSites(cut);
    buildLines();
    return true;
}

// Turns the spans counted from the cut's offset back into places in the document. The ordinal is
// left alone, since it was never shifted while the site was dead.
void ScriptDocument::reviveSites(const LineCut& cut)
{
    for (std::size_t i = 0; i < cut.sites.size(); ++i) {
        ValueSite& site = sites_[cut.sites[i]];
        site.span = RawSpan{cut.offset + cut.spans[i].begin, cut.offset + cut.spans[i].end};
        site.line = cut.line;
        live_[cut.sites[i]] = true;
    }
}

bool ScriptDocument::removeCut(const LineCut& cut)
{
    // A cut whose bytes no longer stand at its offset is refused. The offset is tested first
    // because compare throws when it lies past the end.
    if (cut.offset > bytes_.size() || bytes_.compare(cut.offset, cut.bytes.size(), cut.bytes) != 0)
        return false;
    for (const SiteId id : cut.sites)
        if (!isLive(id))
            return false;
    std::string list;
    int ordinal = 0;
    // The sites of one trigger line share list and ordinal, so whichever comes last gives both.
    for (const SiteId id : cut.sites) {
        live_[id] = false;
        list = sites_[id].name;
        ordinal = sites_[id].ordinal;
    }
    bytes_.erase(cut.offset, cut.bytes.size());
    // Lines after the cut move up by one, hence cut.line + 1; restoreCut starts at cut.line
    // itself, as the line standing there has to make room.
    shiftSites(cut.offset, -static_cast<std::ptrdiff_t>(cut.bytes.size()), cut.line + 1, -1);
    if (!cut.sites.empty())
        shiftOrdinals(list, ordinal + 1, -1);
    buildLines();
    return true;
}

bool ScriptDocument::restoreCut(const LineCut& cut)
{
    // The same overflow-free size test as in replace. Line and ordinal are not checked against the
    // document, so the caller must restore in the right order.
    if (cut.offset > bytes_.size() || bytes_.size() > MaxBytes - std::min(MaxBytes, cut.bytes.size()) ||
        cut.sites.size() != cut.spans.size())
        return false;
    for (const SiteId id : cut.sites)
        if (id >= sites_.size() || live_[id])
            return false;
    bytes_.insert(cut.offset, cut.bytes);
    shiftSites(cut.offset, static_cast<std::ptrdiff_t>(cut.bytes.size()), cut.line, 1);
    // Live lines at this ordinal or above move up one, freeing it for the returning line, whose
    // sites are still dead and so stay put.
    if (!cut.sites.empty())
        shiftOrdinals(sites_[cut.sites.front()].name, sites_[cut.sites.front()].ordinal, 1);
    reviveSites(cut);
    buildLines();
    return true;
}

} // namespace democore
