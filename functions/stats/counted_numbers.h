// functions/stats/counted_numbers.h — the numbers of an argument with an
// array's rest counted instead of copied: a whole column worked out from a
// sheet whose cells end early is its used rows plus one number standing for
// a million elements, and the order statistics, ranks, modes and
// frequencies read it so.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
#include "functions/function_arg.h"
#include "functions/number_walk.h"

namespace calvix::functions::stats {

// A number and how many elements in a row of the reading it stands for.
struct Counted {
    double x = 0.0;
    std::uint64_t n = 1;
};

// The numbers of one argument value as numbers_of reads them (the plain
// reading of a written argument), in reading order, an array's rest as an
// entry counted for the elements it stands for where it stands (rests by
// column each once for all its column, after the stored elements).
[[nodiscard]] calvix::Expected<std::vector<Counted>, ErrorKind> counted_numbers_of(
    const Value& value);

// Calls f(x, n) for each entry counted_numbers_of would list, in its order,
// without making the list (for a reader that only counts); the first error
// met, if any.
template <class F>
std::optional<ErrorKind> for_each_counted(const Value& value, F&& f) {
    const FunctionArg arg{value, false};
    return for_each_number_times(Args(&arg, 1), Counting::Plain, f, ColumnRests::Whole);
}

// Whether an array's rest comes after all its stored elements in reading
// order (row by row): a whole column's does; a rest of columns right of
// several stored rows comes between them.
bool rest_reads_last(const Array& a) noexcept;

// Counted numbers in ascending order, read by place: at(i) is the element
// the sorted whole list would hold at i.
class CountedOrder {
  public:
    explicit CountedOrder(std::vector<Counted> numbers);

    std::uint64_t size() const noexcept { return total_; }
    bool empty() const noexcept { return total_ == 0; }
    // 0 <= i < size().
    double at(std::uint64_t i) const noexcept;

  private:
    std::vector<Counted> sorted_;
    // ends_[j]: how many elements the first j + 1 entries stand for.
    std::vector<std::uint64_t> ends_;
    std::uint64_t total_ = 0;
};

}  // namespace calvix::functions::stats
