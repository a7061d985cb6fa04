// engine/cond_format/cond_format_style.cpp — evaluating a sheet's conditional
// formats for one cell.
#include "engine/cond_format/cond_format_style.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "calc/pass/eval_formula.h"
#include "core/compare_values.h"
#include "core/date_serial.h"
#include "core/plain_evaluation.h"
#include "core/unicode.h"
#include "engine/cond_format/cf_value.h"
#include "engine/cond_format/rule_parts.h"
#include "engine/helpers/cond_format_parts.h"
#include "engine/helpers/used_range.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// A value's text for the text rules: an error's literal, else to_text, else "".
std::string cell_text(const Value& v) {
    if (v.is_error()) return std::string(error_literal(v.as_error()));
    auto text = v.to_text();
    return text ? std::move(*text) : std::string();
}

bool blank_text(std::string_view t) {
    return trim_white_space_start(t).empty();
}

// Reads the positions of one range, clipped to the used range, row by row
// and at most kCfStatsPositionsPerRange of them; true when positions were
// left unread.
template <class F>
bool for_each_position(const model::Sheet& sheet, const RangeRef& range, F&& fn) {
    static const Value kEmpty;
    const std::optional<RangeRef> clipped = clip_to_used_range(sheet, range);
    if (!clipped) return false;
    const RangeRef& r = *clipped;
    std::uint64_t left = kCfStatsPositionsPerRange;
    for (std::uint64_t row = r.start.row; row <= r.end.row; ++row)
        for (std::uint64_t col = r.start.col; col <= r.end.col; ++col) {
            if (left-- == 0) return true;
            const Value* v = sheet.value_ref_at(static_cast<std::uint32_t>(row),
                                                static_cast<std::uint32_t>(col));
            fn(v ? *v : kEmpty);
        }
    return false;
}

bool counts_texts(const model::CondFormat& format) {
    const model::CfRule::Kind kind = format.rule.kind();
    return kind == model::CfRule::Kind::Duplicate || kind == model::CfRule::Kind::Unique;
}

std::uint64_t bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// Whether two numbers a < b may show the same General text (15 significant
// digits): only when they lie within one unit of the fifteenth digit.
bool may_share_text(double a, double b) {
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return b - a <= scale * 2e-14;
}

// Duplicate and Unique: for each distinct number, how many cells show its
// text. Numbers of one text form one run of the sorted list, so texts are
// formatted only where two neighbours may share one; when texts were read
// too (or positions were left unread), the numbers' texts join the text
// tally and each number takes its text's whole count.
void count_number_texts(CfRuleStats& stats, bool with_text_table) {
    const std::vector<double>& xs = stats.numbers;
    // Calls fn(first, end, starts_group) for each run of one bit pattern.
    const auto for_each_run = [&](auto&& fn) {
        for (std::size_t i = 0; i < xs.size();) {
            std::size_t j = i + 1;
            while (j < xs.size() && bits(xs[j]) == bits(xs[i])) ++j;
            const bool joins =
                i > 0 && may_share_text(xs[i - 1], xs[i]) &&
                cell_text(Value::number(xs[i - 1])) == cell_text(Value::number(xs[i]));
            fn(i, j, !joins);
            i = j;
        }
    };
    std::size_t runs = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) runs += i == 0 || bits(xs[i]) != bits(xs[i - 1]);
    std::vector<std::uint64_t> group_count;
    group_count.reserve(runs);
    for_each_run([&](std::size_t i, std::size_t j, bool starts) {
        if (starts) group_count.push_back(0);
        group_count.back() += j - i;
    });
    if (with_text_table) {
        stats.text_counts.reserve(stats.text_counts.distinct() + group_count.size());
        std::size_t g = 0;
        for_each_run([&](std::size_t i, std::size_t, bool starts) {
            if (!starts) return;
            const std::string text = lowercase_full(cell_text(Value::number(xs[i])));
            stats.text_counts.add(text, group_count[g]);
            group_count[g++] = stats.text_counts.count(text);
        });
    }
    stats.number_counts.reserve(runs);
    std::size_t g = 0;
    for_each_run([&](std::size_t i, std::size_t, bool starts) {
        if (starts && i > 0) ++g;
        if (!NumberBitsSlots::is_free(bits(xs[i])))
            stats.number_counts.insert(bits(xs[i]), group_count[g]);
    });
}

// The figures of `format`. Rules over the same ranges share one reading:
// the sorted numbers of one already in the cache are taken over instead of
// reading and sorting again.
CfRuleStats compute_stats(const CfStatsCache* cache, const std::vector<model::CondFormat>& formats,
                          const model::Sheet& sheet, const model::CondFormat& format) {
    CfRuleStats stats;
    const bool by_text = counts_texts(format);
    const CfRuleStats* sibling = nullptr;
    if (cache != nullptr)
        for (const auto& [position, other] : cache->stats) {
            if (position < formats.size() && formats[position].ranges == format.ranges) {
                sibling = &other;
                break;
            }
        }
    if (sibling) {
        stats.numbers = sibling->numbers;
        stats.other_values = sibling->other_values;
        stats.unread = sibling->unread;
    }
    // Texts must be read unless the sibling saw numbers alone.
    const bool read_texts = by_text && (!sibling || stats.other_values > 0 || stats.unread);
    if (!sibling || read_texts) {
        // No more numbers than stored and spilled cells.
        if (!sibling) stats.numbers.reserve(sheet.cells().len() + sheet.spill_values->size());
        std::uint64_t others = 0;
        bool unread = false;
        for (const RangeRef& range : format.ranges)
            unread |= for_each_position(sheet, range, [&](const Value& v) {
                if (v.is_number()) {
                    if (!sibling) stats.numbers.push_back(v.as_number());
                } else if (!v.is_empty()) {
                    ++others;
                    if (by_text) stats.text_counts.add(lowercase_full(cell_text(v)));
                }
            });
        stats.other_values = others;
        stats.unread = unread;
        if (!sibling) std::sort(stats.numbers.begin(), stats.numbers.end());
    }
    if (by_text) count_number_texts(stats, stats.unread || stats.text_counts.distinct() > 0);
    const double count = static_cast<double>(std::max<std::size_t>(stats.numbers.size(), 1));
    double sum = 0.0;
    for (double x : stats.numbers) sum += x;
    stats.mean = sum / count;
    double squares = 0.0;
    for (double x : stats.numbers) squares += (x - stats.mean) * (x - stats.mean);
    stats.std_dev = std::sqrt(squares / count);
    return stats;
}

bool needs_stats(model::CfRule::Kind kind) {
    switch (kind) {
        case model::CfRule::Kind::Duplicate:
        case model::CfRule::Kind::Unique:
        case model::CfRule::Kind::Top10:
        case model::CfRule::Kind::AboveAverage:
        case model::CfRule::Kind::ColorScale:
        case model::CfRule::Kind::DataBar:
        case model::CfRule::Kind::IconSet:
            return true;
        default:
            return false;
    }
}

// A clock that tells whether anything read it: a value worked out without
// reading it stays what it is while the workbook does.
class WatchedClock final : public Clock {
  public:
    explicit WatchedClock(const Clock& inner) noexcept : inner_(inner) {}
    std::optional<double> now_millis() const override {
        read_ = true;
        return inner_.now_millis();
    }
    bool read() const noexcept { return read_; }

  private:
    const Clock& inner_;
    mutable bool read_ = false;
};

// Whether a value is small enough to keep for every cell: arrays and long
// texts are worked out again when asked for, so the cache stays small
// whatever the rules give.
bool small_enough_to_keep(const Value& value) {
    if (value.is_array()) return false;
    return !value.is_text() || value.as_text().size() <= kCfKeptTextBytes;
}

// Keeps a formula's value; the cache only saves work, so running out of
// room (or memory) drops what it kept and the value is given all the same.
void keep_result(CfStatsCache& cache, const CfStatsCache::ResultKey& key, const Value& value) {
    if (!small_enough_to_keep(value)) return;
    try {
        if (cache.results.size() >= kCfKeptResults) cache.results.clear();
        cache.results.emplace(key, value);
    } catch (const std::bad_alloc&) {
        cache.results.clear();
    }
}

// The value of a rule formula at the cell: the kept one, else `evaluate`
// called with the clock to read, its value kept unless it read the clock.
template <class F>
Value kept_or_evaluated(CfStatsCache& cache, std::size_t position, std::uint8_t formula,
                        std::uint32_t row, std::uint32_t col, const Clock& clock, F&& evaluate) {
    if (plain_evaluation(SpeedDevice::CondFormatResults)) return evaluate(clock);
    const CfStatsCache::ResultKey key{(static_cast<std::uint64_t>(position) << 8) | formula,
                                      (static_cast<std::uint64_t>(row) << 32) | col};
    if (const auto hit = cache.results.find(key); hit != cache.results.end()) return hit->second;
    const WatchedClock watched(clock);
    Value value = evaluate(static_cast<const Clock&>(watched));
    if (!watched.read()) keep_result(cache, key, value);
    return value;
}

// Everything one cell's evaluation shares across its rules.
struct CellContext {
    const model::Workbook& workbook;
    std::uint64_t sheet_index;
    const model::Sheet& sheet;
    std::uint32_t row, col;
    const Value& value;
    const Clock& clock;
    CfStatsCache& cache;

    // The cell's text and its lower-case form, made the first time a rule
    // asks: number rules never pay for formatting the value.
    const std::string& text() const {
        if (!text_) text_ = cell_text(value);
        return *text_;
    }
    const std::string& lower_text() const {
        if (!lower_) lower_ = lowercase_full(text());
        return *lower_;
    }

    mutable std::optional<std::string> text_ = {};
    mutable std::optional<std::string> lower_ = {};
};

// How many cells of the rule's ranges show the cell's text.
std::uint64_t text_count(const CellContext& c, const CfRuleStats& stats) {
    if (c.value.is_number()) {
        const std::uint64_t key = bits(c.value.as_number());
        if (!NumberBitsSlots::is_free(key))
            if (const std::uint64_t* n = stats.number_counts.find(key)) return *n;
    }
    return stats.text_counts.count(c.lower_text());
}

// Where a rule's formulas are written: the rule's position in the sheet's
// list and the cell its relative references are written for.
struct RulePlace {
    std::size_t position = 0;
    CellRef base;
};

// Rule formula `formula` (0 or 1) of the rule at `place`, split into its
// parts that are the same at every cell, worked out once for the version
// the cache serves. Parts that read the clock (none can, as the split goes)
// would not be kept.
std::shared_ptr<const RuleFormulaParts> rule_parts(const CellContext& c, std::string_view text,
                                                   RulePlace place, std::uint8_t formula,
                                                   const Clock& clock) {
    const std::uint64_t key = (static_cast<std::uint64_t>(place.position) << 8) | formula;
    if (const auto hit = c.cache.parts.find(key); hit != c.cache.parts.end()) return hit->second;
    const WatchedClock watched(clock);
    auto made = std::make_shared<const RuleFormulaParts>(
        split_rule_formula(c.workbook, c.sheet_index, place.base, text, watched));
    ++c.cache.splits;
    if (!watched.read()) {
        try {
            c.cache.parts.emplace(key, made);
        } catch (const std::bad_alloc&) {
            // Not kept: the next cell splits the formula again.
        }
    }
    return made;
}

// Rule formula `formula` (0 or 1) moved from the base cell to this cell and
// evaluated there; #NAME? when it does not parse. Kept in the cache per
// cell: the same cell drawn again evaluates nothing.
Value eval_moved(const CellContext& c, std::string_view text, RulePlace place,
                 std::uint8_t formula) {
    return kept_or_evaluated(c.cache, place.position, formula, c.row, c.col, c.clock,
                             [&](const Clock& clock) {
                                 const std::shared_ptr<const RuleFormulaParts> parts =
                                     rule_parts(c, text, place, formula, clock);
                                 return eval_rule_formula_at(*parts, c.workbook, c.sheet_index,
                                                             place.base, c.row, c.col, clock);
                             });
}

bool cell_is_matches(const CellContext& c, const model::CfRule::CellIs& rule, RulePlace place) {
    if (c.value.is_error()) return false;
    const Value a = eval_moved(c, rule.a, place, 0);
    const Ordering va = compare_values(c.value, a);
    using Op = model::RuleOperator;
    switch (rule.op) {
        case Op::Equal:
            return va == Ordering::Equal;
        case Op::NotEqual:
            return va != Ordering::Equal;
        case Op::Greater:
            return va == Ordering::Greater;
        case Op::Less:
            return va == Ordering::Less;
        case Op::GreaterOrEqual:
            return va != Ordering::Less;
        case Op::LessOrEqual:
            return va != Ordering::Greater;
        case Op::Between:
        case Op::NotBetween:
            break;
    }
    const Value b = rule.b ? eval_moved(c, *rule.b, place, 1) : Value();
    const bool a_low = compare_values(a, b) != Ordering::Greater;
    const Value& low = a_low ? a : b;
    const Value& high = a_low ? b : a;
    const bool inside = compare_values(c.value, low) != Ordering::Less &&
                        compare_values(c.value, high) != Ordering::Greater;
    return rule.op == Op::Between ? inside : !inside;
}

bool time_period_matches(const CellContext& c, std::string_view period) {
    if (!c.value.is_number()) return false;
    const bool d1904 = model::is_1904(c.workbook.date_system);
    // The local civil date, as TODAY() gives it, so a rule agrees with the
    // =TODAY() cells beside it.
    double today = std::floor(calc::current_serial(c.clock));
    if (d1904) today -= 1462.0;
    const double d = std::floor(c.value.as_number());
    const auto today_parts = serial_to_datetime(d1904, today);
    if (period == "today") return d == today;
    if (period == "yesterday") return d == today - 1;
    if (period == "tomorrow") return d == today + 1;
    if (period == "last7Days") return d > today - 7 && d <= today;
    if (!today_parts) return false;
    const double week = today - today_parts->weekday;
    if (period == "thisWeek") return d >= week && d < week + 7;
    if (period == "lastWeek") return d >= week - 7 && d < week;
    if (period == "nextWeek") return d >= week + 7 && d < week + 14;
    int offset = 0;
    if (period == "lastMonth")
        offset = -1;
    else if (period == "nextMonth")
        offset = 1;
    else if (period != "thisMonth")
        return false;
    std::optional<std::pair<std::int32_t, std::int32_t>> date;
    if (const auto parts = serial_to_datetime(d1904, d))
        date = std::pair(parts->year, parts->month);
    return in_month_at_offset(today_parts->year, today_parts->month, date, offset);
}

std::string lower_rule_text(std::string_view t) {
    return lowercase_full(t);
}

// Whether a style-bearing rule matches the cell.
bool style_rule_matches(const CellContext& c, const model::CfRule& rule, RulePlace place,
                        const CfRuleStats* stats) {
    const Value& v = c.value;
    return std::visit(
        [&]<class R>(const R& r) -> bool {
            using K = model::CfRule;
            if constexpr (std::is_same_v<R, K::CellIs>) {
                return cell_is_matches(c, r, place);
            } else if constexpr (std::is_same_v<R, K::Expression>) {
                const auto b = eval_moved(c, r.formula, place, 0).to_bool();
                return b && *b;
            } else if constexpr (std::is_same_v<R, K::ContainsText>) {
                return !v.is_error() &&
                       c.lower_text().find(lower_rule_text(r.text)) != std::string::npos;
            } else if constexpr (std::is_same_v<R, K::NotContainsText>) {
                return v.is_error() ||
                       c.lower_text().find(lower_rule_text(r.text)) == std::string::npos;
            } else if constexpr (std::is_same_v<R, K::BeginsWith>) {
                return !v.is_error() && c.lower_text().starts_with(lower_rule_text(r.text));
            } else if constexpr (std::is_same_v<R, K::EndsWith>) {
                return !v.is_error() && c.lower_text().ends_with(lower_rule_text(r.text));
            } else if constexpr (std::is_same_v<R, K::Blanks>) {
                return v.is_empty() || blank_text(c.text());
            } else if constexpr (std::is_same_v<R, K::NoBlanks>) {
                return !v.is_empty() && !blank_text(c.text());
            } else if constexpr (std::is_same_v<R, K::Errors>) {
                return v.is_error();
            } else if constexpr (std::is_same_v<R, K::NoErrors>) {
                return !v.is_error();
            } else if constexpr (std::is_same_v<R, K::Duplicate> || std::is_same_v<R, K::Unique>) {
                if (v.is_empty() || !stats) return false;
                const std::uint64_t n = text_count(c, *stats);
                return std::is_same_v<R, K::Duplicate> ? n >= 2 : n == 1;
            } else if constexpr (std::is_same_v<R, K::Top10>) {
                if (!v.is_number() || !stats || stats->numbers.empty()) return false;
                const std::size_t count = stats->numbers.size();
                std::size_t n = r.rank;
                if (r.percent)
                    n = std::max<std::size_t>(
                        1, static_cast<std::size_t>(std::floor(
                               static_cast<double>(r.rank) * static_cast<double>(count) / 100.0)));
                n = std::clamp<std::size_t>(n, 1, count);
                const double x = v.as_number();
                return r.bottom ? x <= stats->numbers[n - 1] : x >= stats->numbers[count - n];
            } else if constexpr (std::is_same_v<R, K::AboveAverage>) {
                if (!v.is_number() || !stats) return false;
                const double shift = r.std_dev * stats->std_dev;
                const double threshold = r.below ? stats->mean - shift : stats->mean + shift;
                const double x = v.as_number();
                return (r.below ? x < threshold : x > threshold) || (r.equal && x == threshold);
            } else if constexpr (std::is_same_v<R, K::TimePeriod>) {
                return time_period_matches(c, r.period);
            } else {
                return false;
            }
        },
        rule.data);
}

// Later matching rules fill in only what the result still lacks.
void merge_style(model::Style& into, const model::Style& from) {
    if (into.font.color.is_auto()) into.font.color = from.font.color;
    into.font.bold = into.font.bold || from.font.bold;
    into.font.italic = into.font.italic || from.font.italic;
    into.font.strike = into.font.strike || from.font.strike;
    if (into.font.underline == model::Underline::None) into.font.underline = from.font.underline;
    model::BorderLine* sides[] = {&into.borders.left,      &into.borders.right,
                                  &into.borders.top,       &into.borders.bottom,
                                  &into.borders.diag_down, &into.borders.diag_up};
    const model::BorderLine* others[] = {&from.borders.left,      &from.borders.right,
                                         &from.borders.top,       &from.borders.bottom,
                                         &from.borders.diag_down, &from.borders.diag_up};
    for (std::size_t i = 0; i < 6; ++i)
        if (sides[i]->style == model::BorderStyle::None) *sides[i] = *others[i];
    if (into.num_fmt.view() == "General") into.num_fmt = from.num_fmt;
    if (into.fill.pattern == model::PatternType::None) into.fill = from.fill;
}

std::uint8_t channel(double low, double high, double t) {
    return static_cast<std::uint8_t>(std::clamp(std::round(low + (high - low) * t), 0.0, 255.0));
}

model::Rgb blend(const ScaleStop& a, const ScaleStop& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {channel(a.r, b.r, t), channel(a.g, b.g, t), channel(a.b, b.b, t)};
}

model::Rgb scale_colour(const std::vector<ScaleStop>& stops, double v) {
    if (stops.size() == 3) {
        const ScaleStop &first = stops[0], &mid = stops[1], &last = stops[2];
        if (v <= mid.value) {
            const double t =
                mid.value > first.value ? (v - first.value) / (mid.value - first.value) : 0.0;
            return blend(first, mid, t);
        }
        const double t = last.value > mid.value ? (v - mid.value) / (last.value - mid.value) : 1.0;
        return blend(mid, last, t);
    }
    if (stops.size() == 2) {
        const double t = stops[1].value > stops[0].value
                             ? (v - stops[0].value) / (stops[1].value - stops[0].value)
                             : 0.0;
        return blend(stops[0], stops[1], t);
    }
    return {255, 255, 255};
}

}  // namespace

std::optional<CfOutcome> cond_format_style(CfStatsCache& cache, const model::Workbook& workbook,
                                           std::uint64_t sheet_index, std::uint32_t row,
                                           std::uint32_t col, const Clock& clock) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet || sheet->cond_formats->empty()) return std::nullopt;
    cache.serve(workbook, sheet_index);
    const std::vector<model::CondFormat>& formats = *sheet->cond_formats;
    auto rules = cond_formats_at(formats, CellRef{row, col});
    if (rules.empty()) return std::nullopt;
    std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
        return a.second->priority < b.second->priority;
    });
    const Value value = sheet->value_at(row, col);
    const CellContext c{workbook, sheet_index, *sheet, row, col, value, clock, cache};

    CfOutcome out;
    bool any = false;
    // The figures worked out for this cell alone while the cache stands aside.
    std::optional<CfRuleStats> fresh;
    for (const auto& [position, format] : rules) {
        const CellRef base =
            format->ranges.empty() ? CellRef{row, col} : format->ranges.front().start;
        const model::CfRule& rule = format->rule;
        const CfRuleStats* stats = nullptr;
        if (needs_stats(rule.kind())) {
            if (plain_evaluation(SpeedDevice::CondFormatFigures)) {
                stats = &fresh.emplace(compute_stats(nullptr, formats, *sheet, *format));
            } else {
                auto it = cache.stats.find(position);
                if (it == cache.stats.end())
                    it = cache.stats
                             .emplace(position, compute_stats(&cache, formats, *sheet, *format))
                             .first;
                stats = &it->second;
            }
        }
        // A threshold's formula is kept as the rule's formulas are, each by
        // the order the rule asks for its thresholds in (always the same).
        std::uint8_t threshold = 2;
        const auto resolver = [&](const model::CfValueKind& t) {
            const auto resolve = [&](const Clock& at) {
                return resolve_cf_value(workbook, sheet_index, row, col, stats->numbers, t, at);
            };
            if (!std::holds_alternative<model::CfValueKind::Formula>(t.data) || threshold == 0xFF)
                return resolve(clock);
            return kept_or_evaluated(cache, position, threshold++, row, col, clock,
                                     [&](const Clock& at) { return Value::number(resolve(at)); })
                .as_number();
        };
        if (const auto* scale = std::get_if<model::CfRule::ColorScale>(&rule.data)) {
            if (!value.is_number() || out.color_scale) continue;
            out.color_scale = scale_colour(
                color_scale_stops(scale->stops, *workbook.theme, resolver), value.as_number());
            any = true;
            continue;
        }
        if (const auto* bar = std::get_if<model::CfRule::DataBar>(&rule.data)) {
            if (!value.is_number() || out.data_bar) continue;
            const double lo = resolver(bar->min);
            const double hi = resolver(bar->max);
            const double baseline = lo <= 0 ? lo : 0.0;
            const double f =
                hi > baseline
                    ? std::clamp((value.as_number() - baseline) / (hi - baseline), 0.0, 1.0)
                    : 1.0;
            out.data_bar =
                CfDataBar{f > 0 ? static_cast<float>(f * 0.9 + 0.1) : 0.0f,
                          bar->color.to_rgb(*workbook.theme).value_or(model::Rgb{99, 142, 198}),
                          bar->gradient};
            if (!bar->show_value) out.hide_value = true;
            any = true;
            continue;
        }
        if (const auto* icons = std::get_if<model::CfRule::IconSet>(&rule.data)) {
            if (!value.is_number() || out.icon) continue;
            const std::size_t n = model::icon_set_count(icons->set);
            const std::vector<double> bounds =
                threshold_values(model::icon_lower_bounds(*icons), resolver);
            std::size_t k = static_cast<std::size_t>(std::count_if(
                bounds.begin(), bounds.end(), [&](double b) { return value.as_number() >= b; }));
            if (icons->reverse) k = k >= n - 1 ? 0 : (n - 1) - k;
            out.icon = std::pair(icons->set, std::min(k, n - 1));
            if (!icons->show_value) out.hide_value = true;
            any = true;
            continue;
        }
        const model::Style* style = rule.style();
        if (!style || !style_rule_matches(c, rule, RulePlace{position, base}, stats)) continue;
        if (out.style)
            merge_style(*out.style, *style);
        else
            out.style = *style;
        any = true;
        if (format->stop_if_true) break;
    }
    if (!any) return std::nullopt;
    return out;
}

void CfStatsCache::serve(const model::Workbook& book, std::uint64_t sheet_index) {
    if (workbook == &book && sheet == sheet_index) return;
    clear();
    workbook = &book;
    sheet = sheet_index;
}

void CfStatsCache::clear() noexcept {
    stats.clear();
    results.clear();
    parts.clear();
    workbook = nullptr;
    sheet = 0;
}

void merge_differential_style(model::Style& style, const model::Style& dxf) {
    if (dxf.fill.pattern != model::PatternType::None) style.fill = dxf.fill;
    if (!dxf.font.color.is_auto()) style.font.color = dxf.font.color;
    style.font.bold = style.font.bold || dxf.font.bold;
    style.font.italic = style.font.italic || dxf.font.italic;
    style.font.strike = style.font.strike || dxf.font.strike;
    if (dxf.font.underline != model::Underline::None) style.font.underline = dxf.font.underline;
    if (dxf.num_fmt.view() != "General") style.num_fmt = dxf.num_fmt;
    for (model::BorderLine model::Borders::*side : {&model::Borders::left, &model::Borders::right,
                                                    &model::Borders::top, &model::Borders::bottom})
        if ((dxf.borders.*side).style != model::BorderStyle::None)
            style.borders.*side = dxf.borders.*side;
}

}  // namespace calvix::engine
