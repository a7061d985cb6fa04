// functions/finance/coupons.cpp — COUPDAYBS, COUPDAYS, COUPDAYSNC, COUPNCD,
// COUPPCD and COUPNUM.
#include "functions/finance/coupon_schedule.h"
#include "functions/finance/finance_functions.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Answers the six coupon-date functions from one shared set-up: from_schedule reads the arguments,
// builds the CouponSetup and lets the caller's lambda pick a single field. A failed read or
// schedule is returned as an error value before the lambda runs, so a pick can rely on a complete
// set-up.
template <class Pick>
Value from_schedule(Args args, const EvalContext& context, Pick pick) {
    calvix::Expected<CouponSetup, ErrorKind> s = coupon_args(args, context.is_1904());
    if (!s) return finish_result(s.error());
    return finish_result(pick(*s));
}

}  // namespace

Value fn_coupdaybs(Args args, EvalContext& context) {
    return from_schedule(args, context, [](const CouponSetup& s) { return s.a; });
}

Value fn_coupdays(Args args, EvalContext& context) {
    return from_schedule(args, context, [](const CouponSetup& s) { return s.e; });
}

Value fn_coupdaysnc(Args args, EvalContext& context) {
    return from_schedule(args, context, [](const CouponSetup& s) { return s.dsc; });
}

Value fn_coupncd(Args args, EvalContext& context) {
    // Dates and counts are converted to double like the day quantities; serials up to the year
    // 9999 are far below the range where a double loses whole numbers.
    return from_schedule(args, context,
                         [](const CouponSetup& s) { return static_cast<double>(s.dates.next); });
}

Value fn_couppcd(Args args, EvalContext& context) {
    return from_schedule(
        args, context, [](const CouponSetup& s) { return static_cast<double>(s.dates.previous); });
}

Value fn_coupnum(Args args, EvalContext& context) {
    return from_schedule(args, context,
                         [](const CouponSetup& s) { return static_cast<double>(s.dates.count); });
}

}  // namespace calvix::functions
