// ui/dialogs/data/paste_special.cpp — the Paste Special dialog's body: the
// framed choice grids, the switch row, Paste Link with OK and Cancel, and
// the letter keys taken out of the frame's input before anything sees them.
// They all edit the dialog's form state; its values stay as opened.
#include "ui/dialogs/data/paste_special.h"

#include <imgui.h>

#include <algorithm>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/form_state.h"
#include "ui/dialogs/typed_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/frame_keys.h"

namespace calvix::ui::dialogs {

namespace {

// Ctrl and both command modifiers rule a key out, so shortcuts such as Ctrl+V are left alone.
// Shift is not tested. Alt passes only off macOS and while the right Alt key is up, because Option
// and AltGr type characters of their own.
bool modifiers_pass(const toolkit::Modifiers& m, LetterKeyRules rules) {
    if (m.ctrl || m.command || m.mac_cmd) return false;
    return !m.alt || (!rules.macos && !rules.alt_right_down);
}

// The handled letter of a key, or 0.
char handled_letter(toolkit::Key key) {
    // The letters are lower case to match the lowered text in consume_paste_special_keys. A letter
    // added here also needs a case in paste_special_keys, or its key would be swallowed without
    // doing anything.
    switch (key) {
        case toolkit::Key::C:
            return 'c';
        case toolkit::Key::E:
            return 'e';
        case toolkit::Key::F:
            return 'f';
        case toolkit::Key::T:
            return 't';
        case toolkit::Key::V:
            return 'v';
        default:
            return 0;
    }
}

// Shared by the pass that acts on keys and the pass that removes them, so both agree on which keys
// count. It does not look at pressed or repeat: releases and repeats match too.
bool handled_key(const toolkit::KeyEvent& k, LetterKeyRules rules) {
    return handled_letter(k.key) != 0 && modifiers_pass(k.modifiers, rules);
}

ImVec4 to_imvec4(theme::Color c) {
    return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

// A group under its label in a frame of the full width: a 1-point border
// with rounded corners, 10 points inside left and right and 6 above and below.
void framed_group(FormRowState& state, const DialogField& field, std::uint8_t lang,
                  theme::Color line) {
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextUnformatted(std::string(tr(field.label, lang)).c_str());
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    // Taken before the group begins, because the group is only as wide as its content while the
    // frame spans the whole region.
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::BeginGroup();
    // ImGui adds the item spacing next to the spacer, so it is subtracted here: with a spacing of
    // 4 the spacer is 2 high and the gap comes to 6.
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    ImGui::Indent(10);
    paste_special_choices(state, field, lang);
    ImGui::Unindent(10);
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y));
    ImGui::EndGroup();
    // Right after EndGroup the last item is the whole group, so this is its bottom edge. The
    // border can be drawn only now that the height is known.
    const ImVec2 bottom = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect(top_left, ImVec2(top_left.x + width, bottom.y),
                                        ImGui::GetColorU32(to_imvec4(line)), 4);
}

}  // namespace

// The value texts are a contract with the rest of the file: the letter keys set "formulas",
// "values", "formats" and "comments", and Paste Link sets "all" and "none". Renaming one here
// means renaming it there.
Dialog paste_special_dialog() {
    using Options = std::vector<std::pair<std::string, std::string>>;
    Options what{{"all", "All"},
                 {"formulas", "Formulas (F)"},
                 {"values", "Values (V)"},
                 {"formats", "Formats (T)"},
                 {"comments", "Comments and notes (C)"},
                 {"validation", "Validation"},
                 {"allExceptBorders", "All except borders"},
                 {"columnWidths", "Column widths"},
                 {"formulasAndNumberFormats", "Formulas and number formats"},
                 {"valuesAndNumberFormats", "Values and number formats"}};
    Options operation{{"none", "None"},
                      {"add", "Add"},
                      {"subtract", "Subtract"},
                      {"multiply", "Multiply"},
                      {"divide", "Divide"}};
    // The opening values name only the two choices. "link" is a field of the form without a
    // checkbox in the body; the Paste Link button sets it.
    return with_form_state(Dialog::form_dialog(
        DialogId::PasteSpecial, "Paste Special", engine::command_ids::kEditPasteSpecial,
        {{DialogField::Kind::Choice, "what", "Paste", std::move(what)},
         {DialogField::Kind::Choice, "operation", "Operation", std::move(operation)},
         {DialogField::Kind::Check, "skipBlanks", "Skip blanks"},
         {DialogField::Kind::Check, "transpose", "Transpose (E)"},
         {DialogField::Kind::Check, "link", "Paste Link"}},
        Json{{"what", "all"}, {"operation", "none"}}));
}

void paste_special_choices(FormRowState& state, const DialogField& field, std::uint8_t lang) {
    const std::string_view current = state.choice(field.key);
    const std::string* picked = nullptr;
    const std::size_t n = field.options.size();
    // Half the options rounded up, as the grid fills its left column first. Ten options give 5
    // rows; five give 3 rows, with options 0 to 2 on the left, 3 and 4 on the right and the last
    // cell blank.
    const std::size_t rows = n - n / 2;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(8, 2));
    const std::string id = "paste_special" + field.key;
    // When BeginTable returns false EndTable must not be called, but the pushed style still has to
    // be popped.
    if (!ImGui::BeginTable(id.c_str(), 2)) {
        ImGui::PopStyleVar();
        return;
    }
    ImGui::TableSetupColumn("a", ImGuiTableColumnFlags_WidthFixed, 200);
    ImGui::TableSetupColumn("b", ImGuiTableColumnFlags_WidthFixed, 200);
    for (std::size_t k = 0; k < rows; ++k) {
        ImGui::TableNextRow();
        for (const std::size_t i : {k, rows + k}) {
            ImGui::TableNextColumn();
            if (i >= n) {
                ImGui::TextUnformatted("");
                continue;
            }
            const auto& [value, label] = field.options[i];
            // The part after "##" is not shown; it keeps the ids of two options apart even if
            // their translations read the same.
            const std::string shown = std::string(tr(label, lang)) + "##" + value;
            if (ImGui::RadioButton(shown.c_str(), current == value)) picked = &value;
        }
    }
    ImGui::EndTable();
    ImGui::PopStyleVar();
    // Set after the grid, which reads the option chosen as it draws.
    if (picked) state.set_choice(field.key, *picked);
}

void paste_special_switches(FormRowState& state, std::uint8_t lang) {
    if (!ImGui::BeginTable("paste_special_checks", 2)) return;
    ImGui::TableSetupColumn("a", ImGuiTableColumnFlags_WidthFixed, 200);
    ImGui::TableSetupColumn("b", ImGuiTableColumnFlags_WidthFixed, 200);
    ImGui::TableNextRow();
    for (const auto& [key, label] :
         {std::pair{"skipBlanks", "Skip blanks"}, std::pair{"transpose", "Transpose (E)"}}) {
        ImGui::TableNextColumn();
        // The checkbox writes straight through this pointer, so the state is told by edited() only
        // in a frame where the box changed. Without a flag the cell stays empty.
        bool* on = state.flag(key);
        if (on && ImGui::Checkbox((std::string(tr(label, lang)) + "##" + key).c_str(), on))
            state.edited(key);
    }
    ImGui::EndTable();
}

// Works in two passes: the first applies each handled press and notes its letter, the second
// removes the handled keys and the text those presses typed.
void paste_special_keys(FormRowState& state, std::vector<toolkit::InputEvent>& events,
                        LetterKeyRules rules) {
    std::string letters;
    for (const toolkit::InputEvent& event : events) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&event);
        if (!k || !k->pressed || !handled_key(*k, rules)) continue;
        const char letter = handled_letter(k->key);
        // Noted before the repeat test, because a held key goes on typing text that must be
        // removed too. The choice itself is applied once per press; otherwise holding E would flip
        // Transpose back and forth.
        letters.push_back(letter);
        if (k->repeat) continue;
        switch (letter) {
            case 'v':
                state.set_choice("what", "values");
                break;
            case 'f':
                state.set_choice("what", "formulas");
                break;
            case 't':
                state.set_choice("what", "formats");
                break;
            case 'c':
                state.set_choice("what", "comments");
                break;
            case 'e':
                // A value that is no boolean shows off: the key turns it on.
                if (bool* on = state.flag("transpose")) {
                    *on = !*on;
                    state.edited("transpose");
                }
                break;
        }
    }
    // Runs after the loop, since it erases from the vector the loop walks.
    consume_paste_special_keys(events, rules, letters);
}

// `letters` is a budget: each one-character text that matches uses up one entry. With "vv" two "v"
// texts go and a third stays. On return it holds the letters whose text was not among these
// events.
void consume_paste_special_keys(std::vector<toolkit::InputEvent>& events, LetterKeyRules rules,
                                std::string& letters) {
    std::erase_if(events, [&](const toolkit::InputEvent& event) {
        if (const auto* k = std::get_if<toolkit::KeyEvent>(&event)) return handled_key(*k, rules);
        const auto* t = std::get_if<toolkit::TextEvent>(&event);
        // Longer text, which includes any non-ASCII character in UTF-8, is never a handled letter
        // and stays.
        if (!t || t->text.size() != 1) return false;
        char c = t->text[0];
        // Lowered so that a "V" typed with Shift or Caps Lock matches the noted "v".
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const auto at = letters.find(c);
        if (at == std::string::npos) return false;
        letters.erase(at, 1);
        return true;
    });
}

void paste_special_body(BodyFrame& frame) {
    Dialog& dialog = frame.dialog;
    const std::uint8_t lang = frame.host.settings.language;
    // A record made elsewhere gets its state from its values once.
    FormState& state = typed_state_of<FormState>(dialog, dialog.form, *dialog.values);
    // The letters act only while no text box takes the typing.
    if (!ImGui::GetIO().WantTextInput) {
#ifdef __APPLE__
        constexpr bool macos = true;
#else
        constexpr bool macos = false;
#endif
        // Comes before the rows are drawn, so the grids and switches below already show what a key
        // chose in this frame.
        paste_special_keys(state, frame.context.events(), LetterKeyRules{macos, false});
    }
    const theme::Palette palette = theme::palette(frame.context);
    for (const DialogField& field : dialog.form)
        if (field.kind == DialogField::Kind::Choice)
            framed_group(state, field, lang, palette.line_strong);
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::Indent(11);
    paste_special_switches(state, lang);
    ImGui::Unindent(11);
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::Separator();
    // A link pastes everything with no operation, so both choices are reset before confirming.
    // Skip blanks and Transpose keep what the user set.
    if (ImGui::Button(std::string(tr("Paste Link", lang)).c_str())) {
        state.set_choice("what", "all");
        state.set_choice("operation", "none");
        if (bool* link = state.flag("link")) *link = true;
        state.edited("link");
        frame.outcome.confirm = true;
    }
    if (ImGui::IsItemHovered())
        toolkit::tooltip(tr("Paste formulas that refer to the copied cells", lang));
    ImGui::SameLine();
    const float right = ImGui::GetContentRegionMax().x;
    // Aligns OK and Cancel to the right edge but never moves back over Paste Link. With the edge
    // at 420 and a row 160 wide they start at 260, or at the cursor if that is already past 260.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - ok_cancel_width(lang)));
    // The row reports into an outcome of its own, and only a confirm or a close is carried over,
    // so a confirm just set by Paste Link is not overwritten.
    FormOutcome row;
    dialog_ok_cancel(frame.context, lang, row, frame.take_keys);
    if (row.confirm) frame.outcome.confirm = true;
    if (!row.keep_open) frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
