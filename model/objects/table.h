// model/objects/table.h — Table, its TableColumns with their totals functions and
// XML mappings: the tables of a sheet.
//
// A table covers `range`: an optional header row first, the data rows, an
// optional totals row last. Structured references and slicers find a column
// by its name with `column_index`, which folds ASCII letters only. Formula
// texts (calculated columns, custom totals) are kept as entered or read and
// parsed where they are used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "model/enum_text.h"
#include "model/objects/auto_filter.h"

namespace calvix::model {

// The function shown in a column's totals row.
enum class TotalsFunction : std::uint8_t {
    None,
    Average,
    Count,
    CountNums,
    Max,
    Min,
    Sum,
    StdDev,
    Var,
    Custom,
};
constexpr EnumNames<10> enum_names(TotalsFunction) noexcept {
    return {"None", "Average", "Count",  "CountNums", "Max",
            "Min",  "Sum",     "StdDev", "Var",       "Custom"};
}
static_assert(names_cover(TotalsFunction::Custom));

// The XML mapping of a table column.
struct XmlColumnPr {
    std::uint32_t map_id = 0;
    std::string xpath;
    std::string data_type;  // the XML data type's name
    bool denormalized = false;

    friend bool operator==(const XmlColumnPr&, const XmlColumnPr&) = default;
};

struct TableColumn {
    std::string name;  // the header text; structured references use it
    TotalsFunction totals = TotalsFunction::None;
    // With `totals` None: a label shown in the totals-row cell; with Custom:
    // that cell's formula.
    std::optional<std::string> totals_label;
    std::optional<std::string> formula;      // the calculated-column formula
    std::optional<std::string> unique_name;  // as read from a file
    std::optional<XmlColumnPr> xml;

    friend bool operator==(const TableColumn&, const TableColumn&) = default;
};

// A default-constructed table holds zeros, empty texts and first variants;
// the table commands and file readers fill in every field.
struct Table {
    std::uint32_t id = 0;  // unique among the workbook's objects
    std::string name;
    RangeRef range;  // header row, data rows and totals row
    bool header_row = false;
    bool totals_row = false;
    std::vector<TableColumn> columns;  // one per column of `range`, left to right
    std::string style;                 // the table style's name, "TableStyleMedium2"
    bool banded_rows = false;
    bool banded_cols = false;
    bool first_col = false;
    bool last_col = false;
    bool filter_button = false;
    // The table's own filter; empty means no filter is applied, whatever
    // `filter_button` says.
    std::vector<ColumnCriterion> filter;
    std::optional<std::string> table_type;  // as read from a file
    std::optional<std::uint32_t> connection_id;

    // The position of the first column whose name equals `name` after mapping
    // A–Z to a–z in both (other bytes, non-ASCII letters included, must match
    // as they are); none when no column matches.
    std::optional<std::size_t> column_index(std::string_view name) const noexcept;

    // The first and last data row: the rows of `range` without the header row
    // (when `header_row`) and the totals row (when `totals_row`); none when
    // no row is left.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> data_rows() const noexcept;

    friend bool operator==(const Table&, const Table&) = default;
};

}  // namespace calvix::model
