// ui/app_state/keytip_state.h — what the App keeps of keytip mode between frames:
// the keys typed so far (none while the mode is off), the keys whose press
// the mode took (so their repeats and releases are taken too), and the two
// flags of a lone tap on the left Alt key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/keys.h"

namespace calvix::ui {

struct KeytipState {
    std::optional<std::string> typed;
    std::vector<toolkit::Key> held_keys;
    bool alt_alone = false;
    bool alt_down = false;

    bool on() const noexcept { return typed.has_value(); }
    // The keys typed so far; empty while the mode is off.
    std::string_view prefix() const noexcept {
        return typed ? std::string_view(*typed) : std::string_view();
    }
    void toggle() {
        if (typed)
            typed.reset();
        else
            typed.emplace();
    }
    void reset() { *this = KeytipState{}; }
};

}  // namespace calvix::ui
