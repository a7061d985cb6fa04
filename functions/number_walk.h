// functions/number_walk.h — the one reading of the numbers among a call's
// arguments that the aggregates share, as a walk that hands each number to a
// callback: the collectors of args.h copy them into a list, the statistics
// read them where they lie.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/value.h"
#include "core/value_convert.h"
#include "functions/function_arg.h"

namespace calvix::functions {

// The plain aggregates count only numbers among cells and array elements;
// the "A" aggregates also count text there as 0 and logicals as 1 or 0.
// Written text and logicals count the same for both.
enum class Counting { Plain, A };

// How rests that differ by column are handed over: taking turns along each
// row below the stored ones, as the whole's rows read (for a reader whose
// result depends on the order, a sum), or each once for all its column,
// left to right (for one that counts, sorts or keeps an extreme, which
// would otherwise take a million turns).
enum class ColumnRests { InTurn, Whole };

// Calls element(e, n) for the elements of `a` in row-major order of the
// whole it stands for, n being how many elements in a row e stands for: a
// stored row's elements one by one, then the rest right of them once, the
// rows below the stored ones at the end. element gives false to stop at e,
// an error, which the walk then returns. Rests by column are handed over as
// `columns` says; in turn, unless at most one of them is read at all
// (reads(e) tells): that one then stands for its whole column. Never a
// stack (its parts are arguments of their own).
template <class Element, class Reads>
std::optional<ErrorKind> for_each_in_order(const Array& a, Element&& element, const Reads& reads,
                                           ColumnRests columns = ColumnRests::InTurn) {
    const bool rest_right = a.has_rest() && a.uniform_rest() && a.more_cols != 0;
    if (!rest_right) {
        for (const Value& e : a.data)
            if (!element(e, 1)) return e.as_error();
    } else {
        const Value& rest = a.rest();
        for (std::size_t r = 0; r < a.rows; ++r) {
            const std::size_t from = r * a.cols;
            const std::size_t to = std::min(from + a.cols, a.data.size());
            for (std::size_t i = from; i < to; ++i)
                if (!element(a.data[i], 1)) return a.data[i].as_error();
            if (!element(rest, a.more_cols)) return rest.as_error();
        }
        if (a.more_rows != 0 &&
            !element(rest, std::uint64_t{a.more_rows} * (std::uint64_t{a.cols} + a.more_cols)))
            return rest.as_error();
        return std::nullopt;
    }
    if (!a.has_rest() || a.is_stack()) return std::nullopt;
    if (a.uniform_rest()) {
        if (!element(a.rest(), a.rest_cells())) return a.rest().as_error();
        return std::nullopt;
    }
    const std::vector<Value>& rests = a.column_rests();
    if (columns == ColumnRests::Whole) {
        for (const Value& rest : rests)
            if (!element(rest, a.more_rows)) return rest.as_error();
        return std::nullopt;
    }
    std::size_t read = 0;
    const Value* only = nullptr;
    for (const Value& rest : rests) {
        if (reads(rest)) {
            ++read;
            only = &rest;
        }
    }
    if (read == 0) return std::nullopt;
    if (read == 1) {
        if (!element(*only, a.more_rows)) return only->as_error();
        return std::nullopt;
    }
    for (std::size_t r = 0; r < a.more_rows; ++r)
        for (const Value& rest : rests)
            if (!element(rest, 1)) return rest.as_error();
    return std::nullopt;
}

// Calls f(x, n) for every number of the arguments in reading order (arrays
// row-major, for_each_in_order), n being how many elements in a row
// it stands for: 1, or for the rest of an array that stands for a larger
// one (Array::rest) the count of the elements it fills at that place (rests
// by column as `columns` says). Stops
// at the first error, which it returns, as it does for a written text that
// is not a number (#VALUE!).
template <class Args, class F>
std::optional<ErrorKind> for_each_number_times(const Args& args, Counting counting, F&& f,
                                               ColumnRests columns = ColumnRests::InTurn) {
    const bool a = counting == Counting::A;
    // Whether an element of an array is read at all.
    const auto reads = [a](const Value& e) {
        return e.is_number() || e.is_error() || (a && (e.is_text() || e.is_bool()));
    };
    // An element of an array; false at an error.
    const auto element = [&](const Value& e, std::uint64_t n) {
        if (e.is_number()) {
            f(e.as_number(), n);
        } else if (e.is_error()) {
            return false;
        } else if (a && e.is_text()) {
            f(0.0, n);
        } else if (a && e.is_bool()) {
            f(e.as_bool() ? 1.0 : 0.0, n);
        }
        return true;
    };
    for (const FunctionArg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
            case ValueKind::Number:
                f(v.as_number(), 1);
                break;
            case ValueKind::Error:
                return v.as_error();
            case ValueKind::Empty:
                break;
            case ValueKind::Text:
                if (!arg.from_reference) {
                    std::optional<double> n = text_to_number_1900(v.as_text());
                    if (!n) return ErrorKind::Value;
                    f(*n, 1);
                } else if (a) {
                    f(0.0, 1);
                }
                break;
            case ValueKind::Bool:
                if (!arg.from_reference || a) f(v.as_bool() ? 1.0 : 0.0, 1);
                break;
            case ValueKind::Array:
                if (std::optional<ErrorKind> failed =
                        for_each_in_order(v.as_array(), element, reads, columns))
                    return failed;
                break;
        }
    }
    return std::nullopt;
}

// Calls f(x) for every number of the arguments, as for_each_number_times
// does, once for each element a number stands for.
template <class Args, class F>
std::optional<ErrorKind> for_each_number(const Args& args, Counting counting, F&& f) {
    return for_each_number_times(args, counting, [&](double x, std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) f(x);
    });
}

}  // namespace calvix::functions
