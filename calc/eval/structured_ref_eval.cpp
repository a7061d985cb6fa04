// calc/eval/structured_ref_eval.cpp — structured references: finding the table,
// the band of rows its special items select and the columns its names select.
#include "calc/eval/structured_ref_eval.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>
#include <utility>

#include "calc/eval/reference_eval.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

using RowSpan = std::pair<std::uint32_t, std::uint32_t>;

// Resolves a structured reference into one rectangle in three steps: find the table, turn its
// special items into a band of rows, then turn its column names into a span of columns. The first
// step that fails decides the error, so a bad row selection hides a missing column. The table is
// held by pointer into the workbook, not copied, so the result of the search must not outlive the
// sheet's table list.
struct FoundTable {
    std::uint64_t sheet;
    const model::Table* table;
};

std::optional<FoundTable> find_named_table(const model::Workbook& book, std::string_view name,
                                           std::uint64_t sheet, std::uint32_t row,
                                           std::uint32_t col) {
    // A name is looked up across the whole workbook, so the position of the asking cell matters
    // only for an unnamed reference.
    if (!name.empty()) {
        const std::optional<model::TableLocation> at = book.find_table(name);
        if (!at) return std::nullopt;
        return FoundTable{at->sheet, &(*book.sheet(at->sheet).tables)[at->table]};
    }
    // [Amount] written inside a table means that table.
    if (sheet >= book.sheets.size()) return std::nullopt;
    const model::Table* around = book.sheet(sheet).table_at(row, col);
    if (!around) return std::nullopt;
    return FoundTable{sheet, around};
}

// The rows the special items select, tested in a fixed order: plain data,
// then #This Row, then #All, then the band joining the listed parts.
[[nodiscard]] calvix::Expected<RowSpan, ErrorKind> selected_rows(
    const model::Table& table, std::span<const formula::StructSpecial> items, std::uint32_t row) {
    const RowSpan all{table.range.start.row, table.range.end.row};
    // Empty when the table has no data rows; the branches below treat that differently.
    const std::optional<RowSpan> data = table.data_rows();
    const auto has = [&](formula::StructSpecial s) {
        return std::ranges::find(items, s) != items.end();
    };

    // No items means the data rows, as #Data alone does. Here missing data rows are an error,
    // whereas next to other items #Data just adds nothing.
    if (items.empty() || (items.size() == 1 && items[0] == formula::StructSpecial::Data)) {
        if (!data) return std::unexpected(ErrorKind::Ref);
        return *data;
    }
    if (has(formula::StructSpecial::ThisRow)) {
        // The bounds are those of the whole table, so a header or totals row counts as inside.
        if (row < all.first || row > all.second) return std::unexpected(ErrorKind::Value);
        return RowSpan{row, row};
    }
    if (has(formula::StructSpecial::All)) return all;

    std::optional<RowSpan> band;
    const auto add = [&](RowSpan part) {
        // The band is the smallest one holding every part, including rows between them: #Headers
        // and #Totals of a table on rows 1 to 10 give {1, 1}, then {1, 10}, data included.
        band = band
                   ? RowSpan{std::min(band->first, part.first), std::max(band->second, part.second)}
                   : part;
    };
    for (const formula::StructSpecial item : items) {
        switch (item) {
            case formula::StructSpecial::Headers:
                if (!table.header_row) return std::unexpected(ErrorKind::Ref);
                add({all.first, all.first});
                break;
            case formula::StructSpecial::Data:
                // With #Headers also listed, a table without data rows still yields its header
                // row.
                if (data) add(*data);
                break;
            case formula::StructSpecial::Totals:
                if (!table.totals_row) return std::unexpected(ErrorKind::Ref);
                add({all.second, all.second});
                break;
            case formula::StructSpecial::All:
            case formula::StructSpecial::ThisRow:
                break;  // handled above
        }
    }
    // Reached with no band when #Data was repeated and the table has no data rows.
    if (!band) return std::unexpected(ErrorKind::Ref);
    return *band;
}

// The sheet column of a table column named `name`, or none; a column list
// longer than the range (a damaged table) finds nothing past its edge.
std::optional<std::uint32_t> column_at(const model::Table& table, std::string_view name) {
    const std::optional<std::size_t> index = table.column_index(name);
    if (!index) return std::nullopt;
    // Added in 64 bits so the sum cannot wrap past the edge test. For a table on columns 3 to 5,
    // index 2 gives 5, while index 3 gives 6 and is refused.
    const std::uint64_t at = std::uint64_t{table.range.start.col} + *index;
    if (at > table.range.end.col) return std::nullopt;
    return static_cast<std::uint32_t>(at);
}

[[nodiscard]] calvix::Expected<std::pair<std::uint32_t, std::uint32_t>, ErrorKind> selected_cols(
    const model::Table& table, const formula::StructRefView& ref) {
    // Without a first column the full width is taken and last_col is not looked at.
    if (!ref.first_col) return std::pair{table.range.start.col, table.range.end.col};
    const std::optional<std::uint32_t> first = column_at(table, *ref.first_col);
    if (!first) return std::unexpected(ErrorKind::Ref);
    if (!ref.last_col) return std::pair{*first, *first};
    const std::optional<std::uint32_t> last = column_at(table, *ref.last_col);
    if (!last) return std::unexpected(ErrorKind::Ref);
    // Names may come in either order: columns 7 and 4 give 4 to 7. minmax returns references to
    // the locals, and the conversion to the return type copies the numbers before those go.
    return std::minmax(*first, *last);
}

}  // namespace

calvix::Expected<Area, ErrorKind> structured_ref_area(const model::Workbook& book,
                                                      const formula::StructRefView& ref,
                                                      std::uint64_t sheet, std::uint32_t row,
                                                      std::uint32_t col) {
    const std::optional<FoundTable> found = find_named_table(book, ref.table, sheet, row, col);
    if (!found) return std::unexpected(ErrorKind::Ref);
    const calvix::Expected<RowSpan, ErrorKind> rows =
        selected_rows(*found->table, ref.specials, row);
    if (!rows) return std::unexpected(rows.error());
    const auto cols = selected_cols(*found->table, ref);
    if (!cols) return std::unexpected(cols.error());
    return Area{rows->first, cols->first, rows->second, cols->second, found->sheet};
}

Operand eval_structured_reference(EvalState& ctx, formula::Node sref) {
    // The position in ctx selects the surrounding table when no name is given, and the row for
    // #This Row.
    const calvix::Expected<Area, ErrorKind> area =
        structured_ref_area(ctx.host->workbook(), sref.struct_ref(), ctx.sheet, ctx.row, ctx.col);
    if (!area) return Operand::error(area.error());
    return AreaList{*area};
}

}  // namespace calvix::calc
