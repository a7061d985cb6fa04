// engine/command_families/data/autofilter.h — evaluating a sheet's AutoFilter: deciding
// every data row against the column criteria and writing the rows' hidden
// flags, the one place where criteria turn into hidden rows; and the items
// and ticks of a column's filter drop-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Decides every data row of sheet `sheet`'s AutoFilter from scratch and
// writes their hidden flags (a record is created only for a row it hides).
// Nothing else changes; nothing when there is no such sheet or no filter.
void apply_autofilter(model::Workbook& workbook, std::size_t sheet);

// Whether a shown text `shown` of a cell holding `value` meets one custom
// condition (an operator such as ">=" or "contains", and its operand).
bool filter_condition_holds(std::string_view op, std::string_view operand, const Value& value,
                            std::string_view shown);

// The texts of the shown values of a sheet, each number format compiled
// once per style.
class ShownTexts {
  public:
    ShownTexts(const model::Workbook& workbook, const model::Sheet& sheet);
    ~ShownTexts();
    ShownTexts(const ShownTexts&) = delete;
    ShownTexts& operator=(const ShownTexts&) = delete;
    // The cell as the grid draws it, `value` being the value shown there.
    std::string text(std::uint32_t row, std::uint32_t col, const Value& value);

  private:
    struct Impl;
    Impl* impl_;
};

// One entry of a filter drop-down: the shown text, "(Blanks)" for blanks.
struct AutoFilterItem {
    std::string text;
    bool ticked = true;
    friend bool operator==(const AutoFilterItem&, const AutoFilterItem&) = default;
};

inline constexpr std::string_view kBlanksItem = "(Blanks)";

// The distinct entries of column `col` (absolute) of the sheet's AutoFilter
// in item order (numbers, texts, booleans, errors, blanks), one per key, the
// first row of each deciding its tick; empty without such a sheet or filter.
std::vector<AutoFilterItem> autofilter_items(const model::Workbook& workbook, std::size_t sheet,
                                             std::uint32_t col);

}  // namespace calvix::engine
