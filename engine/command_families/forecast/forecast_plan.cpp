// engine/command_families/forecast/forecast_plan.cpp — the forecast sheet's options, its
// source ranges, the sorted history, the forecast start and the number of
// steps, checked in the order their messages are given.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <compare>
#include <nlohmann/json.hpp>
#include <string>

#include "core/cell_input.h"
#include "core/cell_ref.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/forecast/forecast_sheet.h"
#include "engine/command_families/format/format_handlers.h"
#include "engine/command_families/insert/table_args.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"
#include "functions/forecast/ets_series.h"
#include "model/date_system.h"
#include "model/styles/style_table.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using functions::forecast::EtsTimeline;

// Reads the parameters and the workbook into a ForecastPlan without changing the workbook. Control
// runs from read_options to find_source, which yields two cell lists paired by index;
// make_forecast_plan then turns these into sorted points, finds the timeline's step, and settles
// where the fit stops and how many steps follow. Each refusal returns at once, so the order of the
// checks decides which message a request with several faults gets. The step found from the history
// drives the later work on the start, the end and the future dates.
constexpr std::string_view kCommand = command_ids::kDataForecastSheet;

CommandError forecast_invalid(std::string message) {
    return CommandError::invalid_fmt(kCommand, std::move(message));
}

std::string backticked(std::string_view key) {
    return "`" + std::string(key) + "`";
}

// A number, or a text of one with any trailing "%" dropped (not applied).
calvix::Expected<std::optional<double>, CommandError> forecast_number_param(const Json& params,
                                                                            std::string_view key) {
    const Json* v = param_member(params, key);
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_number()) return v->get<double>();
    if (!v->is_string())
        return std::unexpected(forecast_invalid(backticked(key) + " is not a number"));
    std::string_view text = v->get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    while (!text.empty() && text.back() == '%') text.remove_suffix(1);
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    // The whole text must be consumed, so "12x" is refused. std::from_chars also reads "inf" and
    // "nan", which is why the callers' range checks must reject those too.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::unexpected(forecast_invalid(backticked(key) + " is not a number"));
    return x;
}

// A number, or a text typed as a cell entry that gives one (a date its
// serial).
calvix::Expected<std::optional<double>, CommandError> forecast_date_param(const Json& params,
                                                                          std::string_view key,
                                                                          bool date_1904) {
    const Json* v = param_member(params, key);
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_number()) return v->get<double>();
    if (!v->is_string())
        return std::unexpected(forecast_invalid(backticked(key) + " is not a number or a date"));
    const std::string& text = v->get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    // The workbook's date system is passed in because the same date has a different serial number
    // under the 1900 and 1904 systems.
    const CellInput input = parse_cell_input(text, date_1904);
    if (input.value.kind() != ValueKind::Number)
        return std::unexpected(
            forecast_invalid(backticked(key) + " is not a number or a date: " + backticked(text)));
    return input.value.as_number();
}

struct SheetRange {
    std::size_t sheet = 0;
    RangeRef range;
};

calvix::Expected<SheetRange, CommandError> forecast_range_param(const model::Workbook& book,
                                                                std::string_view text) {
    // A reference without a sheet name means the active sheet.
    SheetRange out{book.active_sheet.get(), {}};
    std::string_view ref = text;
    // The last "!" is the separator, since a sheet name may contain one itself while the range
    // after it can't.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        const std::string name = unquote_sheet_name(text.substr(0, bang));
        const std::optional<std::size_t> found = book.sheet_index(name);
        if (!found) return std::unexpected(forecast_invalid("no sheet named " + backticked(name)));
        out.sheet = *found;
        ref = text.substr(bang + 1);
    }
    const std::optional<RangeRef> parsed = parse_range_ref(ref);
    if (!parsed) return std::unexpected(forecast_invalid("not a range: " + backticked(text)));
    out.range = *parsed;
    const bool all_rows = out.range.start.row == 0 && out.range.end.row == kLastRow;
    const bool all_cols = out.range.start.col == 0 && out.range.end.col == kLastCol;
    // Whole columns or rows are cut to the used range, so that A:A doesn't list every row of the
    // sheet. If the used range ends at C13, A:A becomes A1:A13. Only the end moves; a range that
    // starts beyond the used cells shrinks to its first cell.
    if (all_rows || all_cols) {
        const std::optional<RangeRef> used = book.sheet(out.sheet).used_range();
        if (!used || used->end.row < out.range.start.row || used->end.col < out.range.start.col) {
            out.range.end = out.range.start;
        } else {
            out.range.end.row = std::min(out.range.end.row, used->end.row);
            out.range.end.col = std::min(out.range.end.col, used->end.col);
        }
    }
    return out;
}

bool is_text_at(const model::Sheet& sheet, CellRef c) {
    return sheet.value_at(c.row, c.col).kind() == ValueKind::Text;
}

// The fallback also serves a blank cell in a header row, which happens when only the other column
// has a text header.
std::string header_name(const model::Sheet& sheet, bool header, CellRef c,
                        std::string_view fallback) {
    if (header) {
        const Value v = sheet.value_at(c.row, c.col);
        if (v.kind() != ValueKind::Empty) return v.display_text();
    }
    return std::string(fallback);
}

// An index past the end, as when the source is only a header, gives General.
std::string effective_num_fmt(const model::Workbook& book, const model::Sheet& sheet,
                              const std::vector<CellRef>& cells, std::size_t index) {
    if (index >= cells.size()) return "General";
    const CellRef c = cells[index];
    return std::string(book.styles->get(sheet.style_at(c.row, c.col)).num_fmt.view());
}

bool same_point(double a, double b) {
    // The tolerance grows with the values but never falls below 1e-9: for serials near 45,000 it
    // is about 0.000045. This absorbs rounding in computed dates without merging neighbouring
    // days.
    return std::fabs(a - b) <= std::max({std::fabs(a), std::fabs(b), 1.0}) * 1e-9;
}

// Limits both the step count and the product of history rows and steps, and always allows at least
// one step. Raising n to 1 in the divisor avoids a division by zero for an empty history.
std::size_t max_forecast_periods(std::size_t n) {
    if (n > kMaxForecastProduct) return 1;
    return std::min(kMaxForecastPeriods, kMaxForecastProduct / std::max<std::size_t>(n, 1));
}

// The settings as the ETS functions take them. Seasonality 1 stands for automatic detection and 0
// for none; fill_missing is 1 to interpolate and 0 for zeros. An unset aggregate means average,
// and the argument is then omitted.
struct Options {
    std::uint32_t seasonality = 1;
    std::uint8_t fill_missing = 1;
    std::optional<std::uint8_t> aggregate;
    bool confidence_interval = true;
    double confidence = 0.95;
    ChartChoice chart = ChartChoice::Line;
    bool statistics = false;
};

calvix::Expected<Options, CommandError> read_options(const Json& params) {
    Options o;
    const Json* season = param_member(params, "seasonality");
    // Missing, null, empty and "auto" in any case all keep the default of 1.
    const bool detect =
        !season || season->is_null() ||
        (season->is_string() && (season->get_ref<const std::string&>().empty() ||
                                 ascii_lowercase(season->get<std::string>()) == "auto"));
    if (!detect) {
        auto x = forecast_number_param(params, "seasonality");
        if (!x) return std::unexpected(x.error());
        // The test for no value must come first because the others dereference it. A fraction such
        // as 12.5 fails the floor comparison, and so does NaN, so the cast below gets a whole
        // number in range.
        if (!*x || std::floor(**x) != **x || **x < 0 || **x > 8760)
            return std::unexpected(forecast_invalid(
                "`seasonality` is \"auto\", 0 (none) or a season length from 2 to 8,760"));
        o.seasonality = static_cast<std::uint32_t>(**x);
    }
    if (auto fill = param_str(params, "fillMissing", TextForm::NonEmpty)) {
        const std::string word = ascii_lowercase(*fill);
        if (word == "zero" || word == "zeros")
            o.fill_missing = 0;
        else if (word != "interpolate" && word != "interpolation")
            return std::unexpected(
                forecast_invalid("`fillMissing` is interpolate or zeros, not " + backticked(word)));
    }
    if (auto aggregate = param_str(params, "aggregate", TextForm::NonEmpty)) {
        static constexpr std::pair<std::string_view, std::uint8_t> kCodes[] = {
            {"count", 2}, {"counta", 3}, {"max", 4}, {"median", 5}, {"min", 6}, {"sum", 7}};
        const std::string word = ascii_lowercase(*aggregate);
        // "average" leaves the code unset, while "sum" sets 7 and so adds a third part to the
        // argument tail.
        if (word != "average") {
            const auto it = std::find_if(std::begin(kCodes), std::end(kCodes),
                                         [&](const auto& c) { return c.first == word; });
            if (it == std::end(kCodes))
                return std::unexpected(
                    forecast_invalid("unknown `aggregate`: " + backticked(word)));
            o.aggregate = it->second;
        }
    }
    o.confidence_interval = *param_bool(params, "confidenceInterval", o.confidence_interval);
    // The level is read only when bounds are wanted, so a bad `confidence` causes no error without
    // them.
    if (o.confidence_interval) {
        auto c = forecast_number_param(params, "confidence");
        if (!c) return std::unexpected(c.error());
        double level = c->value_or(0.95);
        // A level of 1 or more is taken as a percentage: 95 becomes 0.95, while 0.95 stays as it
        // is. 100 becomes exactly 1 and is refused. The negated test below also refuses NaN.
        if (level >= 1) level /= 100;
        if (!(level > 0 && level < 1))
            return std::unexpected(
                forecast_invalid("`confidence` is between 0 and 1 (or 0 and 100%)"));
        o.confidence = level;
    }
    if (auto chart = param_str(params, "chart", TextForm::NonEmpty)) {
        const std::string word = ascii_lowercase(*chart);
        if (word == "column")
            o.chart = ChartChoice::Column;
        else if (word != "line")
            return std::unexpected(
                forecast_invalid("`chart` is line or column, not " + backticked(word)));
    }
    o.statistics = *param_bool(params, "statistics", o.statistics);
    return o;
}

// The cells of the two lines, matched by index: timeline[i] belongs to values[i]. One sheet index
// serves both lists.
struct Source {
    std::size_t sheet = 0;
    std::vector<CellRef> timeline;
    std::vector<CellRef> values;
};

// Two explicit ranges are used if given. Otherwise a single block supplies them, its first column
// as the timeline and its second as the values.
calvix::Expected<Source, CommandError> find_source(const Document& doc, const Json& params) {
    const model::Workbook& book = doc.workbook();
    const std::optional<std::string_view> timeline =
        param_str(params, "timeline", TextForm::NonEmpty);
    const std::optional<std::string_view> values = param_str(params, "values", TextForm::NonEmpty);
    if (timeline.has_value() != values.has_value())
        return std::unexpected(forecast_invalid("give both `timeline` and `values`, or neither"));
    SheetRange t, v;
    if (timeline) {
        auto tr = forecast_range_param(book, *timeline);
        if (!tr) return std::unexpected(tr.error());
        auto vr = forecast_range_param(book, *values);
        if (!vr) return std::unexpected(vr.error());
        // The plan reads values, headers and formats through a single sheet reference, so ranges
        // on two sheets can't be served.
        if (tr->sheet != vr->sheet)
            return std::unexpected(
                forecast_invalid("the timeline and the values must be on one sheet"));
        t = *tr;
        v = *vr;
    } else {
        SheetRange block{book.active_sheet.get(), {}};
        if (const std::optional<std::string_view> range =
                param_str(params, "range", TextForm::NonEmpty)) {
            auto r = forecast_range_param(book, *range);
            if (!r) return std::unexpected(r.error());
            block = *r;
        } else {
            const Selection& sel = doc.selection;
            // Without a `range`, the last selected range is used if it spans more than one cell. A
            // single selected cell instead stands for the region around the active cell.
            if (!sel.ranges.empty() && !(sel.ranges.back().start == sel.ranges.back().end)) {
                block.range = sel.ranges.back();
            } else if (const model::Sheet* sheet = book.find_sheet(block.sheet)) {
                block.range = current_region(*sheet, sel.active.row, sel.active.col);
            }
        }
        RangeRef r = block.range;
        // The corners may come in either order, so they are sorted before the columns are picked
        // by offset from the start.
        if (r.start.row > r.end.row) std::swap(r.start.row, r.end.row);
        if (r.start.col > r.end.col) std::swap(r.start.col, r.end.col);
        if (r.start.col == r.end.col)
            return std::unexpected(CommandError::message(
                "Select a timeline column and a values column for the forecast."));
        // A1:C13 gives A1:A13 as the timeline and B1:B13 as the values; columns past the second
        // are ignored.
        t = {block.sheet, RangeRef{r.start, CellRef{r.end.row, r.start.col}}};
        v = {block.sheet,
             RangeRef{CellRef{r.start.row, r.start.col + 1}, CellRef{r.end.row, r.start.col + 1}}};
    }
    auto tc = format::range_line_cells(t.range);
    if (!tc) return std::unexpected(tc.error());
    auto vc = format::range_line_cells(v.range);
    if (!vc) return std::unexpected(vc.error());
    // Equal lengths let make_forecast_plan walk both lists with one index without running past the
    // end of either.
    if (tc->size() != vc->size())
        return std::unexpected(
            forecast_invalid("the timeline and the values need the same number of cells"));
    return Source{t.sheet, std::move(*tc), std::move(*vc)};
}

// The headers with a repeated one (ASCII case ignored) numbered from 2.
void make_headers_unique(std::vector<std::string>& headers) {
    for (std::size_t i = 1; i < headers.size(); ++i) {
        const std::string base = headers[i];
        const auto taken = [&] {
            return std::any_of(
                headers.begin(), headers.begin() + static_cast<std::ptrdiff_t>(i),
                [&](const std::string& h) { return eq_ignore_ascii_case(h, headers[i]); });
        };
        // Each try starts again from the base, so a third "Sales" becomes "Sales3" and not
        // "Sales23". The loop ends because only a finite number of earlier headers can be taken.
        for (std::size_t k = 2; taken(); ++k) headers[i] = base + std::to_string(k);
    }
}

}  // namespace

// The result is complete enough for write_forecast_sheet to work without the parameters or the
// source cells.
calvix::Expected<ForecastPlan, CommandError> make_forecast_plan(const Engine& engine,
                                                                const Json& params) {
    static const Json kEmpty = Json::object();
    // Parameters that aren't an object count as empty, so the defaults and the current selection
    // apply.
    const Json& p = params.is_object() ? params : kEmpty;
    auto options = read_options(p);
    if (!options) return std::unexpected(options.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    auto source = find_source(**doc, p);
    if (!source) return std::unexpected(source.error());
    const model::Workbook& book = (*doc)->workbook();
    if (book.protected_structure)
        return std::unexpected(
            CommandError::protection("The workbook is protected and cannot be changed."));
    const bool date_1904 = book.date_system == model::DateSystem::D1904;
    const model::Sheet& sheet = book.sheet(source->sheet);

    ForecastPlan plan;
    const std::vector<CellRef>& tcells = source->timeline;
    const std::vector<CellRef>& vcells = source->values;
    // Text in either first cell makes the first pair a header for both columns. Checking the
    // timeline for emptiness is enough, as find_source returns lists of equal length.
    const bool header =
        !tcells.empty() && (is_text_at(sheet, tcells[0]) || is_text_at(sheet, vcells[0]));
    const std::string timeline_header =
        tcells.empty() ? "Timeline" : header_name(sheet, header, tcells[0], "Timeline");
    const std::string values_header =
        vcells.empty() ? "Values" : header_name(sheet, header, vcells[0], "Values");
    for (std::size_t i = header ? 1 : 0; i < tcells.size(); ++i) {
        const Value t = sheet.value_at(tcells[i].row, tcells[i].col);
        const Value v = sheet.value_at(vcells[i].row, vcells[i].col);
        // A pair that is blank on both sides is skipped, but a blank timeline cell beside a value
        // is refused by the next test.
        if (t.kind() == ValueKind::Empty && v.kind() == ValueKind::Empty) continue;
        if (t.kind() != ValueKind::Number)
            return std::unexpected(CommandError::message(
                "The timeline must hold numbers or dates (" + tcells[i].to_a1() + " isn't one)."));
        // Text, errors and other non-numbers count as missing values. The point itself stays, so
        // its date still takes part in the timeline.
        plan.points.push_back(
            HistoryPoint{t.as_number(), v.kind() == ValueKind::Number ? v : Value::empty()});
    }
    // Stable sorting keeps points with the same timeline value in source order. std::strong_order
    // places every double, NaN included, so the comparison remains valid for the sort.
    std::stable_sort(plan.points.begin(), plan.points.end(), [](const auto& a, const auto& b) {
        return std::strong_order(a.timeline, b.timeline) < 0;
    });
    // Repeated timeline values are dropped for step detection only: 1, 2, 2, 3 is checked as 1, 2,
    // 3 while all four points stay in the plan. Comparing with the last entry alone works because
    // the points are sorted.
    std::vector<double> distinct;
    for (const HistoryPoint& point : plan.points)
        if (distinct.empty() || distinct.back() != point.timeline)
            distinct.push_back(point.timeline);
    std::optional<EtsTimeline> step =
        functions::forecast::detect_timeline_step(distinct, date_1904);
    std::optional<double> last_position;
    if (step) last_position = functions::forecast::timeline_position(*step, distinct.back());
    if (!step || !last_position || !std::isfinite(*last_position))
        return std::unexpected(
            CommandError::message("The timeline needs at least two points a constant step apart."));
    // The last point's position is rounded to a whole index and stored in the step before the date
    // calls below. `end` is later measured from this index.
    step->last_index = static_cast<std::int64_t>(std::llround(*last_position));
    const auto is_number = [](const HistoryPoint& point) {
        return point.value.kind() == ValueKind::Number;
    };
    if (std::none_of(plan.points.begin(), plan.points.end(), is_number))
        return std::unexpected(CommandError::message("There are no values to forecast."));

    // `end` is read before `forecastStart`, so its error is reported first when both are
    // malformed.
    auto end = forecast_date_param(p, "end", date_1904);
    if (!end) return std::unexpected(end.error());
    auto start = forecast_date_param(p, "forecastStart", date_1904);
    if (!start) return std::unexpected(start.error());

    const std::size_t n = plan.points.size();
    // Unless an earlier start is given, the whole history is fitted.
    plan.fitted = n;
    if (*start) {
        const double s = **start;
        const std::optional<double> after = functions::forecast::date_series_nth(*step, 1);
        // A start at the last point or one step after it holds nothing back. For a history of 1 to
        // 12, both 12 and 13 keep all twelve points in the fit.
        if (!same_point(s, plan.points.back().timeline) && !(after && same_point(s, *after))) {
            // The first match is taken, so when the start's timeline value is repeated, all of its
            // points are held back together.
            const auto found = std::find_if(
                plan.points.begin(), plan.points.end(),
                [&](const HistoryPoint& point) { return same_point(point.timeline, s); });
            if (found == plan.points.end())
                return std::unexpected(forecast_invalid(
                    "`forecastStart` is not on the timeline (it is a point of the history, before "
                    "its last point)"));
            // Missing values don't count, so there may be more than two points before the start
            // and still too few numbers.
            if (std::count_if(plan.points.begin(), found, is_number) < 2)
                return std::unexpected(CommandError::message(
                    "The forecast start needs at least two values before it to fit the forecast."));
            // The index of the start is also the number of points before it. For a history of 1 to
            // 12, a start of 9 gives 8 fitted points, and point 9 is the first to get a forecast.
            plan.fitted = static_cast<std::size_t>(found - plan.points.begin());
        }
    }

    const std::size_t limit = max_forecast_periods(n);
    // A given `end` decides the step count, and `periods` is then not read at all.
    if (*end) {
        const std::optional<double> at = functions::forecast::timeline_position(*step, **end);
        // An end without a position becomes NaN, so one finiteness test covers both kinds of
        // failure.
        const double k = at ? *at - static_cast<double>(step->last_index) : NAN;
        if (!std::isfinite(k))
            return std::unexpected(forecast_invalid("`end` is not on the timeline"));
        if (k < 1e-9)
            return std::unexpected(CommandError::message(
                "The forecast end must be after the last point of the timeline."));
        // An end between two points is rounded up to the next one: 2.5 steps make 3. The small
        // allowance keeps a rounding error such as 3.0000000001 from adding a fourth step. The
        // limit is compared as a double before the cast.
        const double steps = std::ceil(k - 1e-9);
        if (steps > static_cast<double>(limit))
            return std::unexpected(forecast_invalid("at most " + std::to_string(limit) +
                                                    " forecast steps for this much history"));
        plan.periods = static_cast<std::size_t>(steps);
    } else {
        auto given = forecast_number_param(p, "periods");
        if (!given) return std::unexpected(given.error());
        if (!*given) {
            // The default is a third of the history rows, rounded up: 12 rows give 4 steps and 13
            // give 5. It is capped at the limit and is never below 1.
            plan.periods = std::max<std::size_t>(std::min((n + 2) / 3, limit), 1);
        } else {
            const double x = **given;
            // Written as a negation so that NaN is refused too. A fraction is rounded up, so 2.5
            // gives 3 steps, and the limit is checked on the rounded number.
            if (!(x >= 1) || std::ceil(x) > static_cast<double>(limit))
                return std::unexpected(forecast_invalid("`periods` is from 1 to " +
                                                        std::to_string(limit) + " for " +
                                                        std::to_string(n) + " rows of history"));
            plan.periods = static_cast<std::size_t>(std::ceil(x));
        }
    }
    // Fills one date per period, the count the writer relies on. A step with no valid date refuses
    // the whole request.
    for (std::size_t k = 1; k <= plan.periods; ++k) {
        const std::optional<double> date =
            functions::forecast::date_series_nth(*step, static_cast<std::int64_t>(k));
        if (!date) return std::unexpected(forecast_invalid("the forecast runs past the last date"));
        plan.dates.push_back(*date);
    }

    // The first data cell's number format serves the entire column; a header cell's format would
    // say nothing about the numbers.
    const std::size_t first_data = header ? 1 : 0;
    plan.timeline_format = effective_num_fmt(book, sheet, tcells, first_data);
    plan.values_format = effective_num_fmt(book, sheet, vcells, first_data);
    plan.sheet_name = book.next_sheet_name();
    plan.table_name = next_table_name(book);
    // The chart takes the id the workbook offers and the table normally the one after it, as the
    // workbook is not asked for a second.
    auto id = book.next_object_id();
    if (!id) return std::unexpected(CommandError::message(id.error()));
    plan.chart_id = *id;
    plan.table_id = *id == UINT32_MAX ? *id : *id + 1;
    // This text is pasted unchanged into the formulas, so its order must match the functions' last
    // arguments: seasonality, missing-value handling, then the optional aggregate.
    plan.arg_tail =
        std::to_string(options->seasonality) + ',' + std::to_string(options->fill_missing);
    if (options->aggregate) plan.arg_tail += ',' + std::to_string(*options->aggregate);
    plan.confidence = options->confidence;
    plan.confidence_interval = options->confidence_interval;
    plan.statistics = options->statistics;
    plan.chart = options->chart;
    // The order fixes the sheet's columns: the writer puts forecasts at index 2 and the bounds at
    // 3 and 4, and takes its column count from this list.
    plan.headers = {timeline_header, values_header, "Forecast(" + values_header + ")"};
    if (plan.confidence_interval) {
        plan.headers.push_back("Lower Confidence Bound(" + values_header + ")");
        plan.headers.push_back("Upper Confidence Bound(" + values_header + ")");
    }
    // Runs after the bound headers are added, since a source header could already read like one of
    // the generated names.
    make_headers_unique(plan.headers);
    // The new sheet goes before the active sheet, which need not be the sheet the data came from.
    plan.insert_before = book.active_sheet.get();
    return plan;
}

}  // namespace calvix::engine
