// functions/stats/aggregate.cpp — operations 1 to 19 of SUBTOTAL and
// AGGREGATE over values the evaluator has already chosen.
#include "functions/stats/aggregate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/value_convert.h"
#include "functions/results.h"
#include "functions/stats/moments.h"
#include "functions/stats/order_stats.h"

namespace calvix::functions::stats {

namespace {

// Reads the k argument of operations 14 to 19 as one number. Empty counts as 0, a logical as 1 or
// 0, and text is converted if it reads as a number. An error inside k is returned as that same
// error, so the caller can show it in place of a general #VALUE!. Range checks on k are left to
// the operation that uses it.
[[nodiscard]] calvix::Expected<double, ErrorKind> k_number(Value k) {
    // An array stands for its first element, and the loop repeats in case that is an array too. An
    // array without elements counts as 0, like an empty value, and has to be tested before front()
    // is called.
    while (k.is_array()) {
        if (k.as_array().data.empty()) return 0.0;
        // The element lives inside the array that k holds, so it is copied into a new Value first
        // and k is overwritten only after that.
        k = Value(k.as_array().data.front());
    }
    switch (k.kind()) {
        case ValueKind::Number:
            return k.as_number();
        case ValueKind::Empty:
            return 0.0;
        case ValueKind::Bool:
            return k.as_bool() ? 1.0 : 0.0;
        case ValueKind::Error:
            return std::unexpected(k.as_error());
        // Unlike the values being aggregated, where text is never turned into a number, a k given
        // as text is accepted when it can be converted. Other text gives #VALUE!.
        case ValueKind::Text: {
            std::optional<double> n = text_to_number_1900(k.as_text());
            if (!n) return std::unexpected(ErrorKind::Value);
            return *n;
        }
        // The loop above has already replaced arrays by an element, so this case only completes
        // the list of kinds for the switch.
        case ValueKind::Array:
            break;
    }
    return std::unexpected(ErrorKind::Value);
}

// Turns what the order statistics return, a number or an error, into the result type of operate,
// passing either one through unchanged.
FnResult selected(const Selected& s) {
    if (!s) return s.error();
    return *s;
}

// Runs one operation on the numbers. op must already be reduced to 1 to 19; k matters only to 14
// to 19 and non_empty only to 3. Several cases give the list away with std::move, so after the
// call the caller must not count on the contents or order of xs.
FnResult operate(std::uint32_t op, std::vector<double>& xs, double non_empty, double k) {
    // Taken before any case can move the list away. It is a double because it is used as a divisor
    // and returned directly as the count.
    const double n = static_cast<double>(xs.size());
    switch (op) {
        // The mean of no numbers is #DIV/0!, tested here because 0.0 / 0.0 would give NaN.
        case 1:
            if (xs.empty()) return ErrorKind::Div0;
            return left_sum(xs) / n;
        case 2:
            return n;
        case 3:
            // Counts texts and logicals as well as numbers, so it can be larger than n: the values
            // 1, "a" and TRUE give 3 here and 1 for operation 2.
            return non_empty;
        case 4:
            // max_element on an empty range returns the end iterator, which must not be
            // dereferenced, so no numbers give 0 here. The minimum below is guarded in the same
            // way.
            return xs.empty() ? 0.0 : *std::max_element(xs.begin(), xs.end());
        case 5:
            return xs.empty() ? 0.0 : *std::min_element(xs.begin(), xs.end());
        case 6: {
            // Without this test the product of no numbers would come out as the starting value 1
            // and not as 0.
            if (xs.empty()) return 0.0;
            double p = 1.0;
            for (double x : xs) p *= x;
            return p;
        }
        // Standard deviation and variance of a sample share one calculation, and 7 only adds the
        // square root. An error from sample_variance is returned as it is, before the value is
        // read.
        case 7:
        case 10: {
            auto v = sample_variance(xs);
            if (!v) return v.error();
            return op == 7 ? std::sqrt(*v) : *v;
        }
        // The population pair divides by n, so a single number is enough and gives 0, and only an
        // empty list is #DIV/0!. For 2, 4, 4, 4, 5, 5, 7, 9 the mean is 5 and the squared
        // deviations add up to 32, so 11 gives 32 / 8 = 4 and 8 gives its root, 2.
        case 8:
        case 11: {
            if (xs.empty()) return ErrorKind::Div0;
            const double v = squared_deviations(xs, mean_of(xs)) / n;
            return op == 8 ? std::sqrt(v) : v;
        }
        case 9:
            return left_sum(xs);
        case 12:
            // The list is not needed after this case, so it is handed over and not kept intact.
            // The same holds for 14 to 19.
            return selected(median_of(std::move(xs)));
        case 13:
            return selected(first_mode(xs));
        case 14:
            // Operations 14 and 15 make the same call and differ only in the last argument: true
            // for the k-th largest, false for the k-th smallest.
            return selected(select_kth(std::move(xs), k, true));
        case 15:
            return selected(select_kth(std::move(xs), k, false));
        case 16:
            return selected(percentile_inc(std::move(xs), k));
        case 17:
            return selected(quartile_inc(std::move(xs), k));
        case 18:
            return selected(percentile_exc(std::move(xs), k));
        case 19:
            return selected(quartile_exc(std::move(xs), k));
        default:
            return ErrorKind::Value;
    }
}

}  // namespace

// The shared end of every path: callers that gather the values themselves come here directly, and
// the functions that take a span come through aggregate_by_number. The order of the tests decides
// which error is shown when several apply, so moving one changes results. gathered is used up by
// the call and should not be run through a second operation.
Value aggregate_gathered(std::uint32_t function_number, GatheredValues& gathered,
                         const std::optional<Value>& k) {
    // Maps 101 to 111 onto 1 to 11, so 109 becomes 9. Numbers such as 0, 50 or 112 stay as they
    // are and are turned down by the range test further down. The difference between the two
    // ranges, which concerns the choice of values, has no effect at this point.
    const std::uint32_t op =
        function_number >= 101 && function_number <= 111 ? function_number - 100 : function_number;
    if (gathered.error) return Value::error(*gathered.error);
    double kk = 0.0;
    // k is looked at only for the operations that need it. For 1 to 13 a missing k, or one holding
    // an error, makes no difference to the result.
    if (op >= 14 && op <= 19) {
        if (!k) return Value::error(ErrorKind::Value);
        auto read = k_number(*k);
        if (!read) return Value::error(read.error());
        kk = *read;
    }
    // Comes after the test for a gathered error, so an unknown number over values that contain an
    // error still gives that error.
    if (op < 1 || op > 19) return Value::error(ErrorKind::Value);
    return finish_result(operate(op, gathered.numbers, gathered.non_empty, kk));
}

// Gathers the values and leaves the choice of operation, the reading of k and the order of errors
// to aggregate_gathered, so both entry points give the same answer for the same values.
Value aggregate_by_number(std::uint32_t function_number, std::span<const Value> values,
                          const std::optional<Value>& k) {
    GatheredValues gathered;
    for (const Value& v : values) {
        gathered.add(v);
        // Stopping early leaves the numbers and the count incomplete, which does no harm because
        // aggregate_gathered returns the error before it looks at them.
        if (gathered.error) break;  // the first error is the result
    }
    return aggregate_gathered(function_number, gathered, k);
}

// The slower half of add, kept out of line so that the inline part deals only with numbers and
// empty values, which it handles without coming here. The two call each other for array elements,
// and the recursion ends because arrays inside arrays are skipped.
void GatheredValues::add_other(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Empty:
        // add takes care of both kinds itself and does not pass them on, so this hands the value
        // back without looping. It makes the switch cover every kind, whichever way the method is
        // reached.
        case ValueKind::Number:
            add(v);
            return;
        case ValueKind::Text:
        case ValueKind::Bool:
            // Texts and logicals are counted but never added to numbers, so they affect operation
            // 3 alone. An array holding 1, "a", TRUE and an empty element leaves one number and a
            // non_empty of 3.
            non_empty += 1.0;
            return;
        case ValueKind::Error:
            // Keeps the error met first, since a later one must not replace it. An error does not
            // raise non_empty, and gathering can go on after it: the caller decides whether to
            // stop.
            if (!error) error = v.as_error();
            return;
        case ValueKind::Array:
            // Elements go through add one by one and follow the same rules as single values, in
            // the stored order, which settles which of several errors counts as the first.
            for (const Value& e : v.as_array().data) {
                if (e.is_array()) continue;  // arrays hold no arrays in practice
                add(e);
            }
            return;
    }
}

// Has no k to offer, so operations 14 to 19 end in #VALUE! when called this way, unless an error
// among the values comes first.
Value aggregate_values(std::uint32_t function_number, std::span<const Value> values) {
    return aggregate_by_number(function_number, values, std::nullopt);
}

// The form for operations 14 to 19. It also accepts the other numbers, for which k is ignored.
Value aggregate_values_k(std::uint32_t function_number, std::span<const Value> values,
                         const Value& k) {
    return aggregate_by_number(function_number, values, k);
}

}  // namespace calvix::functions::stats
