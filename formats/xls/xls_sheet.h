// formats/xls/xls_sheet.h — read_xls_sheet: one worksheet substream of an .xls
// Workbook stream into a new Sheet (cells, sizes, merges, view switches and
// the calculation values it carries), with its cell, shared and array
// formulas; and XlsSheetReader, the state of that read, whose cell helpers
// store values and attach decoded formulas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "formats/xls/xls_globals.h"
#include "model/calc_settings.h"
#include "model/sheet.h"

namespace calvix::xlsx {

struct XlsSheetRead {
    model::Sheet sheet;
    model::CalcSettings calc;
};

// A dialog sheet, or a substream that is no BIFF8 worksheet.
struct XlsSheetSkipped {};

using XlsSheetResult = std::variant<XlsSheetRead, XlsSheetSkipped>;

[[nodiscard]] calvix::Expected<XlsSheetResult, XlsxError> read_xls_sheet(std::string_view stream,
                                                                         const XlsBoundSheet& entry,
                                                                         const XlsGlobals& globals,
                                                                         XlsImportBudget& budget,
                                                                         ImportNotes& notes);

// The reason that stands for formulas past the import's formula-text budget.
inline constexpr std::string_view kFormulaTextReason = "more formula text than the import allows";

// The state of one sheet's read.
struct XlsSheetReader {
    XlsSheetReader(std::string name, const XlsGlobals& globals, XlsImportBudget& budget);

    struct PendingRef {
        std::uint32_t row, col, base_row, base_col;
    };
    struct SharedFormula {
        std::string tokens, extra;
    };
    struct ArrayFormula {
        std::string tokens, extra;
        RangeRef range;
    };
    static std::uint64_t key(std::uint32_t row, std::uint32_t col) noexcept {
        return (std::uint64_t{row} << 32) | col;
    }

    model::Sheet sheet;
    model::CellStore cells;
    model::CalcSettings calc;
    const XlsGlobals& globals;
    XlsImportBudget& budget;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> last_formula_cell;
    struct PendingString {
        std::uint32_t row, col, style;
    };
    std::optional<PendingString> pending_string;
    std::vector<PendingRef> pending_refs;
    std::unordered_map<std::uint64_t, SharedFormula> shared_formulas;
    std::unordered_map<std::uint64_t, ArrayFormula> array_formulas;
    std::vector<std::string> formula_problems;
    std::uint64_t outside_cells = 0;

    std::uint32_t style_of(std::uint16_t xf) const noexcept {
        return xf < globals.style_ids.size() ? globals.style_ids[xf] : 0;
    }
    void add_problem(std::string_view reason);

    // Stores a plain cell: a column past 255 is only counted outside the
    // grid, an empty value without style stores nothing, every stored cell
    // counts toward the budget.
    [[nodiscard]] calvix::Expected<void, XlsxError> set_biff_value_cell(std::uint16_t row,
                                                                        std::uint16_t col,
                                                                        std::uint16_t xf,
                                                                        Value value);
    // Decodes, prints and parses the formula and attaches it to the cell
    // (kept value and style), or records why it could not.
    void set_biff_formula_cell(std::uint32_t row, std::uint32_t col, std::string_view tokens,
                               std::string_view extra, BiffFormulaMode mode,
                               const std::optional<RangeRef>& array);

    void resolve_shared_formulas();
    void clear_array_interiors();
};

}  // namespace calvix::xlsx
