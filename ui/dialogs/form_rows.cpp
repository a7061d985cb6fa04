// ui/dialogs/form_rows.cpp — the generic form's rows: one widget per field,
// by its kind, reading its value every frame and writing an edit back in
// the frame of the edit; the first box's text selected once; the reference
// field's caret kept between frames for the cells picked on the grid.
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "ui/dialogs/window.h"
#include "ui/editor/reference_pick.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::dialogs {

namespace {

using Kind = DialogField::Kind;

bool takes_focus(Kind kind) {
    return kind == Kind::Text || kind == Kind::Password || kind == Kind::Number;
}

// What a text box shows of a value: a string as it is, nothing for a
// missing value or null, any other value as its JSON text.
std::string shown_text(const Json& values, const std::string& key) {
    const auto it = values.find(key);
    if (it == values.end() || it->is_null()) return std::string();
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

std::string string_value(const Json& values, const std::string& key) {
    const auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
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
// `remember_shown` records what the box shows after its own edit.
ImGuiID shown_key(const std::string& id) {
    return ImGui::GetID((id + "#shown").c_str());
}
int text_hash(const std::string& text) {
    return static_cast<int>(ImHashStr(text.c_str()));
}
void follow_outside_change(const std::string& id, const std::string& shown) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID seen = shown_key(id);
    if (ImGui::GetInputTextState(ImGui::GetID(id.c_str())) &&
        storage->GetInt(seen, 0) != text_hash(shown))
        ImGui::ClearActiveID();
    storage->SetInt(seen, text_hash(shown));
}
void remember_shown(const std::string& id, const std::string& shown) {
    ImGui::GetStateStorage()->SetInt(shown_key(id), text_hash(shown));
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
};

void text_row(RowContext& row, const DialogField& field, bool first_box) {
    Dialog& dialog = row.dialog;
    std::string text = shown_text(dialog.values, field.key);
    const std::string id = "##" + field.key;
    follow_outside_change(id, text);
    if (first_box && dialog.select_all_pending && ImGui::GetActiveID() != ImGui::GetID(id.c_str()))
        ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(-1);
    bool changed = false;
    if (field.kind == Kind::Text && field.key == "text") {
        changed = ImGui::InputTextMultiline(id.c_str(), &text,
                                            ImVec2(-1, ImGui::GetTextLineHeight() * 4 + 8));
    } else {
        const ImGuiInputTextFlags flags = field.kind == Kind::Password && !dialog.show_password
                                              ? ImGuiInputTextFlags_Password
                                              : ImGuiInputTextFlags_None;
        changed = ImGui::InputText(id.c_str(), &text, flags);
    }
    toolkit::note_item("field:" + field.key);
    if (changed) {
        dialog.set_field(field.key, text);
        remember_shown(id, shown_text(dialog.values, field.key));
    }
    if (first_box) select_all_in_text_field(dialog);
    if (row.pick && row.pick->field == field.key) track_reference_caret(*row.pick, changed);
    if (field.kind == Kind::Password) {
        ImGui::Checkbox(
            (std::string(tr("Show password", row.lang)) + "##showPassword" + field.key).c_str(),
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
    const auto it = dialog.values.find(field.key);
    double v = it != dialog.values.end() && it->is_number() ? it->get<double>() : 0;
    const std::string id = "##" + field.key;
    follow_outside_change(id, it != dialog.values.end() ? it->dump() : std::string());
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
        dialog.set_field(field.key, std::isfinite(v) ? Json(v) : Json());
        remember_shown(id, dialog.values[field.key].dump());
    }
    if (first_box) select_all_in_text_field(dialog);
}

// A choice in the Data Validation dialog, and the twenty papers of Page
// Setup: a drop-down of its options.
void combo_choice_row(RowContext& row, const DialogField& field) {
    Dialog& dialog = row.dialog;
    const std::string current = string_value(dialog.values, field.key);
    std::string shown;
    for (const auto& [value, label] : field.options)
        if (value == current) shown = std::string(tr(label, row.lang));
    // 300 points wide, or the width its column leaves.
    ImGui::SetNextItemWidth(std::min(300.0f, ImGui::GetContentRegionAvail().x));
    const std::string id = "##" + field.key;
    const bool open = ImGui::BeginCombo(id.c_str(), shown.c_str());
    toolkit::note_item("combo:" + field.key);
    if (!open) return;
    for (const auto& [value, label] : field.options) {
        if (ImGui::Selectable((std::string(tr(label, row.lang)) + "##" + value).c_str(),
                              value == current))
            dialog.set_field(field.key, value);
        toolkit::note_item("item:" + field.key + "=" + value);
    }
    ImGui::EndCombo();
}

// A choice anywhere else: one radio button per option.
void radio_choice_row(RowContext& row, const DialogField& field) {
    Dialog& dialog = row.dialog;
    const std::string current = string_value(dialog.values, field.key);
    for (const auto& [value, label] : field.options) {
        const std::string shown = std::string(tr(label, row.lang)) + "##" + field.key + value;
        if (ImGui::RadioButton(shown.c_str(), value == current)) dialog.set_field(field.key, value);
        toolkit::note_item("option:" + field.key + "=" + value);
    }
}

void check_row(RowContext& row, const DialogField& field) {
    Dialog& dialog = row.dialog;
    const auto it = dialog.values.find(field.key);
    bool on = it != dialog.values.end() && *it == true;
    if (ImGui::Checkbox((std::string(tr(field.label, row.lang)) + "##" + field.key).c_str(), &on))
        dialog.set_field(field.key, on);
    toolkit::note_item("check:" + field.key);
}

}  // namespace

void form_rows(Dialog& dialog, std::uint8_t lang, ReferencePick* pick) {
    RowContext row{dialog, lang, pick};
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
                check_row(row, field);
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
            } else {
                text_row(row, field, first_box);
            }
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui::dialogs
