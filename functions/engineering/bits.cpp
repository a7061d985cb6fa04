// functions/engineering/bits.cpp — BITAND … BITRSHIFT, DELTA, GESTEP.
#include "functions/engineering/bits.h"

#include <cmath>
#include <cstdint>

#include "functions/results.h"

namespace calvix::functions {

namespace {

// Bit operands are whole numbers below 2^48, so that every result is a
// double that holds it exactly.
constexpr double kBitLimit = 281474976710656.0;  // 2^48
// A shift of more than 53 places leaves nothing of any operand (or overflows
// every one), so it is refused outright.
constexpr double kMaxShift = 53;

[[nodiscard]] calvix::Expected<std::uint64_t, ErrorKind> bit_operand(Args args, std::size_t pos) {
    calvix::Expected<double, ErrorKind> x = arg_number(args, pos);
    if (!x) return std::unexpected(x.error());
    if (!(*x >= 0 && *x < kBitLimit && *x == std::trunc(*x)))
        return std::unexpected(ErrorKind::Num);
    return static_cast<std::uint64_t>(*x);
}

enum class BitOp { And, Or, Xor };

FnResult bitwise(Args args, BitOp op) {
    calvix::Expected<std::uint64_t, ErrorKind> a = bit_operand(args, 0);
    if (!a) return a.error();
    calvix::Expected<std::uint64_t, ErrorKind> b = bit_operand(args, 1);
    if (!b) return b.error();
    switch (op) {
        case BitOp::And:
            return static_cast<double>(*a & *b);
        case BitOp::Or:
            return static_cast<double>(*a | *b);
        case BitOp::Xor:
            return static_cast<double>(*a ^ *b);
    }
    return ErrorKind::Num;
}

// The number shifted left by `sign` times the shift amount (a negative
// result shifts right).
FnResult shift(Args args, int sign) {
    calvix::Expected<std::uint64_t, ErrorKind> x = bit_operand(args, 0);
    if (!x) return x.error();
    calvix::Expected<double, ErrorKind> amount = arg_number(args, 1);
    if (!amount) return amount.error();
    const double s = std::trunc(*amount);
    if (!(std::fabs(s) <= kMaxShift)) return ErrorKind::Num;
    const int left = sign * static_cast<int>(s);
    if (left < 0) return static_cast<double>(*x >> -left);
    // Multiplying by a power of two is exact, and x < 2^48 keeps the product
    // below 2^101, far inside the double range.
    const double shifted = static_cast<double>(*x) * std::ldexp(1.0, left);
    if (shifted >= kBitLimit) return ErrorKind::Num;
    return shifted;
}

// DELTA and GESTEP: 1 when the first number stands in the relation to the
// second (0 when absent), else 0.
template <typename Relation>
FnResult compare_with_second(Args args, Relation holds) {
    calvix::Expected<double, ErrorKind> a = arg_number(args, 0);
    if (!a) return a.error();
    calvix::Expected<double, ErrorKind> b = arg_number_or(args, 1, 0.0);
    if (!b) return b.error();
    return holds(*a, *b) ? 1.0 : 0.0;
}

}  // namespace

Value fn_bitand(Args args, EvalContext&) {
    return finish_result(bitwise(args, BitOp::And));
}
Value fn_bitor(Args args, EvalContext&) {
    return finish_result(bitwise(args, BitOp::Or));
}
Value fn_bitxor(Args args, EvalContext&) {
    return finish_result(bitwise(args, BitOp::Xor));
}
Value fn_bitlshift(Args args, EvalContext&) {
    return finish_result(shift(args, 1));
}
Value fn_bitrshift(Args args, EvalContext&) {
    return finish_result(shift(args, -1));
}

Value fn_delta(Args args, EvalContext&) {
    return finish_result(compare_with_second(args, [](double a, double b) { return a == b; }));
}

Value fn_gestep(Args args, EvalContext&) {
    return finish_result(
        compare_with_second(args, [](double a, double step) { return a >= step; }));
}

}  // namespace calvix::functions
