// functions/number_walk.h — the one reading of the numbers among a call's
// arguments that the aggregates share, as a walk that hands each number to a
// callback: the collectors of args.h copy them into a list, the statistics
// read them where they lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/function_ref.h"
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

// Whether the rest of `a`, if any, comes after all its stored elements in
// reading order, as one run: no rests by column, nothing right of several
// stored rows (a whole column's rest; a whole row's).
inline bool rest_reads_in_line(const Array& a) noexcept {
    return !a.has_rest() || (a.uniform_rest() && (a.more_cols == 0 || a.rows <= 1));
}

// The elements of an array whose rest does not read in line (a rest right
// of several stored rows, rests by column) in row-major order of the whole,
// as runs: an element and how many elements in a row it stands for. A
// stored row's elements come one by one, then the rest right of them once,
// the rows below the stored ones at the end. Rests by column are handed
// over as `columns` says; in turn, unless at most one of them is read at
// all (reads(e) tells): that one then stands for its whole column. None of
// a stack (its parts are arguments of their own).
class RunsInOrder {
  public:
    // The runs after the stored elements alone when `after_stored` (of an
    // array whose rest reads in line, its rest in one run); those after the
    // stored block when `past_block` (of rests by column, which lie below
    // the block: the caller walks the block itself).
    RunsInOrder(const Array& a, ColumnRests columns, FunctionRef<bool(const Value&)> reads,
                bool after_stored, bool past_block = false);
    // The next run; false past the last.
    bool next(const Value*& e, std::uint64_t& n);

  private:
    bool end() noexcept {
        done_ = true;
        return false;
    }

    const Array& a_;
    ColumnRests columns_;
    bool rest_only_;
    // Rests by column: the one read, when it is the only one.
    const Value* only_ = nullptr;
    bool none_read_ = false;
    // Where the walk is: a stored row and the place in it (cols for the
    // rest right of it), then the rows below.
    std::size_t row_ = 0;
    std::size_t col_ = 0;
    std::uint64_t below_ = 0;
    bool done_ = false;
};

// Calls element(e, n) for the elements of `a` in row-major order of the
// whole it stands for, n being how many elements in a row e stands for, as
// RunsInOrder gives them. element gives false to stop at e, an error, which
// the walk then returns. The stored elements of an array whose rest reads
// in line, the most common case, and the block above rests by column are
// walked here, in a loop of their own that calls nothing out of line: a
// reader's running value (an extreme, a sum) stays in a register through
// it, where the runs' calls in the same loop would keep it in memory.
template <class Element, class Reads>
std::optional<ErrorKind> for_each_in_order(const Array& a, Element&& element, const Reads& reads,
                                           ColumnRests columns = ColumnRests::InTurn) {
    const bool in_line = rest_reads_in_line(a);
    // Rests by column lie below the stored block, which is walked here too:
    // only a rest right of several stored rows interleaves with it.
    const bool block_first = in_line || (!a.is_stack() && !a.uniform_rest());
    if (block_first)
        for (const Value& e : a.data)
            if (!element(e, 1)) return e.as_error();
    if (in_line && !a.has_rest()) return std::nullopt;
    RunsInOrder runs(a, columns, reads, in_line, block_first);
    const Value* e = nullptr;
    std::uint64_t n = 1;
    // Few runs, as a rule, beside the block (a rest, one for each column):
    // told so, the compiler keeps a reader's running value in a register
    // through the block rather than in memory for the calls below.
    for (;;) {
        if (!runs.next(e, n)) [[likely]]
            return std::nullopt;
        if (!element(*e, n)) return e->as_error();
    }
}

// Calls f(x, n) for every number of the arguments in reading order (arrays
// row-major, for_each_in_order), n being how many elements in a row it
// stands for: 1, or for the rest of an array that stands for a larger one
// (Array::rest) the count of the elements it fills at that place (rests by
// column as `columns` says). Stops at the first error, which it returns, as
// it does for a written text that is not a number (#VALUE!).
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
