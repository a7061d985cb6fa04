// ui/grid/cell_editor_overlay.cpp — the in-cell editor box.
#include "ui/grid/cell_editor_overlay.h"

#include <imgui.h>

#include <algorithm>

#include "core/unicode.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/formula_bar/cell_edit_field.h"
#include "ui/formula_bar/formula_layout.h"
#include "ui/grid/view_state.h"
#include "ui/grid_cell/effective_cell_style.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::grid {

namespace {

constexpr ImU32 kSelectionBorder = IM_COL32(0x10, 0x7C, 0x41, 0xFF);

std::size_t line_count(std::string_view text) {
    if (text.empty()) return 0;
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// What of a long text sizes the box: its first kWholeLayoutBytes, cut at a
// character's start. The box already reaches past the grid long before that
// (it is clipped to the pane), so measuring the rest every frame would only
// cost time.
std::string_view measured_part(std::string_view text) {
    return first_bytes(text, kWholeLayoutBytes);
}

// The widest line of `text` unwrapped.
float widest_line(const TextFont& font, std::string_view text) {
    float widest = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        widest = std::max(widest, text_size(font, text.substr(from, end - from)).x);
        from = end + 1;
    }
    return widest;
}

}  // namespace

OverlayBox overlay_box(float cell_w, float cell_h, float font_size, std::size_t lines,
                       float text_width, bool wrap, float wrapped_height, float room_right) {
    OverlayBox box;
    const float by_lines = 1.3f * font_size * static_cast<float>(lines);
    if (wrap) {
        box.width = cell_w;
        box.height = std::max(cell_h, std::max(by_lines, wrapped_height) + 4);
        box.multi_line = true;
        return box;
    }
    box.width = text_width + 14 > cell_w ? text_width + 14 + font_size : cell_w;
    box.width = std::min(box.width, std::max(room_right, 0.0f));
    box.height = lines >= 2 ? std::max(cell_h, by_lines + 4) : cell_h;
    return box;
}

void cell_editor_overlay(const GridContext& grid, toolkit::Context& context) {
    if (!grid.window.cell_edit || grid.window.cell_edit->in_formula_bar) return;
    const GridViewState& state = grid_view_state(context);
    if (!state.geometry) return;
    const GridGeometry& g = *state.geometry;
    auto doc = engine::active_document(grid.engine);
    if (!doc) return;
    const CellEditor& edit = *grid.window.cell_edit;
    const model::Workbook& workbook = (*doc)->workbook();
    if (edit.document != (*doc)->id || edit.sheet != (*doc)->active_sheet() ||
        edit.sheet >= workbook.sheets.size())
        return;
    const model::Sheet& sheet = workbook.sheet(edit.sheet);

    // The cell, or its merged area.
    ScreenRect cell = cell_screen_rect(g, sheet, edit.row, edit.col);
    if (auto merge = sheet.merge_at(edit.row, edit.col)) cell = g.range_rect(sheet, *merge);

    const model::Style& style = workbook.styles->get(sheet.style_at(edit.row, edit.col));
    const float size = style.font.size * 96.0f / 72.0f * g.zoom;
    const TextFont font = family_font(
        theme::cell_font_family(style.font.name, style.font.bold, style.font.italic), size);
    const bool wrap = style.align.wrap;
    const std::string_view measured = measured_part(edit.text);
    const bool cut = measured.size() < edit.text.size();
    const float wrapped = wrap ? text_size(font, measured, std::max(cell.width() - 4, 1.0f)).y : 0;
    const OverlayBox box =
        overlay_box(cell.width(), cell.height(), size, line_count(measured) + (cut ? 1 : 0),
                    widest_line(font, measured), wrap, wrapped, g.cells.x1 - cell.x0);
    // No taller than the pane below the cell: the rest is clipped anyway, and
    // a text of many lines would hand the toolkit a size it cannot hold.
    const float height = std::min(box.height, std::max(cell.height(), g.cells.y1 - cell.y0));
    ScreenRect r{cell.x0, cell.y0, cell.x0 + box.width, cell.y0 + height};
    if (sheet.right_to_left) {
        const float axis = g.cells.x0 + g.cells.x1;
        r = ScreenRect{axis - r.x1, r.y0, axis - r.x0, r.y1};
    }

    // The background and the text colour that reads on it.
    const ScreenColor fill = fill_color(style.fill, workbook).value_or(opaque_rgb(255, 255, 255));
    const unsigned red = fill & 0xFF, green = (fill >> 8) & 0xFF, blue = (fill >> 16) & 0xFF;
    const bool dark = 0.299 * red + 0.587 * green + 0.114 * blue < 150;

    // Clipped to the pane that holds the cell.
    const bool frozen_col = edit.col < g.frozen_cols, frozen_row = edit.row < g.frozen_rows;
    float cx0 = frozen_col ? g.cells.x0 : g.cells.x0 + g.frozen_width;
    float cx1 = frozen_col ? g.cells.x0 + g.frozen_width : g.cells.x1;
    if (sheet.right_to_left) {
        const float axis = g.cells.x0 + g.cells.x1;
        std::tie(cx0, cx1) = std::pair{axis - cx1, axis - cx0};
    }
    const float cy0 = frozen_row ? g.cells.y0 : g.cells.y0 + g.frozen_height;
    const float cy1 = frozen_row ? g.cells.y0 + g.frozen_height : g.cells.y1;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // The function popup under the field may use the whole drawing area.
    const std::pair<ImVec2, ImVec2> area{painter.GetClipRectMin(), painter.GetClipRectMax()};
    const ImVec2 clip_min(std::max(cx0, painter.GetClipRectMin().x),
                          std::max(cy0, painter.GetClipRectMin().y));
    const ImVec2 clip_max(std::min(cx1, painter.GetClipRectMax().x),
                          std::min(cy1, painter.GetClipRectMax().y));
    const bool hidden = cell.width() <= 0 || g.hidden_by_frozen_panes(sheet, edit.row, edit.col) ||
                        clip_max.x <= std::max(clip_min.x, r.x0) ||
                        clip_max.y <= std::max(clip_min.y, r.y0) || r.x1 <= clip_min.x ||
                        r.y1 <= clip_min.y;
    // An empty clip when nothing shows: the field still runs and keeps its
    // state.
    const ImVec2 shown_max = hidden ? clip_min : clip_max;
    painter.PushClipRect(clip_min, shown_max, false);
    painter.AddRect(ImVec2(r.x0 - 1, r.y0 - 1), ImVec2(r.x1 + 1, r.y1 + 1), kSelectionBorder, 0, 0,
                    2);
    painter.PopClipRect();
    // The box is a child area above the grid, so that presses inside it
    // reach the field rather than the grid under it.
    ImGui::SetCursorScreenPos(rect_min(r));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2, 1));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, fill | IM_COL32_A_MASK);
    ImGui::BeginChild("calvix.cell_editor.box",
                      ImVec2(std::max(r.width(), 1.0f), std::max(r.height(), 1.0f)), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_AlwaysUseWindowPadding |
                          (hidden ? ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground : 0));
    ImGui::PushClipRect(clip_min, shown_max, true);
    ImGui::PushStyleColor(ImGuiCol_Text, dark ? IM_COL32_WHITE : IM_COL32_BLACK);
    grid.services.cell_edit_field(context, ids::kCellEditor, font, box.multi_line,
                                  std::max(r.width() - 4, 1.0f), std::max(r.height() - 2, 1.0f),
                                  area);
    ImGui::PopStyleColor();
    ImGui::PopClipRect();
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui::grid
