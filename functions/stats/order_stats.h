// functions/stats/order_stats.h — order statistics of a number list: median,
// k-th largest or smallest, interpolated percentiles and quartiles, and the
// modes.
//
// Each takes the list by value and may reorder it: positions are found by
// selection (nth_element), not by sorting the whole list, which gives the
// same element as the sorted list would. Counted numbers are sorted with
// their counts and read by place.
#pragma once

#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/stats/counted_numbers.h"

namespace calvix::functions::stats {

using Selected = calvix::Expected<double, ErrorKind>;

// Middle element, or the mean of the two middle ones; empty: #NUM!.
Selected median_of(std::vector<double> xs);
// k rounded up; k-th largest (largest = true) or smallest. k NaN, below 1 or
// above n: #NUM!.
Selected select_kth(std::vector<double> xs, double k, bool largest);
// Inclusive percentile, 0 <= k <= 1; exclusive percentile, 0 < k < 1 with a
// position k (n + 1) in 1..n. Otherwise, and for an empty list, #NUM!.
Selected percentile_inc(std::vector<double> xs, double k);
Selected percentile_exc(std::vector<double> xs, double k);
// Quartile quart (truncated): 0..4 inclusive, 1..3 exclusive; else #NUM!.
Selected quartile_inc(std::vector<double> xs, double quart);
Selected quartile_exc(std::vector<double> xs, double quart);

// The same over counted numbers (an array's rest counted, not copied): what
// each gives over the numbers written out.
Selected median_of(const CountedOrder& xs);
Selected select_kth(const CountedOrder& xs, double k, bool largest);
Selected percentile_inc(const CountedOrder& xs, double k);
Selected percentile_exc(const CountedOrder& xs, double k);
Selected quartile_inc(const CountedOrder& xs, double quart);
Selected quartile_exc(const CountedOrder& xs, double quart);

// Every value occurring most often (at least twice), in order of first
// occurrence; empty when no value repeats.
std::vector<double> mode_values(const std::vector<double>& xs);
std::vector<double> mode_values(const std::vector<Counted>& xs);
// The first of mode_values, or #N/A.
Selected first_mode(const std::vector<double>& xs);
Selected first_mode(const std::vector<Counted>& xs);

}  // namespace calvix::functions::stats
