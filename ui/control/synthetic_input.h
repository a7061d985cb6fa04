// ui/control/synthetic_input.h — agents' mouse and keyboard input: the
// operations that turn a request into toolkit input events queued in the
// channel's state, one batch per frame, with the limits checked before anything is
// queued; the key names and modifiers agents use.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/expected.h"
#include "ui/limits.h"
#include "ui/toolkit/input.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {
struct ControlState;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::control {

// What one queued event costs against the byte limit (plus a text's bytes).
inline constexpr std::uint64_t kEventCost = 72;

using InputResult = calvix::Expected<void, std::string>;

struct QueueUsage {
    std::uint64_t events = 0;
    std::uint64_t bytes = 0;
};
// The events of every queued batch (the one in flight included) and their cost.
QueueUsage synthetic_queue_usage(const ControlState& state);

// "text input is {} bytes, over the {}-byte limit for one event"
std::string text_too_long_message(std::uint64_t length);

InputResult inject_click(ControlState& state, float x, float y, toolkit::PointerButton button,
                         std::uint32_t count, toolkit::Modifiers modifiers);
InputResult inject_move(ControlState& state, float x, float y);
InputResult inject_drag(ControlState& state, float x, float y, float to_x, float to_y,
                        std::uint32_t steps, toolkit::Modifiers modifiers);
InputResult inject_key(ControlState& state, toolkit::Key key, toolkit::Modifiers modifiers);
InputResult inject_text(ControlState& state, std::string text);

// The toolkit's own key names first, then the aliases agents use ("esc",
// "enter", "pageup" …) compared in ASCII lower case.
std::optional<toolkit::Key> key_from_name(std::string_view name);
// "alt", "ctrl", "shift" and "cmd" of the request's params (booleans only);
// the command modifier follows "cmd" when true, else "ctrl".
toolkit::Modifiers parse_modifiers(const nlohmann::json& params);

// The centre of a cell of the active sheet in window points, as the grid
// last laid it out; an error before the grid is drawn or for a cell that is
// not in view.
using CellPoint = calvix::Expected<std::pair<float, float>, std::string>;
CellPoint cell_center_point(const engine::Engine& engine, toolkit::Context& context,
                            std::uint32_t row, std::uint32_t col);

}  // namespace calvix::ui::control
