// functions/math/integer_parts.cpp — INT, MOD, QUOTIENT, ABS, SIGN, EVEN, ODD.
#include "functions/math/integer_parts.h"

#include <cmath>

#include "functions/rounding.h"

namespace calvix::functions {

FnResult int_of(double x) {
    return std::floor(x);
}

FnResult mod_of(double n, double d) {
    if (d == 0.0) return ErrorKind::Div0;
    // fmod is exact and has the sign of n; the result takes the divisor's
    // sign. There is no limit on the size of the quotient.
    double r = std::fmod(n, d);
    if (r != 0.0 && (r < 0) != (d < 0)) r += d;
    if (std::fabs(r) >= std::fabs(d)) return 0.0;
    return round_significant(r, 15);
}

FnResult quotient_of(double n, double d) {
    if (d == 0.0) return ErrorKind::Div0;
    return std::trunc(round_significant(n / d, 15));
}

FnResult abs_of(double x) {
    return std::fabs(x);
}

FnResult sign_of(double x) {
    if (std::isnan(x)) return ErrorKind::Num;
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

FnResult even_of(double x) {
    if (x == 0.0) return 0.0;
    double c = std::ceil(round_significant(std::fabs(x), 15));
    if (std::fmod(c, 2.0) != 0.0) c += 1.0;
    return std::copysign(c, x);
}

FnResult odd_of(double x) {
    double c = std::ceil(round_significant(std::fabs(x), 15));
    if (std::fmod(c, 2.0) == 0.0) c += 1.0;
    return x < 0 ? -c : c;
}

}  // namespace calvix::functions
