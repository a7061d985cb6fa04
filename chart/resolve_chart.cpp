// chart/resolve_chart.cpp — resolve_chart_data: series values, names,
// colours, kinds, categories and their outer levels, x values, bubble sizes,
// trendline colours and number formats.
#include <algorithm>
#include <cmath>

#include "chart/resolved_chart.h"
#include "chart/series_color.h"
#include "chart/series_text.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/rendered_text.h"

namespace calvix::chart {

namespace {

using model::ChartKind;

// Every value keeps its slot, so points stay aligned by index with categories, x values and bubble
// sizes. A value that is not a finite number becomes an invalid point holding 0.0: 3, "a", 5 gives
// valid 3, invalid 0, valid 5.
std::vector<PointValue> to_points(const std::vector<Value>& values) {
    std::vector<PointValue> out;
    out.reserve(values.size());
    for (const Value& v : values) {
        const bool valid = v.is_number() && std::isfinite(v.as_number());
        out.push_back(PointValue{valid, valid ? v.as_number() : 0.0});
    }
    return out;
}

// A reference text's sheet and range when the sheet exists.
std::optional<std::pair<std::uint64_t, RangeRef>> existing_range(const model::Workbook& wb,
                                                                 std::uint64_t sheet,
                                                                 std::string_view text) {
    // Without a sheet part, parse_sheet_range hands back the caller's sheet id unchecked, so the
    // lookup below is what lets resolve_series dereference find_sheet's result.
    auto r = parse_sheet_range(wb, sheet, text);
    if (r && wb.find_sheet(r->first) == nullptr) return std::nullopt;
    return r;
}

// The number-format code of the effective style of a cell.
std::string_view cell_format_code(const model::Workbook& wb, const model::Sheet& sheet,
                                  std::uint32_t row, std::uint32_t col) {
    return wb.styles->get(sheet.style_at(row, col)).num_fmt.view();
}

// The position is zero-based and the name one-based: index 0 gives "Series1".
std::string default_name(std::size_t i) {
    return "Series" + std::to_string(i + 1);
}

// Joins the values with single spaces: "Q1" and 2024 give "Q1 2024". One empty value gives an
// empty string, which series_name then replaces with the default name.
std::string joined_display(const std::vector<Value>& values) {
    std::string out;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) out += ' ';
        out += value_display_text(values[k]);
    }
    return out;
}

// Whether a name text names a defined name (sheet-qualified or not).
bool names_defined_name(const model::Workbook& wb, std::uint64_t sheet, std::string_view text) {
    const std::size_t bang = text.find('!');
    if (bang == std::string_view::npos) return wb.find_name(text, sheet) != nullptr;
    std::string_view sheet_part = text.substr(0, bang);
    while (!sheet_part.empty() && sheet_part.front() == '\'') sheet_part.remove_prefix(1);
    while (!sheet_part.empty() && sheet_part.back() == '\'') sheet_part.remove_suffix(1);
    // A qualified name is looked up from the sheet it mentions, not from the chart's sheet.
    const auto idx = wb.sheet_index(sheet_part);
    return idx && wb.find_name(text.substr(bang + 1), *idx) != nullptr;
}

// Decides in a fixed order whether the stored text is a formula or a literal: a leading '=', a
// quoted literal, a sheet-qualified range, a defined name, and otherwise plain text. A bare "A1"
// that is no defined name therefore stays the literal name "A1", while "Sheet1!A1" is evaluated
// when Sheet1 exists. Blank results at each stage fall back to the default name.
std::string series_name(const model::Workbook& wb, std::uint64_t sheet,
                        const std::optional<std::string>& stored, std::size_t i) {
    if (!stored) return default_name(i);
    const std::string_view text = trim_white_space(*stored);
    if (text.empty()) return default_name(i);
    bool evaluate = false;
    if (text.front() == '=') {
        evaluate = true;
    } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string inner;
        const std::string_view body = text.substr(1, text.size() - 2);
        // A doubled quote inside the literal stands for one: the first is appended and its twin
        // skipped, so "a""b" becomes a"b.
        for (std::size_t k = 0; k < body.size(); ++k) {
            inner += body[k];
            if (body[k] == '"' && k + 1 < body.size() && body[k + 1] == '"') ++k;
        }
        return inner.empty() ? default_name(i) : inner;
    } else if (text.find('!') != std::string_view::npos && parse_sheet_range(wb, sheet, text)) {
        evaluate = true;
    } else if (names_defined_name(wb, sheet, text)) {
        evaluate = true;
    }
    if (!evaluate) return std::string(text);
    // An error result is not blank, so its literal becomes the series name.
    std::string name = joined_display(eval_series_text(wb, sheet, text));
    return name.empty() ? default_name(i) : name;
}

// The automatic colour covers three cases: no stored colour, one marked automatic, and one the
// theme cannot turn into RGB.
Rgba resolve_color(const model::Workbook& wb, const std::optional<model::Color>& color,
                   Rgba automatic) {
    if (!color || color->is_auto()) return automatic;
    if (const auto rgb = color->to_rgb(*wb.theme)) return to_rgba(*rgb);
    return automatic;
}

// The series' own kind wins, then the chart's. Only when neither gives a concrete kind does
// position decide: the first series becomes columns and the later ones lines. The result is never
// Combo, so drawing code need not handle it per series.
ChartKind effective_kind(const model::Chart& chart, const model::Series& s, std::size_t i) {
    if (s.kind && *s.kind != ChartKind::Combo) return *s.kind;
    if (chart.kind != ChartKind::Combo) return chart.kind;
    return i == 0 ? ChartKind::ColumnClustered : ChartKind::Line;
}

bool is_xy(ChartKind k) {
    return k == ChartKind::Scatter || k == ChartKind::ScatterLines || k == ChartKind::Bubble;
}

// The display texts of category values; numbers read from cells show through
// their cells' number formats.
std::vector<std::string> category_texts(
    const model::Workbook& wb, const std::optional<std::pair<std::uint64_t, RangeRef>>& range,
    const std::vector<Value>& values) {
    // The values carry no cell addresses, so each one's cell is recomputed from its index in the
    // range. Without an existing sheet there is no format to look up, and the general display text
    // is used.
    std::vector<std::string> texts;
    texts.reserve(values.size());
    const model::Sheet* sheet = range ? wb.find_sheet(range->first) : nullptr;
    const bool date1904 = wb.date_system == model::DateSystem::D1904;
    const std::uint64_t width =
        range ? std::uint64_t{range->second.end.col} - range->second.start.col + 1 : 1;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const Value& v = values[k];
        if (sheet == nullptr || !v.is_number()) {
            texts.push_back(value_display_text(v));
            continue;
        }
        // Values lie row by row. In B2:C3 the width is 2, so k = 3 gives one row down and one
        // column right of B2, which is C3.
        const std::uint64_t row = range->second.start.row + k / width;
        const std::uint64_t col = range->second.start.col + k % width;
        // The row grows with k, so both coordinates are checked against the grid limits before
        // they are narrowed to 32 bits and used for the style lookup.
        const std::string_view code =
            row <= kLastRow && col <= kLastCol
                ? cell_format_code(wb, *sheet, static_cast<std::uint32_t>(row),
                                   static_cast<std::uint32_t>(col))
                : std::string_view("General");
        // General, in any letter case, takes the same path as values without a cell, so both read
        // alike and no format is compiled.
        if (eq_ignore_ascii_case(code, "General")) {
            texts.push_back(value_display_text(v));
        } else {
            texts.push_back(numfmt::compile_number_format_cached(code)->render(v, date1904).text);
        }
    }
    return texts;
}

// Categories and their outer levels from one series' categories text.
void take_categories(const model::Workbook& wb, std::uint64_t sheet, const model::Series& s,
                     const std::vector<Value>& values, ResolvedChart& out) {
    // The caller has already checked that s.categories is set. The values were evaluated from that
    // same text, which is what lets their indexes be mapped back onto this range.
    const auto range = existing_range(wb, sheet, *s.categories);
    std::vector<std::string> texts = category_texts(wb, range, values);
    if (range) {
        const RangeRef& r = range->second;
        const bool whole_cols = r.start.row == 0 && r.end.row == kLastRow;
        const bool whole_rows = r.start.col == 0 && r.end.col == kLastCol;
        // Whole-column and whole-row references are never split into levels; they fall through to
        // the flat list at the end.
        if (!whole_cols && !whole_rows) {
            const std::size_t rows = std::size_t{r.end.row} - r.start.row + 1;
            const std::size_t cols = std::size_t{r.end.col} - r.start.col + 1;
            // The block's shape is only a first guess. The direction of the series' values decides
            // when they parse as a range, which settles square blocks: categories A2:B3 with
            // values C2:C3 run downwards, giving two levels of two texts.
            bool across = rows < cols;
            if (const auto vr = parse_sheet_range(wb, sheet, s.values)) {
                const RangeRef& v = vr->second;
                across =
                    std::uint64_t{v.end.row} - v.start.row < std::uint64_t{v.end.col} - v.start.col;
            }
            const std::size_t levels = across ? rows : cols;
            // The text count must match the block exactly, because at() indexes by row and column
            // and would run past the list if evaluation gave fewer values, for example after the
            // value cap.
            if (levels >= 2 && texts.size() == rows * cols) {
                // Text (a, b) of the block: row a, column b.
                auto at = [&](std::size_t a, std::size_t b) -> std::string& {
                    return texts[a * cols + b];
                };
                const std::size_t n = across ? cols : rows;
                std::vector<std::string> cats;
                cats.reserve(n);
                // The last row or column of the block holds the categories themselves; the lines
                // before it are outer levels.
                for (std::size_t k = 0; k < n; ++k)
                    cats.push_back(across ? at(rows - 1, k) : at(k, cols - 1));
                const std::size_t outer = std::min(levels - 1, kMaxCategoryLevels);
                for (std::size_t j = 0; j < outer; ++j) {
                    std::vector<std::string> level;
                    level.reserve(n);
                    const std::size_t line = levels - 2 - j;
                    for (std::size_t k = 0; k < n; ++k)
                        level.push_back(across ? at(line, k) : at(k, line));
                    out.category_levels.push_back(std::move(level));
                }
                out.categories = std::move(cats);
                return;
            }
        }
    }
    // Everything that is not a multi-level block keeps its texts as one flat list in evaluation
    // order.
    out.categories = std::move(texts);
}

ResolvedSeries resolve_series(const model::Workbook& wb, std::uint64_t sheet,
                              const model::Chart& chart, const model::Series& s, std::size_t i) {
    ResolvedSeries rs;
    rs.values = to_points(eval_series_text(wb, sheet, s.values));
    rs.name = series_name(wb, sheet, s.name, i);
    // The automatic colour depends on the position in the chart, so moving a series changes it
    // unless a colour is stored.
    rs.color = resolve_color(wb, s.color, accent_color(*wb.theme, i));
    rs.kind = effective_kind(chart, s, i);
    // Either kind is enough, so a scatter series inside a combo chart also gets x values from its
    // categories text.
    if ((is_xy(chart.kind) || is_xy(rs.kind)) && s.categories) {
        const std::vector<Value> xs = eval_series_text(wb, sheet, *s.categories);
        // A single text among the x values leaves x_values unset as a whole instead of marking
        // that one point invalid. An empty result contains no text, so x_values is then set but
        // empty.
        const bool any_text = std::ranges::any_of(xs, [](const Value& v) { return v.is_text(); });
        if (!any_text) rs.x_values = to_points(xs);
    }
    if (s.bubble_sizes) rs.bubble_sizes = to_points(eval_series_text(wb, sheet, *s.bubble_sizes));
    rs.trendlines.reserve(s.trendlines.size());
    // A trendline without its own colour takes the series' resolved colour, so rs.color must be
    // set before this loop.
    for (const model::Trendline& t : s.trendlines)
        rs.trendlines.push_back(ResolvedTrendline{t, resolve_color(wb, t.color, rs.color)});
    rs.number_format = "General";
    // Values that do not parse as one range, such as a computed formula, keep "General".
    if (const auto range = existing_range(wb, sheet, s.values)) {
        const RangeRef& r = range->second;
        rs.number_format = std::string(
            cell_format_code(wb, *wb.find_sheet(range->first), r.start.row, r.start.col));
    }
    rs.secondary = s.secondary;
    rs.smooth = s.smooth;
    return rs;
}

}  // namespace

ResolvedChart resolve_chart_data(const model::Workbook& workbook, std::uint64_t sheet,
                                 const model::Chart& chart) {
    ResolvedChart out;
    const std::size_t count = std::min(chart.series.size(), kMaxResolvedSeries);
    out.series.reserve(count);
    bool have_categories = false;
    // The first series whose categories text yields any value supplies the categories for the
    // whole chart. An unset or empty one passes the chance to the next series.
    for (std::size_t i = 0; i < count; ++i) {
        const model::Series& s = chart.series[i];
        out.series.push_back(resolve_series(workbook, sheet, chart, s, i));
        if (have_categories || !s.categories) continue;
        const std::vector<Value> values = eval_series_text(workbook, sheet, *s.categories);
        if (values.empty()) continue;
        take_categories(workbook, sheet, s, values, out);
        have_categories = true;
    }
    std::size_t n = 0;
    for (const ResolvedSeries& s : out.series) n = std::max(n, s.values.size());
    // Numbers stand in only when no series supplied categories: a longest series of three values
    // gives "1", "2", "3". A supplied list shorter than the data is not padded here; category_text
    // covers the missing indexes.
    if (!have_categories) {
        out.categories.reserve(n);
        for (std::size_t k = 1; k <= n; ++k) out.categories.push_back(std::to_string(k));
    }
    // The palette is no longer than the longest series, so a chart without values gets no point
    // colours.
    const std::size_t colors = std::min(n, kPointColorCount);
    out.point_colors.reserve(colors);
    for (std::size_t j = 0; j < colors; ++j)
        out.point_colors.push_back(accent_color(*workbook.theme, j));
    return out;
}

std::string category_text(const ResolvedChart& resolved, std::size_t index) {
    if (index < resolved.categories.size()) return resolved.categories[index];
    return std::to_string(index + 1);
}

}  // namespace calvix::chart
