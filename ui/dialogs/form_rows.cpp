// ui/dialogs/form_rows.cpp — the generic form's rows: one widget per field,
// by its kind, drawing and editing in place the dialog's typed state when it
// keeps one for its rows (the form's own, Page Setup's, Data Validation's,
// the ToolPak tool's); a dialog without one (a record made by hand) has a state read from its
// values each frame, and every edit handed back to them in the frame of the edit. The first box's
// text is selected once; the reference field's caret is kept between frames
// for the cells picked on the grid.
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ui/dialogs/form_state.h"
#include "ui/dialogs/window.h"
#include "ui/editor/reference_pick.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/fitted_text.h"

namespace calvix::ui::dialogs {

namespace {

using Kind = DialogField::Kind;

constexpr float kTextBoxWidth = 320;

bool takes_focus(Kind kind) {
    return kind == Kind::Text || kind == Kind::Password || kind == Kind::Number;
}

// A note's text: translated, unless it holds a vertical bar, which a
// translation key would take for its context and cut.
std::string note_text(const std::string& text, std::uint8_t lang) {
    if (text.find('|') != std::string::npos) return text;
    return std::string(tr(text, lang));
}

// While the form is new, the first box asks for the focus until it has it
// and then selects its whole text, so that typing replaces it.
void select_all_in_text_field(Dialog& dialog) {
    if (!dialog.select_all_pending) return;
    if (!ImGui::IsWindowFocused() || !ImGui::IsItemActive()) return;
    if (ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetItemID())) {
        state->SelectAll();
        dialog.select_all_pending = false;
    }
}

// The toolkit keeps its own copy of the text of the box being edited; a
// value changed from outside the box (an agent, a body, a coupling of
// fields) would be written over by it. So a box whose value differs from
// what it showed last frame gives up the focus and shows the new value.
// The boxes compare hashes of what they show: `remember_shown` records the
// hash after the box's own edit.
ImGuiID shown_key(const std::string& id) {
    return ImGui::GetID((id + "#shown").c_str());
}
int text_hash(const std::string& text) {
    return static_cast<int>(ImHashStr(text.c_str()));
}
// A number box's hash: its number's, or the empty text's for none.
int number_hash(std::optional<double> number) {
    if (!number) return text_hash(std::string());
    return static_cast<int>(ImHashData(&*number, sizeof *number, 1));
}
void follow_outside_change(const std::string& id, int shown) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID seen = shown_key(id);
    if (ImGui::GetInputTextState(ImGui::GetID(id.c_str())) && storage->GetInt(seen, 0) != shown)
        ImGui::ClearActiveID();
    storage->SetInt(seen, shown);
}
void remember_shown(const std::string& id, int shown) {
    ImGui::GetStateStorage()->SetInt(shown_key(id), shown);
}

// The box of the field that receives references picked on the grid: typing
// in it starts a new reference at the caret; a pick moves the caret past
// what it inserted; otherwise the caret follows the user's.
void track_reference_caret(ReferencePick& pick, bool text_changed) {
    if (text_changed) pick.span.reset();
    ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetItemID());
    if (pick.changed) {
        if (state) {
            state->Stb.cursor = state->Stb.select_start = state->Stb.select_end =
                static_cast<int>(pick.caret);
            state->CursorClamp();
        }
        pick.changed = false;
        return;
    }
    if (state && ImGui::IsItemActive()) pick.caret = static_cast<std::size_t>(state->Stb.cursor);
}

struct RowContext {
    Dialog& dialog;
    std::uint8_t lang;
    ReferencePick* pick;
    FormRowState& state;
    // The state read from the dialog's values for this frame, when the
    // dialog keeps no state of its own: each edit goes on to the values.
    const FormState* read = nullptr;

    // The row of `key` changed its value.
    void sent_on(const std::string& key) {
        if (read) dialog.set_field(key, read->json(key));
    }
};

// A text or password box is 320 points wide, or the width its column leaves:
// a wide dialog does not stretch a one-word answer across its whole width.
float text_box_width() {
    return std::min(kTextBoxWidth, ImGui::GetContentRegionAvail().x);
}

void text_row(RowContext& row, const DialogField& field, std::string& text, bool first_box) {
    Dialog& dialog = row.dialog;
    const std::string id = "##" + field.key;
    follow_outside_change(id, text_hash(text));
    if (first_box && dialog.select_all_pending && ImGui::GetActiveID() != ImGui::GetID(id.c_str()))
        ImGui::SetKeyboardFocusHere();
    const float width = text_box_width();
    ImGui::SetNextItemWidth(width);
    bool changed = false;
    if (field.kind == Kind::Text && field.key == "text") {
        changed = ImGui::InputTextMultiline(id.c_str(), &text,
                                            ImVec2(width, ImGui::GetTextLineHeight() * 4 + 8));
    } else {
        const ImGuiInputTextFlags flags = field.kind == Kind::Password && !dialog.show_password
                                              ? ImGuiInputTextFlags_Password
                                              : ImGuiInputTextFlags_None;
        changed = ImGui::InputText(id.c_str(), &text, flags);
    }
    toolkit::note_item("field:" + field.key);
    if (changed) {
        row.state.edited(field.key);
        row.sent_on(field.key);
        remember_shown(id, text_hash(text));
    }
    if (first_box) select_all_in_text_field(dialog);
    if (row.pick && row.pick->field == field.key) track_reference_caret(*row.pick, changed);
    if (field.kind == Kind::Password) {
        fitted_checkbox(tr("Show password", row.lang), "showPassword" + field.key,
                        &dialog.show_password);
        toolkit::note_item("check:showPassword");
    }
}

// The printf format with the fewest significant digits (seventeen at most)
// whose text reads back as exactly `v` without an exponent (100, not
// 1e+02).
std::string shortest_format(double v) {
    for (int digits = 1; digits < 17; ++digits) {
        char text[48];
        const auto written =
            std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits);
        const std::string_view shown(text, static_cast<std::size_t>(written.ptr - text));
        double back = 0;
        const auto read = std::from_chars(shown.data(), shown.data() + shown.size(), back);
        if (shown.find('e') == std::string_view::npos && read.ec == std::errc() && back == v)
            return "%." + std::to_string(digits) + "g";
    }
    return "%.17g";
}

void number_row(RowContext& row, const DialogField& field, bool first_box) {
    Dialog& dialog = row.dialog;
    double v = row.state.number(field.key).value_or(0);
    const std::string id = "##" + field.key;
    follow_outside_change(id, number_hash(row.state.number(field.key)));
    if (first_box && dialog.select_all_pending && ImGui::GetActiveID() != ImGui::GetID(id.c_str()))
        ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(-1);
    // The fewest digits that read back as the value, so a stored 0.7 shows
    // 0.7; the value is never rounded to them, so a typed number comes back
    // as typed.
    const std::string format = shortest_format(v);
    const bool changed =
        ImGui::DragScalar(id.c_str(), ImGuiDataType_Double, &v, 0.5f, nullptr, nullptr,
                          format.c_str(), ImGuiSliderFlags_NoRoundToFormat);
    toolkit::note_item("field:" + field.key);
    // A click that did not drag opens the box for typing, as a click in a
    // text box does; a drag changes the number.
    if (ImGui::IsItemDeactivated() && ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
        !ImGui::IsItemDeactivatedAfterEdit())
        ImGui::SetKeyboardFocusHere(-1);
    if (changed) {
        row.state.set_number(field.key, v);
        row.sent_on(field.key);
        remember_shown(id, number_hash(row.state.number(field.key)));
    }
    if (first_box) select_all_in_text_field(dialog);
}

// The option `option` picked for the field.
void pick_option(RowContext& row, const DialogField& field, const std::string& option) {
    row.state.set_choice(field.key, option);
    row.sent_on(field.key);
}

// A choice in the Data Validation dialog, and the twenty papers of Page
// Setup: a drop-down of its options.
void combo_choice_row(RowContext& row, const DialogField& field) {
    const std::string_view current = row.state.choice(field.key);
    std::string shown;
    for (const auto& [option, label] : field.options)
        if (option == current) shown = std::string(tr(label, row.lang));
    // 300 points wide, or the width its column leaves.
    ImGui::SetNextItemWidth(std::min(300.0f, ImGui::GetContentRegionAvail().x));
    const std::string id = "##" + field.key;
    const std::string preview = fitted_combo_preview(shown);
    const bool open = ImGui::BeginCombo(id.c_str(), preview.c_str());
    whole_text_on_hover(preview, shown);
    toolkit::note_item("combo:" + field.key);
    if (!open) return;
    const std::string* picked = nullptr;
    for (const auto& [option, label] : field.options) {
        if (ImGui::Selectable((std::string(tr(label, row.lang)) + "##" + option).c_str(),
                              option == current))
            picked = &option;
        toolkit::note_item("item:" + field.key + "=" + option);
    }
    ImGui::EndCombo();
    if (picked) pick_option(row, field, *picked);
}

// A choice anywhere else: one radio button per option.
void radio_choice_row(RowContext& row, const DialogField& field) {
    const std::string_view current = row.state.choice(field.key);
    const std::string* picked = nullptr;
    for (const auto& [option, label] : field.options) {
        if (fitted_radio(tr(label, row.lang), field.key + option, option == current))
            picked = &option;
        toolkit::note_item("option:" + field.key + "=" + option);
    }
    if (picked) pick_option(row, field, *picked);
}

void check_row(RowContext& row, const DialogField& field, bool& on) {
    if (fitted_checkbox(tr(field.label, row.lang), field.key, &on)) {
        row.state.edited(field.key);
        row.sent_on(field.key);
    }
    toolkit::note_item("check:" + field.key);
}

void draw_rows(RowContext& row) {
    Dialog& dialog = row.dialog;
    const std::uint8_t lang = row.lang;
    // Labels share a column at most half the form wide (longer ones wrap),
    // so a long label never squeezes the boxes; a note runs the whole width
    // between the rows, wrapped.
    const float avail = ImGui::GetContentRegionAvail().x;
    float widest = 0;
    for (const DialogField& field : dialog.form)
        if (field.kind != Kind::Note && field.kind != Kind::Check)
            widest =
                std::max(widest, ImGui::CalcTextSize(std::string(tr(field.label, lang)).c_str()).x);
    const float label_width = std::max(1.0f, std::min(widest, avail * 0.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(4, 3));
    bool focus_taken = false;
    int part = 0;
    for (std::size_t i = 0; i < dialog.form.size();) {
        if (dialog.form[i].kind == Kind::Note) {
            ImGui::PushTextWrapPos(0);
            ImGui::TextUnformatted(note_text(dialog.form[i].label, lang).c_str());
            ImGui::PopTextWrapPos();
            ++i;
            continue;
        }
        const std::string table_id = "form" + std::to_string(part++);
        if (!ImGui::BeginTable(table_id.c_str(), 2, ImGuiTableFlags_SizingFixedFit)) {
            while (i < dialog.form.size() && dialog.form[i].kind != Kind::Note) ++i;
            continue;
        }
        ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed, label_width);
        ImGui::TableSetupColumn("field", ImGuiTableColumnFlags_WidthStretch);
        for (; i < dialog.form.size() && dialog.form[i].kind != Kind::Note; ++i) {
            const DialogField& field = dialog.form[i];
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            const bool first_box = takes_focus(field.kind) && !focus_taken;
            if (first_box) focus_taken = true;
            if (field.kind == Kind::Check) {
                ImGui::TableNextColumn();
                if (bool* on = row.state.flag(field.key)) check_row(row, field, *on);
                continue;
            }
            ImGui::AlignTextToFramePadding();
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + label_width);
            ImGui::TextUnformatted(std::string(tr(field.label, lang)).c_str());
            ImGui::PopTextWrapPos();
            ImGui::TableNextColumn();
            if (field.kind == Kind::Choice) {
                if (dialog_is(dialog, DialogId::DataValidation) ||
                    (dialog_is(dialog, DialogId::PageSetup) && field.key == "paper"))
                    combo_choice_row(row, field);
                else
                    radio_choice_row(row, field);
            } else if (field.kind == Kind::Number) {
                number_row(row, field, first_box);
            } else if (std::string* text = row.state.text(field.key)) {
                text_row(row, field, *text, first_box);
            }
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

void form_rows(Dialog& dialog, FormRowState& state, std::uint8_t lang, ReferencePick* pick) {
    RowContext row{dialog, lang, pick, state};
    draw_rows(row);
}

void form_rows(Dialog& dialog, std::uint8_t lang, ReferencePick* pick) {
    if (auto* state = dynamic_cast<FormRowState*>(dialog.typed_state.get())) {
        form_rows(dialog, *state, lang, pick);
        return;
    }
    FormState read(dialog.form, *dialog.values);
    RowContext row{dialog, lang, pick, read, &read};
    draw_rows(row);
}

}  // namespace calvix::ui::dialogs
