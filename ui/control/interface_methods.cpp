// ui/control/interface_methods.cpp — the control methods that work the
// interface as a user would: settings, the ribbon tab, the window, dialogs
// and the message box, the cell editor, synthetic input and screenshots.
// Each changes the interface at once or queues input for later frames; none waits.
#include <cmath>

#include "core/cell_ref.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine_access.h"
#include "engine/input_mode.h"
#include "engine/prefs.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/control_state.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/ui_state_json.h"
#include "ui/app_state/window_state.h"
#include "ui/control/control_dispatch.h"
#include "ui/control/interface_state.h"
#include "ui/control/method_params.h"
#include "ui/control/synthetic_input.h"
#include "ui/host/ui_state.h"
#include "ui/toolkit/context.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui::control {

namespace {

// The reply of a method that succeeded and has nothing to tell.
Json null_reply() {
    return control_ok_reply(Json());
}

// Success here means only that the input was queued; its effect on the interface comes with later
// frames.
Json input_reply(const InputResult& result) {
    return result ? null_reply() : control_error_reply(result.error());
}

// A coordinate as a JSON number; one that is not finite as null.
Json coordinate(float v) {
    // JSON has no way to write NaN or infinity.
    return std::isfinite(v) ? Json(v) : Json();
}

// -- Settings and the window --------------------------------------------------

ControlOutcome run_set(MethodCall& call) {
    const ControlContext& control = call.control;
    UiState& settings = control.settings;
    // Each key is optional, and an absent one leaves its setting alone. Choosing dark or light
    // also stops following the system theme, so that theme does not override the choice.
    if (const auto dark = engine::param_bool(call.params, "dark")) {
        settings.dark = *dark;
        settings.system_theme = false;
    }
    if (const auto on = engine::param_bool(call.params, "formulaBar")) {
        // The switch is a preference the engine only sets: it cannot fail,
        // and the reply below tells the agent where it stands.
        (void)control.commands.execute_command(engine::command_ids::kViewFormulaBar,
                                               Json{{"on", *on}});
    }
    if (const auto collapsed = engine::param_bool(call.params, "ribbonCollapsed")) {
        settings.ribbon_collapsed = *collapsed;
    }
    if (const auto animations = engine::param_bool(call.params, "animations")) {
        settings.animations = *animations;
    }
    // Read after all the changes, so the reply shows the new state.
    Json state = ui_state_object(settings);
    // The formula bar switch lives in the engine's preferences, not in UiState, so it is added by
    // hand. ui_state_object gives null when it fails, and the test keeps operator[] from turning
    // that null into an object holding this key alone.
    if (state.is_object()) state["formulaBar"] = engine::prefs(control.engine).formula_bar;
    return control_ok_reply(std::move(state));
}

// The tab name is not checked here. The ribbon is also unfolded, so that a collapsed one does not
// hide the chosen tab.
ControlOutcome run_ribbon(MethodCall& call) {
    call.control.settings.ribbon_tab = text_param(call.params, "tab").value_or("Home");
    call.control.settings.ribbon_collapsed = false;
    return null_reply();
}

// Focus is asked for through the frame's commands, as the new size in run_resize is.
ControlOutcome run_focus(MethodCall& call) {
    call.context.commands().focus = true;
    return null_reply();
}

ControlOutcome run_resize(MethodCall& call) {
    // A value that is not a number counts as below the minimum.
    auto at_least = [](std::optional<float> v, float minimum) {
        return v && *v >= minimum ? *v : minimum;
    };
    // A missing side also falls to its minimum: {"height": 900} asks for 400 by 900, and a width
    // of 250 becomes 400.
    const float width = at_least(number_param(call.params, "width"), 400);
    const float height = at_least(number_param(call.params, "height"), 300);
    call.context.commands().inner_size = std::pair{width, height};
    return null_reply();
}

// -- Dialogs and the message box ----------------------------------------------

ControlOutcome run_dialog(MethodCall& call) {
    // The full params go along, `name` included, so the dialog can take its starting values from
    // the same object.
    call.control.commands.open_dialog_by_name(text_param(call.params, "name").value_or(""),
                                              call.params);
    const WindowUiState& window = call.control.window;
    // Reports the dialog that is open after the call, which need not be the one asked for, or null
    // when none is.
    return control_ok_reply(Json{{"dialog", window.dialog ? Json(window.dialog->name) : Json()}});
}

ControlOutcome run_dialog_set(MethodCall& call) {
    // Must come first: the dialog is dereferenced below.
    if (!call.control.window.dialog) return control_error_reply("no dialog is open");
    const auto field = text_param(call.params, "field");
    if (!field) {
        call.repaint = false;
        return control_error_reply("missing `field`");
    }
    Dialog& dialog = *call.control.window.dialog;
    // `tab` and `search` name the dialog's own members, so a field with either name cannot be set
    // through here. A value that is missing or not a string clears the text.
    if (*field == "tab" || *field == "search") {
        std::string text;
        if (call.params.is_object())
            if (const auto it = call.params.find("value");
                it != call.params.end() && it->is_string())
                text = it->get<std::string>();
        (*field == "tab" ? dialog.tab : dialog.search) = std::move(text);
    } else {
        // Ordinary fields take any JSON value, and an absent `value` is passed to set_field as
        // null.
        Json value = Json();
        if (call.params.is_object()) {
            if (const auto it = call.params.find("value"); it != call.params.end()) value = *it;
        }
        dialog.set_field(*field, std::move(value));
    }
    // Answers with the values the dialog shows after the change, so the caller can see what became
    // of its value.
    return control_ok_reply(dialog.shown_values());
}

// The service does the confirming; its error text or its result is passed on as it comes.
ControlOutcome run_dialog_confirm(MethodCall& call) {
    auto outcome = call.control.services.confirm_dialog();
    if (!outcome) return control_error_reply(outcome.error());
    return control_ok_reply(std::move(*outcome));
}

ControlOutcome run_dialog_cancel(MethodCall& call) {
    // The macro editor closes at once or, while a debug run or unsaved
    // steps hold it, not at all: the agent hears which, and no prompt of
    // the editor's comes up behind its back.
    WindowUiState& window = call.control.window;
    if (dialog_is(window.dialog, DialogId::MacroEditor))
        if (auto closed = call.control.services.close_macro_editor(); !closed)
            return control_error_reply(closed.error());
    // Passwords are wiped while the dialog still exists, so this must stay before the reset. The
    // test lets the cancel succeed when no dialog is left to close.
    if (window.dialog) window.dialog->wipe_passwords();
    window.dialog.reset();
    return null_reply();
}

// Succeeds as well when no box is showing.
ControlOutcome run_message_dismiss(MethodCall& call) {
    call.control.window.message_box.reset();
    return null_reply();
}

// -- The cell editor ------------------------------------------------------------

ControlOutcome run_edit_begin(MethodCall& call) {
    // The optional is passed on whole, so the service can tell a missing `text` from an empty one.
    call.control.services.begin_cell_edit(text_param(call.params, "text"));
    return null_reply();
}

ControlOutcome run_edit_text(MethodCall& call) {
    // Only changes an edit already under way; ui.edit.begin has to open one first.
    if (!call.control.window.cell_edit) return control_error_reply("not editing");
    CellEditor& editor = *call.control.window.cell_edit;
    editor.text = text_param(call.params, "text").value_or("");
    // The caret counts code points, not bytes: "aé" is three bytes long in UTF-8 but gives a caret
    // of 2. next_code_point moves `pos` on through the text.
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < editor.text.size(); ++chars) next_code_point(editor.text, pos);
    editor.caret = chars;
    // With the anchor at the caret nothing is selected, and the next typed text goes to the end.
    editor.anchor = chars;
    return null_reply();
}

ControlOutcome run_edit_commit(MethodCall& call) {
    const std::string move = text_param(call.params, "move").value_or("down");
    // `dr` counts rows downwards and `dc` columns to the right. The start value is one row down,
    // so an unknown word moves down too, and the sideways moves must set `dr` back to 0 or they
    // would go diagonally.
    std::int64_t dr = 1, dc = 0;
    if (move == "up") {
        dr = -1;
    } else if (move == "left") {
        dr = 0;
        dc = -1;
    } else if (move == "right") {
        dr = 0;
        dc = 1;
    } else if (move == "none") {
        dr = 0;
    }
    if (call.control.services.finish_cell_edit(dr, dc)) return null_reply();
    // The box's text is copied into the error while the box itself stays open, unlike in run_open,
    // until something dismisses it.
    if (call.control.window.message_box)
        return control_error_reply(call.control.window.message_box->text);
    return control_error_reply("could not commit");
}

ControlOutcome run_edit_cancel(MethodCall& call) {
    // Drops the typed text without committing it. The mode is held both by the window and by the
    // engine, so both go back to Ready together; resetting one alone would leave them at odds.
    call.control.window.cell_edit.reset();
    call.control.window.status_mode = engine::InputMode::Ready;
    engine::set_input_mode(call.control.engine, engine::InputMode::Ready);
    return null_reply();
}

// -- Synthetic input ------------------------------------------------------------

toolkit::PointerButton button_of(const Json& params) {
    // Any value other than "right", or none at all, means the primary button.
    return text_param(params, "button") == "right" ? toolkit::PointerButton::Secondary
                                                   : toolkit::PointerButton::Primary;
}

ControlOutcome run_key(MethodCall& call) {
    const auto name = text_param(call.params, "key");
    // "Alt" is the left Alt key pressed and released, as the window layer
    // sends it (a tap on it toggles keytip mode).
    const auto key = !name            ? std::nullopt
                     : *name == "Alt" ? std::optional<toolkit::Key>(toolkit::Key::LeftAlt)
                                      : key_from_name(*name);
    // A missing name and one that key_from_name does not know end in the same refusal, before
    // anything is queued.
    if (!key) {
        call.repaint = false;
        return control_error_reply("unknown or missing `key`");
    }
    return input_reply(inject_key(call.control.state, *key, parse_modifiers(call.params)));
}

ControlOutcome run_text(MethodCall& call) {
    std::string text = text_param(call.params, "text").value_or("");
    // The limit is in bytes, not characters. A longer text is refused whole, never cut, and the
    // check comes before the text is moved away.
    if (text.size() > kMaxTextEvent) {
        call.repaint = false;
        return control_error_reply(text_too_long_message(text.size()));
    }
    return input_reply(inject_text(call.control.state, std::move(text)));
}

// A missing coordinate counts as 0, so a request without params moves the pointer to (0, 0).
// Dragging and clicking treat theirs in the same way.
ControlOutcome run_move(MethodCall& call) {
    return input_reply(inject_move(call.control.state, number_param(call.params, "x").value_or(0),
                                   number_param(call.params, "y").value_or(0)));
}

// `steps` falls back to 8, the number run_cell_drag always uses.
ControlOutcome run_drag(MethodCall& call) {
    const Json& p = call.params;
    return input_reply(inject_drag(
        call.control.state, number_param(p, "x").value_or(0), number_param(p, "y").value_or(0),
        number_param(p, "toX").value_or(0), number_param(p, "toY").value_or(0),
        count_param(p, "steps").value_or(8), parse_modifiers(p)));
}

// Without `count` this is a single click, and the modifiers are read from the same params as the
// point.
ControlOutcome run_click(MethodCall& call) {
    const Json& p = call.params;
    return input_reply(inject_click(call.control.state, number_param(p, "x").value_or(0),
                                    number_param(p, "y").value_or(0), button_of(p),
                                    count_param(p, "count").value_or(1), parse_modifiers(p)));
}

// Gives nothing both when the text is missing and when it does not parse as a cell, so callers
// answer the two cases alike.
std::optional<CellRef> cell_param(const Json& params, std::string_view key) {
    const auto text = text_param(params, key);
    return text ? parse_cell_ref(*text) : std::nullopt;
}

ControlOutcome run_cell_click(MethodCall& call) {
    const auto cell = cell_param(call.params, "cell");
    if (!cell) {
        call.repaint = false;
        return control_error_reply("missing `cell`");
    }
    // Turns the cell into a screen point first. When there is no such point the request fails with
    // the reason and no input is queued.
    const auto point = cell_center_point(call.control.engine, call.context, cell->row, cell->col);
    if (!point) {
        call.repaint = false;
        return control_error_reply(point.error());
    }
    const Json& p = call.params;
    const auto queued = inject_click(call.control.state, point->first, point->second, button_of(p),
                                     count_param(p, "count").value_or(1), parse_modifiers(p));
    // The point is reported only once the click is queued, so a reply with coordinates means the
    // input was accepted.
    if (!queued) return control_error_reply(queued.error());
    return control_ok_reply(
        Json{{"x", coordinate(point->first)}, {"y", coordinate(point->second)}});
}

ControlOutcome run_cell_drag(MethodCall& call) {
    const auto from = cell_param(call.params, "from");
    const auto to = cell_param(call.params, "to");
    if (!from || !to) {
        call.repaint = false;
        return control_error_reply("missing `from`/`to`");
    }
    // Both ends are worked out before anything is queued, so a drag never starts towards a cell
    // that has no point on the screen.
    const auto a = cell_center_point(call.control.engine, call.context, from->row, from->col);
    const auto b = cell_center_point(call.control.engine, call.context, to->row, to->col);
    if (!a || !b) {
        call.repaint = false;
        // When both ends fail, the error of the starting cell is the one reported.
        return control_error_reply(!a ? a.error() : b.error());
    }
    return input_reply(inject_drag(call.control.state, a->first, a->second, b->first, b->second, 8,
                                   parse_modifiers(call.params)));
}

// -- Screenshots and the state description --------------------------------------

ControlOutcome run_screenshot(MethodCall& call) {
    // No picture is taken here: the outcome is a request for one, carrying the optional path, in
    // place of a reply. Repainting is turned off because the request itself changes nothing.
    call.repaint = false;
    return ScreenshotAsk{text_param(call.params, "path")};
}

// Where a cell's centre lies on the screen, without touching it: an agent
// that moves the real pointer aims there.
ControlOutcome run_cell_point(MethodCall& call) {
    // Cleared before any check, so success and refusal alike leave the screen as it is.
    call.repaint = false;
    const auto cell = cell_param(call.params, "cell");
    if (!cell) return control_error_reply("missing `cell`");
    const auto point = cell_center_point(call.control.engine, call.context, cell->row, cell->col);
    if (!point) return control_error_reply(point.error());
    return control_ok_reply(
        Json{{"x", coordinate(point->first)}, {"y", coordinate(point->second)}});
}

ControlOutcome run_inspect(MethodCall& call) {
    // A look changes nothing: the frame that served it is the one it
    // describes, and drawing another after it would only spend a frame on
    // every poll of an agent that waits for something.
    call.repaint = false;
    return control_ok_reply(inspect_ui_state(call.control, call.context));
}

// Each name is tied to its handler only here, so a new method needs a row as well as a function.
constexpr MethodRow kRows[] = {
    {"ui.set", run_set},
    {"ui.ribbon", run_ribbon},
    {"ui.focus", run_focus},
    {"ui.resize", run_resize},
    {ui_command_ids::kUiDialog, run_dialog},
    {"ui.dialog.set", run_dialog_set},
    {"ui.dialog.confirm", run_dialog_confirm},
    {"ui.dialog.cancel", run_dialog_cancel},
    {ui_command_ids::kUiMessageDismiss, run_message_dismiss},
    {"ui.edit.begin", run_edit_begin},
    {"ui.edit.text", run_edit_text},
    {"ui.edit.commit", run_edit_commit},
    {"ui.edit.cancel", run_edit_cancel},
    {"ui.key", run_key},
    {"ui.text", run_text},
    {"ui.move", run_move},
    {"ui.drag", run_drag},
    {"ui.click", run_click},
    {"ui.cell.click", run_cell_click},
    {"ui.cell.drag", run_cell_drag},
    {"ui.cell.point", run_cell_point},
    {"ui.screenshot", run_screenshot},
    {"ui.inspect", run_inspect},
};

}  // namespace

// The table is constant and has static storage, so the span may be kept.
std::span<const MethodRow> interface_method_rows() {
    return kRows;
}

}  // namespace calvix::ui::control
