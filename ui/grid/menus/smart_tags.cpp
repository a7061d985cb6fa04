// ui/grid/menus/smart_tags.cpp — the error-checking and Auto Fill Options tags.
#include "ui/grid/menus/smart_tags.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <nlohmann/json.hpp>

#include "core/cell_input.h"
#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/menus/grid_menus.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"

namespace calvix::ui::grid {

namespace {

// Places, draws and runs two small floating buttons, each in its own ImGui window with a popup
// menu. Each frame a tag first works out its square, or stops if it should not show, then opens
// its window, paints an icon and handles its menu. The fill tag also depends on the window state's
// last_fill, which is recorded after a fill and dropped once the document, sheet, edit count, undo
// length or selection no longer matches. Choosing another mode undoes that fill and runs it again,
// so the record must describe the newest undo step.
constexpr float kSmartTagSize = 18;

// x0..x1 mirrored about the grid on right-to-left sheets.
ScreenRect mirrored(const GridGeometry& g, ScreenRect r) {
    if (!g.right_to_left) return r;
    // Reflecting swaps the edges, so x0 stays the smaller one. With a grid from 0 to 1000, a
    // square at 100 to 118 becomes 882 to 900. Applying it twice gives back the original.
    const float axis = g.rect.x0 + g.rect.x1;
    return ScreenRect{axis - r.x1, r.y0, axis - r.x0, r.y1};
}

// The tag's own window at `r`: its square, hover colour and outline; true
// when it was clicked.
bool tag_button(const char* id, const ScreenRect& r, const theme::Palette& palette,
                const char* tooltip, ImDrawList** painter, bool* hovered) {
    ImGui::SetNextWindowPos(rect_min(r));
    ImGui::SetNextWindowSize(ImVec2(kSmartTagSize, kSmartTagSize));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    // ImGui raises a window to its minimum size, 32 by 32 by default, which would be larger than
    // the tag.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(kSmartTagSize, kSmartTagSize));
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBackground;
    bool clicked = false;
    // The window is left open on return, so the caller can draw into it and attach its popup. The
    // caller must call ImGui::End() even when Begin returned false; in that case the painter stays
    // null and the result is false.
    if (ImGui::Begin(id, nullptr, kFlags)) {
        // Done every frame, as the window does not take focus when it appears and so is not raised
        // that way.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImGui::SetCursorScreenPos(rect_min(r));
        clicked = ImGui::InvisibleButton(id, ImVec2(kSmartTagSize, kSmartTagSize));
        *hovered = ImGui::IsItemHovered();
        *painter = ImGui::GetWindowDrawList();
        const theme::Color fill = *hovered ? palette.hover : palette.background;
        (*painter)->AddRectFilled(rect_min(r), rect_max(r), fill.packed(), 3);
        (*painter)->AddRect(rect_min(r), rect_max(r), palette.separator.packed(), 3, 0, 1);
        if (*hovered) toolkit::tooltip(tooltip);
    }
    // Matches the three pushes above. Popping here, rather than at the caller's End, keeps the
    // zero padding and border out of the popup the caller begins next.
    ImGui::PopStyleVar(3);
    return clicked;
}

// An open cell editor, an open dialog or a running grid drag hides the fill tag without dropping
// its record, so the tag can come back afterwards.
bool hidden_by_activity(const GridContext& grid) {
    return grid.window.cell_edit || grid.window.dialog || grid.window.grid_drag.active();
}

}  // namespace

void remember_fill(const GridContext& grid, const RangeRef& source, const RangeRef& target) {
    auto doc = engine::active_document(grid.engine);
    if (!doc) {
        grid.window.last_fill.reset();
        return;
    }
    // The edit count and undo length are read now, so this must run after the fill has been
    // applied; values taken before it would not match at the next check.
    grid.window.last_fill = LastFill{source,
                                     target,
                                     (*doc)->id,
                                     (*doc)->active_sheet(),
                                     (*doc)->edit_count,
                                     (*doc)->undo.size()};
}

std::vector<std::pair<std::string, std::string>> fill_options(const GridContext& grid,
                                                              const RangeRef& source) {
    // These labels and modes match the first entries of fill_menu_items, without the separator and
    // the series entry; keep the two lists in step.
    std::vector<std::pair<std::string, std::string>> out = {{"Copy Cells", "copy"},
                                                            {"Fill Series", "extend"},
                                                            {"Fill Formatting Only", "formats"},
                                                            {"Fill Without Formatting", "values"}};
    // Only the start cell of the source decides whether the date steps are offered, whatever the
    // other cells hold.
    if (source_is_date(grid, source.start))
        out.insert(out.end(), {{"Fill Days", "days"},
                               {"Fill Weekdays", "weekdays"},
                               {"Fill Months", "months"},
                               {"Fill Years", "years"}});
    return out;
}

void refill(const GridContext& grid, const std::string& mode) {
    if (!grid.window.last_fill) return;
    // A copy, because both the failure path and remember_fill replace the stored record while its
    // ranges are still needed.
    const LastFill fill = *grid.window.last_fill;
    // Every failure drops the record, so the tag disappears and the same refill cannot be tried
    // again from it.
    const auto fail = [&](const engine::CommandError& error) {
        grid.window.last_fill.reset();
        grid.window.message_box = MessageBox{"Tessary", strip_command_prefix(error.text())};
    };
    // The undo takes back whatever edit is newest, so the fill must still be on top;
    // fill_tag_current checks that before the tag is shown. If the undo fails, no new fill is
    // attempted.
    if (const CommandOutcome undo =
            grid.commands.try_command(engine::command_ids::kEditUndo, Json::object());
        !undo)
        return fail(undo.error());
    // A failure here comes after the undo succeeded, so the earlier fill stays undone.
    const CommandOutcome r = grid.commands.execute_command(
        engine::command_ids::kEditAutoFill,
        Json{{"source", fill.source.to_a1()}, {"target", fill.target.to_a1()}, {"mode", mode}});
    if (!r) return fail(r.error());
    // The undo and the new fill change what the record was compared with. Recording again keeps
    // the tag up for a further choice.
    remember_fill(grid, fill.source, fill.target);
}

bool fill_tag_current(const GridContext& grid) {
    if (!grid.window.last_fill) return false;
    auto doc = engine::active_document(grid.engine);
    const LastFill& f = *grid.window.last_fill;
    // The selection must be exactly the filled range, so selecting another cell ends the offer for
    // good: the record is reset below and selecting the range again does not bring it back.
    const bool same = doc && (*doc)->id == f.document && (*doc)->active_sheet() == f.sheet &&
                      (*doc)->edit_count == f.edit_count && (*doc)->undo.size() == f.undo_length &&
                      (*doc)->selection.ranges.size() == 1 &&
                      (*doc)->selection.ranges[0] == f.target;
    if (!same) grid.window.last_fill.reset();
    return same;
}

std::optional<ScreenRect> error_tag_rect(const GridContext& grid, const GridGeometry& g,
                                         const model::Sheet& sheet) {
    if (grid.window.cell_edit || grid.window.dialog || sheet.show_formulas ||
        grid.window.grid_drag.active() || !engine::active_window(grid.engine))
        return std::nullopt;
    auto doc = engine::active_document(grid.engine);
    if (!doc) return std::nullopt;
    const CellRef a = (*doc)->selection.active;
    // Formula results are excluded even when they are text; only a typed-in text value that parses
    // as a plain number gets the tag.
    model::CellPtr cell = sheet.cells().get(a.row, a.col);
    if (!cell || cell->has_formula() || !cell->value.is_text() ||
        !parse_plain_number(cell->value.as_text()))
        return std::nullopt;
    const ScreenRect c = cell_screen_rect(g, sheet, a.row, a.col);
    // The square sits left of the cell with a gap of 2: a cell starting at x 100 gives 80 to 98.
    // If that would start before the cell area, it moves to the right side, so a cell ending at
    // 160 gives 162 to 180.
    ScreenRect r{c.x0 - 20, c.y0, c.x0 - 2, c.y0 + kSmartTagSize};
    // The viewport is the cell area: the tag never covers the headings.
    if (r.x0 < g.cells.x0) r = ScreenRect{c.x1 + 2, c.y0, c.x1 + 20, c.y0 + kSmartTagSize};
    // The side is chosen before mirroring, so the comparison with g.cells uses unmirrored
    // coordinates; the viewport is mirrored too before the overlap test.
    r = mirrored(g, r);
    const ScreenRect v = mirrored(g, g.cells);
    // Partial overlap, or just touching the edge, is enough here, unlike the fill tag, which must
    // fit entirely.
    if (!(v.y1 >= r.y0 && r.y0 + kSmartTagSize >= v.y0 && r.x1 >= v.x0 && v.x1 >= r.x0))
        return std::nullopt;
    return r;
}

std::optional<ScreenRect> fill_tag_rect(const GridContext& grid, const GridGeometry& g,
                                        const model::Sheet& sheet) {
    if (!grid.window.last_fill || hidden_by_activity(grid)) return std::nullopt;
    const ScreenRect t = g.range_rect(sheet, grid.window.last_fill->target);
    // The square starts 2 beyond the range's far corner: a target ending at 300, 200 gives 302 to
    // 320 across and 202 to 220 down.
    const ScreenRect r = mirrored(
        g, ScreenRect{t.x1 + 2, t.y1 + 2, t.x1 + 2 + kSmartTagSize, t.y1 + 2 + kSmartTagSize});
    const ScreenRect v = mirrored(g, g.cells);
    // The whole square must lie in the cell area. A corner scrolled out of view hides the tag but
    // keeps the record.
    if (!(r.x0 >= v.x0 && r.x1 <= v.x1 && r.y0 >= v.y0 && r.y1 <= v.y1)) return std::nullopt;
    return r;
}

void error_check_tag(const GridContext& grid, toolkit::Context& context, const GridGeometry& g,
                     const model::Sheet& sheet) {
    const auto r = error_tag_rect(grid, g, sheet);
    if (!r) return;
    const theme::Palette palette = theme::palette(context);
    const std::uint8_t language = grid.settings.language;
    ImDrawList* painter = nullptr;
    bool hovered = false;
    const std::string tip(tr("Number Stored as Text", language));
    const bool clicked =
        tag_button("calvix.error_check_tag", *r, palette, tip.c_str(), &painter, &hovered);
    if (painter) {
        const ImVec2 c((r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2);
        painter->AddQuadFilled(ImVec2(c.x, c.y - 6), ImVec2(c.x + 6, c.y), ImVec2(c.x, c.y + 6),
                               ImVec2(c.x - 6, c.y), IM_COL32(0xF2, 0xB7, 0x05, 0xFF));
        const ImVec2 size = ImGui::CalcTextSize("!");
        // CalcTextSize measures at the current font size, so the width is scaled to size 10 before
        // halving: 6 wide at size 15 becomes 4, a shift of 2.
        painter->AddText(ImGui::GetFont(), 10,
                         ImVec2(c.x - size.x * 10 / ImGui::GetFontSize() / 2, c.y - 5),
                         IM_COL32(0, 0, 0, 0xFF), "!");
    }
    // OpenPopup and BeginPopup must run in the same window, since ImGui derives the popup's id
    // from the window's id stack; hence both come before End.
    if (clicked) ImGui::OpenPopup("calvix.error_check_menu");
    if (ImGui::BeginPopup("calvix.error_check_menu")) {
        ImGui::TextUnformatted(tip.c_str());
        const std::string item(tr("Convert to Number", language));
        if (ImGui::Selectable(item.c_str()))
            grid.commands.dispatch(engine::command_ids::kFormulasConvertToNumber, Json::object());
        ImGui::EndPopup();
    }
    ImGui::End();
}

void fill_options_tag(const GridContext& grid, toolkit::Context& context, const GridGeometry& g,
                      const model::Sheet& sheet) {
    // Runs before the square is computed, so a stale record is dropped even when the tag would be
    // out of view.
    if (!fill_tag_current(grid)) return;
    const auto r = fill_tag_rect(grid, g, sheet);
    if (!r) return;
    const theme::Palette palette = theme::palette(context);
    const std::uint8_t language = grid.settings.language;
    ImDrawList* painter = nullptr;
    bool hovered = false;
    const std::string tip(tr("Auto Fill Options", language));
    const bool clicked =
        tag_button("calvix.fill_options_tag", *r, palette, tip.c_str(), &painter, &hovered);
    if (painter) {
        const ImVec2 c((r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2);
        const ImU32 ink = palette.text.packed();
        painter->AddRect(ImVec2(c.x - 6, c.y - 6), c, ink, 3, 0, 1);
        painter->AddRect(ImVec2(c.x - 3, c.y - 3), ImVec2(c.x + 3, c.y + 3), ink, 3, 0, 1);
        painter->AddTriangleFilled(ImVec2(c.x + 1, c.y + 5), ImVec2(c.x + 7, c.y + 5),
                                   ImVec2(c.x + 4, c.y + 8), ink);
    }
    if (clicked) ImGui::OpenPopup("calvix.fill_options_menu");
    std::optional<std::string> chosen;
    // Applies to the next window begun, so it must stay directly before BeginPopup.
    ImGui::SetNextWindowSizeConstraints(ImVec2(190, 0), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::BeginPopup("calvix.fill_options_menu")) {
        for (const auto& [label, mode] : fill_options(grid, grid.window.last_fill->source)) {
            const std::string text(tr(label, language));
            if (ImGui::Selectable(text.c_str(), false, 0, ImVec2(180, 20))) chosen = mode;
        }
        ImGui::EndPopup();
    }
    ImGui::End();
    // Run only after the popup and the tag's window are closed, because refill changes the
    // document and replaces or drops the record that the menu was built from.
    if (chosen) refill(grid, *chosen);
}

}  // namespace calvix::ui::grid
