// model/objects/chart.h — Chart, its Series and their Trendlines, with the chart
// kinds, legend positions, quartile methods, trendline kinds and dash
// patterns.
//
// The model keeps a chart's definition only: reference texts for the series,
// never their values, which are read from the cells each time the chart is
// drawn. Optional fields are absent unless set; the others have no default
// of their own, so a default-constructed record holds zeros, empty texts and
// first variants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/enum_text.h"
#include "model/objects/anchor.h"
#include "model/styles/color.h"

namespace calvix::model {

enum class ChartKind : std::uint8_t {
    ColumnClustered,
    ColumnStacked,
    ColumnStacked100,
    BarClustered,
    BarStacked,
    BarStacked100,
    Line,
    LineMarkers,
    LineStacked,
    Pie,
    Doughnut,
    Area,
    AreaStacked,
    AreaStacked100,
    Scatter,
    ScatterLines,
    Bubble,
    Radar,
    Histogram,
    Waterfall,
    Funnel,
    Treemap,
    Sunburst,
    BoxWhisker,
    Stock,
    Combo,
};
constexpr EnumNames<26> enum_names(ChartKind) noexcept {
    return {"ColumnClustered",
            "ColumnStacked",
            "ColumnStacked100",
            "BarClustered",
            "BarStacked",
            "BarStacked100",
            "Line",
            "LineMarkers",
            "LineStacked",
            "Pie",
            "Doughnut",
            "Area",
            "AreaStacked",
            "AreaStacked100",
            "Scatter",
            "ScatterLines",
            "Bubble",
            "Radar",
            "Histogram",
            "Waterfall",
            "Funnel",
            "Treemap",
            "Sunburst",
            "BoxWhisker",
            "Stock",
            "Combo"};
}
static_assert(names_cover(ChartKind::Combo));

// Where the legend stands; None is a position (no legend), not an absent value.
enum class LegendPos : std::uint8_t { None, Bottom, Top, Left, Right };
constexpr EnumNames<5> enum_names(LegendPos) noexcept {
    return {"None", "Bottom", "Top", "Left", "Right"};
}
static_assert(names_cover(LegendPos::Right));
using LegendPosition = LegendPos;  // the name the file formats use

// How a box-and-whisker series computes its quartiles.
enum class QuartileMethod : std::uint8_t { Exclusive, Inclusive };
constexpr EnumNames<2> enum_names(QuartileMethod) noexcept {
    return {"Exclusive", "Inclusive"};
}
static_assert(names_cover(QuartileMethod::Inclusive));

enum class LineDash : std::uint8_t {
    Solid,
    Dot,
    Dash,
    LgDash,
    DashDot,
    LgDashDot,
    LgDashDotDot,
    SysDash,
    SysDot,
    SysDashDot,
    SysDashDotDot,
};
constexpr EnumNames<11> enum_names(LineDash) noexcept {
    return {"Solid",        "Dot",     "Dash",   "LgDash",     "DashDot",      "LgDashDot",
            "LgDashDotDot", "SysDash", "SysDot", "SysDashDot", "SysDashDotDot"};
}
static_assert(names_cover(LineDash::SysDashDotDot));

// The fitted curve of a trendline. Polynomial carries its order and
// MovingAverage its period; the other kinds carry nothing.
struct TrendlineKind {
    enum class Kind : std::uint8_t {
        Linear,
        Exponential,
        Logarithmic,
        Polynomial,
        Power,
        MovingAverage,
    };
    friend constexpr EnumNames<6> enum_names(Kind) noexcept {
        return {"Linear", "Exponential", "Logarithmic", "Polynomial", "Power", "MovingAverage"};
    }

    // The kinds that carry nothing.
    template <Kind K>
    struct Plain {
        friend bool operator==(const Plain&, const Plain&) = default;
    };
    using Linear = Plain<Kind::Linear>;
    using Exponential = Plain<Kind::Exponential>;
    using Logarithmic = Plain<Kind::Logarithmic>;
    using Power = Plain<Kind::Power>;
    struct Polynomial {
        std::uint8_t order = 0;  // the chart commands accept 2 to 6
        friend bool operator==(const Polynomial&, const Polynomial&) = default;
    };
    struct MovingAverage {
        std::uint32_t period = 0;  // the chart commands accept 2 to 255
        friend bool operator==(const MovingAverage&, const MovingAverage&) = default;
    };

    std::variant<Linear, Exponential, Logarithmic, Polynomial, Power, MovingAverage> data;

    Kind kind() const noexcept { return variant_kind<Kind>(data); }

    friend bool operator==(const TrendlineKind&, const TrendlineKind&) = default;
};
static_assert(names_cover(TrendlineKind::Kind::MovingAverage));

struct Trendline {
    TrendlineKind kind;
    std::optional<std::string> name;
    double forward = 0;               // how far the line extends beyond the data
    double backward = 0;              // how far it extends before it
    std::optional<double> intercept;  // a fixed intercept
    bool display_equation = false;
    bool display_r_squared = false;
    std::optional<Color> color;
    std::optional<float> width;
    std::optional<LineDash> dash;

    friend bool operator==(const Trendline&, const Trendline&) = default;
};

struct Series {
    // The name as text: the name itself, the name in double quotes (a doubled
    // quote standing for one), or a formula (beginning with '=') or reference
    // whose value is the name; resolved when the chart is drawn.
    std::optional<std::string> name;
    std::optional<std::string> categories;  // reference or formula text
    std::string values;                     // reference or formula text
    std::optional<std::string> bubble_sizes;
    std::optional<Color> color;
    bool secondary = false;         // plotted against the secondary value axis
    std::optional<ChartKind> kind;  // the series' own type in a combination chart
    bool smooth = false;
    QuartileMethod quartiles = QuartileMethod::Exclusive;
    std::vector<Trendline> trendlines;

    friend bool operator==(const Series&, const Series&) = default;
};

struct Chart {
    std::uint32_t id = 0;  // unique among tables, charts, pictures, shapes, slicers
    ChartKind kind = ChartKind::ColumnClustered;
    Anchor anchor;
    std::optional<std::string> title;
    std::vector<Series> series;
    LegendPos legend = LegendPos::None;
    bool data_labels = false;
    bool gridlines = false;
    std::uint32_t style = 0;  // the chart style number
    std::optional<std::string> x_title;
    std::optional<std::string> y_title;
    // The reference text of the data range the series were taken from, such
    // as "Sheet1!A1:D7", and whether they were taken from its rows.
    std::optional<std::string> source;
    bool by_rows = false;
    std::optional<std::string> pivot;  // the pivot table the chart follows

    friend bool operator==(const Chart&, const Chart&) = default;
};

}  // namespace calvix::model
