// engine/display/range_text.h — a rectangle of one sheet as tab-separated
// text: the plain-text flavour a copy puts on the clipboard.
//
// Each cell gives the text the grid shows for it (its number format applied,
// "=" and the formula where the sheet shows formulas and the formula is not
// hidden). Output is bounded: a range of more than kClipboardCellsMax cells
// is cut to its first kClipboardCutRows rows and first kClipboardCutCols
// columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "engine/limits.h"
#include "model/sheet.h"
#include "numfmt/number_format.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

inline constexpr std::uint32_t kClipboardCutRows = 2000;
inline constexpr std::uint32_t kClipboardCutCols = 1000;

// The part of `range` (start corner at or before the end corner) the
// clipboard texts write: the range itself up to kClipboardCellsMax cells,
// else its first kClipboardCutRows rows of its first kClipboardCutCols
// columns, never past the range's own end.
RangeRef clipboard_text_range(const RangeRef& range) noexcept;

// The text of one cell as the clipboard flavours write it: "=" and the
// formula when the sheet shows formulas and the formula is not hidden, else
// the display text. Keeps the compiled number format of each style it met,
// so a walk over many cells compiles and looks up each format once.
class ClipboardCellText {
  public:
    ClipboardCellText(const model::Workbook& workbook, const model::Sheet& sheet);
    // The text of (row, col), whose stored cell is `stored` (or none).
    std::string text(std::uint32_t row, std::uint32_t col, model::CellPtr stored);
    // The same text appended to `out` as a tab-separated field (quoted when
    // it holds a tab, a line feed or a double quote). A number shown in
    // General, what most copied cells hold, goes in without a text of its
    // own.
    void append_field(std::string& out, std::uint32_t row, std::uint32_t col,
                      model::CellPtr stored);

  private:
    const numfmt::NumberFormat& format_of(std::uint32_t style);
    // The value a cell shows and the style it is shown in.
    const Value* shown_value(std::uint32_t row, std::uint32_t col, model::CellPtr stored,
                             std::uint32_t& style) const;

    const model::Workbook& workbook_;
    const model::Sheet& sheet_;
    bool date1904_ = false;
    std::vector<numfmt::NumberFormatPtr> formats_;
};

// Every double quote of `text` doubled.
std::string double_quotes(std::string_view text);

// The range as tab-separated text: one line per row that is not hidden, each
// ended by a line feed; a field holding a tab, a line feed or a double quote
// is quoted with inner quotes doubled. An unknown sheet index gives "".
std::string range_to_tsv(const model::Workbook& workbook, std::size_t sheet, const RangeRef& range);

}  // namespace calvix::engine
