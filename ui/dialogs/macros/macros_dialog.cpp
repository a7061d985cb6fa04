// ui/dialogs/macros/macros_dialog.cpp — the Macros dialog's rows, buttons,
// options view and body.
#include "ui/dialogs/macros/macros_dialog.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cfloat>
#include <utility>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/macros/macro_definition.h"
#include "engine/macros/macro_names.h"
#include "model/macros/macro.h"
#include "model/macros/macro_step.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/macros/trust_bar.h"
#include "ui/dialogs/text_fields_state.h"
#include "ui/dialogs/window.h"
#include "ui/i18n/tr.h"
#include "ui/macro_run/macro_run.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/popup_look.h"

namespace calvix::ui::dialogs {

namespace {

// Every button is at least kButtonWidth wide; list_view widens one whose label needs more room.
constexpr float kNameWidth = 330, kColumnGap = 18, kCancelGap = 12;
constexpr float kButtonWidth = 100, kButtonHeight = 24;

// Null means the key is absent; a stored JSON null still gives a pointer. The pointer looks into
// the dialog's own values, so it must not be used once that key is erased or the dialog is closed.
const Json* dialog_value(const Dialog& dialog, const char* key) {
    const auto it = dialog.values->find(key);
    return it == dialog.values->end() ? nullptr : &*it;
}

// The list view's typed name and its kind ("script" or "macro"), and the
// options view's shortcut letter and description, as the values "name",
// "kind", "shortcut" and "description". Each view shows its own fields as
// drawn; the options stay when their view closes.
class MacrosState final : public TextFieldsState<4> {
  public:
    // Used as indexes into the key list given to the base below, so the order and the count of
    // four must stay in step with it.
    enum Field : std::size_t { Name, Kind, Shortcut, Description };
    explicit MacrosState(const Json& values)
        : TextFieldsState({"name", "kind", "shortcut", "description"}, values) {}
};

// Both views and press_macros_button reach the fields through this call, which is how texts put by
// the Options button show up in the options view.
MacrosState& macros_state(Dialog& dialog) {
    return typed_state_of<MacrosState>(dialog, *dialog.values);
}

// A failed command gives an empty box, which macros_dialog_entries reads as "no scripts"; the
// workbook's macros are read directly and stay listed.
JsonBox fetch_macro_list(engine::Engine& engine) {
    auto list = engine::run_command_text(engine, engine::command_ids::kViewMacros, Json::object());
    if (!list) return {};
    return std::move(*list);
}

// Borrowed from the active document, null when there is none. Fetch it anew for each use rather
// than keeping it.
const model::Workbook* workbook_in_view(const engine::Engine& engine) {
    auto doc = engine::active_document(engine);
    return doc ? &(*doc)->workbook() : nullptr;
}

// Closing comes first, so that the dialog being closed is the old one and not the one just opened.
// `params` is taken by value and so does not depend on the closed dialog's state.
void close_then(const DialogsContext& host, DialogId dialog, Json params) {
    close_dialog(host.window);
    host.commands.open_dialog(dialog, std::move(params));
}

struct ButtonRow {
    MacrosButton button;
    const char* label;
    const char* tooltip;
};
// Drawn from top to bottom in this order by list_view; a null tooltip means none is shown.
constexpr ButtonRow kButtons[] = {
    {MacrosButton::Run, "Run", nullptr},
    {MacrosButton::StepInto, "Step Into",
     "Open the macro in the step editor and stop before its first step"},
    {MacrosButton::Edit, "Edit", nullptr},
    {MacrosButton::Create, "Create", "Write a new macro with this name"},
    {MacrosButton::Delete, "Delete", nullptr},
    {MacrosButton::Options, "Options\u2026", nullptr},
    {MacrosButton::Cancel, "Cancel", nullptr},
};

// The end pointer is passed because a string_view need not end in a terminator.
void muted_text(const theme::Palette& palette, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, palette.text_secondary.packed());
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

void error_text(const theme::Palette& palette, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, palette.error.packed());
    // TextWrapped takes a format, so the message goes in as an argument and a "%" in it is printed
    // as it stands. The copy supplies the terminator that "%s" needs.
    ImGui::TextWrapped("%s", std::string(text).c_str());
    ImGui::PopStyleColor();
}

// Takes the list view's place while the value "options" is true. The fields were filled by the
// Options button; the shortcut is checked on every frame, and OK stays disabled while it has a
// problem.
void options_view(BodyFrame& frame, const theme::Palette& palette) {
    const DialogsContext& host = frame.host;
    Dialog& dialog = frame.dialog;
    MacrosState& state = macros_state(dialog);
    // Trimmed as matched_macro_row trims it, so " Sum " is looked up in the engine as "Sum", the
    // name that the row was matched by.
    const std::string name(trim_white_space(state.text(MacrosState::Name)));
    std::string& shortcut = state.text(MacrosState::Shortcut);
    std::string& description = state.text(MacrosState::Description);
    ImGui::TextUnformatted(("Macro name: " + name).c_str());
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextUnformatted("Shortcut key:");
    shortcut_letter_field(shortcut, "macro_shortcut");
    const std::optional<std::string> problem = macro_options_problem(host, name, shortcut);
    if (problem) error_text(palette, *problem);
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextUnformatted("Description:");
    // A width of -FLT_MIN stretches the box to the right edge. The height holds three lines plus
    // the padding above and below: 16-pixel lines with a padding of 3 give 16 * 3 + 3 * 2 = 54.
    ImGui::InputTextMultiline(
        "##macro_description", &description,
        ImVec2(-FLT_MIN, ImGui::GetTextLineHeight() * 3 + ImGui::GetStyle().FramePadding.y * 2));
    ImGui::Dummy(ImVec2(0, 6));
    const auto [ok, cancel] = ok_cancel_row(!problem);
    // Only the two fields of this view are reported as drawn; the name and kind belong to the list
    // view.
    state.drawn(MacrosState::Shortcut);
    state.drawn(MacrosState::Description);
    bool leave = cancel;
    if (ok) {
        // Stays empty for a blank field, which makes save_macro_options remove the shortcut.
        std::optional<char> letter;
        if (!trim_white_space(shortcut).empty()) letter = engine::parse_macro_shortcut(shortcut);
        // A failed save gives false, so the view stays open with the typed texts still in it.
        leave = save_macro_options(host, name, letter, description);
    }
    // Without the key the body draws the list view again on the next frame. This erases the value
    // that macros_dialog_body found through its `options` pointer, so the body returns without
    // reading it again.
    if (leave) dialog.values->erase("options");
}

// The list view; true when a button closed the dialog.
bool list_view(BodyFrame& frame, const theme::Palette& palette) {
    const DialogsContext& host = frame.host;
    Dialog& dialog = frame.dialog;
    // Runs before the rows are built because a click on it replaces the payload; the rows of the
    // same frame then come from the new list.
    script_trust_bar(host, dialog.payload);
    const MacrosDialogRows rows = macros_dialog_entries(host, dialog);
    MacrosState& state = macros_state(dialog);
    std::string& name = state.text(MacrosState::Name);
    // Any kind other than "script" counts as a macro.
    bool script = state.text(MacrosState::Kind) == "script";

    ImGui::BeginGroup();
    ImGui::TextUnformatted("Macro name:");
    ImGui::SetNextItemWidth(kNameWidth);
    // Typing turns the selection into a macro name, so a script is selected only through the list.
    // Editing the name of a selected script "Clean" therefore looks for a macro of the new name.
    if (ImGui::InputText("##macro_name", &name)) script = false;
    // The list works on a copy of the name and kind (1 for a script, 0 for a macro); both are
    // copied back after it is drawn.
    MacroSelection selection{static_cast<std::uint8_t>(script ? 1 : 0), name};
    std::optional<MacroListEntry> double_clicked;
    bool list_open = true;
    // The inputs point at locals of this function, so they must not outlive the call. The callback
    // only notes the entry: running it here would close the dialog while its list is still being
    // drawn.
    const MacroListInputs inputs{&rows.entries, &selection, palette.text_secondary, &list_open,
                                 [&](const MacroListEntry& e) { double_clicked = e; }};
    macro_list_area(frame.context, inputs);
    name = selection.name;
    script = selection.kind == 1;
    ImGui::EndGroup();

    ImGui::SameLine(0, kColumnGap);
    ImGui::BeginGroup();
    // Noted here and acted on at the end, once the groups are closed and the state is written
    // back.
    std::optional<MacrosButton> pressed;
    for (const ButtonRow& b : kButtons) {
        if (b.button == MacrosButton::Cancel) ImGui::Dummy(ImVec2(0, kCancelGap));
        // Uses the name and kind as the list has just left them, so a click on a row changes the
        // buttons in the same frame.
        const bool enabled = macros_button_enabled(rows, name, script, b.button);
        ImGui::BeginDisabled(!enabled);
        // A label 110 wide with a padding of 4 gets 118; one 40 wide gets the minimum of 100.
        const float width = std::max(
            kButtonWidth, ImGui::CalcTextSize(b.label).x + ImGui::GetStyle().FramePadding.x * 2);
        if (ImGui::Button(b.label, ImVec2(width, kButtonHeight)) && enabled) pressed = b.button;
        ImGui::EndDisabled();
        // Disabled items normally do not count as hovered; the flag lets a greyed button still
        // explain itself.
        if (b.tooltip && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            toolkit::tooltip(b.tooltip);
    }
    ImGui::EndGroup();

    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextUnformatted("Description");
    // Matched again after the list, so the text belongs to the row now selected. Scripts have an
    // empty description by construction.
    const std::optional<std::size_t> matched = matched_macro_row(rows, name, script);
    const std::string description = matched ? rows.descriptions[*matched] : std::string();
    muted_text(palette, description.empty() ? " " : description);
    if (rows.vba) {
        ImGui::Dummy(ImVec2(0, 6));
        muted_text(palette,
                   "This workbook also has a VBA project. Tessary keeps it when you save "
                   "but does not run it.");
    }
    // Must happen before press_macros_button, which reads the name and kind from the state and not
    // from this function's locals. `name` is a reference into the state and is already up to date.
    state.text(MacrosState::Kind) = script ? "script" : "macro";
    state.drawn(MacrosState::Name);
    state.drawn(MacrosState::Kind);

    // A double click wins over a button. The entry is an own copy, so it can still be read after
    // the dialog is closed; `dialog` and `state` must not be touched from here on.
    if (double_clicked) {
        close_dialog(host.window);
        host.services.run_macro_or_script(double_clicked->name, double_clicked->kind == 1);
        return true;
    }
    // False also covers Delete and Options, which act but leave the dialog open.
    return pressed && press_macros_button(host, dialog, rows, *pressed);
}

}  // namespace

// Each entry is pushed together with its description, so one index serves both vectors. Callers
// rely on this when they look up a matched row's description.
MacrosDialogRows macros_dialog_entries(const DialogsContext& host, const Dialog& dialog) {
    MacrosDialogRows rows;
    if (const model::Workbook* wb = workbook_in_view(host.engine))
        for (const model::Macro& m : *wb->macros) {
            rows.entries.push_back(
                MacroListEntry{m.name, m.shortcut, model::count_macro_steps(m.steps), 0});
            rows.descriptions.push_back(m.description);
        }
    // Without a usable script list the macros alone are returned.
    if (!dialog.payload || !dialog.payload->is_array()) return rows;
    for (const Json& item : *dialog.payload) {
        if (!item.is_object()) continue;
        // A "vba" item only sets the flag and gets no row, so it cannot be selected, run or
        // deleted here.
        if (const auto kind = item.find("kind"); kind != item.end() && *kind == "vba") {
            rows.vba = true;
            continue;
        }
        const auto name = item.find("name");
        // A row without a text name could not be matched or run, so such items are skipped.
        if (name == item.end() || !name->is_string()) continue;
        const auto steps = item.find("steps");
        // A missing, negative or fractional count shows as 0, since reading it as unsigned is
        // allowed only when it is stored that way.
        const std::uint64_t count =
            steps != item.end() && steps->is_number_unsigned() ? steps->get<std::uint64_t>() : 0;
        rows.entries.push_back(MacroListEntry{name->get<std::string>(), std::nullopt, count, 1});
        rows.descriptions.emplace_back();
    }
    return rows;
}

// The returned index is valid only for the same `rows`, which are rebuilt on every frame.
std::optional<std::size_t> matched_macro_row(const MacrosDialogRows& rows, std::string_view name,
                                             bool script) {
    const std::string_view wanted = trim_white_space(name);
    for (std::size_t i = 0; i < rows.entries.size(); ++i) {
        const MacroListEntry& e = rows.entries[i];
        // The kind takes part in the match because a macro and a script may share a name. With
        // "Sum" stored as a macro, " sum " matches when `script` is false and finds nothing when
        // it is true.
        if ((e.kind == 1) == script && eq_ignore_ascii_case(e.name, wanted)) return i;
    }
    return std::nullopt;
}

bool macros_button_enabled(const MacrosDialogRows& rows, std::string_view name, bool script,
                           MacrosButton button) {
    const std::optional<std::size_t> matched = matched_macro_row(rows, name, script);
    // Scripts can be run and deleted, but stepping, editing and options need a matched macro.
    const bool macro = matched && rows.entries[*matched].kind != 1;
    switch (button) {
        case MacrosButton::Run:
        case MacrosButton::Delete:
            return matched.has_value();
        case MacrosButton::StepInto:
        case MacrosButton::Edit:
        case MacrosButton::Options:
            return macro;
        case MacrosButton::Create:
            // Looks among the macros whatever kind is selected, so a selected script "Clean" does
            // not block creating a macro "Clean"; an existing macro "clean" does.
            return !trim_white_space(name).empty() && !matched_macro_row(rows, name, false);
        case MacrosButton::Cancel:
            return true;
    }
    return false;
}

// Reads the fields from the dialog's state, so list_view stores them before calling. Opening
// another dialog or running something ends this one, and the texts needed later are therefore
// copied first.
bool press_macros_button(const DialogsContext& host, Dialog& dialog, const MacrosDialogRows& rows,
                         MacrosButton button) {
    MacrosState& state = macros_state(dialog);
    const std::string typed = state.text(MacrosState::Name);
    const bool script = state.text(MacrosState::Kind) == "script";
    // Holds for callers other than a drawn button too, and it is what makes `*matched` valid
    // below: Run, Delete and Options are enabled only with a matched row.
    if (!macros_button_enabled(rows, typed, script, button)) return false;
    const std::string name(trim_white_space(typed));
    const std::optional<std::size_t> matched = matched_macro_row(rows, name, script);
    switch (button) {
        case MacrosButton::Run: {
            // Takes the stored spelling of the name: typing "sum" runs "Sum". The dialog is closed
            // before the run, so a dialog that the run brings up is not the one closed.
            const MacroListEntry entry = rows.entries[*matched];
            close_dialog(host.window);
            host.services.run_macro_or_script(entry.name, entry.kind == 1);
            return true;
        }
        case MacrosButton::StepInto:
            close_then(host, DialogId::MacroEditor, Json{{"macro", name}, {"debug", true}});
            return true;
        case MacrosButton::Edit:
            close_then(host, DialogId::MacroEditor, Json{{"macro", name}});
            return true;
        case MacrosButton::Create:
            close_then(host, DialogId::MacroEditor, Json{{"new", name}});
            return true;
        // Nothing is deleted here: the command and its parameters travel with the question, and
        // the dialog stays open behind it. If the deletion changes the edit count,
        // macros_dialog_body fetches the list again.
        case MacrosButton::Delete: {
            const MacroListEntry& entry = rows.entries[*matched];
            const bool is_script = entry.kind == 1;
            MacroQuestion question;
            question.title = is_script ? "Delete Script" : "Delete Macro";
            question.message = std::string("Do you want to delete ") +
                               (is_script ? "script" : "macro") + " \u201C" + entry.name +
                               "\u201D?";
            question.command = is_script ? engine::command_ids::kAutomateDeleteScript
                                         : engine::command_ids::kMacroDelete;
            question.buttons = {{"Delete", Json::object()}};
            question.params = Json{{"name", entry.name}};
            // Ties the question to the workbook that was in view when it was asked.
            if (auto doc = engine::active_document(host.engine)) question.document = (*doc)->id;
            host.services.ask_macro_question(std::move(question));
            return false;
        }
        // Fills the options fields from the stored macro, replacing texts left from an earlier
        // visit, and sets the flag that makes the body show the options view on its next run.
        case MacrosButton::Options: {
            const MacroListEntry& entry = rows.entries[*matched];
            std::optional<char> letter;
            // A stored "Ctrl+Shift+K" is reduced to its letter; no shortcut, or one that does not
            // parse, leaves the field empty.
            if (entry.detail) letter = engine::parse_macro_shortcut(*entry.detail);
            (*dialog.values)["options"] = true;
            state.put(MacrosState::Shortcut, letter ? std::string(1, *letter) : std::string());
            state.put(MacrosState::Description, rows.descriptions[*matched]);
            return false;
        }
        case MacrosButton::Cancel:
            close_dialog(host.window);
            return true;
    }
    return false;
}

// Checks in order: a blank field is fine and means no shortcut, then the text must parse as a
// letter, then the letter must be free in the workbook. Without a workbook there is nothing to
// clash with.
std::optional<std::string> macro_options_problem(const DialogsContext& host, std::string_view name,
                                                 std::string_view shortcut) {
    if (trim_white_space(shortcut).empty()) return std::nullopt;
    const std::optional<char> letter = engine::parse_macro_shortcut(shortcut);
    if (!letter) return "Use a letter from A to Z.";
    const model::Workbook* wb = workbook_in_view(host.engine);
    if (!wb) return std::nullopt;
    auto free = engine::check_shortcut_free(*wb, name, *letter);
    if (free) return std::nullopt;
    return free.error();
}

// Reads the whole macro, changes two keys and writes it back with "replace", so the steps and the
// other keys survive. Saving an object built from only the name, shortcut and description would
// drop them.
bool save_macro_options(const DialogsContext& host, std::string_view name,
                        std::optional<char> letter, std::string_view description) {
    CommandOutcome got = host.services.run_macro_command(engine::command_ids::kMacroGet,
                                                         Json{{"name", std::string(name)}}, true);
    if (!got) {
        host.window.message_box =
            MessageBox{"Macro Options", strip_command_prefix(got.error().text())};
        return false;
    }
    if (!got->is_object()) return false;
    Json macro = std::move(*got);
    // Subtracting 32 upper-cases an ASCII letter: 'k' is 107, 75 is 'K', and the text becomes
    // "Ctrl+Shift+K". With no letter the key is removed rather than stored empty.
    if (letter)
        macro["shortcut"] =
            std::string("Ctrl+Shift+") +
            static_cast<char>(*letter >= 'a' && *letter <= 'z' ? *letter - 32 : *letter);
    else
        macro.erase("shortcut");
    macro["description"] = std::string(description);
    CommandOutcome saved = host.services.run_macro_command(
        engine::command_ids::kMacroSave, Json{{"macro", std::move(macro)}, {"replace", true}},
        false);
    if (!saved) {
        host.window.message_box =
            MessageBox{"Macro Options", strip_command_prefix(saved.error().text())};
        return false;
    }
    return true;
}

// Preselects the given name, else the first entry of the recent list that is still a macro of this
// workbook, else the first macro, else nothing.
Dialog open_macros_dialog(const DialogsContext& host, const Json& params) {
    std::string first;
    const model::Workbook* wb = workbook_in_view(host.engine);
    // "ui.dialog" hands on its own "name", the dialog's: that one selects
    // nothing.
    if (params.is_object() && params.contains("name") && params["name"].is_string() &&
        params["name"] != "macros") {
        first = params["name"].get<std::string>();
    } else if (wb) {
        for (const std::string& recent : host.services.recent_macros())
            if (std::ranges::any_of(*wb->macros, [&](const model::Macro& m) {
                    return eq_ignore_ascii_case(m.name, recent);
                })) {
                first = recent;
                break;
            }
        if (first.empty() && !wb->macros->empty()) first = wb->macros->front().name;
    }
    // Remembers which document the dialog was opened for. With no active document 0 is stored, and
    // the body closes the dialog on its first run.
    std::uint64_t doc = 0;
    if (auto d = engine::active_document(host.engine)) doc = (*d)->id;
    Dialog dialog = Dialog::make(DialogId::Macros, "Macros",
                                 Json{{"name", first}, {"kind", "macro"}, {"doc", doc}});
    // No "revision" is stored yet, so the body fetches the list once more on its first run and
    // records the edit count then.
    dialog.payload = fetch_macro_list(host.engine);
    return dialog;
}

void macros_dialog_body(BodyFrame& frame) {
    const DialogsContext& host = frame.host;
    Dialog& dialog = frame.dialog;
    auto doc = engine::active_document(host.engine);
    // The rows and pending texts belong to one workbook, so the dialog closes when another becomes
    // active or the last one goes. `replaced` tells the caller that this dialog is gone, hence the
    // immediate return.
    if (const Json* d = dialog_value(dialog, "doc");
        d && d->is_number_unsigned() && (!doc || (*doc)->id != d->get<std::uint64_t>())) {
        close_dialog(host.window);
        frame.replaced = true;
        return;
    }
    // The edit count serves as the list's version: with 7 stored and the count now 8, the list is
    // fetched once and 8 is stored. This keeps the command from running on every frame.
    const std::uint64_t counter = doc ? (*doc)->edit_count : 0;
    const Json* revision = dialog_value(dialog, "revision");
    if (!revision || !revision->is_number_unsigned() || revision->get<std::uint64_t>() != counter) {
        dialog.payload = fetch_macro_list(host.engine);
        (*dialog.values)["revision"] = counter;
    }
    const theme::Palette palette = theme::palette(frame.context);
    // Anything but a boolean true, including an absent key, shows the list view.
    const Json* options = dialog_value(dialog, "options");
    if (options && options->is_boolean() && options->get<bool>()) {
        options_view(frame, palette);
        return;
    }
    if (list_view(frame, palette)) frame.replaced = true;
}

}  // namespace calvix::ui::dialogs
