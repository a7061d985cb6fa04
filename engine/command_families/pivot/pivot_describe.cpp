// engine/command_families/pivot/pivot_describe.cpp — "pivot.list" and "pivot.fields": the
// JSON description of pivot tables and of their source fields.
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/engine.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_items.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Turns pivot table records into JSON without changing the workbook. describe_pivot works from the
// stored record alone; the list command calls it for each pivot, and the fields command uses it as
// a base to which it adds the source columns. Only the fields command builds a cache, so listing
// doesn't need the sources to be readable.
constexpr const char* kSorts[] = {"asc", "desc", "none"};
// These name arrays are indexed by the integer value of a model enum with no bounds check. Their
// order must follow the enumerators exactly: a new enumerator needs its text at the same place, or
// later values get the wrong name or read past the end.
constexpr const char* kGroups[] = {"none", "years", "quarters", "months", "days"};
constexpr const char* kFuncs[] = {"sum",          "count",  "average", "max", "min", "product",
                                  "countNumbers", "stdDev", "stdDevP", "var", "varP"};
constexpr const char* kShowAs[] = {
    "normal", "percentOfGrandTotal", "percentOfColumnTotal", "percentOfRowTotal", "runningTotal",
    "rank"};
constexpr const char* kLayouts[] = {"compact", "outline", "tabular"};

Json axis_json(const std::vector<model::PivotField>& fields) {
    Json out = Json::array();
    for (const model::PivotField& f : fields) {
        Json e = Json::object();
        e["field"] = f.source_col;
        e["sort"] = kSorts[static_cast<int>(f.sort)];
        e["group"] = kGroups[static_cast<int>(f.date_group)];
        e["collapsed"] = f.collapsed_items;
        out.push_back(std::move(e));
    }
    return out;
}

// Compares without regard to ASCII case, so a field stored as "Region" is also found as "region".
bool has_field(const std::vector<model::PivotField>& axis, std::string_view name) {
    for (const model::PivotField& f : axis)
        if (eq_ignore_ascii_case(f.source_col, name)) return true;
    return false;
}

}  // namespace

// Appends to `out` instead of replacing it, so the caller passes in a JSON array, which may
// already hold entries.
void calc_fields_to_json(const std::vector<model::PivotCalcField>& fields, Json& out) {
    for (const model::PivotCalcField& c : fields)
        out.push_back({{"name", c.name}, {"formula", c.formula}});
}

// Optional parts of the record become JSON null, not missing keys, so the shape stays the same for
// each pivot. `range` is null while no last range is recorded, and a sheet index past the end
// gives an empty sheet name instead of an invalid access.
Json describe_pivot(const model::Workbook& workbook, std::size_t sheet,
                    const model::PivotTable& pivot) {
    Json d = Json::object();
    d["id"] = pivot.id;
    d["name"] = pivot.name;
    d["sheet"] = sheet < workbook.sheets.size() ? workbook.sheet(sheet).name : std::string();
    d["anchor"] = pivot.anchor.to_a1();
    d["range"] = pivot.last_range ? Json(pivot.last_range->to_a1()) : Json();
    d["source"] = pivot.source;
    d["rows"] = axis_json(pivot.rows);
    d["columns"] = axis_json(pivot.columns);
    Json values = Json::array();
    for (const model::PivotValue& v : pivot.values) {
        Json e = Json::object();
        e["field"] = v.source_col;
        e["func"] = kFuncs[static_cast<int>(v.func)];
        e["name"] = v.name;
        e["showAs"] = kShowAs[static_cast<int>(v.show_as)];
        e["numberFormat"] = v.number_format ? Json(*v.number_format) : Json();
        values.push_back(std::move(e));
    }
    d["values"] = std::move(values);
    Json filters = Json::array();
    for (const model::PivotFilter& f : pivot.filters) {
        Json e = Json::object();
        e["field"] = f.source_col;
        // Null means no selection is stored, which stays distinct from a stored but empty list.
        e["selected"] = f.selected ? Json(*f.selected) : Json();
        // Tells a filter that stands on its own from one attached to a row or column field. With
        // Region in the rows and a filter on Region this is false; a filter on a field that is on
        // neither axis gives true.
        e["report"] =
            !has_field(pivot.rows, f.source_col) && !has_field(pivot.columns, f.source_col);
        filters.push_back(std::move(e));
    }
    d["filters"] = std::move(filters);
    d["layout"] = kLayouts[static_cast<int>(pivot.layout)];
    d["grandTotalsRows"] = pivot.grand_totals_rows;
    d["grandTotalsCols"] = pivot.grand_totals_cols;
    // subtotals_top matters only while subtotals are on; with them off the answer is "none"
    // whatever it holds.
    d["subtotals"] = !pivot.subtotals ? "none" : pivot.subtotals_top ? "top" : "bottom";
    d["style"] = pivot.style;
    d["showHeaders"] = pivot.show_headers;
    Json calc = Json::array();
    calc_fields_to_json(pivot.calculated_fields, calc);
    d["calculatedFields"] = std::move(calc);
    d["valuesOnRows"] = pivot.values_on_rows;
    d["valuesPosition"] = pivot.values_position ? Json(*pivot.values_position) : Json();
    d["enableShowDetails"] = pivot.enable_show_details;
    return d;
}

CommandResult pivot_list_command(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    Json out = Json::array();
    // The result follows sheet order, then the stored order within a sheet. A workbook without
    // pivots gives an empty array, not an error.
    for (std::size_t s = 0; s < wb.sheets.size(); ++s)
        for (const model::PivotTable& p : *wb.sheet(s).pivots)
            out.push_back(describe_pivot(wb, s, p));
    return out;
}

CommandResult pivot_fields_command(Engine& engine, const Json& params) {
    auto at = resolve_pivot_arg(engine, params);
    if (!at) return std::unexpected(at.error());
    const model::Workbook& wb = (*engine.active_document())->workbook();
    const model::Sheet* sheet = wb.find_sheet(at->sheet);
    if (!sheet || at->index >= sheet->pivots->size())
        return std::unexpected(CommandError::message("There's no such PivotTable."));
    const model::PivotTable& pivot = (*sheet->pivots)[at->index];
    Json d = describe_pivot(wb, at->sheet, pivot);
    Json fields = Json::array();
    // A source that can't be read doesn't fail the command. The description is still returned,
    // with the message under `error` in place of `records`, and `fields` then holds calculated
    // fields only.
    auto cache = build_pivot_cache(wb, pivot.source, at->sheet);
    if (cache) {
        for (std::size_t i = 0; i < cache->names.size(); ++i) {
            const std::string& name = cache->names[i];
            Json areas = Json::array();
            const bool axis = has_field(pivot.rows, name) || has_field(pivot.columns, name);
            if (has_field(pivot.rows, name)) areas.push_back("rows");
            if (has_field(pivot.columns, name)) areas.push_back("columns");
            // A field may be summarized several times, say as both sum and count; the break lists
            // "values" once all the same.
            for (const model::PivotValue& v : pivot.values)
                if (eq_ignore_ascii_case(v.source_col, name)) {
                    areas.push_back("values");
                    break;
                }
            // A filter on a field that is also on an axis is not reported as a separate area:
            // Region in rows with a filter on it lists "rows" only.
            for (const model::PivotFilter& f : pivot.filters)
                if (!axis && eq_ignore_ascii_case(f.source_col, name)) {
                    areas.push_back("filters");
                    break;
                }
            Json e = Json::object();
            e["name"] = name;
            // The flag lists are checked against their own length, and a column without an entry
            // counts as false.
            e["numeric"] = i < cache->numeric.size() && cache->numeric[i];
            e["date"] = i < cache->dates.size() && cache->dates[i];
            e["samples"] = pivot_field_items(wb, *cache, i, model::DateGroup::None, 5);
            e["areas"] = std::move(areas);
            fields.push_back(std::move(e));
        }
    }
    // Calculated fields have no source column, so they follow the cache's fields with fixed flags
    // and no samples. Only the values area is searched for them.
    for (const model::PivotCalcField& c : pivot.calculated_fields) {
        Json areas = Json::array();
        for (const model::PivotValue& v : pivot.values)
            if (eq_ignore_ascii_case(v.source_col, c.name)) {
                areas.push_back("values");
                break;
            }
        fields.push_back({{"name", c.name},
                          {"numeric", true},
                          {"date", false},
                          {"samples", Json::array()},
                          {"areas", std::move(areas)},
                          {"calculated", true},
                          {"formula", c.formula}});
    }
    d["fields"] = std::move(fields);
    if (cache)
        d["records"] = cache->record_count();
    else
        d["error"] = cache.error();
    return d;
}

}  // namespace calvix::engine
