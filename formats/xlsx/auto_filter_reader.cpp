// formats/xlsx/auto_filter_reader.cpp — filter columns into filter criteria.
#include "formats/xlsx/auto_filter_reader.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "core/cell_ref.h"
#include "formats/xlsx/rule_names.h"

namespace calvix::xlsx {

namespace {

using model::FilterCriterion;

// Each text is kept as written, in document order and with repeats. Blank cells travel in their
// own flag, so an element with no usable children still yields a criterion, with an empty list.
FilterCriterion::Values read_values(const XmlElement& filters) {
    FilterCriterion::Values out;
    out.blanks = filters.attr_bool("blank").value_or(false);
    for (const XmlElement& f : filters.children) {
        if (f.name != "filter") continue;  // date groups add nothing
        if (const auto val = f.attr("val")) out.values.emplace_back(*val);
    }
    return out;
}

std::optional<FilterCriterion::Custom> read_custom(const XmlElement& custom) {
    // Only the first two conditions count; a third or later one is ignored. With a single
    // condition, `b` keeps its default, while `and_` is still read.
    const auto conditions = custom.children_named("customFilter");
    if (conditions.empty()) return std::nullopt;
    FilterCriterion::Custom out;
    out.a = read_custom_filter(*conditions[0]);
    if (conditions.size() > 1) out.b = read_custom_filter(*conditions[1]);
    out.and_ = custom.attr_bool("and").value_or(false);
    return out;
}

FilterCriterion::Top10 read_top10(const XmlElement& top10) {
    FilterCriterion::Top10 out;
    // The attribute is optional, and an absent one does not compare equal to false, so only an
    // explicit false selects the bottom items.
    out.bottom = top10.attr_bool("top") == false;
    out.percent = top10.attr_bool("percent").value_or(false);
    // The clamp comes before the cast because converting a double outside the target's range is
    // undefined, and 1e9 fits in 32 bits. For example, 12.7 becomes 12, -3 becomes 0 and a missing
    // `val` gives 10.
    const double count = std::clamp(top10.attr_number("val").value_or(10.0), 0.0, 1e9);
    out.count = static_cast<std::uint32_t>(std::trunc(count));
    return out;
}

std::optional<FilterCriterion> read_color_filter(const XlsxReadContext& ctx,
                                                 const XmlElement& filter) {
    const auto dxf = filter.attr_u32("dxfId");
    // `dxfId` is a zero-based index into `ctx.dxfs`, which must be filled by now: with three
    // entries, 2 is accepted and 3 drops the criterion.
    if (!dxf || *dxf >= ctx.dxfs.size()) return std::nullopt;
    const model::Style& style = ctx.dxfs[*dxf];
    // Only an explicit false means the font colour; without the attribute the fill's `fg` is used.
    if (filter.attr_bool("cellColor") == false) {
        return FilterCriterion{FilterCriterion::FontColor{style.font.color}};
    }
    return FilterCriterion{FilterCriterion::FillColor{style.fill.fg}};
}

// The criterion of one filterColumn, from the first of its condition
// elements present in the order of preference; none when the column is
// skipped.
std::optional<FilterCriterion> read_criterion(XlsxReadContext& ctx, const XmlElement& column) {
    // The first element found decides alone. A `customFilters` without conditions, for instance,
    // ends in no criterion even if a `top10` follows, so reordering these tests changes the
    // result.
    if (const XmlElement* filters = column.child("filters")) {
        return FilterCriterion{read_values(*filters)};
    }
    if (const XmlElement* custom = column.child("customFilters")) {
        if (auto c = read_custom(*custom)) return FilterCriterion{std::move(*c)};
        return std::nullopt;
    }
    if (const XmlElement* top10 = column.child("top10")) {
        return FilterCriterion{read_top10(*top10)};
    }
    if (const XmlElement* dynamic = column.child("dynamicFilter")) {
        const std::string_view type = dynamic->attr("type").value_or("");
        if (type == "aboveAverage" || type == "belowAverage") {
            return FilterCriterion{FilterCriterion::AboveAverage{type == "aboveAverage"}};
        }
        // Any type other than the two averages ends here: the column gets no criterion, and the
        // note records the loss.
        ctx.note("date filters in AutoFilters are not supported");
        return std::nullopt;
    }
    if (const XmlElement* color = column.child("colorFilter")) {
        return read_color_filter(ctx, *color);
    }
    if (const XmlElement* icon = column.child("iconFilter")) {
        const auto set = icon->attr("iconSet");
        if (!set) return std::nullopt;
        // The set name is required, but a missing `iconId` is passed on as an empty optional.
        return FilterCriterion{FilterCriterion::Icon{std::string(*set), icon->attr_u32("iconId")}};
    }
    return std::nullopt;
}

}  // namespace

FilterCriterion::Condition read_custom_filter(const XmlElement& element) {
    return {std::string(custom_filter_sign(element.attr("operator"))),
            std::string(element.attr("val").value_or(""))};
}

// A missing or unparsable `ref` discards the whole filter, whereas an unusable column is dropped
// alone. The result may therefore hold a range with no criteria.
std::optional<model::AutoFilter> read_auto_filter(XlsxReadContext& ctx, const XmlElement& element) {
    const auto ref = element.attr("ref");
    if (!ref) return std::nullopt;
    const auto range = parse_range_ref(*ref);
    if (!range) return std::nullopt;
    model::AutoFilter out{*range, {}};
    for (const XmlElement& column : element.children) {
        if (column.name != "filterColumn") continue;
        const auto col = column.attr_u32("colId");
        if (!col) continue;
        if (auto criterion = read_criterion(ctx, column)) {
            // `colId` is stored as read, not turned into a sheet column, and entries follow
            // document order.
            out.criteria.emplace_back(*col, std::move(*criterion));
        }
    }
    return out;
}

}  // namespace calvix::xlsx
