// functions/stats/number_stream.h — the numbers of a call's arguments, read
// where they lie instead of being copied into a list first.
//
// The reading is that of collect_numbers (plain) and collect_numbers_a ("A"),
// the shared walk of number_walk.h. The first error met is the stream's
// error. Construction makes the one pass that finds that error and
// counts and sums the numbers; functions that need more passes (deviations
// from the mean) walk the arguments again with each(), which visits exactly
// the same numbers in the same order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/exact_repeat.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "functions/args.h"
#include "functions/number_walk.h"
#include "functions/stats/counted_numbers.h"

namespace calvix::functions::stats {

enum class Reading { Plain, A };

class NumberStream {
  public:
    NumberStream(Args args, Reading reading) : args_(args), a_(reading == Reading::A) {
        error_ = for_each_number_times(args_, a_ ? Counting::A : Counting::Plain,
                                       [this](double x, std::uint64_t n) {
                                           count_ += n;
                                           // An array's rest, as its elements one by one.
                                           sum_ = n == 1 ? sum_ + x : add_repeated(sum_, x, n);
                                       });
    }

    // The first error among the arguments (or an unreadable written text).
    std::optional<ErrorKind> error() const noexcept { return error_; }
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // Σx, left to right.
    double sum() const noexcept { return sum_; }

    // Calls f(x) for every number, in reading order. Only meaningful when
    // there is no error.
    template <class F>
    void each(F&& f) const {
        walk(f);
    }

    // Calls f(x, n) for every number and how many elements it stands for
    // (an array's rest), in reading order but for rests by column, each
    // handed over once for all its column. Only meaningful when there is no
    // error.
    template <class F>
    void each_times(F&& f) const {
        for_each_number_times(args_, a_ ? Counting::A : Counting::Plain, f, ColumnRests::Whole);
    }

    // The numbers with their counts (an array's rest once), in reading order
    // as each_times gives them.
    std::vector<Counted> to_counted() const {
        std::vector<Counted> out;
        each_times([&](double x, std::uint64_t n) { out.push_back(Counted{x, n}); });
        return out;
    }

    // The numbers as a list, for functions that reorder them.
    std::vector<double> to_vector() const {
        std::vector<double> out;
        out.reserve(count_);
        walk([&](double x) { out.push_back(x); });
        return out;
    }

  private:
    template <class F>
    std::optional<ErrorKind> walk(F&& f) const {
        return for_each_number(args_, a_ ? Counting::A : Counting::Plain, f);
    }

    Args args_;
    bool a_;
    std::optional<ErrorKind> error_;
    std::size_t count_ = 0;
    double sum_ = 0.0;
};

// The numbers of one argument value as value_numbers reads them, counted
// before they are copied so the list is allocated once.
[[nodiscard]] inline calvix::Expected<std::vector<double>, ErrorKind> numbers_of(
    const Value& value) {
    const FunctionArg arg{value, false};
    const NumberStream stream(Args(&arg, 1), Reading::Plain);
    if (stream.error()) return std::unexpected(*stream.error());
    return stream.to_vector();
}

}  // namespace calvix::functions::stats
