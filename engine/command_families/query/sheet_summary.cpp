// engine/command_families/query/sheet_summary.cpp — sheet, table, chart, name and watch
// entry summaries.
#include "engine/command_families/query/sheet_summary.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/sheet_name.h"
#include "engine/helpers/sheet_walks.h"
#include "model/enum_text.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/objects/table.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Turns parts of a workbook into small JSON objects. sheet_summary_json nests the table and chart
// summaries of its sheet and gives mere counts for comments, images, shapes and rules, so those
// add almost nothing to the size. Names and watch entries have summaries of their own. Something
// absent is written as null and its key is kept, so a given kind of summary has the same keys
// every time. The model is only read.
Json range_or_null(const std::optional<RangeRef>& range) {
    return range ? Json(range->to_a1()) : Json(nullptr);
}

// "#RRGGBB"; null for an absent or automatic colour.
Json tab_color_json(const std::optional<model::Color>& color, const model::Theme& theme) {
    if (!color) return nullptr;
    // A colour may depend on the theme, so it is resolved against the one passed in, and a colour
    // that resolves to nothing gives null like an absent one.
    const auto rgb = color->to_rgb(theme);
    if (!rgb) return nullptr;
    // Eight characters hold the "#", six hex digits and the closing zero exactly: red 255, green
    // 128, blue 0 gives "#FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb->r, rgb->g, rgb->b);
    return std::string(text);
}

}  // namespace

Json sheet_summary_json(const model::Sheet& sheet, const model::Theme& theme) {
    Json merges = Json::array();
    for (const RangeRef& merge : *sheet.merges) merges.push_back(merge.to_a1());
    Json tables = Json::array();
    for (const model::Table& table : *sheet.tables) tables.push_back(table_summary_json(table));
    Json charts = Json::array();
    for (const model::Chart& chart : *sheet.charts) charts.push_back(chart_summary_json(chart));
    Json freeze = nullptr;
    // The pair becomes an array of two in its stored order; a sheet without frozen panes keeps the
    // null.
    if (sheet.freeze) freeze = Json::array({sheet.freeze->first, sheet.freeze->second});
    // The star reaches the optional held by the sheet, not the filter, so it still has to be
    // tested before its range is read.
    const auto& filter = *sheet.autofilter;
    return Json{
        {"autofilter", filter ? Json(filter->range.to_a1()) : Json(nullptr)},
        {"cells", sheet.cells().len()},
        {"charts", std::move(charts)},
        {"comments", sheet.comments->size()},
        {"conditionalFormats", sheet.cond_formats->size()},
        {"freeze", std::move(freeze)},
        {"images", sheet.images->size()},
        {"merges", std::move(merges)},
        {"name", sheet.name},
        {"protected", sheet.protection->has_value()},
        {"shapes", sheet.shapes->size()},
        {"tabColor", tab_color_json(sheet.tab_color, theme)},
        {"tables", std::move(tables)},
        {"usedRange", range_or_null(sheet.used_range())},
        {"validations", sheet.validations->size()},
        {"visibility", std::string(model::enum_text(sheet.visibility))},
        {"zoom", sheet.zoom},
    };
}

Json table_summary_json(const model::Table& table) {
    return Json{{"columns", column_names(table)},
                {"name", table.name},
                {"range", table.range.to_a1()},
                {"style", table.style},
                {"totals", table.totals_row}};
}

// Gives one flat list in series order, then in the order of the lines within a series, so an entry
// does not say which series it belongs to.
std::vector<std::string> trendline_kinds(const model::Chart& chart) {
    using Kind = model::TrendlineKind;
    std::vector<std::string> kinds;
    for (const model::Series& series : chart.series) {
        for (const model::Trendline& line : series.trendlines) {
            std::string text(model::enum_text(line.kind.kind()));
            // Two kinds carry a number that tells their lines apart, so it is added in brackets: a
            // polynomial of order 3 ends in "(3)", a moving average over 5 points in "(5)". Other
            // kinds give their plain name.
            if (const auto* poly = std::get_if<Kind::Polynomial>(&line.kind.data))
                text += "(" + std::to_string(poly->order) + ")";
            else if (const auto* avg = std::get_if<Kind::MovingAverage>(&line.kind.data))
                text += "(" + std::to_string(avg->period) + ")";
            kinds.push_back(std::move(text));
        }
    }
    return kinds;
}

Json chart_summary_json(const model::Chart& chart) {
    return Json{{"at", chart.anchor.cell.to_a1()},
                {"id", chart.id},
                {"kind", std::string(model::enum_text(chart.kind))},
                {"series", chart.series.size()},
                {"title", chart.title ? Json(*chart.title) : Json(nullptr)},
                {"trendlines", trendline_kinds(chart)}};
}

// The formula is stored without its equals sign, which is added for the reader. A name without a
// scope gives null, not a missing key.
Json name_summary_json(const model::DefinedName& name) {
    return Json{{"name", name.name},
                {"refersTo", "=" + name.formula},
                {"scope", name.scope ? Json(*name.scope) : Json(nullptr)}};
}

// Reads an entry such as "B2" or "Sheet1!B2" against the workbook as it stands now, and gives its
// formula and value beside the entry's own text.
Json watch_entry_json(std::string_view entry, const model::Workbook& workbook) {
    // An entry without a sheet part is read on the active sheet, so its value can change when
    // another sheet is activated.
    std::size_t sheet = static_cast<std::size_t>(workbook.active_sheet.get());
    std::string_view cell_text = entry;
    // The last exclamation mark divides sheet from cell, because a quoted sheet name may contain
    // one: 'Q!1'!B2 splits into the sheet Q!1 and the cell B2.
    if (const std::size_t bang = entry.rfind('!'); bang != std::string_view::npos) {
        if (const auto named = workbook.sheet_index(unquote_sheet_name(entry.substr(0, bang))))
            sheet = *named;
        cell_text = entry.substr(bang + 1);
    }
    CellRef cell;
    // The parser accepts an address at the start of a longer text, so the rest must be empty for
    // the whole text to count as one cell.
    if (const auto parsed = parse_cell_ref_prefix(cell_text); parsed && parsed->rest.empty())
        cell = CellRef{parsed->row, parsed->col};
    // Formula and value start as null and stay so if the sheet is not found; the entry is echoed
    // as it was given.
    Json out{{"cell", std::string(entry)}, {"formula", nullptr}, {"value", nullptr}};
    const model::Sheet* at = workbook.find_sheet(sheet);
    if (!at) return out;
    const Value value = at->value_at(cell.row, cell.col);
    // The value is given as text whatever its kind: an error as its literal, a number as its text
    // form, and a value without a text form as an empty string.
    out["value"] = value.is_error() ? std::string(error_literal(value.as_error()))
                                    : value.to_text().value_or(std::string());
    // The cell is looked up a second time because value_at gives the value alone; a cell that is
    // not stored or holds no formula leaves "formula" null.
    if (model::CellPtr stored = at->cells().get(cell.row, cell.col);
        stored && stored->has_formula())
        out["formula"] = "=" + std::string(stored->formula->text());
    return out;
}

}  // namespace calvix::engine
