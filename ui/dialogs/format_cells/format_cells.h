// ui/dialogs/format_cells/format_cells.h — the Format Cells dialog: its
// record (the typed style it edits is in format_cells_edit.h), the page
// tabs, the pages and the border previews the Borders menu shares.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "model/styles/style.h"
#include "ui/app_state/dialog.h"
#include "ui/dialogs/format_cells/format_cells_edit.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {

// The dialog "formatCells" on `tab` ("Number" unless `params` names one),
// editing `style` (the active cell's, as "cell.get" gives it; null when it
// had none) as a FormatCellsEdit it holds: OK sends the difference.
Dialog format_cells_dialog(const Json& params, Json style);

// The six page tabs; a click replaces `page` with the tab's key.
void format_cells_page_tabs(std::string& page, std::uint8_t language);

// The pages draw over `style` and list each member the user moved.
struct PageEdit {
    model::Style& style;
    std::vector<MemberPath>& moved;
    std::uint8_t language = 0;
};

// The category presets, in the order the Number page lists them.
std::span<const std::string_view> number_categories() noexcept;
// The common codes the Number page offers as buttons.
std::span<const std::string_view> common_number_codes() noexcept;
// The preset category whose code equals `code` exactly, or none.
std::optional<std::string_view> number_category_of(std::string_view code);

// The Number page: `sample` rendered in the code being edited (none without
// an active document).
void number_tab(PageEdit& edit, const std::optional<Value>& sample, bool date1904);
// The Border page and its preview in the workbook's theme colours.
void border_tab(PageEdit& edit, toolkit::Context& context, std::span<const std::uint32_t> theme);

// The sides a Borders menu entry draws, as line styles (0: none): top,
// bottom, left, right, inner horizontal, inner vertical.
std::array<std::uint8_t, 6> border_kind_sides(std::string_view kind) noexcept;
// One Borders menu entry: a 254 × 26 row with a miniature cell drawn as the
// entry sets it and its label; true when clicked.
bool border_menu_item(toolkit::Context& context, std::string_view label, std::string_view kind);
// The preview cell of the Border page with its six lines.
void border_tab_preview(toolkit::Context& context, const model::Borders& borders,
                        std::span<const std::uint32_t> theme);

// One frame of the dialog.
void format_cells_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
