// ui/control/synthetic_input.cpp — queuing synthetic input under its limits.
#include "ui/control/synthetic_input.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/workbook.h"
#include "ui/app_state/control_state.h"
#include "ui/grid/geometry.h"
#include "ui/grid/view_state.h"

namespace calvix::ui::control {

namespace {

using Batch = std::vector<toolkit::InputEvent>;

// Turns clicks, moves, drags, key strokes and texts into batches of toolkit events at the end of
// the channel's input queue, and resolves the key names, modifiers and cell positions that
// requests use. Each inject function works out its own event count and byte cost and passes them
// with its batches to queue_batches, which takes all of them or none. The count and cost must
// match what the batches hold, because they are not counted again there. A text adds its length to
// the fixed cost, so a few long texts can reach the byte limit well before the event limit.
std::uint64_t event_cost(const toolkit::InputEvent& event) {
    if (const auto* text = std::get_if<toolkit::TextEvent>(&event)) {
        return kEventCost + text->text.size();
    }
    return kEventCost;
}

// Compares before adding, so a sum that would overflow becomes UINT64_MAX and fails the limit
// check instead of wrapping to a small number that passes.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Queues `batches` when the queue can take `events` more events costing
// `bytes` more; otherwise queues nothing.
InputResult queue_batches(ControlState& state, std::vector<Batch> batches, std::uint64_t events,
                          std::uint64_t bytes) {
    // Counted from the queue itself on every call, so no running total has to be kept in step with
    // it.
    const QueueUsage usage = synthetic_queue_usage(state);
    if (sat_add(usage.events, events) > kMaxQueuedEvents) {
        return std::unexpected("too many synthetic input events (limit " +
                               std::to_string(kMaxQueuedEvents) + " queued at once)");
    }
    if (sat_add(usage.bytes, bytes) > kMaxQueuedBytes) {
        return std::unexpected("synthetic input exceeds the " + std::to_string(kMaxQueuedBytes) +
                               "-byte queue limit");
    }
    // Both limits have passed by now, so a refusal leaves the queue untouched; new batches go
    // behind those already waiting.
    for (Batch& batch : batches) state.queued_input.push_back(std::move(batch));
    return {};
}

struct AliasRow {
    std::string_view name;
    toolkit::Key key;
};
// Names must be lower case here, since key_from_name lowers the request's name and then compares
// exactly. The function keys are reached by counting from F1, which needs consecutive enumerators:
// F1 + 3 is F4.
constexpr std::array<AliasRow, 20> kAliases = {{
    {"up", toolkit::Key::ArrowUp},
    {"down", toolkit::Key::ArrowDown},
    {"left", toolkit::Key::ArrowLeft},
    {"right", toolkit::Key::ArrowRight},
    {"esc", toolkit::Key::Escape},
    {"escape", toolkit::Key::Escape},
    {"tab", toolkit::Key::Tab},
    {"backspace", toolkit::Key::Backspace},
    {"enter", toolkit::Key::Enter},
    {"return", toolkit::Key::Enter},
    {"space", toolkit::Key::Space},
    {"del", toolkit::Key::Delete},
    {"delete", toolkit::Key::Delete},
    {"home", toolkit::Key::Home},
    {"end", toolkit::Key::End},
    {"pageup", toolkit::Key::PageUp},
    {"pagedown", toolkit::Key::PageDown},
    {"f2", static_cast<toolkit::Key>(static_cast<int>(toolkit::Key::F1) + 1)},
    {"f4", static_cast<toolkit::Key>(static_cast<int>(toolkit::Key::F1) + 3)},
    {"f9", static_cast<toolkit::Key>(static_cast<int>(toolkit::Key::F1) + 8)},
}};

}  // namespace

QueueUsage synthetic_queue_usage(const ControlState& state) {
    QueueUsage usage;
    for (const Batch& batch : state.queued_input) {
        for (const toolkit::InputEvent& event : batch) {
            usage.events = sat_add(usage.events, 1);
            usage.bytes = sat_add(usage.bytes, event_cost(event));
        }
    }
    return usage;
}

std::string text_too_long_message(std::uint64_t length) {
    return "text input is " + std::to_string(length) + " bytes, over the " +
           std::to_string(kMaxTextEvent) + "-byte limit for one event";
}

InputResult inject_click(ControlState& state, float x, float y, toolkit::PointerButton button,
                         std::uint32_t count, toolkit::Modifiers modifiers) {
    if (count == 0) count = 1;
    // One move plus a press and a release per click, so a count of 3 makes 7 events. Widening
    // before the multiplication keeps a large count from wrapping in 32 bits.
    const std::uint64_t events = 2 * std::uint64_t{count} + 1;
    // Refused before the batch is built: a count of millions allocates nothing.
    if (events > kMaxQueuedEvents) return queue_batches(state, {}, events, events * kEventCost);
    Batch clicks;
    clicks.reserve(2 * std::size_t{count});
    for (std::uint32_t i = 0; i < count; ++i) {
        clicks.push_back(toolkit::PointerButtonEvent{x, y, button, true, modifiers});
        clicks.push_back(toolkit::PointerButtonEvent{x, y, button, false, modifiers});
    }
    std::vector<Batch> batches;
    // The move is a batch of its own, so the pointer arrives a frame before the first press. All
    // presses and releases share the next batch, so a double click does not depend on the time
    // between frames.
    batches.push_back(Batch{toolkit::PointerMoved{x, y}});
    batches.push_back(std::move(clicks));
    return queue_batches(state, std::move(batches), events, events * kEventCost);
}

InputResult inject_move(ControlState& state, float x, float y) {
    std::vector<Batch> batches;
    batches.push_back(Batch{toolkit::PointerMoved{x, y}});
    return queue_batches(state, std::move(batches), 1, kEventCost);
}

InputResult inject_drag(ControlState& state, float x, float y, float to_x, float to_y,
                        std::uint32_t steps, toolkit::Modifiers modifiers) {
    if (steps == 0) steps = 1;
    // The three extra events are the move to the start, the press and the release; 4 steps make 7
    // events.
    const std::uint64_t events = std::uint64_t{steps} + 3;
    if (events > kMaxQueuedEvents) return queue_batches(state, {}, events, events * kEventCost);
    std::vector<Batch> batches;
    // Every event of a drag is its own batch, so the event count is also the number of batches and
    // the drag spreads over that many frames.
    batches.reserve(events);
    batches.push_back(Batch{toolkit::PointerMoved{x, y}});
    batches.push_back(
        Batch{toolkit::PointerButtonEvent{x, y, toolkit::PointerButton::Primary, true, modifiers}});
    for (std::uint32_t i = 1; i <= steps; ++i) {
        // Starts at 1/steps, as the pointer is already at the start, and ends at 1. From x = 10 to
        // 30 in 4 steps the moves go to 15, 20, 25 and 30.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        batches.push_back(Batch{toolkit::PointerMoved{x + (to_x - x) * t, y + (to_y - y) * t}});
    }
    batches.push_back(Batch{toolkit::PointerButtonEvent{to_x, to_y, toolkit::PointerButton::Primary,
                                                        false, modifiers}});
    return queue_batches(state, std::move(batches), events, events * kEventCost);
}

InputResult inject_key(ControlState& state, toolkit::Key key, toolkit::Modifiers modifiers) {
    std::vector<Batch> batches;
    // Press and release travel in one batch, so the key is not left held from one frame to the
    // next.
    batches.push_back(Batch{toolkit::KeyEvent{key, std::nullopt, true, false, modifiers},
                            toolkit::KeyEvent{key, std::nullopt, false, false, modifiers}});
    return queue_batches(state, std::move(batches), 2, 2 * kEventCost);
}

InputResult inject_text(ControlState& state, std::string text) {
    // A limit on the single text, apart from the queue's byte limit; a text of exactly
    // kMaxTextEvent bytes passes here.
    if (text.size() > kMaxTextEvent) return std::unexpected(text_too_long_message(text.size()));
    // Taken before the text is moved into its event, after which its size can no longer be relied
    // on.
    const std::uint64_t bytes = kEventCost + text.size();
    std::vector<Batch> batches;
    batches.push_back(Batch{toolkit::TextEvent{std::move(text)}});
    return queue_batches(state, std::move(batches), 1, bytes);
}

std::optional<toolkit::Key> key_from_name(std::string_view name) {
    if (const auto key = toolkit::key_from_name(name)) return key;
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const AliasRow& row : kAliases) {
        if (row.name == lower) return row.key;
    }
    return std::nullopt;
}

toolkit::Modifiers parse_modifiers(const nlohmann::json& params) {
    toolkit::Modifiers m;
    if (!params.is_object()) return m;
    // A missing flag and one that is not a boolean both give nullopt, so "ctrl": "yes" counts as
    // not pressed.
    auto flag = [&](const char* key) -> std::optional<bool> {
        const auto it = params.find(key);
        if (it == params.end() || !it->is_boolean()) return std::nullopt;
        return it->get<bool>();
    };
    m.alt = flag("alt").value_or(false);
    m.ctrl = flag("ctrl").value_or(false);
    m.shift = flag("shift").value_or(false);
    m.mac_cmd = false;
    // A false "cmd" does not switch the command modifier off: with "cmd" false and "ctrl" true it
    // is still set.
    m.command = flag("cmd") == true ? true : flag("ctrl").value_or(false);
    return m;
}

}  // namespace calvix::ui::control

namespace calvix::ui::control {

CellPoint cell_center_point(const engine::Engine& engine, toolkit::Context& context,
                            std::uint32_t row, std::uint32_t col) {
    // The grid of the active window, in whichever OS window it was drawn.
    const grid::GridViewState& state = grid::grid_view_state(context);
    // The view state's geometry is only the fallback; a grid drawn for the active window replaces
    // it.
    std::optional<grid::GridGeometry> geometry = state.geometry;
    if (const auto window = engine::active_window(engine))
        if (auto drawn = grid::drawn_grid(context, *window)) geometry = std::move(drawn->geometry);
    auto doc = engine::active_document(engine);
    if (!geometry || !doc) return std::unexpected("no grid yet");
    const model::Workbook& workbook = (*doc)->workbook();
    const std::uint64_t index = (*doc)->active_sheet();
    if (index >= workbook.sheets.size()) return std::unexpected("no grid yet");
    const grid::GridGeometry& g = *geometry;
    const grid::ScreenRect r = grid::cell_screen_rect(g, workbook.sheet(index), row, col);
    float x = (r.x0 + r.x1) / 2;
    const float y = (r.y0 + r.y1) / 2;
    // Only the centre is tested, so a partly visible cell whose centre lies outside the cell area
    // is refused. Written as a negation so that a NaN coordinate fails too.
    if (!(x >= g.cells.x0 && x <= g.cells.x1 && y >= g.cells.y0 && y <= g.cells.y1))
        return std::unexpected("cell " + CellRef{row, col}.to_a1() + " is not in view");
    // The test above uses left-to-right coordinates, so mirroring comes last. In a grid from 100
    // to 500, an x of 150 becomes 450.
    if (g.right_to_left) x = g.rect.x0 + g.rect.x1 - x;
    return std::pair{x, y};
}

}  // namespace calvix::ui::control
