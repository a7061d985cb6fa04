// functions/finance/finance_reader.cpp — the financial argument reader.
#include "functions/finance/finance_reader.h"

#include <cmath>

#include "core/date_serial.h"

namespace calvix::functions {

// The position advances even after a failure, but the error stops the argument from being read.
std::optional<std::size_t> FinanceReader::next() noexcept {
    const std::size_t pos = pos_++;
    if (error_) return std::nullopt;
    return pos;
}

double FinanceReader::number() {
    std::optional<std::size_t> pos = next();
    if (!pos) return 0.0;
    calvix::Expected<double, ErrorKind> x = arg_number(args_, *pos);
    if (!x) {
        fail(x.error());
        return 0.0;
    }
    return *x;
}

double FinanceReader::number_or(double fallback) {
    std::optional<std::size_t> pos = next();
    if (!pos) return 0.0;
    calvix::Expected<double, ErrorKind> x = arg_number_or(args_, *pos, fallback);
    if (!x) {
        fail(x.error());
        return 0.0;
    }
    return *x;
}

// Tests for omission before number() can consume the position, then advances by hand so that later
// reads stay aligned.
double FinanceReader::number_unless_omitted(double fallback) {
    if (arg_omitted(args_, pos_)) {
        ++pos_;
        return fallback;
    }
    return number();
}

std::int64_t FinanceReader::date() {
    const double x = std::trunc(number());
    if (failed()) return 0;
    // Truncation comes first, so -0.5 counts as 0 and is accepted. The negated form also rejects
    // NaN before the cast to an integer.
    if (!(x >= 0.0 && x <= static_cast<double>(kMaxSerial1900))) {
        fail(ErrorKind::Num);
        return 0;
    }
    return static_cast<std::int64_t>(x);
}

// Gives 1, not 0, after a failure, so the placeholder is still a valid divisor.
int FinanceReader::frequency() {
    const double x = std::trunc(number());
    if (failed()) return 1;
    if (x != 1.0 && x != 2.0 && x != 4.0) {
        fail(ErrorKind::Num);
        return 1;
    }
    return static_cast<int>(x);
}

// Only an absent basis takes the default of 0; 4.9 truncates to 4 and is accepted.
int FinanceReader::basis() {
    const double x = std::trunc(number_or(0.0));
    if (failed()) return 0;
    if (!(x >= 0.0 && x <= 4.0)) {
        fail(ErrorKind::Num);
        return 0;
    }
    return static_cast<int>(x);
}

// After an earlier failure this gives the fallback, so callers must still check failed().
bool FinanceReader::flag_or(bool fallback) {
    std::optional<std::size_t> pos = next();
    if (!pos) return fallback;
    calvix::Expected<bool, ErrorKind> b = arg_bool_or(args_, *pos, fallback);
    if (!b) {
        fail(b.error());
        return fallback;
    }
    return *b;
}

}  // namespace calvix::functions
