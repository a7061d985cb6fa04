// formats/xlsx/write/auto_filter_xml.cpp — filter criteria as SpreadsheetML.
#include "formats/xlsx/write/auto_filter_xml.h"

#include <type_traits>
#include <utility>

#include "core/unicode.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/rule_names.h"
#include "formats/xlsx/write/range_list_text.h"
#include "formats/xlsx/write/xml_pieces.h"
#include "model/styles/style.h"

namespace calvix::xlsx {

namespace {

using model::FilterCriterion;

// Appends filter criteria to the caller's string as SpreadsheetML. The entry point writes the
// range and one wrapper per filtered column, and the visitor in write_criterion chooses the inner
// element from the type the criterion holds. Colour criteria carry no colour in the XML: they
// intern a style in the DxfList and write its index, so the ids mean something only next to the
// formats of that same list.
void write_custom_filter(std::string& out, const FilterCriterion::Condition& condition) {
    out += "<customFilter";
    // Without a name for the operator the attribute is left out, and the format then reads the
    // condition as equal.
    if (const auto op = custom_filter_operator(condition.first)) push_attr(out, "operator", *op);
    push_escaped_attr(out, "val", condition.second);
    out += "/>";
}

void write_criterion(std::string& out, const FilterCriterion& criterion, DxfList& dxfs) {
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, FilterCriterion::Values>) {
                // Blank cells are chosen by the attribute, not by an empty value, so a filter for
                // blanks alone is an element with blank set and no children.
                out += c.blanks ? R"(<filters blank="1">)" : "<filters>";
                for (const std::string& value : c.values) {
                    out += "<filter";
                    push_escaped_attr(out, "val", value);
                    out += "/>";
                }
                out += "</filters>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::Custom>) {
                // Two conditions are joined by "or" unless the attribute says otherwise. A range
                // from 10 to 20 needs and_ set, with 10 in a and 20 in b; without it a row passing
                // either test would show.
                out += c.and_ ? R"(<customFilters and="1">)" : "<customFilters>";
                write_custom_filter(out, c.a);
                if (c.b) write_custom_filter(out, *c.b);
                out += "</customFilters>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::Top10>) {
                out += "<top10";
                // The format's defaults are top and a plain count, so only departures are written:
                // the bottom 10 percent gives top 0, percent 1 and val 10, the top 10 items just
                // val 10.
                if (c.bottom) out += R"( top="0")";
                if (c.percent) out += R"( percent="1")";
                out += " val=\"";
                push_decimal(out, c.count);
                out += "\"/>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::AboveAverage>) {
                out += c.above ? R"(<dynamicFilter type="aboveAverage"/>)"
                               : R"(<dynamicFilter type="belowAverage"/>)";
            } else if constexpr (std::is_same_v<T, FilterCriterion::FillColor>) {
                // The style holds nothing but the solid fill, with the wanted colour as its
                // foreground; interning it gives the id written below.
                model::Style style;
                style.fill.pattern = model::PatternType::Solid;
                style.fill.fg = c.color;
                style.fill.bg = model::Color::automatic();
                out += "<colorFilter dxfId=\"";
                push_decimal(out, intern_dxf(dxfs, style));
                out += "\"/>";
            } else if constexpr (std::is_same_v<T, FilterCriterion::FontColor>) {
                model::Style style;
                style.font.color = c.color;
                out += "<colorFilter dxfId=\"";
                push_decimal(out, intern_dxf(dxfs, style));
                // A colour filter tests the cell's fill by default; cellColor 0 turns the same
                // element to the font colour.
                out += R"(" cellColor="0"/>)";
            } else {
                // A type added to the criterion and not handled above fails to compile here,
                // instead of being written as an icon filter.
                static_assert(std::is_same_v<T, FilterCriterion::Icon>);
                out += "<iconFilter";
                push_escaped_attr(out, "iconSet", c.set);
                // Tested for presence and not for zero, since icon 0 is an icon of the set like
                // the others.
                if (c.id) push_attr(out, "iconId", std::to_string(*c.id));
                out += "/>";
            }
        },
        criterion.data);
}

}  // namespace

void write_auto_filter(std::string& out, const RangeRef& range,
                       const std::vector<model::ColumnCriterion>& columns, DxfList& dxfs) {
    out += "<autoFilter ref=\"";
    append_cell_range_text(out, range);
    out += '"';
    if (columns.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const auto& [col_id, criterion] : columns) {
        out += "<filterColumn colId=\"";
        // The number goes out unchanged, and the format counts it from the first column of the
        // range: with a filter on C1:F20, colId 1 is column D.
        push_decimal(out, col_id);
        out += "\">";
        write_criterion(out, criterion, dxfs);
        out += "</filterColumn>";
    }
    out += "</autoFilter>";
}

}  // namespace calvix::xlsx
