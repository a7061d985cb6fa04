// model/rules/conditional_format.h — CondFormat, its rule CfRule and the threshold
// kind CfValueKind, and the default thresholds of an icon set.
//
// A rule either applies a differential Style (whose `dxf_stated` tells which
// properties it sets) to the cells its condition holds for, or draws a colour
// scale, a data bar or an icon. The evaluator applies the rules covering a
// cell in ascending `priority` (equal priorities in list order); the first
// rule to set a property wins, and `stop_if_true` ends the walk for a cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/cell_ref.h"
#include "model/enum_text.h"
#include "model/rules/rule_operator.h"
#include "model/styles/color.h"
#include "model/styles/style.h"

namespace calvix::model {

// Where a colour-scale stop, a data-bar end or an icon threshold stands.
struct CfValueKind {
    enum class Kind : std::uint8_t { Min, Max, Number, Percent, Percentile, Formula };
    friend constexpr EnumNames<6> enum_names(Kind) noexcept {
        return {"Min", "Max", "Number", "Percent", "Percentile", "Formula"};
    }

    // The variants that carry nothing, and those that carry one number.
    template <Kind K>
    struct Bound {
        friend bool operator==(const Bound&, const Bound&) = default;
    };
    template <Kind K>
    struct Amount {
        double value = 0;
        friend bool operator==(const Amount&, const Amount&) = default;
    };
    using Min = Bound<Kind::Min>;         // the lowest value of the ranges
    using Max = Bound<Kind::Max>;         // the highest value of the ranges
    using Number = Amount<Kind::Number>;  // that number
    // That percentage of the way from the lowest to the highest value.
    using Percent = Amount<Kind::Percent>;
    using Percentile = Amount<Kind::Percentile>;  // that percentile of the values
    // The value of the formula.
    struct Formula {
        std::string text;
        friend bool operator==(const Formula&, const Formula&) = default;
    };

    std::variant<Min, Max, Number, Percent, Percentile, Formula> data;

    Kind kind() const noexcept { return variant_kind<Kind>(data); }

    friend bool operator==(const CfValueKind&, const CfValueKind&) = default;
};
static_assert(names_cover(CfValueKind::Kind::Formula));

// The condition of a conditional format and what it applies. `style` is
// always a differential style.
struct CfRule {
    enum class Kind : std::uint8_t {
        CellIs,
        Expression,
        ContainsText,
        NotContainsText,
        BeginsWith,
        EndsWith,
        Blanks,
        NoBlanks,
        Errors,
        NoErrors,
        Duplicate,
        Unique,
        Top10,
        AboveAverage,
        TimePeriod,
        ColorScale,
        DataBar,
        IconSet,
    };
    friend constexpr EnumNames<18> enum_names(Kind) noexcept {
        return {"CellIs",     "Expression", "ContainsText", "NotContainsText", "BeginsWith",
                "EndsWith",   "Blanks",     "NoBlanks",     "Errors",          "NoErrors",
                "Duplicate",  "Unique",     "Top10",        "AboveAverage",    "TimePeriod",
                "ColorScale", "DataBar",    "IconSet"};
    }

    // The value compares with `a` (and `b` for Between and NotBetween) as
    // `op` says; `a` and `b` are values or formulas.
    struct CellIs {
        RuleOperator op = RuleOperator::Between;
        std::string a;
        std::optional<std::string> b;
        Style style;
        friend bool operator==(const CellIs&, const CellIs&) = default;
    };
    // The formula is true for the cell.
    struct Expression {
        std::string formula;
        Style style;
        friend bool operator==(const Expression&, const Expression&) = default;
    };
    // The four text conditions: contains, does not contain, begins with,
    // ends with `text`.
    template <Kind K>
    struct TextMatch {
        std::string text;
        Style style;
        friend bool operator==(const TextMatch&, const TextMatch&) = default;
    };
    using ContainsText = TextMatch<Kind::ContainsText>;
    using NotContainsText = TextMatch<Kind::NotContainsText>;
    using BeginsWith = TextMatch<Kind::BeginsWith>;
    using EndsWith = TextMatch<Kind::EndsWith>;
    // The conditions without parameters: blank, not blank, an error, not an
    // error; occurring more than once or once in the format's ranges.
    template <Kind K>
    struct StyleOnly {
        Style style;
        friend bool operator==(const StyleOnly&, const StyleOnly&) = default;
    };
    using Blanks = StyleOnly<Kind::Blanks>;
    using NoBlanks = StyleOnly<Kind::NoBlanks>;
    using Errors = StyleOnly<Kind::Errors>;
    using NoErrors = StyleOnly<Kind::NoErrors>;
    using Duplicate = StyleOnly<Kind::Duplicate>;
    using Unique = StyleOnly<Kind::Unique>;
    // Among the `rank` highest (lowest when `bottom`) values of the ranges,
    // or that percentage of them when `percent`.
    struct Top10 {
        bool bottom = false;
        bool percent = false;
        std::uint32_t rank = 0;
        Style style;
        friend bool operator==(const Top10&, const Top10&) = default;
    };
    // Above (below when `below`) the average of the ranges, the average
    // itself included when `equal`, shifted by `std_dev` standard deviations
    // (0 for none).
    struct AboveAverage {
        bool below = false;
        bool equal = false;
        std::uint8_t std_dev = 0;
        Style style;
        friend bool operator==(const AboveAverage&, const AboveAverage&) = default;
    };
    // A date in the named period: "yesterday", "today", "tomorrow",
    // "last7Days", "lastWeek", "thisWeek", "nextWeek", "lastMonth",
    // "thisMonth", "nextMonth".
    struct TimePeriod {
        std::string period;
        Style style;
        friend bool operator==(const TimePeriod&, const TimePeriod&) = default;
    };
    // The fill is graded between the stop colours, each stop at its threshold.
    struct ColorScale {
        std::vector<std::pair<CfValueKind, Color>> stops;
        friend bool operator==(const ColorScale&, const ColorScale&) = default;
    };
    // A bar of `color` proportional to the value between `min` and `max`.
    struct DataBar {
        CfValueKind min;
        CfValueKind max;
        Color color;
        bool gradient = false;
        bool show_value = false;  // false hides the number
        friend bool operator==(const DataBar&, const DataBar&) = default;
    };
    // An icon of the set named `set` ("3Arrows"), chosen by the thresholds;
    // see icon_lower_bounds for how many of them count.
    struct IconSet {
        std::string set;
        std::vector<CfValueKind> thresholds;
        bool reverse = false;     // reverses the icon order
        bool show_value = false;  // false hides the number
        friend bool operator==(const IconSet&, const IconSet&) = default;
    };

    std::variant<CellIs, Expression, ContainsText, NotContainsText, BeginsWith, EndsWith, Blanks,
                 NoBlanks, Errors, NoErrors, Duplicate, Unique, Top10, AboveAverage, TimePeriod,
                 ColorScale, DataBar, IconSet>
        data;

    Kind kind() const noexcept { return variant_kind<Kind>(data); }

    // The differential style the rule applies; null for ColorScale, DataBar
    // and IconSet, which draw instead.
    const Style* style() const noexcept;

    friend bool operator==(const CfRule&, const CfRule&) = default;
};
static_assert(names_cover(CfRule::Kind::IconSet));

// A default-constructed format holds zeros, empty lists and first variants.
struct CondFormat {
    std::vector<RangeRef> ranges;  // the cells the format covers
    CfRule rule;
    std::uint32_t priority = 0;  // rank among the sheet's rules, ascending
    bool stop_if_true = false;

    friend bool operator==(const CondFormat&, const CondFormat&) = default;
};

// The number of icons of the set with this name, from its first character:
// digits 0 to 3 give 3, 4 gives 4, 5 to 9 give 5; anything else, an empty
// name or no name gives 3.
std::size_t icon_set_count(std::optional<std::string_view> set) noexcept;

// The default thresholds of the set, one per icon: Percent round(i * 100 / n)
// for i = 0 to n - 1, rounded half away from zero (0, 33, 67 for three icons).
std::vector<CfValueKind> icon_set_thresholds(std::optional<std::string_view> set);

// The lower bounds of icons 2 to n that an IconSet rule uses: its own
// thresholds when it holds n - 1 of them, its thresholds after the first
// (which is ignored) when it holds n, and otherwise the defaults of
// icon_set_thresholds after their first.
std::vector<CfValueKind> icon_lower_bounds(const CfRule::IconSet& rule);

}  // namespace calvix::model
