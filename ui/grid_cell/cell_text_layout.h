// ui/grid_cell/cell_text_layout.h — the text layer of the quadrant painter:
// for one cell whose value is shown, what text appears, in which font and
// colour, where it sits, whether it spills into empty neighbours, and how it
// is clipped, wrapped, shrunk or rotated.
//
// Planning and drawing are apart: `plan_cell_text` decides everything and
// touches no draw list, `paint_cell_text` plans and draws. Neighbour scans
// (spill, centre across selection) look at most 20 columns beyond the
// quadrant, whatever the sheet holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "ui/grid_cell/cell_fonts.h"
#include "ui/grid_cell/cell_painter.h"
#include "ui/grid_cell/effective_cell_style.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui::grid {

// How far past the quadrant's columns text may spill or centre across.
inline constexpr std::uint32_t kSpillMarginColumns = 20;

// The most characters of one cell's text that are laid out on one line; a
// longer text is laid out only that far, since the rest cannot be seen: even
// at the smallest zoom a glyph is more than half a pixel wide, so a line as
// wide as the widest screen holds fewer. A glyph takes four vertices, and
// 8,192 of them stay within what one draw command's 16-bit indices reach.
inline constexpr std::size_t kMaxLineChars = 8192;
static_assert(kMaxLineChars * 4 <= 65536, "one line is one draw command");
// The most characters of one wrapped cell that are laid out: more than the
// largest merged cell shows on a screen at any zoom where text is readable.
// Each row is drawn on its own, so a row stays within kMaxLineChars.
inline constexpr std::size_t kMaxWrappedChars = 65536;

// What the text layer needs of the quadrant being painted.
struct CellTextFrame {
    const model::Workbook& workbook;
    const model::Sheet& sheet;
    std::uint64_t sheet_index = 0;
    float zoom = 1;            // screen points per sheet pixel
    float zoom_percent = 100;  // the sheet's zoom (the filter button's reserve)
    bool right_to_left = false;
    std::uint32_t first_col = 0;  // the quadrant's first and last columns
    std::uint32_t last_col = 0;
    // Screen x of a column's left edge (of the column after the last: its right).
    FunctionRef<float(std::uint32_t)> col_x;
    // The merged ranges the quadrant painter collected.
    std::span<const RangeRef> merges;
    CellFonts fonts;
    // Formula text in the interface language; none shows it as stored.
    std::string (*localize_formula)(std::string_view text, const model::Workbook& workbook,
                                    std::uint64_t sheet_index) = nullptr;
};

// One cell record of the quadrant painter.
struct CellTextCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    ScreenRect rect;  // of the whole merge for a merged cell
    const EffectiveStyle* style = nullptr;
    bool icon = false;      // an icon-set icon is drawn at the cell's left
    bool in_merge = false;  // the cell lies inside a merged range
};

// A layout job for wrapped text: the whole text (line breaks kept) in one
// font and colour, wrapped at word boundaries at `wrap_width`, never cut
// short, its rows aligned left, centred or right.
enum class LineAlign : std::uint8_t { Left, Center, Right };
struct CellLayoutJob {
    std::string text;
    FontId font;
    ScreenColor color = 0;
    float wrap_width = 0;
    LineAlign align = LineAlign::Left;
};
struct WrappedRow {
    std::size_t begin = 0, end = 0;  // byte range of the row's text
    float width = 0;
};
struct WrappedText {
    std::vector<WrappedRow> rows;
    float width = 0;   // of the widest row
    float height = 0;  // rows × the font's line height
    float line_height = 0;
};
CellLayoutJob cell_layout_job(std::string text, const FontId& font, ScreenColor color,
                              float wrap_width);
WrappedText layout_wrapped(const CellFonts& fonts, const CellLayoutJob& job);

// The last column of a centre-across-selection run starting at `col`: the
// run grows while the next column is at most `limit` (and on the grid), its
// cell is empty (no value, no spilled value), outside every merged range of
// `merges`, and its effective style centres across selection.
std::uint32_t center_across_end(const model::Workbook& workbook, const model::Sheet& sheet,
                                std::span<const RangeRef> merges, std::uint32_t row,
                                std::uint32_t col, std::uint32_t limit);

// What the text layer decided for a cell.
struct CellTextPlan {
    std::string text;  // as drawn (line breaks removed on the single-line path)
    FontId font;
    ScreenColor color = 0;
    model::HAlign align = model::HAlign::General;  // the effective alignment
    bool wrapped = false;
    bool rotated = false;
    float angle = 0;  // radians, positive clockwise
    // Single line: the text's top-left; rotated: the origin to turn about.
    ImVec2 pos;
    float width = 0;   // laid-out width (tw)
    float height = 0;  // laid-out height (h)
    // The horizontal extents the text may cover (grown by spilling).
    float left = 0, right = 0;
    ScreenRect clip;  // the painter's clip cut to the extents
    // Parts painted with the sheet background under spilled text.
    std::optional<ScreenRect> spill_left, spill_right;
    WrappedText rows;    // the wrapped path and wrapped 90° text
    float anchor_x = 0;  // the wrapped path's alignment anchor
    // The unturned top-left the underline and strike lines start from.
    ImVec2 underline_origin;
    model::Underline underline = model::Underline::None;
    bool strike = false;
};

// The plan for one cell; none when the cell shows no text.
std::optional<CellTextPlan> plan_cell_text(const CellPainter& painter, const CellTextFrame& frame,
                                           const CellTextCell& cell);
// Plans and draws the cell's text.
void paint_cell_text(const CellPainter& painter, const CellTextFrame& frame,
                     const CellTextCell& cell);

}  // namespace calvix::ui::grid
