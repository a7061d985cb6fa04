// engine/command_families/pivot/pivot_layout_commands.cpp — "pivot.layout" (also run as
// "pivot.reportLayout" and "pivot.style"), and "pivot.subtotals" and
// "pivot.grandTotals", which rewrite their parameters into a layout run.
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/table_args.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Reads optional layout settings and writes only those that were given, so an omitted one normally
// keeps its value in the pivot. The edit itself happens in pivot_layout_command; the subtotals and
// grand totals commands translate their own parameters into its names and call it. Errors it finds
// on such a run are therefore reported under the layout command's id.
constexpr std::string_view kLayout = command_ids::kPivotLayout;
constexpr std::string_view kGrandTotals = command_ids::kPivotGrandTotals;

std::string_view layout_name(model::PivotLayout layout) {
    switch (layout) {
        case model::PivotLayout::Outline:
            return "outline";
        case model::PivotLayout::Tabular:
            return "tabular";
        // Compact shares the final return, which also gives the function a result for a value
        // outside the enumerators.
        case model::PivotLayout::Compact:
            break;
    }
    return "compact";
}

}  // namespace

CommandResult pivot_layout_command(Engine& engine, const Json& params) {
    std::optional<model::PivotLayout> layout;
    if (auto name = param_str(params, "layout")) {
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
    // The setting comes as a boolean, which only switches subtotals on or off, or as a word, which
    // can also place them.
    std::optional<bool> subtotals = param_bool(params, "subtotals");
    std::optional<bool> top;
    if (auto name = param_str(params, "subtotals")) {
        const std::string lower = ascii_lowercase(*name);
        if (lower == "top") {
            subtotals = top = true;
        } else if (lower == "bottom") {
            subtotals = true;
            top = false;
        } else if (lower == "none" || lower == "off") {
            // `top` stays unset, so the stored position survives while subtotals are off.
            subtotals = false;
        } else {
            return std::unexpected(CommandError::invalid_fmt(
                kLayout, "unknown subtotals `" + lower + "` (top|bottom|none)"));
        }
    }
    const std::optional<std::string_view> style = param_str(params, "style");
    // The length is counted in bytes, so a name with non-ASCII characters reaches the limit
    // sooner.
    if (style && style->size() > kMaxPivotStyleNameChars)
        return std::unexpected(CommandError::invalid(kLayout, "style name too long"));
    const std::optional<bool> rows = param_bool(params, "grandTotalsRows");
    const std::optional<bool> cols = param_bool(params, "grandTotalsCols");
    const std::optional<bool> headers = param_bool(params, "showHeaders");
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot, const PivotCache&) -> calvix::Expected<Json, CommandError> {
            if (layout) {
                pivot.layout = *layout;
                // Tabular moves subtotals to the bottom, and this must come before `top` is
                // applied so that an explicit position wins: "tabular" with "top" sets false here
                // and true below. Changing to another layout later doesn't move them back.
                if (*layout == model::PivotLayout::Tabular) pivot.subtotals_top = false;
            }
            if (subtotals) pivot.subtotals = *subtotals;
            if (top) pivot.subtotals_top = *top;
            if (style) pivot.style = std::string(*style);
            if (rows) pivot.grand_totals_rows = *rows;
            if (cols) pivot.grand_totals_cols = *cols;
            if (headers) pivot.show_headers = *headers;
            // Reports the layout now in force, even when the request didn't name one.
            return Json{{"layout", layout_name(pivot.layout)}};
        });
}

// The mode is passed on unchecked, as pivot_layout_command validates it: "bottom" ends as
// subtotals on and subtotals_top false. Without a mode, subtotals are switched on at the top.
CommandResult pivot_subtotals_command(Engine& engine, const Json& params) {
    const std::optional<std::string_view> mode = param_str(params, "mode");
    return pivot_layout_command(engine,
                                with_param(params, "subtotals", std::string(mode.value_or("top"))));
}

CommandResult pivot_grand_totals_command(Engine& engine, const Json& params) {
    // A mode decides both flags and makes `rows` and `cols` ignored; without one, each flag is
    // optional and may stay unset.
    std::optional<bool> rows, cols;
    if (auto mode = param_str(params, "mode")) {
        const std::string lower = ascii_lowercase(*mode);
        if (lower == "on") {
            rows = cols = true;
        } else if (lower == "off") {
            rows = cols = false;
        } else if (lower == "rows") {
            rows = true;
            // The other direction is switched off explicitly; left unset, it would keep its old
            // value.
            cols = false;
        } else if (lower == "cols" || lower == "columns") {
            rows = false;
            cols = true;
        } else {
            return std::unexpected(CommandError::invalid_fmt(
                kGrandTotals, "unknown mode `" + lower + "` (off|on|rows|columns)"));
        }
    } else {
        rows = param_bool(params, "rows");
        cols = param_bool(params, "cols");
    }
    // Works on a copy because `params` is const. Anything but an object is replaced by an empty
    // one, as setting a key on an array or a number would throw. Other layout parameters in the
    // request are carried along and take effect too.
    Json with = params.is_object() ? params : Json::object();
    if (rows) with["grandTotalsRows"] = *rows;
    if (cols) with["grandTotalsCols"] = *cols;
    return pivot_layout_command(engine, with);
}

}  // namespace calvix::engine
