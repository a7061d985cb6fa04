// ui/formula_bar/cell_edit_field.cpp — the cell edit field, one call per
// surface per frame, in the order: take the editor, its keys, the text
// field, the model's caret requests, typing's consequences (AutoComplete,
// candidates, the status word), the proposal, the popup, then commit or
// cancel with the editor put back.
#include "ui/formula_bar/cell_edit_field.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/input_mode.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/formula_bar_context.h"
#include "ui/app_state/window_state.h"
#include "ui/editor/autocomplete.h"
#include "ui/formula_bar/autocomplete_popup.h"
#include "ui/formula_bar/edit_keys.h"
#include "ui/formula_bar/field_editing.h"
#include "ui/formula_bar/formula_layout.h"
#include "ui/formula_bar/function_names.h"
#include "ui/formula_bar/keyboard_focus.h"
#include "ui/formula_bar/reference_colours.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui {

namespace {

void set_edit_mode(const FormulaBarContext& bar, engine::InputMode mode) {
    bar.window.status_mode = mode;
    bar.engine.input_mode = mode;
}

bool sheet_right_to_left(const FormulaBarContext& bar, std::uint64_t sheet) {
    auto doc = bar.engine.active_document();
    if (!doc) return false;
    const model::Workbook& wb = (*doc)->workbook();
    return sheet < wb.sheets.size() && wb.sheet(sheet).right_to_left;
}

std::uint64_t active_sheet_of(const FormulaBarContext& bar) {
    auto doc = bar.engine.active_document();
    return doc ? (*doc)->active_sheet() : 0;
}

// Paints the selection behind the text, row by row.
void paint_selection(ImDrawList& painter, const FormulaGalley& g, const CellEditor& e,
                     ImVec2 origin, std::uint32_t colour) {
    const std::size_t lo = std::min(e.caret, e.anchor), hi = std::max(e.caret, e.anchor);
    if (lo == hi) return;
    const ImVec4 clip = painter._CmdHeader.ClipRect;
    for (const LaidOutRow& row : g.rows) {
        const std::size_t first = row.first_char, last = row.first_char + row.x.size() - 1;
        if (hi <= first || lo > last) continue;
        // Rows out of sight are left out: a long text has thousands.
        if (origin.y + row.y > clip.w || origin.y + row.y + g.row_height < clip.y) continue;
        const float x0 = row.x[std::max(lo, first) - first];
        const float x1 = row.x[std::min(hi, last) - first];
        painter.AddRectFilled(
            ImVec2(origin.x + x0, origin.y + row.y),
            ImVec2(origin.x + std::max(x1, x0 + 2), origin.y + row.y + g.row_height), colour);
    }
}

// The AutoComplete proposal: the characters still to come, on the accent
// colour right after the text.
void paint_proposal(ImDrawList& painter, const TextFont& font, const CellEditor& e,
                    const FormulaGalley& g, ImVec2 origin, const theme::Palette& palette) {
    if (!e.suggestion) return;
    const auto suffix = completion_suffix(*e.suggestion, e.text);
    if (!suffix || suffix->empty()) return;
    const TextFont used = e.text.empty() ? TextFont{ImGui::GetFont(), 14} : font;
    const ImVec2 size = text_size(used, *suffix);
    const ImVec2 at(origin.x + g.width, origin.y + g.rows.back().y);
    painter.AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), palette.accent.packed());
    paint_text(painter, used, at, palette.accent_text, *suffix);
}

// The function popup 4 points below the field, at the tooltip layer.
void function_popup(toolkit::Context& context, CellEditor& editor, toolkit::Id field,
                    ImVec2 field_min, ImVec2 field_max, std::uint8_t language,
                    std::optional<ImRect> constrain) {
    if (!autocomplete_popup_wanted(editor, language)) return;
    const ImVec2 at(field_min.x, field_max.y + 4);
    ImGui::SetNextWindowPos(at);
    if (constrain)
        ImGui::SetNextWindowSizeConstraints(
            ImVec2(0, 0), ImVec2(constrain->Max.x - at.x, constrain->Max.y - at.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 4.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 4));
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0, 0.5f));
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_Tooltip;
    char name[40];
    std::snprintf(name, sizeof name, "##calvix.popup.%016llx",
                  static_cast<unsigned long long>(toolkit::id_with(field, "popup")));
    if (ImGui::Begin(name, nullptr, kFlags)) formula_autocomplete_popup(context, editor, language);
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    context.widgets().note("popup:function", pos.x, pos.y, size.x, size.y);
    ImGui::End();
    ImGui::PopStyleVar(3);
}

}  // namespace

EditFieldResult cell_edit_field(const FormulaBarContext& bar, toolkit::Context& context,
                                toolkit::Id field, const TextFont& font, bool multi_line,
                                float width, float height,
                                std::optional<std::pair<ImVec2, ImVec2>> popup_area) {
    WindowUiState& window = bar.window;
    // 1. Take the editor.
    if (!window.cell_edit) return {};
    CellEditor editor = std::move(*window.cell_edit);
    window.cell_edit.reset();
    const bool in_bar_field = field == ids::kFormulaBar;
    const std::uint8_t language = bar.settings.language;

    // 2–3. The active surface and whether it takes keys in this call.
    const bool active = in_bar_field == editor.in_formula_bar;
    const KeyboardFocus focus = keyboard_focus(context);
    const bool dialog_open = window.dialog.has_value();
    const bool keys =
        active &&
        (focus.is(field) || focus.owner == FocusOwner::Nobody || editor.focus_requested) &&
        !window.message_box && !dialog_open;
    if (active && dialog_open) editor.focus_requested = editor.keep_selection = true;

    // 4–6. The field's own keys.
    FieldHistory history = context.memory()
                               .get<FieldHistory>(toolkit::id_with(field, "history"))
                               .value_or(FieldHistory{});
    EditKeys taken;
    const std::size_t chars_before = char_count(editor.text);
    if (keys)
        taken = take_edit_keys(context.events(), editor, history,
                               {!in_bar_field, sheet_right_to_left(bar, active_sheet_of(bar)),
                                language, active_sheet_of(bar)});

    // 7–8. The text laid out with its references in colour.
    const theme::Palette palette = theme::palette(context);
    const ReferenceColours& colours =
        !in_bar_field ? kReferenceColoursCell
                      : (context.theme() == toolkit::Theme::Dark ? kReferenceColoursDark
                                                                 : kReferenceColoursLight);
    const theme::Color plain = in_bar_field ? palette.text : [] {
        const ImVec4 c = ImGui::GetStyleColorVec4(ImGuiCol_Text);
        return theme::Color{static_cast<std::uint8_t>(c.x * 255 + 0.5f),
                            static_cast<std::uint8_t>(c.y * 255 + 0.5f),
                            static_cast<std::uint8_t>(c.z * 255 + 0.5f), 255};
    }();
    const float wrap = multi_line ? std::max(width, 1.0f) : 0.0f;
    // A text longer than any formula is shown plain: finding references in
    // it would walk the whole text every frame.
    const auto lay_out = [&] {
        const bool formula = !editor.text.empty() && editor.text.size() <= kWholeLayoutBytes &&
                             (editor.text[0] == '=' || editor.text[0] == '+');
        return formula_layouter(
            font, editor.text,
            formula ? formula_references(editor.text) : std::vector<FormulaReference>{}, colours,
            plain, wrap, edit_layout_window(editor.text, editor.caret));
    };
    FormulaGalley galley = lay_out();
    std::size_t laid_out = galley.laid_out_chars;

    // The field's area: inside a scroll area in the bar, directly in the cell.
    if (in_bar_field) {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::BeginChild(static_cast<ImGuiID>(toolkit::id_with(field, "scroll")),
                          ImVec2(std::max(width, 1.0f), std::max(height, 1.0f)), false,
                          ImGuiWindowFlags_NoBackground);
    }
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 area(std::max(width, 1.0f), std::max(galley.height, font.size));
    ImGui::PushID(static_cast<int>(field & 0x7FFFFFFF));
    ImGui::InvisibleButton("field", area);
    const bool pressed = ImGui::IsItemActivated();
    const bool held = ImGui::IsItemActive();
    ImGui::PopID();
    if (held && !dialog_open) {
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        const std::size_t at =
            galley_char_at(galley, ImVec2(mouse.x - origin.x, mouse.y - origin.y));
        editor.caret = at;
        if (pressed && !ImGui::GetIO().KeyShift) editor.anchor = at;
    }

    // Typing, paste and the caret keys.
    bool typed = false;
    if (keys || (pressed && active))
        // Not a copy of the text to compare: the text may be megabytes.
        typed = apply_field_events(context.events(), context, editor, galley, history);
    if (typed || taken.text_changed) {
        // Characters the font atlas was not built with show from the next
        // frame on.
        galley = lay_out();
        laid_out += galley.laid_out_chars;
        const std::size_t shown_from = galley.rows.front().begin;
        context.need_glyphs(
            std::string_view(editor.text).substr(shown_from, galley.rows.back().end - shown_from));
    }
    context.memory().insert<FieldHistory>(toolkit::id_with(field, "history"), std::move(history));

    ImDrawList& painter = *ImGui::GetWindowDrawList();
    paint_selection(painter, galley, editor, origin, palette.accent_soft.packed());
    paint_galley(painter, font, editor.text, galley, origin);

    // 9. The model moved the caret or asked for the keyboard.
    const bool model_moved =
        active && (editor.focus_requested || editor.caret_moved) && !dialog_open;
    if (model_moved) {
        if (editor.focus_requested) {
            request_keyboard_focus(context, field);
            editor.focus_requested = false;
        }
        if (!(editor.keep_selection && !editor.caret_moved)) editor.anchor = editor.caret;
        editor.caret_moved = editor.keep_selection = false;
    } else if (pressed) {
        // 10. A click makes this field the active surface, in Edit mode.
        if (!keyboard_focus(context).is(field)) request_keyboard_focus(context, field);
        editor.in_formula_bar = in_bar_field;
        editor.typed = false;
        set_edit_mode(bar, engine::InputMode::Edit);
    }

    // The caret, while this field has the keyboard.
    const ImVec2 caret_at = galley_caret(galley, editor.caret);
    const ImVec2 caret_min(origin.x + caret_at.x, origin.y + caret_at.y);
    const ImVec2 caret_max(caret_min.x + 1, caret_min.y + galley.row_height);
    if (active && keyboard_focus(context).is(field))
        painter.AddLine(caret_min, ImVec2(caret_min.x, caret_max.y), plain.packed(), 1.0f);
    if (in_bar_field) {
        if (model_moved || typed || taken.text_changed || held) {
            const float top = caret_min.y - 2 - ImGui::GetWindowPos().y + ImGui::GetScrollY();
            const float bottom = caret_max.y + 2 - ImGui::GetWindowPos().y + ImGui::GetScrollY();
            if (top < ImGui::GetScrollY()) ImGui::SetScrollY(top);
            if (bottom > ImGui::GetScrollY() + ImGui::GetWindowHeight())
                ImGui::SetScrollY(bottom - ImGui::GetWindowHeight());
        }
        ImGui::EndChild();
        ImGui::PopStyleVar();
    }

    // 12. What typing changes besides the text.
    if (typed) {
        editor.suggestion.reset();
        if (bar.settings.autocomplete && !editor.is_formula() &&
            char_count(editor.text) >= chars_before && editor.caret >= char_count(editor.text)) {
            auto doc = bar.engine.active_document();
            if (doc && editor.sheet < (*doc)->workbook().sheets.size())
                editor.suggestion = autocomplete_value((*doc)->workbook().sheet(editor.sheet),
                                                       editor.row, editor.col, editor.text);
        }
        editor.reference_span.reset();
        editor.point_anchor.reset();
        editor.key_point.reset();
        editor.update_candidates(candidate_names(bar.engine, editor));
        set_edit_mode(bar, editor.accepts_reference() ? engine::InputMode::Point
                           : editor.typed             ? engine::InputMode::Enter
                                                      : engine::InputMode::Edit);
    } else if (taken.pointed) {
        set_edit_mode(bar, engine::InputMode::Point);
        window.reveal_active_cell = true;
    }

    // 13. The AutoComplete proposal.
    paint_proposal(painter, font, editor, galley, origin, palette);

    // 14. The function popup of the active surface, while its area shows.
    if (active && !taken.cancel && !taken.commit) {
        const ImRect clip(painter.GetClipRectMin(), painter.GetClipRectMax());
        const ImRect field_rect(origin, ImVec2(origin.x + area.x, origin.y + area.y));
        // The field's own clip is no bound for the popup: the in-cell
        // field's is the cell's box, which would cut the tip to the cell.
        std::optional<ImRect> bounds;
        if (popup_area) bounds = ImRect(popup_area->first, popup_area->second);
        if (clip.Overlaps(field_rect))
            function_popup(context, editor, field, field_rect.Min, field_rect.Max, language,
                           bounds);
    }

    // 15. The result; the editor goes back, then the edit ends or goes on.
    context.memory().insert<FieldLayoutWork>(toolkit::id_with(field, "layout work"),
                                             FieldLayoutWork{laid_out});
    EditFieldResult result;
    result.rows = std::max<std::size_t>(galley.rows.size(), 1);
    result.caret = std::pair{caret_min, caret_max};
    window.cell_edit = std::move(editor);
    if (taken.cancel) {
        bar.services.cancel_cell_edit();
        surrender_keyboard_focus(context, field);
    } else if (taken.commit) {
        const EditCommit& c = *taken.commit;
        if (c.by_arrow) {
            std::optional<TabReturn> kept = std::exchange(window.tab_return, std::nullopt);
            if (!bar.services.finish_cell_edit(c.row_step, c.col_step, false, false))
                window.tab_return = std::move(kept);
        } else {
            bar.services.finish_cell_edit(c.row_step, c.col_step, c.array, c.fill);
        }
        if (!window.cell_edit) surrender_keyboard_focus(context, field);
    }
    if (taken.paste_name) bar.commands.open_dialog(DialogId::PasteName, Json{{"shortcut", true}});
    if (taken.expand_bar)
        bar.commands.dispatch(ui_command_ids::kViewExpandFormulaBar, Json::object());
    return result;
}

}  // namespace calvix::ui
