// Trigger: one short pulse of a trigger list, a start time and a length in demo milliseconds.
#pragma once

namespace democore {

struct Trigger {
    int time = 0;
    int length = 0;

    bool operator==(const Trigger&) const = default;
};

} // namespace democore
