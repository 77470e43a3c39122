// ScriptDocument: the script as an editable document. It keeps the file's bytes exactly as read
// (line endings, tabs, blank lines, comments, the spelling of every number, bytes that are not
// UTF-8, a missing final newline), a line table, and the sites of the values in force the load
// recorded. An edit replaces one value's text, or puts in or takes out one trigger line in its
// block's indentation; everything else keeps its bytes. Sites are numbered for good: one taken
// out with its line is dead until the line comes back.
#pragma once

#include "core/FileUtils.h"
#include "editing/LineCut.h"
#include "script/BlockSite.h"
#include "script/ScriptLoadResult.h"
#include "script/ValueSite.h"
#include "sync/Trigger.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace democore {

class Params;
class ScriptLoader;
class SyncManager;

class ScriptDocument {
public:
    using SiteId = std::size_t;

    // The most the document may grow to: what the loader still reads.
    static constexpr std::size_t MaxBytes = MaxTextFileBytes;

    ScriptDocument() = default;
    // Bytes and what a load of exactly those bytes recorded (ScriptLoadOptions::sites).
    ScriptDocument(std::string bytes, std::vector<ValueSite> sites, std::vector<BlockSite> triggerBlocks);

    // Loads bytes into params and sync with loader, recording the sites, and keeps them as the
    // document; result, when given, gets what the load returned.
    static ScriptDocument load(const std::string& name, std::string bytes, ScriptLoader& loader, Params& params,
                               SyncManager& sync, ScriptLoadResult* result = nullptr);

    const std::string& bytes() const { return bytes_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Line number (from 1) without its ending, and the ending ("\n", "\r\n", or "" at the end).
    std::string_view line(int number) const;
    std::string_view lineEnding(int number) const;

    // Every site there has been, live or not.
    std::size_t siteCount() const { return sites_.size(); }
    const ValueSite& site(SiteId id) const { return sites_[id]; }
    bool isLive(SiteId id) const { return id < live_.size() && live_[id]; }
    // The site's text as it stands now.
    std::string_view text(SiteId id) const;
    // The live site of the same target (ValueSite::sameTarget).
    std::optional<SiteId> find(const ValueSite& target) const;
    const BlockSite* triggerBlock(const std::string& list) const;

    // Writes text over a live site's text; false when the site is dead or the document would
    // grow past MaxBytes. The caller has checked that text fits the site (SiteText::readNew). A
    // string's words written straight after its "=" come with a blank before them, which is
    // then part of the site's text.
    bool replace(SiteId id, std::string_view text);

    // A trigger line: its time site and the trigger it holds, and the index a reload gives it in
    // its list (sorted by time, equal times in file order).
    std::optional<SiteId> lengthSite(SiteId timeSite) const;
    Trigger trigger(SiteId timeSite) const;
    int triggerIndex(SiteId timeSite) const;
    // The time sites of list's lines in the order its store holds them (by time, equal times in
    // file order): entry i is trigger index i.
    std::vector<SiteId> triggerSites(const std::string& list) const;
    // How many triggers of list the document holds.
    int triggerCount(const std::string& list) const;

    // Puts a new trigger line into its block: after the last line whose time is not later, in
    // that line's indentation (or the block's). Nothing when the list has no block or is full.
    std::optional<LineCut> insertTrigger(const std::string& list, const Trigger& trigger);
    // The cut that takes out the trigger line holding a live site (not yet taken out).
    std::optional<LineCut> cutLine(SiteId id) const;
    // Many trigger lines at once, in one pass each over the document: the cuts of the lines
    // holding these live time sites (in file order), none when one is not a trigger line or is
    // the file's last line without a line feed; then all taken out, or all put back (cuts as
    // cutLines made them, the document as removeCuts left it). False, changing nothing, when the
    // bytes or sites are not what the cuts say.
    std::optional<std::vector<LineCut>> cutLines(const std::vector<SiteId>& timeSites) const;
    bool removeCuts(const std::vector<LineCut>& cuts);
    bool restoreCuts(const std::vector<LineCut>& cuts);
    // Takes a cut out or puts it back; false when the bytes at its place are not the cut's.
    bool removeCut(const LineCut& cut);
    bool restoreCut(const LineCut& cut);

    // The bytes last read from or written to the file, to tell the demo's own save from another's.
    const std::string& fileBytes() const { return fileBytes_; }
    void markWritten() { fileBytes_ = bytes_; }

private:
    struct Line {
        std::size_t start = 0;
        std::size_t contentEnd = 0;  // before the ending
        std::size_t end = 0;         // after it
    };

    void buildLines();
    // Whether text put at offset would join the word before it once the reader has read the line.
    bool joinsWordBefore(std::size_t offset) const;
    // Moves the spans at or after from by delta, and the lines numbered from firstLine by lineDelta.
    void shiftSites(std::size_t from, std::ptrdiff_t delta, int firstLine, int lineDelta);
    void shiftOrdinals(const std::string& list, int from, int delta);
    // A cut's sites live again where it puts them.
    void reviveSites(const LineCut& cut);
    std::string indentOf(int line) const;
    std::string_view someEnding() const;

    std::string bytes_;
    std::string fileBytes_;
    std::vector<Line> lines_;
    std::vector<ValueSite> sites_;
    std::vector<bool> live_;
    std::vector<BlockSite> triggerBlocks_;
};

} // namespace democore
