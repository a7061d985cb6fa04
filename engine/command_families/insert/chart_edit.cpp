// engine/command_families/insert/chart_edit.cpp — find_chart and the chart property,
// row/column and delete commands.
#include "engine/command_families/insert/chart_edit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/insert/active_sheet.h"
#include "engine/command_families/insert/chart_insert.h"
#include "engine/command_families/insert/chart_kind.h"
#include "engine/command_families/insert/chart_series.h"
#include "engine/command_families/insert/object_bounds.h"
#include "engine/command_families/insert/object_commands.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

constexpr std::string_view kNoSuchChart = "no such chart";

// "title", "xTitle", "yTitle": a text sets, any other value removes, absence
// keeps.
void apply_title(const Json& params, const char* key, std::optional<std::string>& field) {
    const Json* v = param_member(params, key);
    if (!v) return;
    if (v->is_string())
        field = v->get<std::string>();
    else
        field.reset();
}

// Any text that isn't one of the four tested gives Bottom, "bottom" itself included.
model::LegendPos legend_from(std::string_view text) {
    if (text == "none") return model::LegendPos::None;
    if (text == "top") return model::LegendPos::Top;
    if (text == "left") return model::LegendPos::Left;
    if (text == "right") return model::LegendPos::Right;
    return model::LegendPos::Bottom;
}

// A chart style number from a non-negative whole number, within 1 to 16.
std::optional<std::uint32_t> style_from(const Json& v) {
    // Out-of-range numbers are pulled to the nearest end rather than refused: 0 gives 1 and 40
    // gives 16.
    if (auto n = saturated_id(v)) return std::clamp<std::uint32_t>(*n, 1, 16);
    if (v.is_number_integer()) return std::nullopt;  // negative
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 passes as 3, while 3.5 gives none. The clamp below is done on the double, because
        // converting a double too large for the integer type is undefined.
        if (d < 0 || d != std::floor(d)) return std::nullopt;
        return static_cast<std::uint32_t>(std::clamp(d, 1.0, 16.0));
    }
    return std::nullopt;
}

// A reference text split into its sheet name and rectangle; none unless it
// is exactly one sheet-qualified reference.
struct SheetRange {
    // The name without its quotes, ready to be compared or looked up.
    std::string sheet;
    RangeRef range;
};
std::optional<SheetRange> sheet_range(std::string_view text) {
    if (text.starts_with('=')) text.remove_prefix(1);
    // The last "!" is the separator, since a quoted sheet name may hold one itself. "=Data!B2:B9"
    // gives the sheet Data and the range B2:B9.
    const std::size_t bang = text.rfind('!');
    if (bang == std::string_view::npos || bang == 0) return std::nullopt;
    auto range = parse_range_ref(text.substr(bang + 1));
    if (!range) return std::nullopt;
    std::string sheet = unquote_sheet_name(text.substr(0, bang));
    if (sheet.empty()) return std::nullopt;
    return SheetRange{std::move(sheet), *range};
}

// Folds only A to Z; other bytes must match exactly. The size test comes first because std::equal
// reads as many characters of `b` as `a` has.
bool ascii_iequal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

// Gives the active sheet's index and the chart's position in that sheet's list, not its id. The
// position holds only while the list stays as it is, which is why the commands below check it
// again inside their commit.
calvix::Expected<std::pair<std::size_t, std::size_t>, CommandError> find_chart(
    const Engine& engine, const Json& params, std::string_view not_found) {
    auto active = active_sheet_of(engine);
    if (!active) return std::unexpected(active.error());
    const std::size_t s = active->index;
    const auto& charts = *active->sheet->charts;
    const Json* id = param_member(params, "chart");
    // An id that matches no chart is an error, with no fallback. The last chart is taken only when
    // "chart" is absent or can't be read as an id, such as a negative number.
    if (const auto want = id ? saturated_id(*id) : std::nullopt) {
        for (std::size_t i = 0; i < charts.size(); ++i)
            if (charts[i].id == *want) return std::pair{s, i};
    } else if (!charts.empty()) {
        return std::pair{s, charts.size() - 1};
    }
    return std::unexpected(CommandError::invalid("chart", not_found));
}

// Rebuilds a source for a chart from its series: the smallest rectangle around all their
// references, and whether the series run along rows. Values in B2:B5 and C2:C5 with categories in
// A2:A5 give A2:C5 and false.
std::optional<std::pair<std::string, bool>> derive_chart_source(
    const std::vector<model::Series>& series) {
    if (series.empty()) return std::nullopt;
    std::optional<std::string> sheet;
    std::optional<RangeRef> box;
    std::size_t row_series = 0;
    for (const model::Series& s : series) {
        // The values go in first, so index 0 below always means the values; categories and name
        // follow only if present.
        std::vector<std::string_view> texts{s.values};
        if (s.categories) texts.push_back(*s.categories);
        if (s.name) texts.push_back(*s.name);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto ref = sheet_range(texts[i]);
            // One text that is not a plain sheet reference, such as a typed-in name, means the
            // whole chart has no single source. References to two different sheets end the same
            // way.
            if (!ref) return std::nullopt;
            if (!sheet)
                sheet = ref->sheet;
            else if (!ascii_iequal(*sheet, ref->sheet))
                return std::nullopt;
            // The first range starts the box, and each later one can only widen it.
            if (!box) box = ref->range;
            box->start.row = std::min(box->start.row, ref->range.start.row);
            box->start.col = std::min(box->start.col, ref->range.start.col);
            box->end.row = std::max(box->end.row, ref->range.end.row);
            box->end.col = std::max(box->end.col, ref->range.end.col);
            // Only values on one row and more than one cell wide count as a row series. A single
            // cell doesn't, so one such series makes the result false for the whole chart.
            if (i == 0 && ref->range.start.row == ref->range.end.row &&
                ref->range.end.col > ref->range.start.col)
                ++row_series;
        }
    }
    // Both are set by now: there is at least one series, and each series adds at least its values.
    return std::pair{chart_source_text(*sheet, *box), row_series == series.size()};
}

// Changes only the properties whose parameters are present. The cell and the quartile method are
// checked before the commit, so a bad one refuses the command before anything is written.
CommandResult chart_set(Engine& engine, const Json& params) {
    auto found = find_chart(engine, params, kNoSuchChart);
    if (!found) return std::unexpected(found.error());
    const auto [s, index] = *found;
    auto at = cell_arg(engine, params, "at", s);
    if (!at) return std::unexpected(at.error());
    std::optional<model::QuartileMethod> quartiles;
    if (const Json* q = param_member(params, "quartiles")) {
        // An unknown word is an error here, whereas an unknown legend position falls back to the
        // bottom and an unusable style leaves the old one.
        if (q->is_string() && *q == "exclusive")
            quartiles = model::QuartileMethod::Exclusive;
        else if (q->is_string() && *q == "inclusive")
            quartiles = model::QuartileMethod::Inclusive;
        else
            return std::unexpected(
                CommandError::invalid("quartiles", "expected exclusive or inclusive"));
    }
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(s);
        if (!sheet) return std::unexpected(sheet.error());
        // The position was found before the commit, so it is tested against the list being changed
        // before it is used as an index.
        if (index >= (*sheet)->charts->size()) return Json();
        model::Chart& c = (*sheet)->charts.write()[index];
        // "subtype" is read only together with "type"; given alone it has no effect.
        if (auto type = param_str(params, "type"))
            c.kind = chart_kind_from_name(*type, param_str(params, "subtype").value_or(""));
        // The method is kept per series, so one parameter sets it on all of them.
        if (quartiles)
            for (model::Series& series : c.series) series.quartiles = *quartiles;
        apply_title(params, "title", c.title);
        if (auto legend = param_str(params, "legend")) c.legend = legend_from(*legend);
        if (auto labels = param_bool(params, "dataLabels")) c.data_labels = *labels;
        if (auto grid = param_bool(params, "gridlines")) c.gridlines = *grid;
        if (const Json* style = param_member(params, "style"))
            if (auto n = style_from(*style)) c.style = *n;
        apply_title(params, "xTitle", c.x_title);
        apply_title(params, "yTitle", c.y_title);
        // `at` has passed its error check, but the optional inside is empty when no cell was
        // given; the anchor then keeps its cell.
        if (*at) c.anchor.cell = **at;
        // Limited as a double before it is narrowed to float. A width of 5 becomes 20, and the
        // height below follows the same limits.
        if (auto w = param_f64(params, "width"))
            c.anchor.width = static_cast<float>(std::clamp(*w, 20.0, kMaxObjectSide));
        if (auto h = param_f64(params, "height"))
            c.anchor.height = static_cast<float>(std::clamp(*h, 20.0, kMaxObjectSide));
        if (auto dx = param_f64(params, "dx")) c.anchor.dx = object_offset(*dx);
        if (auto dy = param_f64(params, "dy")) c.anchor.dy = object_offset(*dy);
        return Json();
    });
}

// Reads the chart's source range again with rows and columns exchanged and replaces the series
// with the result. Where there is no chart, source or readable range to work from, it marks the
// transaction as having changed nothing.
CommandResult chart_switch_row_column(Engine& engine, const Json& params) {
    auto found = find_chart(engine, params, kNoSuchChart);
    if (!found) return std::unexpected(found.error());
    const auto [s, index] = *found;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* own = tx.workbook.find_sheet(s);
        if (!own || index >= own->charts->size()) {
            tx.nothing_changed = true;
            return Json();
        }
        const model::Chart& chart = (*own->charts)[index];
        std::optional<std::pair<std::string, bool>> source;
        // A stored source wins, together with its own direction; the series are examined only when
        // there is none.
        if (chart.source)
            source = std::pair{*chart.source, chart.by_rows};
        else
            source = derive_chart_source(chart.series);
        if (!source) {
            tx.nothing_changed = true;
            return Json();
        }
        // `source` owns a copy of the text, so this view doesn't depend on the chart, whose list
        // is opened for writing further down.
        const std::string_view text = source->first;
        const std::size_t bang = text.rfind('!');
        std::size_t data_sheet = s;
        std::string_view range_text = text;
        if (bang != std::string_view::npos) {
            // If no sheet has that name, the chart's own sheet is read, as it is for a source
            // without "!".
            if (auto i = tx.workbook.sheet_index(unquote_sheet_name(text.substr(0, bang))))
                data_sheet = *i;
            range_text = text.substr(bang + 1);
        }
        auto range = parse_range_ref(range_text);
        if (!range) {
            tx.nothing_changed = true;
            return Json();
        }
        const model::Sheet& data = tx.workbook.sheet(data_sheet);
        if (auto used = data.used_range()) {
            // Cuts the end back to the used cells so that whole-column sources stay small:
            // A1:C1000 on a sheet used down to C20 becomes A1:C20. The outer max keeps the end
            // from falling before the start; a range starting at row 30 there shrinks to that one
            // row.
            range->end.row = std::max(range->start.row, std::min(range->end.row, used->end.row));
            range->end.col = std::max(range->start.col, std::min(range->end.col, used->end.col));
        }
        // Counted after the cut, so a long reference over little data still passes.
        if (area_cells({*range}) > kMaxChartCells)
            return std::unexpected(CommandError::invalid(command_ids::kChartSwitchRowColumn,
                                                         "range too large for a chart"));
        const bool by_rows = !source->second;
        // Built before the chart's sheet is opened for writing, because `data` may be that same
        // sheet.
        std::vector<model::Series> series =
            series_from_range(data, quote_sheet_name(data.name), *range, by_rows);
        auto sheet = tx.sheet_mut(s);
        if (!sheet) return std::unexpected(sheet.error());
        model::Chart& c = (*sheet)->charts.write()[index];
        // Keeps the full source text and not the range cut to the used cells, so a later switch
        // also sees rows filled in since. A source derived from the series becomes a stored one
        // here.
        c.source = std::string(text);
        c.by_rows = by_rows;
        c.series = std::move(series);
        // Works on the chart's series, so it has to follow their replacement.
        scatter_first_series_as_x(c.kind, c);
        return Json();
    });
}

// Without a "chart" parameter this removes the last chart of the active sheet, as find_chart
// chooses it.
CommandResult chart_delete(Engine& engine, const Json& params) {
    auto found = find_chart(engine, params, kNoSuchChart);
    if (!found) return std::unexpected(found.error());
    const auto [s, index] = *found;
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(s);
        if (!sheet) return std::unexpected(sheet.error());
        auto& charts = (*sheet)->charts.write();
        // Erasing at a position past the end is undefined, so the position is tested first. Charts
        // after the removed one move down by one.
        if (index < charts.size())
            charts.erase(charts.begin() + static_cast<std::ptrdiff_t>(index));
        return Json();
    });
}

}  // namespace calvix::engine
