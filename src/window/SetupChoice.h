// SetupChoice: how the setup dialog ended: the accepted choices, the user turning away, or a
// dialog that could not be shown at all (no display, broken toolkit) with the reason why.
#pragma once

#include "window/WindowSetup.h"

#include <optional>
#include <string>
#include <utility>

namespace democore {

struct SetupChoice {
    // Accepted with these choices (a value) or turned away (none): the dialog was shown.
    SetupChoice(std::optional<WindowSetup> chosen = std::nullopt) : setup(std::move(chosen)) {}
    static SetupChoice notShown(std::string why)
    {
        SetupChoice choice;
        choice.failure = std::move(why);
        return choice;
    }

    bool shown() const { return failure.empty(); }

    std::optional<WindowSetup> setup;
    std::string failure; // why the dialog could not be shown; empty when it was
};

} // namespace democore
