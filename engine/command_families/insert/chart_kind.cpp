// engine/command_families/insert/chart_kind.cpp — chart_kind_from_name.
#include "engine/command_families/insert/chart_kind.h"

#include <array>

namespace calvix::engine {

namespace {

using K = model::ChartKind;

// One row of kNames. The lookup returns the first row that fits, so the order of the rows carries
// meaning.
struct KindName {
    std::string_view type;
    std::string_view subtype;  // empty: any subtype (the type's first kind)
    K kind;
};

// Per type, the subtypes it knows first and its first kind last.
constexpr std::array kNames{
    KindName{"column", "stacked", K::ColumnStacked},
    KindName{"column", "stacked100", K::ColumnStacked100},
    KindName{"column", "", K::ColumnClustered},
    KindName{"bar", "stacked", K::BarStacked},
    KindName{"bar", "stacked100", K::BarStacked100},
    KindName{"bar", "", K::BarClustered},
    KindName{"line", "markers", K::LineMarkers},
    KindName{"line", "stacked", K::LineStacked},
    KindName{"line", "", K::Line},
    KindName{"pie", "", K::Pie},
    KindName{"doughnut", "", K::Doughnut},
    KindName{"area", "stacked", K::AreaStacked},
    KindName{"area", "stacked100", K::AreaStacked100},
    KindName{"area", "", K::Area},
    KindName{"scatter", "lines", K::ScatterLines},
    KindName{"scatter", "", K::Scatter},
    KindName{"bubble", "", K::Bubble},
    KindName{"radar", "", K::Radar},
    KindName{"histogram", "", K::Histogram},
    KindName{"waterfall", "", K::Waterfall},
    KindName{"funnel", "", K::Funnel},
    KindName{"treemap", "", K::Treemap},
    KindName{"sunburst", "", K::Sunburst},
    KindName{"boxWhisker", "", K::BoxWhisker},
    KindName{"stock", "", K::Stock},
    KindName{"combo", "", K::Combo},
};

}  // namespace

// ("bar", "stacked100") passes over the "stacked" row and stops at BarStacked100; ("bar",
// "markers") fits neither and ends at the row with the empty subtype, BarClustered.
model::ChartKind chart_kind_from_name(std::string_view type, std::string_view subtype) noexcept {
    for (const KindName& n : kNames) {
        // An empty subtype in a row accepts every subtype, so that row must stay behind the type's
        // specific ones or they could not be reached.
        if (n.type == type && (n.subtype.empty() || n.subtype == subtype)) return n.kind;
    }
    // Each type in the table has a row with an empty subtype, so only an unlisted type gets here,
    // "Column" with a capital included.
    return K::ColumnClustered;
}

}  // namespace calvix::engine
