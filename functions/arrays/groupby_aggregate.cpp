// functions/arrays/groupby_aggregate.cpp — parse_aggregation and aggregate.
#include "functions/arrays/groupby_aggregate.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "functions/stats/aggregate.h"

namespace calvix::functions {

namespace {

struct NamedAggregation {
    std::string_view name;
    Aggregation aggregation;
};

// Entries must be upper case and without the prefix, because by_name folds and strips its input
// before an exact comparison. Old and dotted spellings share one aggregation, so "STDEV" and
// "STDEV.S" both give StdevS.
constexpr std::array<NamedAggregation, 16> kNames{{
    {"SUM", Aggregation::Sum},
    {"AVERAGE", Aggregation::Average},
    {"COUNT", Aggregation::Count},
    {"COUNTA", Aggregation::CountA},
    {"MAX", Aggregation::Max},
    {"MIN", Aggregation::Min},
    {"PRODUCT", Aggregation::Product},
    {"MEDIAN", Aggregation::Median},
    {"STDEV", Aggregation::StdevS},
    {"STDEV.S", Aggregation::StdevS},
    {"STDEVP", Aggregation::StdevP},
    {"STDEV.P", Aggregation::StdevP},
    {"VAR", Aggregation::VarS},
    {"VAR.S", Aggregation::VarS},
    {"VARP", Aggregation::VarP},
    {"VAR.P", Aggregation::VarP},
}};

constexpr std::string_view kPrefix = "_XLFN.";

// Folds ASCII letters only, then drops one leading prefix: "_xlfn.var.p" becomes "_XLFN.VAR.P",
// then "VAR.P", which gives VarP. Spaces are not trimmed, so " SUM" matches nothing and is
// #VALUE!.
[[nodiscard]] calvix::Expected<Aggregation, ErrorKind> by_name(std::string_view text) {
    std::string name(text);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    // A view into `name`, which therefore has to stay alive and unchanged until the lookup is
    // over.
    std::string_view bare = name;
    if (bare.starts_with(kPrefix)) {
        if (bare.size() == kPrefix.size()) return std::unexpected(ErrorKind::Value);
        bare.remove_prefix(kPrefix.size());
    }
    for (const NamedAggregation& entry : kNames)
        if (entry.name == bare) return entry.aggregation;
    return std::unexpected(ErrorKind::Value);
}

[[nodiscard]] calvix::Expected<Aggregation, ErrorKind> by_number(double x) {
    // Truncating comes before the range tests, so 12.9 is Median and 0.9 becomes 0 and is refused;
    // a number can therefore not select Callable. The tests also precede the casts to int, and a
    // NaN fails both of them and ends as #VALUE!.
    const double t = std::trunc(x);
    if (t >= 1 && t <= 12) return static_cast<Aggregation>(static_cast<int>(t));
    // 101 to 111 name the same operations; 112 is not one of them.
    if (t >= 101 && t <= 111) return static_cast<Aggregation>(static_cast<int>(t) - 100);
    return std::unexpected(ErrorKind::Value);
}

// The callable gets the run's record as the rest of the column, standing
// for its records (it comes last, as it does in record order).
Value apply_callable(const Array& values, std::span<const std::uint32_t> records,
                     std::size_t column, EvalContext& context, const RecordRun& run) {
    std::vector<Value> group;
    group.reserve(records.size());
    for (std::uint32_t r : records) group.push_back(values.at(r, column));
    const bool ends_in_run = !records.empty() && records.back() == run.record && run.count > 1;
    // Copied out before `group` is moved into the column on the next line. The record is already
    // in the column once, hence count - 1 below: a record standing for 5 rows adds a rest of 4.
    Value rest = ends_in_run ? group.back() : Value();
    Value column_values = Value::from_array(Array::column_of(std::move(group)));
    if (ends_in_run) column_values = with_rest(std::move(column_values), run.count - 1, 0, rest);
    std::optional<Value> result = context.apply_callable(std::move(column_values));
    if (!result) return Value::error(ErrorKind::Calc);
    return std::move(*result);
}

}  // namespace

calvix::Expected<Aggregation, ErrorKind> parse_aggregation(const Value& function) {
    // Follows first elements by pointer, without copying, through arrays nested to any depth; an
    // empty array on the way is #VALUE!.
    const Value* v = &function;
    while (v->is_array()) {
        const Array& a = v->as_array();
        if (a.data.empty()) return std::unexpected(ErrorKind::Value);
        v = &a.data.front();
    }
    switch (v->kind()) {
        case ValueKind::Number:
            return by_number(v->as_number());
        case ValueKind::Text:
            return by_name(v->as_text());
        case ValueKind::Error:
            return std::unexpected(v->as_error());
        default:
            return std::unexpected(ErrorKind::Value);
    }
}

calvix::Expected<Aggregation, ErrorKind> read_aggregation(Args args, std::size_t pos,
                                                          const EvalContext& context) {
    // Tested before the position, so with a callable present the argument at `pos` is not looked
    // at and may be absent.
    if (context.has_callable()) return Aggregation::Callable;
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    return parse_aggregation(args[pos].value);
}

RecordRun record_run(const RestLineArgs& rest) noexcept {
    // The default run has count 1, so times() gives 1 for every record and callers need no
    // separate case for calls without a rest.
    if (!rest.compact()) return {};
    return RecordRun{static_cast<std::uint32_t>(rest.rest_line()), rest.run()};
}

Value aggregate(Aggregation aggregation, const Array& values,
                std::span<const std::uint32_t> records, std::size_t column, EvalContext& context,
                const RecordRun& run) {
    // The counting cases return early because they must step over errors, while the shared path
    // below stops at the first one.
    switch (aggregation) {
        case Aggregation::Callable:
            return apply_callable(values, records, column, context, run);
        case Aggregation::CountA: {
            // Counted in whole numbers and converted once at the end. A non-blank record standing
            // for 1000 rows adds 1000 without being visited 1000 times.
            std::uint64_t count = 0;
            for (std::uint32_t r : records)
                count += values.at(r, column).is_empty() ? 0 : run.times(r);
            return Value::number(static_cast<double>(count));
        }
        case Aggregation::Count: {
            std::uint64_t count = 0;
            for (std::uint32_t r : records)
                count += values.at(r, column).is_number() ? run.times(r) : 0;
            return Value::number(static_cast<double>(count));
        }
        default:
            break;
    }
    // Numbers only; texts, logicals and blanks are passed over, and the
    // first error is the cell. The largest and the smallest number, and a
    // sum's zero, come out the same however many times a number is there.
    const bool once = aggregation == Aggregation::Max || aggregation == Aggregation::Min;
    stats::GatheredValues gathered;
    gathered.numbers.reserve(records.size());
    for (std::uint32_t r : records) {
        const Value& v = values.at(r, column);
        if (v.is_number()) {
            // A run is weighted by repeating its number: for Average, 2 followed by a 5 that
            // stands for three rows is gathered as 2, 5, 5, 5 and gives 4.25. Where repeats cannot
            // change the result, one copy spares the memory.
            const double x = v.as_number();
            const bool one = once || (aggregation == Aggregation::Sum && x == 0.0);
            gathered.numbers.insert(gathered.numbers.end(), one ? 1 : run.times(r), x);
        } else if (v.is_error()) {
            return v;
        }
    }
    // The cast relies on the enumerators having the worker's own numbers, so renumbering
    // Aggregation would select other operations. Callable, Count and CountA have returned by now;
    // a group without numbers arrives with an empty list.
    return stats::aggregate_gathered(static_cast<std::uint32_t>(aggregation), gathered,
                                     std::nullopt);
}

}  // namespace calvix::functions
