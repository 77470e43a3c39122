/*
 * Changes values and trigger lines of a script in two places at once, the document's text and the
 * running stores (parameters, sync data, config sink), and keeps the steps for undo and redo. An
 * edit is checked, written to the document, passed to the store, and recorded by push once both
 * have taken it; where the store refuses a single value or line, the text is put back. Steps
 * before position_ are applied and those from it on can be redone, while anchor_ and fromSaved_
 * tell how the present state differs from the last save. A drag and an open group hold changes
 * that are already applied but are not yet steps, so most entry points settle them first.
 */
#include "editing/EditHistory.h"

#include "core/TextParse.h"
#include "editing/SiteText.h"
#include "script/Params.h"
#include "sync/SyncManager.h"

#include <algorithm>

#include <tuple>
#include <utility>
#include <variant>

namespace democore {

namespace {

// A component of a vector, range or colour, by index.
float* componentOf(ParamValue& value, int component)
{
    // The pointer leads into the caller's value, so writing through it changes that value in
    // place. An index past the last component falls through to the last one: 2 or more gives z for
    // a Vector3. Types without components give null, which tells storeParam to swap the whole
    // value.
    return std::visit(
        [component](auto& v) -> float* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, demomath::Vector3>)
                return component == 0 ? &v.x : component == 1 ? &v.y : &v.z;
            else if constexpr (std::is_same_v<T, demomath::Color3>)
                return component == 0 ? &v.r : component == 1 ? &v.g : &v.b;
            else if constexpr (std::is_same_v<T, demomath::Color4>)
                return component == 0 ? &v.r : component == 1 ? &v.g : component == 2 ? &v.b : &v.a;
            else if constexpr (std::is_same_v<T, demomath::Range>)
                return component == 0 ? &v.minimum : &v.maximum;
            else
                return nullptr;
        },
        value);
}

// Changes one component or the whole value. With a stored vector (1, 2, 3), component 1 and a new
// value of 5, the parameter becomes (1, 5, 3). A component's new value must be held as a float, or
// std::get throws.
bool storeParam(Params& params, const ValueSite& site, const SiteValue& value)
{
    auto stored = params.find(site.name, site.key, site.type);
    if (!stored)
        return false;
    if (float* component = componentOf(*stored, site.component)) {
        *component = std::get<float>(value);
    } else {
        // Same type as stored: the site's text was read as the type's value.
        std::visit(
            [&stored](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Assigning another alternative would change the parameter's type, so a value of a
                // different type leaves the stored one as it was.
                if (std::holds_alternative<T>(*stored))
                    *stored = v;
            },
            value);
    }
    return params.replace(site.name, site.key, *stored);
}

// Takes off leading spaces; tabs and trailing blanks stay.
std::string trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return std::string(text);
}

// Fills the one field the key names and leaves the others as ScriptConfig's defaults. The value
// must hold the type read for that key, or std::get throws.
ScriptConfig configOf(const ValueSite& site, const SiteValue& value)
{
    ScriptConfig config;
    if (site.key == "sound")
        config.sound = std::get<bool>(value);
    else if (site.key == "developermode")
        config.developerMode = std::get<bool>(value);
    else if (site.key == "song")
        config.song = std::get<std::string>(value);
    else if (site.key == "endtime")
        config.endTime = std::get<int>(value);
    else if (site.key == "jumptime")
        config.jumpTime = std::get<int>(value);
    return config;
}

// The trigger a cut trigger line holds: its two numbers after the indentation.
Trigger cutTrigger(const LineCut& cut)
{
    Trigger trigger;
    // The spans index into the cut's own bytes: spans over "1200" and "50" give time 1200 and
    // length 50. With fewer than two spans the trigger keeps its defaults.
    if (cut.spans.size() >= 2) {
        TextParse::parseInt(cut.bytes.substr(cut.spans[0].begin, cut.spans[0].size()), trigger.time);
        TextParse::parseInt(cut.bytes.substr(cut.spans[1].begin, cut.spans[1].size()), trigger.length);
    }
    return trigger;
}

} // namespace

EditHistory::EditHistory(ScriptDocument& document, Params& params, SyncManager& sync)
    : document_(document), params_(params), sync_(sync)
{
}

// Builds the edit without changing anything. It gives none when the site is no longer live, or
// when either the new or the present text cannot be read as a value of that site, since undo needs
// the old value as much as redo needs the new one.
std::optional<ScriptEdit> EditHistory::replacement(SiteId site, std::string_view text) const
{
    if (!document_.isLive(site))
        return std::nullopt;
    const ValueSite& target = document_.site(site);
    const auto newValue = SiteText::readNew(target, text);
    const auto oldValue = SiteText::read(target, document_.text(site));
    if (!newValue || !oldValue)
        return std::nullopt;
    ScriptEdit edit;
    edit.siteId = site;
    edit.site = target;
    edit.oldText = std::string(document_.text(site));
    edit.newText = std::string(text);
    edit.oldValue = *oldValue;
    edit.newValue = *newValue;
    return edit;
}

// Writes a value to the store behind its kind of site; the document is not touched here. A config
// value counts as stored even when no sink is set, so it can be edited with nobody listening.
bool EditHistory::storeValue(const ValueSite& site, const SiteValue& value)
{
    switch (site.kind) {
    case ValueSite::Kind::Param: return storeParam(params_, site, value);
    case ValueSite::Kind::Config:
        if (configSink_)
            configSink_(configOf(site, value));
        return true;
    case ValueSite::Kind::Bpm:
        return site.key == "bpm" ? sync_.setBpm(site.name, std::get<float>(value))
                                 : sync_.setBpmOffset(site.name, std::get<int>(value));
    case ValueSite::Kind::Event:
        return site.key == "time" ? sync_.setEventTime(site.name, std::get<int>(value))
                                  : sync_.setEventLength(site.name, std::get<int>(value));
    case ValueSite::Kind::Trigger: break;  // applyText moves the trigger itself
    }
    return false;
}

// Writes the text first and the store second, and puts the old text back if the store refuses, so
// the two do not drift apart. It records no step: drags and undo come through here too.
bool EditHistory::applyText(SiteId site, const std::string& text, const SiteValue& value)
{
    const ValueSite target = document_.site(site);
    // A copy, because the text is overwritten below and is needed again if the store refuses.
    const std::string before(document_.text(site));
    if (target.kind != ValueSite::Kind::Trigger) {
        if (!document_.replace(site, text))
            return false;
        if (storeValue(target, value))
            return true;
        document_.replace(site, before);
        return false;
    }
    // A trigger keeps its place among equal times by its line's place in the file.
    const SiteId time = target.key == "time" ? site : site - 1;
    if (!document_.lengthSite(time))
        return false;
    // Must be read before the replace: a new time can move the trigger within its list, and the
    // store has to be told both the old and the new index.
    const int from = document_.triggerIndex(time);
    if (!document_.replace(site, text))
        return false;
    if (sync_.moveTrigger(target.name, from, document_.triggerIndex(time), document_.trigger(time)))
        return true;
    document_.replace(site, before);
    return false;
}

// The line must already be in the document, because the index in the list is worked out from where
// the line stands. The cut must hold at least one site, the time.
bool EditHistory::insertIntoStore(const LineCut& cut, const Trigger& trigger)
{
    const SiteId time = cut.sites.front();
    return sync_.insertTrigger(document_.site(time).name, document_.triggerIndex(time), trigger);
}

// Carries out an edit forwards on document and store without touching steps_ or position_; undo
// passes in an inverse. Recording is left to the caller.
bool EditHistory::apply(const ScriptEdit& edit)
{
    switch (edit.kind) {
    case ScriptEdit::Kind::Replace: return applyText(edit.siteId, edit.newText, edit.newValue);
    case ScriptEdit::Kind::InsertLine:
        if (!document_.restoreCut(edit.cut))
            return false;
        if (insertIntoStore(edit.cut, edit.trigger))
            return true;
        document_.removeCut(edit.cut);
        return false;
    case ScriptEdit::Kind::InsertLines: return applyLines(edit, false);
    case ScriptEdit::Kind::RemoveLines: return applyLines(edit, true);
    case ScriptEdit::Kind::Group:
        for (std::size_t i = 0; i < edit.parts.size(); ++i)
            if (!apply(edit.parts[i])) {
                // All or nothing: what was applied is taken back.
                for (std::size_t j = i; j > 0; --j)
                    apply(edit.parts[j - 1].inverse());
                return false;
            }
        return true;
    case ScriptEdit::Kind::RemoveLine: {
        const SiteId time = edit.cut.sites.front();
        if (!document_.isLive(time))
            return false;
        // Name and index are taken while the line is still in the document; after the cut there is
        // no place left to ask for.
        const std::string list = document_.site(time).name;
        const int index = document_.triggerIndex(time);
        if (!document_.removeCut(edit.cut))
            return false;
        if (sync_.removeTrigger(list, index))
            return true;
        document_.restoreCut(edit.cut);
        return false;
    }
    }
    return false;
}

// Maps each list name to the pairs of index and site for the given time sites, in rising index. In
// a list with sites 10, 12 and 14, asking for 10 and 14 gives (0, 10) and (2, 14). The flags in
// wanted let one walk per list find them all.
std::map<std::string, std::vector<std::pair<int, EditHistory::SiteId>>>
EditHistory::storeIndices(const std::vector<SiteId>& sites) const
{
    std::map<std::string, std::vector<std::pair<int, SiteId>>> out;
    std::vector<bool> wanted(document_.siteCount(), false);
    for (const SiteId id : sites)
        if (id < wanted.size()) {
            wanted[id] = true;
            // Creates an empty entry for the list, so the loop below visits just the lists that
            // hold a wanted site.
            out[document_.site(id).name];
        }
    for (auto& [list, placed] : out) {
        const auto order = document_.triggerSites(list);
        for (std::size_t i = 0; i < order.size(); ++i)
            if (wanted[order[i]])
                placed.emplace_back(static_cast<int>(i), order[i]);
    }
    return out;
}

// Does for many lines what apply does for one, handing each list all its indices in a single call.
// The first site of a cut stands for its line's time.
bool EditHistory::applyLines(const ScriptEdit& edit, bool remove)
{
    std::vector<SiteId> times;
    for (const LineCut& cut : edit.cuts)
        if (!cut.sites.empty())
            times.push_back(cut.sites.front());
    if (remove) {
        // Taken before the lines go, since the indices come from the lines' places in the
        // document.
        const auto indices = storeIndices(times);
        if (!document_.removeCuts(edit.cuts))
            return false;
        for (const auto& [list, placed] : indices) {
            std::vector<int> at;
            for (const auto& p : placed)
                at.push_back(p.first);
            if (!sync_.removeTriggers(list, at)) {
                document_.restoreCuts(edit.cuts);
                return false;
            }
        }
        return true;
    }
    if (!document_.restoreCuts(edit.cuts))
        return false;
    // Here the indices are asked for after the lines are back, so they are the places the triggers
    // have once all of them are in.
    for (const auto& [list, placed] : storeIndices(times)) {
        std::vector<std::pair<int, Trigger>> triggers;
        for (const auto& [index, id] : placed)
            triggers.emplace_back(index, document_.trigger(id));
        if (!sync_.insertTriggers(list, triggers)) {
            document_.removeCuts(edit.cuts);
            return false;
        }
    }
    return true;
}

// Records an edit that is already applied. With a group open it joins the group; otherwise it
// becomes the newest step and the steps that could be redone are dropped.
void EditHistory::push(ScriptEdit edit)
{
    if (group_) {
        // A value written again in the group keeps its first old text.
        if (edit.kind == ScriptEdit::Kind::Replace && !group_->empty() &&
            group_->back().kind == ScriptEdit::Kind::Replace && group_->back().siteId == edit.siteId) {
            group_->back().newText = edit.newText;
            group_->back().newValue = edit.newValue;
            // Going from a to b and then back to a leaves nothing to undo, so the entry goes. Just
            // the group's last edit is compared, so writes to one site with another edit between
            // them stay apart.
            if (group_->back().newText == group_->back().oldText)
                group_->pop_back();
        } else {
            group_->push_back(std::move(edit));
        }
        return;
    }
    // Saved at 5 and undone to 3, a new edit would drop steps 4 and 3 (counted from 0). Their
    // inverses go to fromSaved_ in that order and the anchor moves to 3, so the difference from
    // the saved text can still be told.
    if (position_ < anchor_) {
        // The steps the save stood on are about to go: keep the way from it to here.
        for (std::size_t i = anchor_; i > position_; --i)
            fromSaved_.push_back(steps_[i - 1].inverse());
        anchor_ = position_;
    }
    steps_.resize(position_);
    steps_.push_back(std::move(edit));
    ++position_;
}

bool EditHistory::setText(SiteId site, std::string_view text)
{
    // A drag has already changed the text, so it must become its own step before the old text is
    // read, or its start would be lost to undo.
    commitDrag();
    auto edit = replacement(site, text);
    if (!edit)
        return false;
    // The same text again is no step.
    if (edit->newText == edit->oldText)
        return true;
    if (!applyText(site, edit->newText, edit->newValue))
        return false;
    push(std::move(*edit));
    return true;
}

// Goes by way of the text, so a value meets the same checks as typed input; one that cannot be
// written as text for the site is refused.
bool EditHistory::setValue(SiteId site, const SiteValue& value)
{
    if (!document_.isLive(site))
        return false;
    const auto text = SiteText::write(document_.site(site), value);
    return text && setText(site, *text);
}

std::optional<EditHistory::SiteId> EditHistory::addTrigger(const std::string& list, const Trigger& trigger)
{
    commitDrag();
    auto cut = document_.insertTrigger(list, trigger);
    if (!cut)
        return std::nullopt;
    if (!insertIntoStore(*cut, trigger)) {
        document_.removeCut(*cut);
        return std::nullopt;
    }
    // Both the cut and the trigger are kept: redo puts the cut back into the text and then needs
    // the trigger for the list.
    ScriptEdit edit;
    edit.kind = ScriptEdit::Kind::InsertLine;
    edit.siteId = cut->sites.front();
    edit.site = document_.site(edit.siteId);
    edit.trigger = trigger;
    edit.cut = std::move(*cut);
    push(std::move(edit));
    return steps_.back().siteId;
}

// Takes either the time or the length site of a line and removes the whole line from the text and
// the list.
bool EditHistory::removeTrigger(SiteId site)
{
    commitDrag();
    if (!document_.isLive(site) || document_.site(site).kind != ValueSite::Kind::Trigger)
        return false;
    const SiteId time = document_.site(site).key == "time" ? site : site - 1;
    auto cut = document_.cutLine(time);
    // The line must hold a time with its length, and the time must come first, because apply takes
    // the cut's first site as the time.
    if (!cut || !document_.lengthSite(time) || cut->sites.empty() || cut->sites.front() != time)
        return false;
    ScriptEdit edit;
    edit.kind = ScriptEdit::Kind::RemoveLine;
    edit.siteId = time;
    edit.site = document_.site(time);
    edit.trigger = document_.trigger(time);
    edit.cut = std::move(*cut);
    if (!apply(edit))
        return false;
    push(std::move(edit));
    return true;
}

// Groups do not nest: one that is still open is closed and becomes a step of its own. A running
// drag is settled before the new group starts, so it does not end up inside it.
void EditHistory::beginGroup()
{
    commitDrag();
    endGroup();
    group_.emplace();
}

void EditHistory::endGroup()
{
    commitDrag();
    if (!group_)
        return;
    std::vector<ScriptEdit> parts = std::move(*group_);
    // Has to be cleared before push, which would otherwise add the edit to the group again instead
    // of to the steps.
    group_.reset();
    if (parts.empty())
        return;
    // A single edit needs no wrapper and is recorded as it is; an empty group has left no step at
    // all.
    if (parts.size() == 1) {
        push(std::move(parts.front()));
        return;
    }
    ScriptEdit edit;
    edit.kind = ScriptEdit::Kind::Group;
    edit.siteId = parts.front().siteId;
    edit.site = parts.front().site;
    edit.parts = std::move(parts);
    push(std::move(edit));
}

// Removes all the given lines or reports failure. Above the limit one RemoveLines edit covers them
// all; when the document cannot cut them together, the slower way below is tried.
bool EditHistory::removeTriggers(const std::vector<SiteId>& sites)
{
    commitDrag();
    // Many lines go in one pass over the document and the lists: one by one would take each
    // line's walk over the whole script as many times as there are lines.
    constexpr std::size_t OneByOne = 16;
    if (sites.size() > OneByOne) {
        std::vector<SiteId> times;
        for (const SiteId site : sites) {
            // Checked before anything is changed, so returning here leaves the document and the
            // lists as they were.
            if (!document_.isLive(site) || document_.site(site).kind != ValueSite::Kind::Trigger)
                return false;
            times.push_back(document_.site(site).key == "time" ? site : site - 1);
        }
        // A line's time and length both chosen is the line once.
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        if (auto cuts = document_.cutLines(times)) {
            ScriptEdit edit;
            edit.kind = ScriptEdit::Kind::RemoveLines;
            edit.siteId = times.front();
            edit.site = document_.site(times.front());
            edit.cuts = std::move(*cuts);
            if (!apply(edit))
                return false;
            push(std::move(edit));
            return true;
        }
    }
    // If the caller already has a group open, the removals join it and closing it is left to the
    // caller.
    const bool outer = !group_;
    if (outer)
        beginGroup();
    bool ok = true;
    std::vector<SiteId> taken;
    for (const SiteId site : sites) {
        const SiteId time = document_.isLive(site) && document_.site(site).key == "length" ? site - 1 : site;
        // The line is already gone by the second mention, and removing it again would fail and
        // undo the rest.
        if (std::find(taken.begin(), taken.end(), time) != taken.end())
            continue;
        taken.push_back(time);
        ok = ok && removeTrigger(time);
    }
    if (!ok) {
        // Nothing half done: what went is put back.
        for (auto part = group_->rbegin(); part != group_->rend(); ++part)
            apply(part->inverse());
        group_->clear();
    }
    if (outer)
        endGroup();
    return ok;
}

// Remembers the text and value at the start. The moves that follow change document and store at
// once, but become a step when the drag is committed.
bool EditHistory::beginDrag(SiteId site)
{
    commitDrag();
    if (!document_.isLive(site))
        return false;
    const auto value = SiteText::read(document_.site(site), document_.text(site));
    if (!value)
        return false;
    drag_ = Drag{site, std::string(document_.text(site)), *value};
    return true;
}

// Text that cannot be read as a new value for the site is refused, and the drag stays at its last
// good text.
bool EditHistory::dragText(std::string_view text)
{
    if (!drag_)
        return false;
    const auto value = SiteText::readNew(document_.site(drag_->site), text);
    return value && applyText(drag_->site, std::string(text), *value);
}

bool EditHistory::dragValue(const SiteValue& value)
{
    if (!drag_)
        return false;
    const auto text = SiteText::write(document_.site(drag_->site), value);
    return text && dragText(*text);
}

// Sums up the drag from its start to now: 100 moved to 140 and then 180 is one edit from 100 to
// 180. Back at the start text there is no edit.
std::optional<ScriptEdit> EditHistory::dragEdit() const
{
    if (!drag_ || document_.text(drag_->site) == drag_->startText)
        return std::nullopt;
    ScriptEdit edit;
    edit.siteId = drag_->site;
    edit.site = document_.site(drag_->site);
    edit.oldText = drag_->startText;
    edit.oldValue = drag_->startValue;
    edit.newText = std::string(document_.text(drag_->site));
    edit.newValue = *SiteText::read(edit.site, edit.newText);
    return edit;
}

void EditHistory::commitDrag()
{
    if (auto edit = dragEdit())
        push(std::move(*edit));
    // Comes after the push, because dragEdit reads the start from drag_.
    drag_.reset();
}

// Puts the start text and value back and records nothing.
void EditHistory::cancelDrag()
{
    if (drag_ && document_.text(drag_->site) != drag_->startText)
        applyText(drag_->site, drag_->startText, drag_->startValue);
    drag_.reset();
}

// A running drag or open group becomes a step first, so that is what is undone. The position moves
// only when the inverse could be applied, and the undone step stays in steps_ for redo.
bool EditHistory::undo()
{
    endGroup();
    if (position_ == 0 || !apply(steps_[position_ - 1].inverse()))
        return false;
    --position_;
    return true;
}

// If closing the group or drag records a step, push drops what could be redone and this returns
// false.
bool EditHistory::redo()
{
    endGroup();
    if (position_ >= steps_.size() || !apply(steps_[position_]))
        return false;
    ++position_;
    return true;
}

// Pending changes are made steps first, so that they count as part of the saved state.
void EditHistory::markSaved()
{
    endGroup();
    anchor_ = position_;
    fromSaved_.clear();
}

// Undoing or redoing back to the anchor makes the script unmodified again, unless a new edit has
// cut off the saved steps: then fromSaved_ keeps it modified until the next save.
bool EditHistory::isModified() const
{
    return dragEdit().has_value() || (group_ && !group_->empty()) || !fromSaved_.empty() || position_ != anchor_;
}

// Gives the edits that lead from the saved text to the present one, in the order they have to be
// applied. Saved at 5 and now at 3, these are the inverses of steps 4 and 3. The drag comes last
// because recording any other edit settles it first.
std::vector<ScriptEdit> EditHistory::unsavedEdits() const
{
    std::vector<ScriptEdit> edits = fromSaved_;
    if (position_ >= anchor_) {
        edits.insert(edits.end(), steps_.begin() + static_cast<std::ptrdiff_t>(anchor_),
                     steps_.begin() + static_cast<std::ptrdiff_t>(position_));
    } else {
        for (std::size_t i = anchor_; i > position_; --i)
            edits.push_back(steps_[i - 1].inverse());
    }
    if (group_)
        edits.insert(edits.end(), group_->begin(), group_->end());
    if (auto edit = dragEdit())
        edits.push_back(std::move(*edit));
    return edits;
}

// Applies edits again by looking up their places in the document as it is now, not by their old
// ids, and returns those that found no match, in their order. What succeeds is recorded as new
// steps.
std::vector<ScriptEdit> EditHistory::reapply(const std::vector<ScriptEdit>& edits)
{
    std::vector<ScriptEdit> left;
    for (const ScriptEdit& edit : edits) {
        bool done = false;
        switch (edit.kind) {
        // The value is written only where the old text still stands, so one that has changed in
        // the meantime is not overwritten.
        case ScriptEdit::Kind::Replace:
            // A string's text may carry the blank the document put before it.
            if (const auto site = document_.find(edit.site);
                site && trimmed(document_.text(*site)) == trimmed(edit.oldText))
                done = setText(*site, trimmed(edit.newText));
            break;
        case ScriptEdit::Kind::Group: {
            beginGroup();
            // One part left over makes the whole group count as not done.
            done = reapply(edit.parts).empty();
            if (!done)
                for (auto part = group_->rbegin(); part != group_->rend(); ++part)
                    apply(part->inverse());
            if (!done)
                group_->clear();
            endGroup();
            break;
        }
        case ScriptEdit::Kind::RemoveLines: {
            // The lines that still hold the same triggers, found in one walk.
            std::map<std::tuple<std::string, int, int>, std::vector<SiteId>> live;
            for (SiteId id = 0; id < document_.siteCount(); ++id)
                if (document_.isLive(id) && document_.site(id).kind == ValueSite::Kind::Trigger &&
                    document_.site(id).key == "time")
                    live[{document_.site(id).name, document_.trigger(id).time, document_.trigger(id).length}].push_back(id);
            std::vector<SiteId> found;
            for (const LineCut& cut : edit.cuts) {
                if (cut.sites.empty())
                    continue;
                const Trigger trigger = cutTrigger(cut);
                auto& ids = live[{edit.site.name, trigger.time, trigger.length}];
                if (ids.empty())
                    break;
                // Each line found is used up, so equal triggers are matched to different lines:
                // with sites 30 and 44 both at 1200 and 50, two such cuts take 44 and then 30.
                found.push_back(ids.back());
                ids.pop_back();
            }
            // Nothing is removed unless every cut has found its line.
            done = found.size() == edit.cuts.size() && removeTriggers(found);
            break;
        }
        case ScriptEdit::Kind::InsertLines: {
            beginGroup();
            done = true;
            for (const LineCut& cut : edit.cuts)
                done = done && addTrigger(edit.site.name, cutTrigger(cut)).has_value();
            if (!done) {
                for (auto part = group_->rbegin(); part != group_->rend(); ++part)
                    apply(part->inverse());
                group_->clear();
            }
            endGroup();
            break;
        }
        // The line is placed anew from its list and trigger, since the old cut belongs to the text
        // it was taken from.
        case ScriptEdit::Kind::InsertLine: done = addTrigger(edit.site.name, edit.trigger).has_value(); break;
        case ScriptEdit::Kind::RemoveLine:
            // Takes the first live line of the list with an equal trigger, and stops once one is
            // removed, so that equal lines beside it stay.
            for (SiteId id = 0; id < document_.siteCount() && !done; ++id) {
                const ValueSite& site = document_.site(id);
                if (document_.isLive(id) && site.kind == ValueSite::Kind::Trigger && site.key == "time" &&
                    site.name == edit.site.name && document_.trigger(id) == edit.trigger)
                    done = removeTrigger(id);
            }
            break;
        }
        if (!done)
            left.push_back(edit);
    }
    return left;
}

} // namespace democore
