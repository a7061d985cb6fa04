// ui/app/frame_widgets.cpp — the windows around the message box, toast and
// notice bodies, the result views and the keys of the open cell edit.
#include "ui/app/frame_widgets.h"

#include <imgui.h>

#include "engine/command_families/command_ids.h"
#include "ui/app/app.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/message_rows.h"
#include "ui/dialogs/command_result_view.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_layout.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/prompts.h"

namespace calvix::ui {

namespace {

// The notice bar: a 20-point Dismiss button with 4 points above and below.
constexpr float kNoticeBarHeight = 28;

constexpr ImGuiWindowFlags kBoxFlags = ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings;

// Starts a box centred on the main window; `id` keeps two boxes with the
// same title apart.
bool begin_centered(const std::string& title, std::string_view id) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Asked for in every frame the box is drawn, so a click on another window does not leave the
    // box behind it.
    ImGui::SetNextWindowFocus();
    // ImGui builds the window's id from "###" onwards only, so the box stays the same window when
    // its title changes, for instance with the language.
    const std::string label = title + "###" + std::string(id);
    // False means the contents may be skipped; the caller must call ImGui::End in either case.
    return ImGui::Begin(label.c_str(), nullptr, kBoxFlags);
}

bool pressed(toolkit::Context& context, toolkit::Key key, toolkit::Modifiers mods = {}) {
    return context.consume_key(key, mods);
}

// Refuses empty text and any text holding an ASCII control character. The cast matters where char
// is signed: the UTF-8 bytes of "é", C3 and A9, would be negative and fall below 0x20 without it.
bool printable(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return !text.empty();
}

}  // namespace

// Draws the box from copies of its texts and drops the message only after the window has ended.
// App::ui calls this after the main panel and the dialogs.
void App::show_message_box(toolkit::Context& context) {
    if (!message_box) return;
    const std::uint8_t lang = ui_state.language;
    const std::string title(tr(message_box->title, lang));
    const std::string text = tr_message(language_from_index(lang), message_box->text);
    bool closed = false;
    if (begin_centered(title, "message_box"))
        message_box_body(title, text,
                         [&](RightToLeft& row) { closed = message_box_ok(row) || closed; });
    ImGui::End();
    // The keys are asked for before `closed` is looked at, so Enter is consumed even in a frame
    // where the button closed the box. Escape is asked for only when Enter was not pressed.
    closed =
        pressed(context, toolkit::Key::Enter) || pressed(context, toolkit::Key::Escape) || closed;
    if (!closed) return;
    message_box.reset();
    // The edit takes the keyboard back, as after the grid's pointer gestures.
    if (cell_edit) cell_edit->focus_requested = true;
}

// Expiry is checked before the grid's rectangle, so a toast still runs out while there is no grid
// to place it over. Until then it is kept and not drawn.
void show_toast(App& app, toolkit::Context& context) {
    if (!app.toast) return;
    if (toast_expired(app.toast->posted_ms, app.now_ms())) {
        app.toast.reset();
        return;
    }
    if (!app.grid_rect) return;
    const toolkit::Rect& g = *app.grid_rect;
    ImGui::SetNextWindowPos(toast_position(g.x, g.y, g.x + g.width, g.y + g.height),
                            ImGuiCond_Always);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
    // The toast takes neither focus nor pointer input, so a click on it reaches what lies below
    // and typing goes on undisturbed.
    ImGui::Begin("###toast", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs);
    const std::string text =
        tr_message(language_from_index(app.ui_state.language), app.toast->text);
    toast_body(text);
    // Named by its text, so what a person reads can be found where it shows.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    context.widgets().note("toast:" + text, at.x, at.y, size.x, size.y);
    ImGui::End();
    ImGui::PopStyleColor();
    // Without a further frame the expiry check above would not run while the user is idle, and the
    // toast would stay on the screen.
    context.repaint().request_after(kToastRepaintMs);
}

void App::notice_bar(toolkit::Context& context) {
    if (!notice) return;
    const std::uint8_t lang = ui_state.language;
    // Copies: the App may change while the bar is drawn.
    const std::string text(tr(notice->text, lang));
    const std::optional<NoticeAction> action = notice->action;
    const bool warning = notice->warning;
    const theme::Palette palette = theme::palette(context);
    const theme::Color fill = warning ? palette.yellow_fill : palette.blue_fill;
    const theme::Color accent = warning ? palette.yellow_line : palette.blue_line;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, fill.packed());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 4));
    // A child window without a border ignores WindowPadding unless AlwaysUseWindowPadding is set;
    // the 4 points above and below the button depend on it.
    ImGui::BeginChild("notice_bar", ImVec2(0, kNoticeBarHeight), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_AlwaysUseWindowPadding);
    const ImVec2 min = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    std::optional<std::string_view> label;
    // The view points into the local copy of the action, which outlives the drawing below, not
    // into the App's notice.
    if (action) label = std::string_view(action->label);
    const NoticeChoice choice = notice_frame(
        *ImGui::GetWindowDrawList(), min, ImVec2(min.x + size.x, min.y + size.y), accent, [&] {
            return notice_row(context, accent, text, warning, label, palette.text,
                              palette.text_secondary);
        });
    ImGui::EndChild();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    // Carried out once the child window and the pushed styles are closed. Opening the dialog
    // leaves the notice up; only a dismissal removes it.
    if (choice.action && action) open_dialog(action->dialog, Json::object());
    if (choice.dismissed) notice.reset();
}

// The fallback App::ui uses when no dialog_window panel is installed.
void dialog_renderer(App& app, toolkit::Context& context) {
    show_result_dialog(app, context);
}

// Walks the frame's events in order and removes those it acts on, so that what is drawn later in
// the frame does not act on them again. The others stay in the list. App::ui runs it before the
// main panel.
void cell_edit_keys(App& app, toolkit::Context& context) {
    // With the grid view installed, its keys and the edit field take these.
    if (app.panels.grid_view) return;
    // Each of these takes the keyboard for itself, so the events are left untouched for it.
    if (app.dialog || app.message_box || app.text_box_edit || app.backstage) return;
    // An ImGui text field is being typed in; the events belong to that field.
    if (ImGui::GetIO().WantTextInput) return;
    auto& events = context.events();
    // The index moves on only past events that are kept. Erasing number 0 of three puts the next
    // one at 0, and a step there would skip it.
    for (std::size_t i = 0; i < events.size();) {
        bool used = true;
        if (const auto* text = std::get_if<toolkit::TextEvent>(&events[i])) {
            if (!printable(text->text)) {
                used = false;
            } else if (app.cell_edit) {
                app.cell_edit->insert_text(text->text);
            } else {
                // Typing with no edit open starts one with the typed text; F2 below starts one
                // without any text.
                app.begin_cell_edit(text->text, false);
            }
        } else if (const auto* paste = std::get_if<toolkit::PasteEvent>(&events[i])) {
            // Outside an edit the keyboard's paste reaches the sheet.
            if (app.cell_edit)
                app.cell_edit->insert_text(paste->text);
            else if (paste->text.empty())
                app.paste();
            else
                app.paste_external(std::string(paste->text));
        } else if (std::holds_alternative<toolkit::CopyEvent>(events[i]) ||
                   std::holds_alternative<toolkit::CutEvent>(events[i])) {
            // During an edit copy and cut stay in the list; outside one they become the engine's
            // commands on the sheet.
            used = !app.cell_edit;
            if (used)
                app.copy_to_clipboard(context, std::holds_alternative<toolkit::CopyEvent>(events[i])
                                                   ? engine::command_ids::kEditCopy
                                                   : engine::command_ids::kEditCut);
        } else if (const auto* key = std::get_if<toolkit::KeyEvent>(&events[i]);
                   key && key->pressed) {
            const bool shift = key->modifiers.shift;
            using toolkit::Key;
            // With no edit open F2 without Shift is the one key taken here. Enter, Tab and the
            // arrows stay in the list.
            if (!app.cell_edit) {
                used = key->key == Key::F2 && !shift;
                if (used) app.begin_cell_edit(std::nullopt, false);
            } else if (key->key == Key::Enter) {
                // Enter passes its step as the first argument, 1 or with Shift -1; Tab passes the
                // same values as the second. Either may fail and put up a message box, which ends
                // the walk below.
                app.finish_cell_edit(shift ? -1 : 1, 0, false, false);
            } else if (key->key == Key::Tab) {
                app.finish_cell_edit(0, shift ? -1 : 1, false, false);
            } else if (key->key == Key::Escape) {
                app.cancel_cell_edit();
            } else if (key->key == Key::Backspace || key->key == Key::Delete) {
                // True stands for Delete, false for Backspace.
                app.cell_edit->erase(key->key == Key::Delete);
            } else if (key->key == Key::ArrowLeft || key->key == Key::ArrowRight) {
                app.cell_edit->move_caret(key->key == Key::ArrowLeft ? -1 : 1, false);
            } else if (key->key == Key::Home || key->key == Key::End) {
                // Shares move_caret with the arrows: the sign gives the direction, and true marks
                // Home and End where the arrows pass false.
                app.cell_edit->move_caret(key->key == Key::Home ? -1 : 1, true);
            } else {
                used = false;
            }
        } else {
            // Key releases and the remaining kinds of event end up here and are kept.
            used = false;
        }
        if (used)
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
        // A failed entry puts up a message box: the remaining keys are its.
        if (app.message_box) return;
    }
}

}  // namespace calvix::ui
