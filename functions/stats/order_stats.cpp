// functions/stats/order_stats.cpp — selection-based order statistics and
// the modes.
#include "functions/stats/order_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace calvix::functions::stats {

namespace {

// Two numbers of at most this magnitude can be added without overflow; median_in chooses its
// averaging by it.
constexpr double kHalfMax = 8.988465674311579e307;

// A list read by sorted place through selection: at(i) the element the
// sorted list holds at i (the list left partitioned around it), after(i)
// and before(i) its neighbours there, read right after at(i).
class Selection {
  public:
    // Keeps a reference and reorders the list behind it, so the list must outlive this object and
    // its original order is lost.
    explicit Selection(std::vector<double>& xs) : xs_(xs) {}
    std::size_t size() const noexcept { return xs_.size(); }
    double at(std::size_t i) {
        // Linear time on average, where a full sort would cost more. Needs i < size(); each call
        // partitions anew, so the neighbours belong to the latest i only.
        std::nth_element(xs_.begin(), xs_.begin() + static_cast<std::ptrdiff_t>(i), xs_.end());
        return xs_[i];
    }
    // After nth_element, the next sorted element is the least of the tail,
    // the one before the greatest of the head.
    double after(std::size_t i) const {
        // Needs i + 1 < size(), otherwise the tail is empty and there is no element to
        // dereference.
        return *std::min_element(xs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, xs_.end());
    }
    double before(std::size_t i) const {
        // Needs i > 0 for the same reason: the head must not be empty.
        return *std::max_element(xs_.begin(), xs_.begin() + static_cast<std::ptrdiff_t>(i));
    }

  private:
    std::vector<double>& xs_;
};

// A CountedOrder read the same way.
class CountedPlaces {
  public:
    // Each place is looked up directly in the order, so here the neighbours do not depend on an
    // earlier at(i).
    explicit CountedPlaces(const CountedOrder& order) : order_(order) {}
    std::uint64_t size() const noexcept { return order_.size(); }
    double at(std::uint64_t i) const noexcept { return order_.at(i); }
    double after(std::uint64_t i) const noexcept { return order_.at(i + 1); }
    double before(std::uint64_t i) const noexcept { return order_.at(i - 1); }

  private:
    const CountedOrder& order_;
};

// Sorted element b and the interpolation (x − b)·(v[b+1] − v[b]) + v[b] at
// fractional position x.
template <class Places>
double interpolate(Places& xs, double x) {
    const double b = std::floor(x);
    const auto i = static_cast<std::uint64_t>(b);
    // Must run before xs.after(i), which relies on the partition this call leaves.
    const double c = xs.at(i);
    // At a whole position the neighbour is not looked up, and at the last place there is none. For
    // 10, 20, 30, 40 and x = 0.75 the result is 0.75·(20 − 10) + 10 = 17.5.
    if (x - b > 0.0 && i + 1 < xs.size()) return (x - b) * (xs.after(i) - c) + c;
    return c;
}

template <class Places>
Selected median_in(Places& xs) {
    const std::uint64_t n = xs.size();
    if (n == 0) return std::unexpected(ErrorKind::Num);
    if (n == 1) return xs.at(0);
    // The upper middle element; for an even count the lower one is read from the partition this
    // leaves. With 1, 2, 3, 10, a is 3 and b is 2, giving 2.5.
    const double a = xs.at(n / 2);
    if (n % 2 == 1) return a;
    const double b = xs.before(n / 2);
    // Adding first rounds less, since halving a subnormal number can drop its last bit. Halving
    // first is kept for magnitudes whose sum could overflow.
    if (std::fabs(a) <= kHalfMax && std::fabs(b) <= kHalfMax) return (a + b) * 0.5;
    return a * 0.5 + b * 0.5;
}

template <class Places>
Selected select_kth_in(Places& xs, double k, bool largest) {
    // A fractional k rounds up: 2.1 asks for the third element and 0.5 for the first.
    k = std::ceil(k);
    const double n = static_cast<double>(xs.size());
    // Has to precede the cast, as converting NaN or an out-of-range double to an integer is
    // undefined. An empty list fails here for every k.
    if (std::isnan(k) || k < 1.0 || k > n) return std::unexpected(ErrorKind::Num);
    const auto kk = static_cast<std::uint64_t>(k);
    // Places count from 0 in ascending order: of 5 elements, the second largest is at place 3 and
    // the second smallest at place 1.
    return xs.at(largest ? xs.size() - kk : kk - 1);
}

template <class Places>
Selected percentile_inc_in(Places& xs, double k) {
    // The empty case must be caught here, because the unsigned size() - 1 below would wrap around.
    if (xs.size() == 0 || !(k >= 0.0 && k <= 1.0)) return std::unexpected(ErrorKind::Num);
    return interpolate(xs, k * static_cast<double>(xs.size() - 1));
}

template <class Places>
Selected percentile_exc_in(Places& xs, double k) {
    if (!(k > 0.0 && k < 1.0) || xs.size() == 0) return std::unexpected(ErrorKind::Num);
    // A rank counted from 1, hence the x - 1.0 below. For 10, 20, 30, 40, k = 0.25 gives rank 1.25
    // and the result 12.5, while k = 0.1 gives rank 0.5, before the first element, and fails.
    const double x = k * static_cast<double>(xs.size() + 1);
    if (!(x >= 1.0 && x <= static_cast<double>(xs.size()))) return std::unexpected(ErrorKind::Num);
    return interpolate(xs, x - 1.0);
}

template <class Places>
Selected quartile_inc_in(Places& xs, double quart) {
    // Truncation goes toward zero, so 2.9 means quartile 2 and −0.5 still counts as quartile 0.
    const double q = std::trunc(quart);
    if (!(q >= 0.0 && q <= 4.0)) return std::unexpected(ErrorKind::Num);
    return percentile_inc_in(xs, q * 0.25);
}

template <class Places>
Selected quartile_exc_in(Places& xs, double quart) {
    const double q = std::trunc(quart);
    // Quartiles 0 and 4 would become the fractions 0 and 1, which percentile_exc_in excludes.
    if (!(q >= 1.0 && q <= 3.0)) return std::unexpected(ErrorKind::Num);
    return percentile_exc_in(xs, q * 0.25);
}

// Every value occurring most often (at least twice), in order of first
// occurrence, over the numbers `each` hands over with their counts.
template <class Each>
std::vector<double> modes_of(Each&& each) {
    // Distinct values in order of first occurrence with their counts; the map
    // finds an exactly equal value (−0 and +0 are one key, as == has it).
    std::vector<double> values;
    // Parallel to `values`; the map holds the index shared by both.
    std::vector<std::uint64_t> counts;
    std::unordered_map<double, std::size_t> where;
    std::uint64_t best = 0;
    each([&](double x, std::uint64_t n) {
        const double key = x == 0.0 ? 0.0 : x;
        // values.size() is read before the push, so it is the index a new value is about to take.
        auto [it, inserted] = where.try_emplace(key, values.size());
        if (inserted) {
            // Stores x rather than the key, so a zero keeps the sign it had first.
            values.push_back(x);
            counts.push_back(n);
            // A first entry can already stand for several elements, so it may set the maximum by
            // itself.
            best = std::max(best, n);
        } else {
            best = std::max(best, counts[it->second] += n);
        }
    });
    std::vector<double> modes;
    // Also covers empty input, where best is still 0.
    if (best < 2) return modes;
    // Walks the list and not the map, whose order is unspecified. For 3, 1, 1, 3, 2 the counts are
    // 2, 2, 1 and the modes 3, 1.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (counts[i] == best) modes.push_back(values[i]);
    }
    return modes;
}

}  // namespace

// The list is taken by value because Selection reorders it; the same holds for the other vector
// overloads.
Selected median_of(std::vector<double> xs) {
    Selection places(xs);
    return median_in(places);
}

Selected select_kth(std::vector<double> xs, double k, bool largest) {
    Selection places(xs);
    return select_kth_in(places, k, largest);
}

Selected percentile_inc(std::vector<double> xs, double k) {
    Selection places(xs);
    return percentile_inc_in(places, k);
}

Selected percentile_exc(std::vector<double> xs, double k) {
    Selection places(xs);
    return percentile_exc_in(places, k);
}

Selected quartile_inc(std::vector<double> xs, double quart) {
    Selection places(xs);
    return quartile_inc_in(places, quart);
}

Selected quartile_exc(std::vector<double> xs, double quart) {
    Selection places(xs);
    return quartile_exc_in(places, quart);
}

// Nothing is reordered here, so the counted overloads read the caller's order in place.
Selected median_of(const CountedOrder& xs) {
    CountedPlaces places(xs);
    return median_in(places);
}

Selected select_kth(const CountedOrder& xs, double k, bool largest) {
    CountedPlaces places(xs);
    return select_kth_in(places, k, largest);
}

Selected percentile_inc(const CountedOrder& xs, double k) {
    CountedPlaces places(xs);
    return percentile_inc_in(places, k);
}

Selected percentile_exc(const CountedOrder& xs, double k) {
    CountedPlaces places(xs);
    return percentile_exc_in(places, k);
}

Selected quartile_inc(const CountedOrder& xs, double quart) {
    CountedPlaces places(xs);
    return quartile_inc_in(places, quart);
}

Selected quartile_exc(const CountedOrder& xs, double quart) {
    CountedPlaces places(xs);
    return quartile_exc_in(places, quart);
}

std::vector<double> mode_values(const std::vector<double>& xs) {
    return modes_of([&](auto&& f) {
        for (double x : xs) f(x, 1);
    });
}

std::vector<double> mode_values(const std::vector<Counted>& xs) {
    return modes_of([&](auto&& f) {
        // Entries with equal x add their counts together, so the input need not be merged
        // beforehand.
        for (const Counted& c : xs) f(c.x, c.n);
    });
}

Selected first_mode(const std::vector<Counted>& xs) {
    std::vector<double> modes = mode_values(xs);
    // No repeated value is #N/A; among ties the value met first wins.
    if (modes.empty()) return std::unexpected(ErrorKind::NA);
    return modes.front();
}

Selected first_mode(const std::vector<double>& xs) {
    std::vector<double> modes = mode_values(xs);
    if (modes.empty()) return std::unexpected(ErrorKind::NA);
    return modes.front();
}

}  // namespace calvix::functions::stats
