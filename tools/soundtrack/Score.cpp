// Score storage. Seeds are assigned in insertion order, so a note's noise and detune phases do
// not depend on how the sort arranges equal start times.
#include "Score.h"

#include <algorithm>

namespace soundtrack {

Score::Score()
    : lanes{Automation(1.0f),    Automation(1.0f),     Automation(1.0f), Automation(1.0f), Automation(1.0f),
            Automation(20000.0f), Automation(20000.0f), Automation(1.0f), Automation(1.0f), Automation(2.5f),
            Automation(0.0f),    Automation(0.35f),    Automation(0.0f), Automation(1.0f)} {}

void Score::add(const NoteEvent& event) {
    NoteEvent copy = event;
    copy.seed = static_cast<std::uint32_t>(notes.size() + 1);
    notes.push_back(copy);
    sorted = false;
}

const std::vector<NoteEvent>& Score::events() const {
    if (!sorted) {
        ordered = notes;
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
        sorted = true;
    }
    return ordered;
}

} // namespace soundtrack
