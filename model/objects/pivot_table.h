// model/objects/pivot_table.h — PivotTable: the definition of a pivot report (its
// source, where the report starts, the fields of its row, column, value and
// filter areas, its layout options), with the defaults of a new pivot table.
//
// The model keeps the definition only; the pivot computation reads it and
// writes the report cells. Fields name source columns by their header text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "model/enum_text.h"

namespace calvix::model {

enum class PivotLayout : std::uint8_t { Compact, Outline, Tabular };
constexpr EnumNames<3> enum_names(PivotLayout) noexcept {
    return {"Compact", "Outline", "Tabular"};
}
static_assert(names_cover(PivotLayout::Tabular));

// How a row or column field orders its items.
enum class PivotSort : std::uint8_t { Asc, Desc, None };
constexpr EnumNames<3> enum_names(PivotSort) noexcept {
    return {"Asc", "Desc", "None"};
}
static_assert(names_cover(PivotSort::None));

// How a field groups date items.
enum class DateGroup : std::uint8_t { None, Years, Quarters, Months, Days };
constexpr EnumNames<5> enum_names(DateGroup) noexcept {
    return {"None", "Years", "Quarters", "Months", "Days"};
}
static_assert(names_cover(DateGroup::Days));
using PivotDateGroup = DateGroup;  // the name the file formats use

// The summary function of a value field. CountNumbers counts numeric values;
// StdDev and Var are of a sample, StdDevP and VarP of the population.
enum class PivotFunc : std::uint8_t {
    Sum,
    Count,
    Average,
    Max,
    Min,
    Product,
    CountNumbers,
    StdDev,
    StdDevP,
    Var,
    VarP,
};
constexpr EnumNames<11> enum_names(PivotFunc) noexcept {
    return {"Sum",          "Count",  "Average", "Max", "Min", "Product",
            "CountNumbers", "StdDev", "StdDevP", "Var", "VarP"};
}
static_assert(names_cover(PivotFunc::VarP));
using PivotFunction = PivotFunc;  // the name the file formats use

// How each summary of a value field is shown.
enum class ShowAs : std::uint8_t {
    Normal,
    PercentOfGrandTotal,
    PercentOfColumnTotal,
    PercentOfRowTotal,
    RunningTotal,
    Rank,
};
constexpr EnumNames<6> enum_names(ShowAs) noexcept {
    return {"Normal",
            "PercentOfGrandTotal",
            "PercentOfColumnTotal",
            "PercentOfRowTotal",
            "RunningTotal",
            "Rank"};
}
static_assert(names_cover(ShowAs::Rank));
using ShowValuesAs = ShowAs;  // the name the file formats use

// A field of the row or column area.
struct PivotField {
    std::string source_col;  // the header of the source column
    PivotSort sort = PivotSort::Asc;
    DateGroup date_group = DateGroup::None;
    std::vector<std::string> collapsed_items;  // labels of the items shown collapsed
    // With sort None, the labels of the items in the order a file listed them
    // (a hand-arranged order); items it does not list follow in order of
    // first appearance. Empty: first appearance alone.
    std::vector<std::string> item_order;

    friend bool operator==(const PivotField&, const PivotField&) = default;
};

// A field of the values area.
struct PivotValue {
    std::string source_col;
    PivotFunc func = PivotFunc::Sum;
    std::string name;  // the caption of the value field
    ShowAs show_as = ShowAs::Normal;
    // A number-format code for the value cells ("#,##0"); none when the field
    // has no format of its own.
    std::optional<std::string> number_format;

    friend bool operator==(const PivotValue&, const PivotValue&) = default;
};

// A field of the filter area.
struct PivotFilter {
    std::string source_col;
    // The item labels that pass; none means every item passes.
    std::optional<std::vector<std::string>> selected;

    friend bool operator==(const PivotFilter&, const PivotFilter&) = default;
};

// A calculated field: a formula such as "=Sales*0.1" over source field names
// (bare or in single quotes), evaluated on the summed values of each cell.
struct PivotCalcField {
    std::string name;
    std::string formula;

    friend bool operator==(const PivotCalcField&, const PivotCalcField&) = default;
};

// A default-constructed PivotTable is the definition every new pivot table
// starts from, and what a stored one missing some fields is completed from.
struct PivotTable {
    std::uint32_t id = 0;  // a new one takes the workbook's next object id
    std::string name = "PivotTable1";
    // A range reference such as "Sheet1!$A$1:$E$200", or a table name.
    std::string source;
    CellRef anchor;                   // the report's top-left cell
    std::vector<PivotField> rows;     // outermost first
    std::vector<PivotField> columns;  // outermost first
    std::vector<PivotValue> values;
    std::vector<PivotFilter> filters;
    PivotLayout layout = PivotLayout::Compact;
    bool enable_show_details = true;  // Show Details may list the source records
    bool grand_totals_rows = true;
    bool grand_totals_cols = true;
    bool subtotals = true;
    bool subtotals_top = true;  // at the top of their group instead of the bottom
    std::string style = "PivotStyleLight16";
    bool show_headers = true;
    std::optional<RangeRef> last_range;  // where the report was last written
    std::vector<PivotCalcField> calculated_fields;
    // The "Σ Values" entry stands in the row area instead of the column area,
    // at index `values_position` among the row fields (none: after the last).
    bool values_on_rows = false;
    std::optional<std::uint64_t> values_position;

    // The definition of a new pivot table.
    static PivotTable default_pivot() { return PivotTable(); }

    friend bool operator==(const PivotTable&, const PivotTable&) = default;
};

}  // namespace calvix::model
