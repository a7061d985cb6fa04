// ui/dialogs/window.cpp — the dialog window and the generic form: rows,
// buttons, focus with the text selected, and confirming from the window.
#include "ui/dialogs/window.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/engine_access.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/analysis/solver_dialog.h"
#include "ui/dialogs/analysis/toolpak.h"
#include "ui/dialogs/confirm.h"
#include "ui/dialogs/info.h"
#include "ui/dialogs/start_page.h"
#include "ui/dialogs/window_opening.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/widget_map.h"
#include "ui/toolkit/window_focus.h"
#include "ui/widgets/frame_keys.h"

namespace calvix::ui::dialogs {

namespace {

// Channels run from 0 to 255 here and from 0 to 1 in ImGui, so 51 becomes 0.2. The float divisor
// keeps the division from truncating to 0 or 1.
ImVec4 to_vec(theme::Color c) {
    return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

}  // namespace

// Screen y grows downward, so subtracting the lift places the dialog above the true centre.
ImVec2 dialog_centre(ImVec2 centre) noexcept {
    return ImVec2(centre.x, centre.y - kDialogLift);
}

// ImGui derives the window's ID from "###" onward, so each title, in any language, shares one
// window identity. Without it, a changed title would make a new window with its own position and
// focus.
std::string dialog_window_label(std::string_view shown_title) {
    return std::string(shown_title) + "###dialog";
}

void dialog_button_row(toolkit::Context& context, std::uint8_t lang, FormOutcome& outcome,
                       bool take_keys) {
    ImGui::Dummy(ImVec2(0, 8));
    dialog_ok_cancel(context, lang, outcome, take_keys);
}

// Must mirror dialog_ok_cancel: the same padding spaces around both labels, two frame paddings for
// each of two buttons (hence 4), and the one gap SameLine inserts. A change to either button there
// has to be repeated here.
float ok_cancel_width(std::uint8_t lang) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const std::string ok = "   " + std::string(tr("OK", lang)) + "   ";
    const std::string cancel = " " + std::string(tr("Cancel", lang)) + " ";
    return ImGui::CalcTextSize(ok.c_str()).x + ImGui::CalcTextSize(cancel.c_str()).x +
           style.FramePadding.x * 4 + style.ItemSpacing.x;
}

// Only records the choice in `outcome`; dialog_window acts on it once the window has ended.
void dialog_ok_cancel(toolkit::Context& context, std::uint8_t lang, FormOutcome& outcome,
                      bool take_keys) {
    const theme::Palette palette = theme::palette(context);
    ImGui::PushStyleColor(ImGuiCol_Button, to_vec(palette.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_vec(palette.accent_strong));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_vec(palette.accent_strong));
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec(palette.white));
    const bool ok = ImGui::Button(("   " + std::string(tr("OK", lang)) + "   ").c_str());
    toolkit::note_item("button:OK");
    // Popped before Cancel is drawn, so only OK carries the accent. The count must match the four
    // pushes above.
    ImGui::PopStyleColor(4);
    ImGui::SameLine();
    const bool cancel = ImGui::Button((" " + std::string(tr("Cancel", lang)) + " ").c_str());
    toolkit::note_item("button:Cancel");
    // Enter is consumed only when OK was not clicked and `take_keys` is set; otherwise the key
    // stays available to whatever lies over the dialog.
    if (ok || (take_keys && consume_enter(context))) outcome.confirm = true;
    if (cancel) outcome.keep_open = false;
}

namespace {

// The body drawing now, if any (the UI thread's only).
BodyOpening* g_body_opening = nullptr;

}  // namespace

// Bodies can nest: each instance saves the previous global in `outer_` and becomes the current
// one, so instances must end in reverse order of creation.
BodyOpening::BodyOpening(WindowUiState& window)
    : window_(window),
      name_(window.dialog ? window.dialog->name : std::string()),
      own_in_slot_(window.dialog.has_value()),
      outer_(g_body_opening) {
    g_body_opening = this;
}

// After finish() has run, `suspended_` is empty and the global is already restored, so this
// repeats harmlessly. It matters when the body is left without finish(): a dialog still set aside
// has its passwords wiped.
BodyOpening::~BodyOpening() {
    g_body_opening = outer_;
    if (suspended_) suspended_->wipe_passwords();
}

// Moves the drawing body's dialog out of the slot so that another can take its place, leaving
// finish() to decide its fate. Does nothing unless the body belongs to this window, its dialog
// still holds the slot under the same name, and nothing is set aside yet, so a second opening in
// one body cannot overwrite the first.
void BodyOpening::suspend_for_opening(WindowUiState& window) {
    BodyOpening* b = g_body_opening;
    if (!b || &b->window_ != &window || !b->own_in_slot_ || b->suspended_ || !window.dialog ||
        window.dialog->name != b->name_)
        return;
    b->suspended_ = std::make_shared<Dialog>(std::move(*window.dialog));
    b->own_in_slot_ = false;
}

// Settles a dialog set aside during the body and returns true if there was one. Say A opened B: if
// A stays open, it becomes B's parent; if A closes, B inherits A's parent unless it has its own.
// If the slot is empty again, A returns to it, or A's parent does when A is closing.
bool BodyOpening::finish(bool keep_open) {
    g_body_opening = outer_;
    if (!suspended_) return false;
    std::shared_ptr<Dialog> own = std::move(suspended_);
    HeldOptional<Dialog>& dialog = window_.dialog;
    if (dialog) {
        // GoTo never waits behind the dialog it opened; it is dropped as if it had closed.
        if (keep_open && !dialog_is(*own, DialogId::GoTo)) {
            if (dialog->parent) dialog->parent->wipe_passwords();
            dialog->parent = std::move(own);
            return true;
        }
        if (!dialog->parent) dialog->parent = std::move(own->parent);
    } else if (keep_open) {
        dialog = std::move(*own);
        return true;
    } else if (own->parent) {
        dialog = std::move(*own->parent);
    }
    // Reached only on the paths that discard the body's dialog; the two that keep it returned
    // earlier with its entries intact.
    own->wipe_passwords();
    return true;
}

void close_dialog(WindowUiState& window) {
    if (!window.dialog) return;
    // The slot may next hold the parent, which must not be mistaken for the drawing body's own
    // dialog by a later suspend_for_opening.
    if (g_body_opening && &g_body_opening->window_ == &window) g_body_opening->own_in_slot_ = false;
    window.dialog->wipe_passwords();
    // The parent is owned by the dialog about to be destroyed, so it is moved out before the
    // reset.
    std::shared_ptr<Dialog> parent = std::move(window.dialog->parent);
    window.dialog.reset();
    if (parent) window.dialog = std::move(*parent);
}

void confirm_in_window(const DialogsContext& host) {
    if (!host.window.dialog) return;
    if (!host.window.dialog->ok_command) {
        close_dialog(host.window);
        return;
    }
    if (std::optional<std::string> missing = missing_entry(*host.window.dialog)) {
        host.window.message_box = MessageBox{host.window.dialog->title, std::move(*missing)};
        return;
    }
    // The slot is emptied before the command runs, so a dialog found there afterwards is one the
    // command opened, and it is not overwritten below.
    std::optional<Dialog> taken = std::move(host.window.dialog);
    host.window.dialog.reset();
    // The command may switch or close windows; what stays goes back to the
    // window the dialog was confirmed in, never to the one now in front.
    const std::optional<std::uint64_t> window = engine::active_window(host.engine);
    CommandOutcome outcome = host.commands.try_command(*taken->ok_command, dialog_params(*taken));
    const bool same_window = engine::active_window(host.engine) == window;
    // Runs for success and refusal alike, but its result counts only on refusal, where true
    // suppresses the message box.
    const bool asked = toolpak_after_run(*taken, outcome);
    if (outcome) {
        taken->wipe_passwords();
        if (dialog_is(*taken, DialogId::OpenPassword)) {
            const auto path = taken->values->find("path");
            host.services.after_open(path != taken->values->end() && path->is_string()
                                         ? std::optional<std::string>(path->get<std::string>())
                                         : std::nullopt,
                                     *outcome);
        }
        host.services.drain_ui_requests();
        solver_after_success(host.commands, *taken, *outcome);
        if (!taken->parent) return;
        // The dialog behind it comes back unless the command opened another.
        if (!same_window)
            host.services.set_window_dialog(window, std::move(*taken->parent));
        else if (!host.window.dialog)
            host.window.dialog = std::move(*taken->parent);
        return;
    }
    // The dialog stays with the user's entries; the message names it. A
    // wrong password is wiped, so the box starts empty for the next try.
    if (dialog_is(*taken, DialogId::OpenPassword)) {
        taken->wipe_passwords();
        // Set as an agent sets it, so the form's state empties its box too.
        taken->set_field("password", "");
    }
    // Title and text are taken now because `taken` may be moved from just below.
    const std::string title = taken->title;
    std::string text = refusal_text(*taken, outcome.error());
    if (!same_window)
        host.services.set_window_dialog(window, std::move(*taken));
    else if (!host.window.dialog)
        host.window.dialog = std::move(taken);
    if (asked) return;
    host.window.message_box = MessageBox{title, std::move(text)};
}

void dialog_window(const DialogsContext& host, toolkit::Context& context) {
    WindowUiState& window = host.window;
    if (!window.dialog) return;
    if (info_dialog_window(host, context)) return;
    if (start_page_window(host, context)) return;
    // The record names its dialog by wire name; a record no row holds is
    // the App's own or a bare form.
    const std::optional<DialogId> id = dialog_id_of(window.dialog->name);
    const DialogBody body = id ? dialog_body(*id) : nullptr;
    // The dialogs the App draws itself keep their windows.
    if (window.dialog->form.empty() && !body) {
        host.services.draw_app_dialog(context);
        return;
    }
    const std::uint8_t lang = host.settings.language;
    Dialog& dialog = *window.dialog;
    // A copy, because the body or the command may replace the dialog before the name is compared
    // at the end.
    const std::string dialog_name = dialog.name;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Set only on appearing, so the user can drag the window; the 0.5 pivot puts its middle, not
    // its corner, at that point.
    ImGui::SetNextWindowPos(dialog_centre(viewport->GetCenter()), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(id ? dialog_width(*id, lang) : kDialogWidth, 0),
                             ImGuiCond_Always);
    // A message box over the dialog takes the keys and the focus.
    const bool blocked = window.message_box.has_value();
    if (!blocked) toolkit::focus_next_window_unless_popup();
    // A list open over the dialog takes the Escape for itself.
    const bool popup_at_start = toolkit::any_popup_open() || toolkit::popup_shown_last_frame();
    FormOutcome outcome;
    bool replaced = false;
    const std::string label = dialog_window_label(tr(dialog.title, lang));
    bool open = true;
    measure_before_showing(label, dialog_name);
    if (ImGui::Begin(label.c_str(), &open,
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings)) {
        remember_dialog_drawn(dialog_name);
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        if (window_seen()) context.widgets().note("dialog", at.x, at.y, size.x, size.y);
        if (body) {
            BodyFrame frame{host, context, dialog, outcome, !blocked};
            BodyOpening opening(window);
            body(frame);
            // finish() stands first so that short-circuiting cannot skip it.
            replaced = opening.finish(outcome.keep_open) || frame.replaced;
        } else {
            form_rows(dialog, lang, window.reference_pick ? &*window.reference_pick : nullptr);
            dialog_button_row(context, lang, outcome, !blocked);
        }
    }
    ImGui::End();
    // While blocked, Escape is left unconsumed for the message box. After a replacement, the
    // outcome belongs to a dialog no longer in front and must not act on its successor.
    if (blocked || replaced || !window.dialog) return;
    const bool escape = context.consume_key(toolkit::Key::Escape);
    if (!open || (escape && !popup_at_start)) outcome.keep_open = false;
    if (outcome.confirm) {
        // OK and Escape in one frame: the command runs and the dialog
        // closes whatever it answers.
        const bool closing = !outcome.keep_open;
        confirm_in_window(host);
        // The name check spares a parent or newly opened dialog with another name. A refused
        // dialog put back in the slot matches and is closed.
        if (closing && window.dialog && window.dialog->name == dialog_name) close_dialog(window);
        return;
    }
    if (!outcome.keep_open) close_dialog(window);
}

}  // namespace calvix::ui::dialogs
