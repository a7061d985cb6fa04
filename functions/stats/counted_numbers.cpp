// functions/stats/counted_numbers.cpp — counted_numbers_of, rest_reads_last,
// CountedOrder.
#include "functions/stats/counted_numbers.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace calvix::functions::stats {

calvix::Expected<std::vector<Counted>, ErrorKind> counted_numbers_of(const Value& value) {
    std::vector<Counted> out;
    if (value.is_array()) out.reserve(value.as_array().data.size() + 1);
    const std::optional<ErrorKind> error = for_each_counted(value, [&](double x, std::uint64_t n) {
        out.push_back(Counted{x, n});
    });
    if (error) return std::unexpected(*error);
    return out;
}

bool rest_reads_last(const Array& a) noexcept {
    return a.more_cols == 0 || a.rows <= 1;
}

CountedOrder::CountedOrder(std::vector<Counted> numbers) : sorted_(std::move(numbers)) {
    // Neighbours holding the same number become one entry before the sort:
    // a whole column worked out from cells that end early lists its blank
    // used rows as one zero after another, a run the sort would otherwise
    // order element by element. Only the same bits merge (0 and -0 stay
    // apart), so each place reads an element the list held.
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    std::size_t kept = 0;
    for (const Counted& c : sorted_) {
        if (kept != 0 && same(sorted_[kept - 1].x, c.x))
            sorted_[kept - 1].n += c.n;
        else
            sorted_[kept++] = c;
    }
    sorted_.resize(kept);
    std::sort(sorted_.begin(), sorted_.end(),
              [](const Counted& l, const Counted& r) { return l.x < r.x; });
    ends_.reserve(sorted_.size());
    for (const Counted& c : sorted_) ends_.push_back(total_ += c.n);
}

double CountedOrder::at(std::uint64_t i) const noexcept {
    const auto entry = std::upper_bound(ends_.begin(), ends_.end(), i);
    return sorted_[static_cast<std::size_t>(std::distance(ends_.begin(), entry))].x;
}

}  // namespace calvix::functions::stats
