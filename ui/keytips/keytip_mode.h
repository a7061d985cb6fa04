// ui/keytips/keytip_mode.h — keytip mode: the filter over a frame's input
// events that enters and leaves the mode (Alt tap, F10, Alt with a letter),
// follows the typed letters through the keytip table and takes every key it
// uses (with its repeats, release and typed text) out of the input; and the
// App's per-frame step that runs what the letters reached.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/keytip_state.h"
#include "ui/command_rows/dialog_id.h"
#include "ui/toolkit/input.h"

namespace calvix::ui {
struct KeytipContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::keytips {

// An action the typed letters reached: kind 0 selects the tab `target`,
// kinds 1–6 are those of the table; kinds 3 and 4 open `dialog`.
struct KeytipRequest {
    std::uint64_t kind = 0;
    std::string target;
    std::string arguments;
    std::optional<DialogId> dialog = std::nullopt;
    friend bool operator==(const KeytipRequest&, const KeytipRequest&) = default;
};

// The single character a key stands for in a key sequence (A–Z, 0–9), or 0.
char keytip_char(toolkit::Key key) noexcept;

// Runs the mode over `events`, removing the consumed ones in place (the
// others keep their order); returns the actions reached, in order. With
// `enabled` false the state is reset and the events are left alone.
std::vector<KeytipRequest> keytip_input_filter(KeytipState& state,
                                               std::vector<toolkit::InputEvent>& events,
                                               bool enabled);

// Runs one action as the App does.
void run_keytip_request(const KeytipContext& keys, const KeytipRequest& request);

// The App's step: the filter over this frame's events, then the actions.
void keytip_step(const KeytipContext& keys, toolkit::Context& context);

}  // namespace calvix::ui::keytips
