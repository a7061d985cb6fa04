// engine/cmd/pivot/pivot_layout_commands.cpp — "pivot.layout" (also run as
// "pivot.reportLayout" and "pivot.style"), and "pivot.subtotals" and
// "pivot.grandTotals", which rewrite their parameters into a layout run.
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/cmd/insert/table_args.h"
#include "engine/cmd/pivot/pivot_conventions.h"
#include "engine/cmd/pivot/pivot_handlers.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Used in the error texts of pivot_layout_command, so a bad subtotals mode sent through
// pivot.subtotals is reported under this id.
constexpr std::string_view kLayout = "pivot.layout";
constexpr std::string_view kGrandTotals = "pivot.grandTotals";
constexpr std::size_t kMaxStyleName = 64;

// Null stands for both a missing key and parameters that aren't an object, so the readers below
// need a single test.
const Json* member(const Json& params, const char* key) {
    if (!params.is_object()) return nullptr;
    auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// The view points into params and copies nothing, so params must outlive it. A value of another
// type counts as not given.
std::optional<std::string_view> layout_text_param(const Json& params, const char* key) {
    const Json* v = member(params, key);
    if (!v || !v->is_string()) return std::nullopt;
    return std::string_view(v->get_ref<const std::string&>());
}

// Accepts real booleans only: 1 or "true" reads as not given, which leaves the setting unchanged.
std::optional<bool> flag(const Json& params, const char* key) {
    const Json* v = member(params, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

// There is no default label, so a compiler can warn when a layout is added without a name here.
std::string_view layout_name(model::PivotLayout layout) {
    switch (layout) {
        case model::PivotLayout::Outline:
            return "outline";
        case model::PivotLayout::Tabular:
            return "tabular";
        case model::PivotLayout::Compact:
            break;
    }
    return "compact";
}

}  // namespace

// Reads and checks every parameter before run_pivot_edit starts, so an unknown word or an overlong
// style fails with the pivot table untouched. An empty optional means "leave as it is".
CommandResult pivot_layout_command(Engine& engine, const Json& params) {
    std::optional<model::PivotLayout> layout;
    if (auto name = layout_text_param(params, "layout")) {
        const std::string lower = ascii_lowercase(*name);
        if (lower == "compact")
            layout = model::PivotLayout::Compact;
        else if (lower == "outline")
            layout = model::PivotLayout::Outline;
        else if (lower == "tabular")
            layout = model::PivotLayout::Tabular;
        else
            return std::unexpected(CommandError::invalid_fmt(
                kLayout, "unknown layout `" + lower + "` (compact|outline|tabular)"));
    }
    // The "subtotals" key may hold a boolean or a word. At most one of the two reads finds a
    // value, so they can't conflict.
    std::optional<bool> subtotals = flag(params, "subtotals");
    std::optional<bool> top;
    if (auto name = layout_text_param(params, "subtotals")) {
        const std::string lower = ascii_lowercase(*name);
        if (lower == "top") {
            subtotals = top = true;
        } else if (lower == "bottom") {
            subtotals = true;
            top = false;
        } else if (lower == "none" || lower == "off") {
            // top stays empty here, so hiding subtotals doesn't itself change the stored position.
            subtotals = false;
        } else {
            return std::unexpected(CommandError::invalid_fmt(
                kLayout, "unknown subtotals `" + lower + "` (top|bottom|none)"));
        }
    }
    const std::optional<std::string_view> style = layout_text_param(params, "style");
    // The limit counts bytes, not characters.
    if (style && style->size() > kMaxStyleName)
        return std::unexpected(CommandError::invalid(kLayout, "style name too long"));
    const std::optional<bool> rows = flag(params, "grandTotalsRows");
    const std::optional<bool> cols = flag(params, "grandTotalsCols");
    const std::optional<bool> headers = flag(params, "showHeaders");
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot, const PivotCache&) -> std::expected<Json, CommandError> {
            if (layout) {
                pivot.layout = *layout;
                // Must come before the explicit position below: "tabular" alone puts subtotals at
                // the bottom, while "tabular" with subtotals "top" ends with them on top.
                if (*layout == model::PivotLayout::Tabular) pivot.subtotals_top = false;
            }
            if (subtotals) pivot.subtotals = *subtotals;
            if (top) pivot.subtotals_top = *top;
            if (style) pivot.style = std::string(*style);
            if (rows) pivot.grand_totals_rows = *rows;
            if (cols) pivot.grand_totals_cols = *cols;
            if (headers) pivot.show_headers = *headers;
            // Reports the layout now in force, even when the call changed something else.
            return Json{{"layout", layout_name(pivot.layout)}};
        });
}

// A missing or non-text mode means "top". Other words pass through unchecked, and
// pivot_layout_command accepts or refuses them.
CommandResult pivot_subtotals_command(Engine& engine, const Json& params) {
    const std::optional<std::string_view> mode = layout_text_param(params, "mode");
    return pivot_layout_command(engine,
                                with_param(params, "subtotals", std::string(mode.value_or("top"))));
}

CommandResult pivot_grand_totals_command(Engine& engine, const Json& params) {
    std::optional<bool> rows, cols;
    // A text mode wins over the separate flags: mode "rows" with "cols": true still turns the
    // column totals off.
    if (auto mode = layout_text_param(params, "mode")) {
        const std::string lower = ascii_lowercase(*mode);
        if (lower == "on") {
            rows = cols = true;
        } else if (lower == "off") {
            rows = cols = false;
        } else if (lower == "rows") {
            rows = true;
            cols = false;
        } else if (lower == "cols" || lower == "columns") {
            rows = false;
            cols = true;
        } else {
            return std::unexpected(CommandError::invalid_fmt(
                kGrandTotals, "unknown mode `" + lower + "` (off|on|rows|columns)"));
        }
    } else {
        // Each flag stands alone, so giving just "rows" leaves the column setting unchanged.
        rows = flag(params, "rows");
        cols = flag(params, "cols");
    }
    // Works on a copy that keeps the caller's other keys, so a "style" or "layout" sent along is
    // applied in the same edit.
    Json with = params.is_object() ? params : Json::object();
    if (rows) with["grandTotalsRows"] = *rows;
    if (cols) with["grandTotalsCols"] = *cols;
    return pivot_layout_command(engine, with);
}

}  // namespace calvix::engine
