// model/objects/auto_filter.h — FilterCriterion, the condition of one filtered
// column, and AutoFilter, the sheet's filter range with its conditions.
//
// The same criterion list shape serves the sheet's auto filter and each
// table's own filter: (column offset, criterion) pairs, the offset counted
// from the first column of the filtered range. The model only holds the
// conditions; the filter engine evaluates them and sets the rows' hidden
// flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/cell_ref.h"
#include "model/enum_text.h"
#include "model/styles/color.h"

namespace calvix::model {

struct FilterCriterion {
    enum class Kind : std::uint8_t {
        Values,
        Custom,
        Top10,
        AboveAverage,
        FillColor,
        FontColor,
        Icon,
    };
    friend constexpr EnumNames<7> enum_names(Kind) noexcept {
        return {"Values", "Custom", "Top10", "AboveAverage", "FillColor", "FontColor", "Icon"};
    }

    // Rows whose cell matches one of `values`, and blank cells when `blanks`.
    struct Values {
        std::vector<std::string> values;
        bool blanks = false;
        friend bool operator==(const Values&, const Values&) = default;
    };
    // One comparison: the operator text (a comparison sign such as ">=" or
    // "<>") and the value text.
    using Condition = std::pair<std::string, std::string>;
    // One or two comparisons; with two, `and_` true requires both, false
    // either. (Spelled with an underscore: `and` is a C++ keyword.)
    struct Custom {
        Condition a;
        std::optional<Condition> b;
        bool and_ = false;
        friend bool operator==(const Custom&, const Custom&) = default;
    };
    // The `count` largest (smallest when `bottom`) values, or that percentage
    // of them when `percent`.
    struct Top10 {
        bool bottom = false;
        bool percent = false;
        std::uint32_t count = 0;
        friend bool operator==(const Top10&, const Top10&) = default;
    };
    // Values strictly above the column's average, or strictly below it when
    // `above` is false; a value equal to the average passes neither.
    struct AboveAverage {
        bool above = false;
        friend bool operator==(const AboveAverage&, const AboveAverage&) = default;
    };
    // Cells with this fill colour, and cells with this font colour.
    template <Kind K>
    struct ColorMatch {
        Color color;
        friend bool operator==(const ColorMatch&, const ColorMatch&) = default;
    };
    using FillColor = ColorMatch<Kind::FillColor>;
    using FontColor = ColorMatch<Kind::FontColor>;
    // Cells showing icon `id` of the conditional-format icon set named `set`.
    struct Icon {
        std::string set;
        std::optional<std::uint32_t> id;
        friend bool operator==(const Icon&, const Icon&) = default;
    };

    std::variant<Values, Custom, Top10, AboveAverage, FillColor, FontColor, Icon> data;

    Kind kind() const noexcept { return variant_kind<Kind>(data); }

    friend bool operator==(const FilterCriterion&, const FilterCriterion&) = default;
};
static_assert(names_cover(FilterCriterion::Kind::Icon));

// A filtered column: its offset from the first column of the filtered range
// (0 = first column) and its condition.
using ColumnCriterion = std::pair<std::uint32_t, FilterCriterion>;

// The condition of the entry whose offset puts it at sheet column `col` of a
// range starting at column `first_col`; the first such entry in list order,
// none when the column has no entry.
const FilterCriterion* criterion_at(const std::vector<ColumnCriterion>& criteria,
                                    std::uint32_t first_col, std::uint32_t col) noexcept;

struct AutoFilter {
    // The filtered range; its first row is the header row with the drop-downs.
    RangeRef range;
    // The filtered columns; columns without an entry are not filtered.
    std::vector<ColumnCriterion> criteria;

    // The condition on sheet column `col`; none outside the range or for a
    // column without an entry.
    const FilterCriterion* criterion_for_column(std::uint32_t col) const noexcept;

    friend bool operator==(const AutoFilter&, const AutoFilter&) = default;
};

}  // namespace calvix::model
