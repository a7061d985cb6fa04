// ui/app/app.cpp — the App's construction and its per-window state.
#include "ui/app/app.h"

#include <chrono>
#include <cmath>

#include "engine/engine.h"
#include "ui/app_state/dialog.h"

namespace calvix::ui {

App::App(std::unique_ptr<engine::Engine> engine_in, HostHooks hooks_in)
    : engine(std::move(engine_in)), hooks(std::move(hooks_in)) {
    if (!engine) engine = std::make_unique<engine::Engine>();
}

App::~App() = default;

void App::swap_window_state(WindowUiState& other) noexcept {
    std::swap(static_cast<WindowUiState&>(*this), other);
}

namespace {

bool holds_macro_editor(const WindowUiState& state) {
    return dialog_is(state.dialog, DialogId::MacroEditor);
}

// Moves the macro editor held by the state of a window that closed into the
// active window's slot, else into another window's empty one: its workbook
// may still be open, and with it unsaved steps.
void rehome_macro_editor(App& app, WindowUiState& leaving) {
    if (!holds_macro_editor(leaving)) return;
    if (!app.dialog) {
        app.dialog = std::move(leaving.dialog);
        return;
    }
    for (auto& [window, state] : app.documents.saved_window_states)
        if (!state.dialog && app.engine->window_by_id(window)) {
            state.dialog = std::move(leaving.dialog);
            return;
        }
}

// The picture picker of a closed window's Insert Picture dialog is kept
// until it answers, so that a picture picked for it is told as not inserted.
void keep_waiting_picker(App& app, WindowUiState& leaving) {
    if (leaving.dialog && leaving.dialog->picture_slot)
        abandon_picture_pick(app, std::move(leaving.dialog->picture_slot));
}

// The macro step editor is the application's one editor, not a window's:
// once the window the user is in has no dialog of its own, the editor kept in
// another window's slot moves into it, so it stays in front of the user
// (read-only while its workbook is not the active one).
void follow_with_macro_editor(App& app) {
    // While the window list draws, each window is made active for its own
    // frame only; the window the user is in is settled after it.
    if (app.documents.drawn_active_window || !app.documents.window_state_bound || app.dialog)
        return;
    for (auto& [window, state] : app.documents.saved_window_states)
        if (holds_macro_editor(state)) {
            app.dialog = std::move(state.dialog);
            return;
        }
}

}  // namespace

void App::sync_window_state() {
    const auto drop_closed = [this] {
        for (auto it = documents.saved_window_states.begin();
             it != documents.saved_window_states.end();) {
            if (engine->window_by_id(it->first)) {
                ++it;
                continue;
            }
            WindowUiState closed = std::move(it->second);
            it = documents.saved_window_states.erase(it);
            keep_waiting_picker(*this, closed);
            rehome_macro_editor(*this, closed);
        }
        follow_with_macro_editor(*this);
    };
    const std::optional<std::uint64_t> active = engine->active_window;
    // Unchanged binding: only the states of windows closed meanwhile go.
    if ((active && documents.window_state_bound && documents.window_state_owner == *active) ||
        (!active && !documents.window_state_bound)) {
        drop_closed();
        return;
    }
    if (active && !documents.window_state_bound) {
        documents.window_state_bound = true;
        documents.window_state_owner = *active;
        drop_closed();
        return;
    }

    WindowUiState old = fresh_window_ui_state(*this);
    swap_window_state(old);
    const bool owner_open = engine->window_by_id(documents.window_state_owner) != nullptr;
    if (owner_open)
        documents.saved_window_states.insert_or_assign(documents.window_state_owner,
                                                       std::move(old));
    if (active) {
        if (auto it = documents.saved_window_states.find(*active);
            it != documents.saved_window_states.end()) {
            swap_window_state(it->second);
            documents.saved_window_states.erase(it);
        }
    }
    documents.window_state_bound = active.has_value();
    documents.window_state_owner = active.value_or(0);
    if (!owner_open) {
        keep_waiting_picker(*this, old);
        rehome_macro_editor(*this, old);
    }
    drop_closed();
}

void App::set_window_dialog(std::optional<std::uint64_t> window, Dialog new_dialog) {
    if (window) {
        if (documents.window_state_bound && documents.window_state_owner == *window) {
            dialog = std::move(new_dialog);
            return;
        }
        if (auto it = documents.saved_window_states.find(*window);
            it != documents.saved_window_states.end() && !it->second.dialog)
            it->second.dialog = std::move(new_dialog);
        return;
    }
    if (!documents.window_state_bound) dialog = std::move(new_dialog);
}

void App::set_status_mode(engine::InputMode mode) {
    status_mode = mode;
    engine->input_mode = mode;
}

std::uint64_t App::viewport_generation(const ViewportSnapshot& snapshot) {
    return ui::viewport_generation(control, snapshot);
}

}  // namespace calvix::ui
