// ui/app_state/sliced_run.cpp — the input a window takes while it waits.
#include "ui/app_state/sliced_run.h"

#include <algorithm>
#include <variant>

namespace calvix::ui {

// Decides which events a waiting window loses. Presses and releases share one event type, so keys
// and buttons are judged by their pressed flag and the other kinds by type alone; a kind not named
// here is kept.
bool dropped_while_waiting(const toolkit::InputEvent& event) {
    if (const auto* key = std::get_if<toolkit::KeyEvent>(&event)) return key->pressed;
    if (const auto* button = std::get_if<toolkit::PointerButtonEvent>(&event))
        return button->pressed;
    return std::holds_alternative<toolkit::TextEvent>(event) ||
           std::holds_alternative<toolkit::WheelEvent>(event) ||
           std::holds_alternative<toolkit::CopyEvent>(event) ||
           std::holds_alternative<toolkit::CutEvent>(event) ||
           std::holds_alternative<toolkit::PasteEvent>(event);
}

void hold_input_for_sliced_run(SlicedRun& run, toolkit::RawInput& input) {
    // Must run before the erase, which drops the Escape press with the others. The stop is only
    // requested here; the run's command must be set.
    for (const toolkit::InputEvent& event : input.events)
        if (const auto* key = std::get_if<toolkit::KeyEvent>(&event))
            if (key->pressed && key->key == toolkit::Key::Escape) run.command->request_stop();
    std::erase_if(input.events, dropped_while_waiting);
}

}  // namespace calvix::ui
