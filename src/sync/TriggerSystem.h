// TriggerSystem: a named list of pulses from a script "trigger" block, kept in time order and
// read against the current demo time as a decaying pulse or as a count of pulses reached.
#pragma once

#include "sync/Trigger.h"

#include <utility>
#include <vector>

namespace democore {

class TriggerSystem {
public:
    // The most triggers one list holds; the script loader cuts a longer block here.
    static constexpr int MaxTriggers = 250'000;

    // Inserts and keeps the list sorted by time; equal times stay in the order added.
    void add(int time, int length);
    // Adds a whole block at once, sorted once: the same list as adding them one by one.
    void addAll(const std::vector<Trigger>& more);

    // Edits that keep the list sorted. insert places the trigger after every one of the same
    // time, as add does, and answers its index; insertAt puts it at index, refused (false) unless
    // the list stays sorted there, so a caller can keep equal times in an order of its own.
    int insert(const Trigger& trigger);
    bool insertAt(int index, const Trigger& trigger);
    // False for an index out of range.
    bool remove(int index);
    // Many at once, in one pass: indices ascending and distinct (of the list as it stands), and
    // for insertAll the index each one has in the list after (ascending), kept sorted. False,
    // changing nothing, when an index is out of range or the order would break.
    bool removeAll(const std::vector<int>& indices);
    bool insertAll(const std::vector<std::pair<int, Trigger>>& placed);
    // Stays at index while the list stays sorted, else moves as insert places it; answers the
    // new index, or -1 for an index out of range.
    int replace(int index, const Trigger& trigger);

    // Sum of every active pulse's falling sawtooth at the current demo time, at most 1.
    float getPulse() const;

    // How many triggers have a time at or before the current demo time.
    int getPassedCount() const;

    // Copies trigger index out; an index out of range logs a line and leaves time and length.
    bool getTrigger(int index, int& time, int& length) const;

    int count() const { return static_cast<int>(triggers_.size()); }
    const std::vector<Trigger>& triggers() const { return triggers_; }

    // The same pulse and count evaluated at an explicit time.
    float pulseAt(int t) const;
    int passedCountAt(int t) const;

private:
    std::vector<Trigger> triggers_;
};

} // namespace democore
