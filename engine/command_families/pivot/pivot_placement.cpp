// engine/command_families/pivot/pivot_placement.cpp — field placement in a pivot table's
// areas, value captions and the Σ Values pseudo-field.
#include "engine/command_families/pivot/pivot_placement.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/pivot/pivot_routines.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_compute.h"

namespace calvix::engine {

namespace {

// Edits the areas of one PivotTable. place_field resolves a name to its stored spelling, checks
// the limits, lifts the field from where it may not stay and inserts it, while take_from_area
// undoes a placement and move_values_field shifts Σ Values between the axes. The Σ Values index
// must follow the fields around it, so axis entries are put in and taken out here through
// insert_axis_field and remove_axis_entry. Each of the three operations returns its errors before
// it changes the pivot.
constexpr std::string_view kCaptionLabels[] = {"Sum",     "Count",   "Average",       "Max",
                                               "Min",     "Product", "Count Numbers", "StdDev",
                                               "StdDevp", "Var",     "Varp"};

std::string ticked(std::string_view text) {
    return "`" + std::string(text) + "`";
}

bool names_field(const model::PivotField& f, std::string_view name) {
    return eq_ignore_ascii_case(f.source_col, name);
}

// With `open_only`, a filter that has a selection survives, so placing a filtered field on an axis
// keeps its selection. Without it, every filter on the field goes.
void remove_filters(model::PivotTable& pivot, std::string_view name, bool open_only) {
    std::erase_if(pivot.filters, [&](const model::PivotFilter& f) {
        return eq_ignore_ascii_case(f.source_col, name) && (!open_only || !f.selected);
    });
}

// Removes every entry of the field from both axes but returns just the first, rows before columns,
// so its settings can travel to the new place. The index stays put after a removal because the
// next entry slides into it.
std::optional<model::PivotField> take_axis_field(model::PivotTable& pivot, std::string_view name) {
    std::optional<model::PivotField> first;
    for (bool rows : {true, false}) {
        auto& axis = rows ? pivot.rows : pivot.columns;
        for (std::size_t i = 0; i < axis.size();) {
            if (!names_field(axis[i], name)) {
                ++i;
                continue;
            }
            if (!first) first = axis[i];
            remove_axis_entry(pivot, rows, i);
        }
    }
    return first;
}

bool on_axes(const model::PivotTable& pivot, std::string_view name) {
    auto has = [&](const std::vector<model::PivotField>& axis) {
        return std::ranges::any_of(axis, [&](const auto& f) { return names_field(f, name); });
    };
    return has(pivot.rows) || has(pivot.columns);
}

// Only the searched text is trimmed, not the stored names. The pointer refers into
// `pivot.calculated_fields`, so it lasts only while that list is unchanged.
const model::PivotCalcField* find_calc(const model::PivotTable& pivot, std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    for (const model::PivotCalcField& c : pivot.calculated_fields)
        if (eq_ignore_ascii_case(c.name, trimmed)) return &c;
    return nullptr;
}

}  // namespace

// Later code compares area names exactly and in lower case, so parameter text has to pass through
// here first.
calvix::Expected<std::string, CommandError> parse_pivot_area(std::string_view command,
                                                             std::optional<std::string_view> text) {
    if (!text)
        return std::unexpected(
            CommandError::invalid(command, "missing `area` (rows|columns|values|filters)"));
    const std::string lower = ascii_lowercase(*text);
    if (lower == "row" || lower == "rows") return "rows";
    if (lower == "column" || lower == "columns" || lower == "cols") return "columns";
    if (lower == "value" || lower == "values" || lower == "data") return "values";
    if (lower == "filter" || lower == "filters") return "filters";
    return std::unexpected(CommandError::invalid_fmt(
        command, "unknown area " + ticked(lower) + " (rows|columns|values|filters)"));
}

// The enum value is the index into kCaptionLabels, so the labels must keep the order of PivotFunc
// and a new function needs a label at its own place.
std::string default_value_caption(model::PivotFunc func, std::string_view field) {
    return std::string(kCaptionLabels[static_cast<std::size_t>(func)]) + " of " +
           std::string(field);
}

// With "Sum of Sales" and "Sum of Sales2" taken, "Sum of Sales" becomes "Sum of Sales3". `skip`
// leaves one value field out of the comparison, so a field can keep its own caption. If every
// number up to 9999 is taken, the caption comes back unchanged.
std::string unique_value_caption(const model::PivotTable& pivot, std::string_view caption,
                                 std::optional<std::size_t> skip) {
    if (!caption_in_use(pivot.values, skip, caption)) return std::string(caption);
    for (int n = 2; n <= 9999; ++n) {
        std::string candidate = std::string(caption) + std::to_string(n);
        if (!caption_in_use(pivot.values, skip, candidate)) return candidate;
    }
    return std::string(caption);
}

// A source column wins over a calculated field of the same name. place_field sets its `calc` flag
// by the same precedence, and the two must agree.
calvix::Expected<std::string, CommandError> resolve_field_name(std::string_view command,
                                                               const model::PivotTable& pivot,
                                                               const PivotCache& cache,
                                                               std::string_view field) {
    const std::optional<std::size_t> source = cache.field_index(field);
    if (const model::PivotCalcField* calc = find_calc(pivot, field); calc && !source)
        return calc->name;
    if (source) return cache.names[*source];
    return std::unexpected(
        CommandError::invalid_fmt(command, "no field " + ticked(field) + " in the source data"));
}

// `index` must be valid. With three fields and Σ Values at 2, removing field 0 moves it to 1;
// removing field 2 leaves 2, which is now the end of the axis and is stored as no position.
void remove_axis_entry(model::PivotTable& pivot, bool rows, std::size_t index) {
    auto& axis = rows ? pivot.rows : pivot.columns;
    axis.erase(axis.begin() + static_cast<std::ptrdiff_t>(index));
    if (pivot.values_on_rows != rows || !pivot.values_position) return;
    std::uint64_t p = *pivot.values_position;
    if (index < p) --p;
    pivot.values_position = p < axis.size() ? std::optional<std::uint64_t>(p) : std::nullopt;
}

// A missing position, or one past the end, appends. With fields A, B and Σ Values at 1, inserting
// at 1 moves Σ Values to 2, so it stays directly before B; appending at 2 leaves it at 1.
void insert_axis_field(model::PivotTable& pivot, bool rows, model::PivotField field,
                       std::optional<std::size_t> position) {
    auto& axis = rows ? pivot.rows : pivot.columns;
    const std::size_t at = position && *position <= axis.size() ? *position : axis.size();
    axis.insert(axis.begin() + static_cast<std::ptrdiff_t>(at), std::move(field));
    if (pivot.values_on_rows != rows || !pivot.values_position) return;
    std::uint64_t p = *pivot.values_position;
    if (p >= at) ++p;
    pivot.values_position = p < axis.size() ? std::optional<std::uint64_t>(p) : std::nullopt;
}

// `request.area` must already be canonical: anything other than rows, columns or values is handled
// as filters.
calvix::Expected<void, CommandError> place_field(model::PivotTable& pivot, const PivotCache& cache,
                                                 const PlaceRequest& request) {
    const bool source = cache.field_index(request.field).has_value();
    const bool calc = !source && find_calc(pivot, request.field);
    if (calc && request.area != "values")
        return std::unexpected(
            CommandError::message("A calculated field can only be placed in the Values area."));
    auto resolved = resolve_field_name(request.command, pivot, cache, request.field);
    if (!resolved) return std::unexpected(resolved.error());
    const std::string& name = *resolved;

    if (request.area == "rows" || request.area == "columns") {
        // A field already on an axis passes even at the limit, since its old entry is removed
        // before the new one goes in and the total doesn't grow.
        if (pivot.rows.size() + pivot.columns.size() >= kMaxPivotAxisFields &&
            !on_axes(pivot, name))
            return std::unexpected(
                CommandError::message("A PivotTable can have at most 32 row and column fields."));
        std::optional<model::PivotField> entry = take_axis_field(pivot, name);
        if (!entry) {
            entry.emplace();
            entry->source_col = name;
        }
        remove_filters(pivot, name, true);
        // The position counts the axis without the moved field, which was taken out above: moving
        // A to 1 in A, B, C gives B, A, C.
        insert_axis_field(pivot, request.area == "rows", std::move(*entry), request.position);
        return {};
    }
    if (request.area == "values") {
        if (pivot.values.size() > kMaxPivotValueFields - 1)
            return std::unexpected(
                CommandError::message("A PivotTable can have at most 256 value fields."));
        // An explicit function wins; otherwise calculated fields and columns the cache marks as
        // numeric are summed, and other columns are counted.
        model::PivotFunc func = model::PivotFunc::Count;
        if (request.func) {
            func = *request.func;
        } else if (calc) {
            func = model::PivotFunc::Sum;
        } else if (auto i = cache.field_index(name); i && cache.numeric[*i]) {
            func = model::PivotFunc::Sum;
        }
        std::string caption;
        // A caption of white space alone counts as not given. One that matches a source column is
        // refused, while one that matches another value field only gets a number appended below.
        if (request.caption && !trim_white_space(*request.caption).empty()) {
            if (cache.field_index(*request.caption))
                return std::unexpected(
                    CommandError::message("PivotTable field name already exists."));
            caption = std::string(*request.caption);
        } else {
            caption = default_value_caption(func, name);
        }
        model::PivotValue value;
        value.source_col = name;
        value.name = unique_value_caption(pivot, caption, std::nullopt);
        value.func = func;
        // Existing value fields over the same source column are left alone, so one column can be
        // summarised several times.
        const std::size_t at = request.position && *request.position <= pivot.values.size()
                                   ? *request.position
                                   : pivot.values.size();
        pivot.values.insert(pivot.values.begin() + static_cast<std::ptrdiff_t>(at),
                            std::move(value));
        return {};
    }
    // filters
    take_axis_field(pivot, name);
    model::PivotFilter filter;
    filter.source_col = name;
    // An existing filter is moved rather than rebuilt, which keeps its selection. It is erased
    // before the position is checked, so the position counts the remaining filters.
    if (auto it = std::ranges::find_if(
            pivot.filters, [&](const auto& f) { return eq_ignore_ascii_case(f.source_col, name); });
        it != pivot.filters.end()) {
        filter = std::move(*it);
        pivot.filters.erase(it);
    }
    const std::size_t at = request.position && *request.position <= pivot.filters.size()
                               ? *request.position
                               : pivot.filters.size();
    pivot.filters.insert(pivot.filters.begin() + static_cast<std::ptrdiff_t>(at),
                         std::move(filter));
    return {};
}

// The captions of all values are tried before any source name, so a later field captioned "Sales"
// wins over an earlier one that merely summarises Sales. Among fields sharing a source column, the
// first is found.
std::optional<std::size_t> find_value_field(std::span<const model::PivotValue> values,
                                            std::string_view text) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (eq_ignore_ascii_case(values[i].name, text)) return i;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (eq_ignore_ascii_case(values[i].source_col, text)) return i;
    return std::nullopt;
}

calvix::Expected<std::string, CommandError> take_from_area(std::string_view command,
                                                           model::PivotTable& pivot,
                                                           std::string_view field,
                                                           std::string_view area) {
    if (area == "rows" || area == "columns") {
        const bool rows = area == "rows";
        auto& axis = rows ? pivot.rows : pivot.columns;
        for (std::size_t i = 0; i < axis.size(); ++i) {
            if (!names_field(axis[i], field)) continue;
            // The name is copied first because removing the entry destroys the string, and both
            // the filter cleanup and the result need it.
            std::string name = axis[i].source_col;
            remove_axis_entry(pivot, rows, i);
            // Leaving an axis through this path drops the field's filters with their selections,
            // unlike place_field, which keeps those that have one.
            remove_filters(pivot, name, false);
            return name;
        }
        return std::unexpected(CommandError::invalid_fmt(
            command, ticked(field) + " isn't in the " + std::string(area) + " area"));
    }
    if (area == "values") {
        if (auto i = find_value_field(pivot.values, field)) {
            std::string name = pivot.values[*i].source_col;
            pivot.values.erase(pivot.values.begin() + static_cast<std::ptrdiff_t>(*i));
            return name;
        }
        return std::unexpected(
            CommandError::invalid_fmt(command, ticked(field) + " isn't in the values area"));
    }
    for (auto it = pivot.filters.begin(); it != pivot.filters.end(); ++it) {
        // A filter whose field is also on rows or columns belongs to that axis entry, so it
        // doesn't count as being in the filters area.
        if (!eq_ignore_ascii_case(it->source_col, field) || on_axes(pivot, it->source_col))
            continue;
        std::string name = it->source_col;
        pivot.filters.erase(it);
        return name;
    }
    return std::unexpected(
        CommandError::invalid_fmt(command, ticked(field) + " isn't in the filters area"));
}

// The Σ spelling must match exactly after trimming. Plain "values" is accepted in any ASCII case,
// but a source column of that name takes precedence.
bool is_values_pseudo_field(const PivotCache& cache, std::string_view field) {
    const std::string_view trimmed = trim_white_space(field);
    if (trimmed == kValuesPseudoField) return true;
    return eq_ignore_ascii_case(trimmed, "values") && !cache.field_index("values");
}

calvix::Expected<nlohmann::json, CommandError> move_values_field(
    std::string_view command, model::PivotTable& pivot, std::string_view from, std::string_view to,
    std::optional<std::size_t> position) {
    // Σ Values sits on one axis at a time, told by `values_on_rows`, so a `from` naming the other
    // axis is refused before anything changes.
    if (from != (pivot.values_on_rows ? "rows" : "columns"))
        return std::unexpected(CommandError::invalid_fmt(
            command, ticked(kValuesPseudoField) + " isn't in the " + std::string(from) + " area"));
    if (to != "rows" && to != "columns")
        return std::unexpected(CommandError::message(
            "The field you are moving cannot be placed in that PivotTable area."));
    pivot.values_on_rows = to == "rows";
    // The old index belonged to the previous layout, so it is cleared first. A new one is kept
    // only on rows and only before the last field's end: with three row fields, 0 to 2 are stored
    // and 3 means last, which is stored as no position.
    pivot.values_position.reset();
    if (position && to == "rows" && *position < pivot.rows.size())
        pivot.values_position = *position;
    nlohmann::json out = nlohmann::json::object();
    out["field"] = kValuesPseudoField;
    out["to"] = to;
    return out;
}

}  // namespace calvix::engine
