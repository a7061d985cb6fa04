// calc/eval/whole_read.cpp — the rules of whole_read.h.
#include "calc/eval/whole_read.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "calc/base/limits.h"
#include "calc/eval/evaluator.h"
#include "functions/criteria/criterion.h"

namespace calvix::calc {

namespace {

bool lifted_at(const functions::FunctionEntry& fn, std::span<const CallArg> args,
               std::size_t i) noexcept {
    return fn.kind_at(i) == functions::ArgKind::Scalar && args[i].value.is_array();
}

// Whether `test` holds for the argument at `i`, or, where the call lifts
// over an array there, for any element of it (the rest included): each
// element is met by a call of its own.
template <class Test>
bool some_value_at(const functions::FunctionEntry& fn, std::span<const CallArg> args, std::size_t i,
                   Test test) {
    const Value& v = args[i].value;
    if (!lifted_at(fn, args, i)) return test(v);
    const Array& a = v.as_array();
    for (const Value& e : a.data)
        if (test(e.to_scalar())) return true;
    if (!a.uniform_rest())
        return std::any_of(a.column_rests().begin(), a.column_rests().end(),
                           [&](const Value& rest) { return test(rest.to_scalar()); });
    return a.has_rest() && test(a.rest().to_scalar());
}

// An array that stands for a larger one where the function reads stored
// elements only, and so compares shapes with the ranges beside it. A
// lifted array does not count: each of its elements meets the ranges in a
// call of its own, where the cut matters only as it does for one value.
bool cut_matters(const functions::FunctionEntry& fn, std::span<const CallArg> args) {
    if (!fn.reads_rest)
        for (std::size_t i = 0; i < args.size(); ++i)
            if (args[i].value.is_array() && args[i].value.as_array().has_rest() &&
                !lifted_at(fn, args, i))
                return true;
    return blank_meets_criteria(fn, args);
}

// A number argument, or `fallback` when it is absent or not a number.
double number_or(std::span<const CallArg> args, std::size_t i, double fallback) {
    return i < args.size() && args[i].value.is_number() ? args[i].value.as_number() : fallback;
}

// The value of an area as materialise_area gives it, without cutting it.
Value read_as_it_stands(EvalState& ctx, const Area& area) {
    if (area.is_cell()) return ctx.host->read_cell(area.sheet, area.start_row, area.start_col);
    if (area.cells() > kMaxRangeCells) return Value::error(ErrorKind::Num);
    return read_area_afresh(ctx, area);
}

}  // namespace

bool blank_meets_criteria(const functions::FunctionEntry& fn, std::span<const CallArg> args) {
    using functions::CountedCriteria;
    if (fn.counted_criteria == CountedCriteria::None) return false;
    const std::size_t first = 1;
    const std::size_t step = fn.counted_criteria == CountedCriteria::Second ? args.size() : 2;
    const auto meets_blank = [](const Value& v) {
        // The cheap test first: a number, logical, error or blank criterion
        // is an equality that a blank cell fails, and so is a text that is
        // not empty and starts with neither "<" nor "=".
        if (v.is_number() || v.is_bool() || v.is_error() || v.is_empty()) return false;
        if (v.is_text() && !v.as_text().empty() && v.as_text().front() != '<' &&
            v.as_text().front() != '=')
            return false;
        const auto criterion = functions::criterion_from_value(v);
        return criterion && functions::criterion_matches(*criterion, Value());
    };
    bool any = false;
    for (std::size_t i = first; i < args.size(); i += step) {
        if (!some_value_at(fn, args, i, meets_blank)) return false;
        any = true;
    }
    return any;
}

std::optional<Area> range_area(const Operand& operand) {
    if (!operand.is_ref() || operand.areas().size() != 1 || operand.areas().front().is_cell())
        return std::nullopt;
    return operand.areas().front();
}

bool reads_whole_at(const functions::FunctionEntry& fn, std::size_t j) noexcept {
    return fn.sees_whole_range || fn.kind_at(j) == functions::ArgKind::Scalar;
}

bool read_whole_where_cut_matters(EvalState& ctx, const functions::FunctionEntry& fn,
                                  std::span<CallArg> args,
                                  std::span<const std::optional<Area>> areas) {
    if (areas.empty() || !cut_matters(fn, args)) return false;
    for (std::size_t j = 0; j < args.size() && j < areas.size(); ++j)
        if (areas[j]) args[j].value = materialise_whole(ctx, *areas[j]);
    return true;
}

void note_counted_union(const functions::FunctionEntry& fn, std::uint32_t j, const Operand& operand,
                        CountedUnions& unions) {
    if (fn.counted_criteria != functions::CountedCriteria::None && operand.is_ref() &&
        operand.areas().size() > 1)
        unions.emplace_back(j, operand.areas());
}

void read_counted_unions_whole(EvalState& ctx, const functions::FunctionEntry& fn,
                               std::span<CallArg> args, CountedUnions& unions) {
    if (unions.empty() || !blank_meets_criteria(fn, args)) return;
    for (auto& [j, areas] : unions)
        if (j < args.size()) args[j] = prepare_call_arg(ctx, Operand(std::move(areas)), true);
}

std::optional<Value> lookup_table_past_cut(EvalState& ctx, const Area& table, bool down,
                                           bool blank_wanted, bool forward_exact, double reach) {
    if (table.is_cell()) return std::nullopt;
    const Area cut = read_extent(ctx, table);
    Area read = cut;
    if (blank_wanted) {
        if (!forward_exact) return materialise_whole(ctx, table);
        if (down && read.end_row < table.end_row) ++read.end_row;
        if (!down && read.end_col < table.end_col) ++read.end_col;
    }
    const double across = static_cast<double>(down ? read.cols() : read.rows());
    if (reach >= across + 1) {
        const double last = std::min(
            static_cast<double>(down ? table.end_col : table.end_row),
            static_cast<double>(down ? read.start_col : read.start_row) + std::floor(reach) - 1);
        (down ? read.end_col : read.end_row) = static_cast<std::uint32_t>(last);
    }
    if (read.end_row == cut.end_row && read.end_col == cut.end_col) return std::nullopt;
    return read_as_it_stands(ctx, read);
}

std::optional<Value> blank_lookup_table(EvalState& ctx, const functions::FunctionEntry& fn,
                                        std::span<const CallArg> args,
                                        const std::optional<Area>& table) {
    using functions::LookupWalk;
    if (!table || args.size() < 2) return std::nullopt;
    // A lifted lookup value looks for a blank when any element is one.
    const bool blank = some_value_at(fn, args, 0, [](const Value& v) { return v.is_empty(); });
    switch (fn.lookup_walk) {
        case LookupWalk::Vertical:
        case LookupWalk::Horizontal: {
            // An exact search when range_lookup is given and reads FALSE.
            bool exact = false;
            if (args.size() > 3) {
                const auto truth = args[3].value.to_bool();
                exact = truth && !*truth;
            }
            return lookup_table_past_cut(ctx, *table, fn.lookup_walk == LookupWalk::Vertical, blank,
                                         exact, number_or(args, 2, 0));
        }
        case LookupWalk::Match:
        case LookupWalk::XMatch: {
            if (!blank) return std::nullopt;
            const bool exact = fn.lookup_walk == LookupWalk::Match
                                   ? number_or(args, 2, 1) == 0
                                   : number_or(args, 2, 0) == 0 && number_or(args, 3, 1) == 1;
            return lookup_table_past_cut(ctx, *table, table->cols() == 1, blank, exact, 0);
        }
        case LookupWalk::Lookup:
        case LookupWalk::None:
            break;
    }
    return std::nullopt;
}

}  // namespace calvix::calc
