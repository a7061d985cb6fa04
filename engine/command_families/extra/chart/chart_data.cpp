// engine/command_families/extra/chart/chart_data.cpp — select_chart_data.
#include "engine/command_families/extra/chart/chart_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/chart/chart_move.h"
#include "engine/command_families/insert/chart_edit.h"
#include "engine/command_families/insert/chart_insert.h"
#include "engine/command_families/insert/chart_series.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/sheet_objects.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Rebuilds a chart's series, category labels and series list from parameters. All text is parsed
// and checked against the workbook before the commit starts, so bad input fails with the chart
// untouched. The prepared values then go into one edit run by commit_chart_edit, in a fixed order:
// new source, removals, categories. That order matters, since removal indices count the series of
// the new source and the categories must reach the series that remain.
constexpr std::string_view kSubject = command_ids::kChartSelectData;

// Strips each leading equals sign, so "==A1:B2" becomes "A1:B2" and a lone "=" becomes empty.
std::string_view drop_equals(std::string_view text) {
    while (text.starts_with('=')) text.remove_prefix(1);
    return text;
}

struct SheetArea {
    std::size_t sheet = 0;
    RangeRef range;
};

// "Sheet!A1:B2" or "A1:B2" (the active sheet) on the workbook's sheets.
[[nodiscard]] calvix::Expected<SheetArea, CommandError> sheet_area(const model::Workbook& wb,
                                                                   std::string_view text,
                                                                   std::string_view not_range) {
    // Text without a sheet prefix keeps this default, the active sheet.
    SheetArea out{static_cast<std::size_t>(wb.active_sheet.get()), {}};
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
        auto i = wb.sheet_index(unquote_sheet_name(text.substr(0, bang)));
        if (!i) return std::unexpected(CommandError::invalid(kSubject, "no such sheet"));
        out.sheet = *i;
        text = text.substr(bang + 1);
    }
    auto range = parse_range_ref(text);
    if (!range) return std::unexpected(CommandError::invalid(kSubject, not_range));
    out.range = *range;
    return out;
}

}  // namespace

CommandResult select_chart_data(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();

    struct NewSource {
        std::vector<model::Series> series;
        std::string text;
        bool by_rows = false;
    };
    std::optional<NewSource> source;
    if (auto text = param_str(params, "range")) {
        auto area = sheet_area(wb, drop_equals(*text), "not a range");
        if (!area) return std::unexpected(area.error());
        // Checked before series_from_range runs, so an oversized range is refused before series
        // are built from it.
        if (area_cells({area->range}) > kMaxChartCells)
            return std::unexpected(CommandError::invalid(kSubject, "range too large for a chart"));
        const RangeRef& r = area->range;
        // Both ends are inclusive, hence the added one: A1:C5 gives 5 rows and 3 columns.
        const std::uint64_t rows = std::uint64_t{r.end.row - r.start.row} + 1;
        const std::uint64_t cols = std::uint64_t{r.end.col - r.start.col} + 1;
        // Without `byRows`, series run along rows only when columns outnumber rows by at least
        // two: 3 rows by 5 columns gives true (5 > 4), 3 by 4 gives false.
        const bool by_rows = param_bool(params, "byRows").value_or(cols > rows + 1);
        const model::Sheet& sheet = wb.sheet(area->sheet);
        source = NewSource{series_from_range(sheet, quote_sheet_name(sheet.name), r, by_rows),
                           chart_source_text(sheet.name, r), by_rows};
    }
    // The outer optional empty means leave the labels alone; the inner one empty means clear them.
    std::optional<std::optional<std::string>> categories;  // set, or cleared
    if (auto text = param_str(params, "categories")) {
        // A blank string or a bare "=" asks for clearing.
        const std::string_view rest = drop_equals(trim_white_space(*text));
        if (rest.empty()) {
            categories.emplace();
        } else {
            auto area = sheet_area(wb, rest, "`categories` is not a range");
            if (!area) return std::unexpected(area.error());
            categories.emplace(
                absolute_range_text(quote_sheet_name(wb.sheet(area->sheet).name), area->range));
        }
    }
    // The set drops duplicates and keeps the indices sorted, which the backward walk in the edit
    // needs. Negative, fractional and non-numeric entries are ignored.
    std::set<std::uint64_t> remove;
    if (params.is_object())
        if (const auto it = params.find("removeSeries"); it != params.end() && it->is_array())
            for (const Json& v : *it) {
                if (v.is_number_unsigned())
                    remove.insert(v.get<std::uint64_t>());
                else if (v.is_number_integer() && v.get<std::int64_t>() >= 0)
                    remove.insert(static_cast<std::uint64_t>(v.get<std::int64_t>()));
            }
    // A `removeSeries` array without a usable index counts as missing.
    if (!source && !categories && remove.empty())
        return std::unexpected(
            CommandError::invalid(kSubject, "missing `range`, `categories` or `removeSeries`"));
    return commit_chart_edit(
        engine, params, [&](model::Chart& chart) -> calvix::Expected<void, CommandError> {
            if (source) {
                // The prepared series are moved out, so the edit can run only once.
                chart.series = std::move(source->series);
                scatter_first_series_as_x(chart.kind, chart);
                chart.source = std::move(source->text);
                chart.by_rows = source->by_rows;
            }
            // Highest index first, so an erase doesn't shift those still to come: removing 0 and 2
            // from four series leaves the old 1 and 3. Indices past the end are skipped, and the
            // last remaining series is kept: removing 0 and 1 from two erases only 1.
            for (auto it = remove.rbegin(); it != remove.rend(); ++it) {
                if (*it >= chart.series.size() || chart.series.size() <= 1) continue;
                chart.series.erase(chart.series.begin() + static_cast<std::ptrdiff_t>(*it));
            }
            // Comes last so that explicit categories override those the new source brought.
            if (categories)
                for (model::Series& series : chart.series) series.categories = *categories;
            return {};
        });
}

}  // namespace calvix::engine
