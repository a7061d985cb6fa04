// functions/engineering/complex/complex_arithmetic.cpp — IMSUM, IMPRODUCT,
// IMSUB, IMDIV, IMPOWER.
#include <cmath>

#include "functions/engineering/complex/complex_functions.h"
#include "functions/engineering/complex/complex_math.h"
#include "functions/engineering/complex/complex_text.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// IMPOWER multiplies out whole powers up to this magnitude, so small powers
// of exact values stay exact ("2+3i" cubed is exactly "-46+9i"); larger ones
// go through the polar form.
constexpr double kMaxRepeatedPower = 64;

// Picks both the starting value and the combining step in fold_complex; the two choices must
// agree, since starting a product from 0 would make every result 0.
enum class Fold { Sum, Product };

// Folds every value of every argument into one: an array or range gives all
// its elements row-major, blanks inside it skipped; a blank argument of its
// own counts as 0.
FnResult fold_complex(Args args, Fold fold) {
    // Starts from the neutral element of the chosen operation, so the first value passes through
    // unchanged.
    Cx acc = fold == Fold::Sum ? Cx{0, 0} : Cx{1, 0};
    char suffix = 0;
    // Reads one value, merges its suffix and folds it in; a returned error ends the whole fold,
    // while nullopt means carry on. "1+2i" then "3-i" gives 4+i as a sum and 5+5i as a product.
    const auto step = [&](const Value& v) -> std::optional<ErrorKind> {
        calvix::Expected<ParsedComplex, ErrorKind> z = parse_complex(v);
        if (!z) return z.error();
        const std::optional<char> joined = join_suffix(suffix, z->suffix);
        // Mixing letters is #VALUE!: "i" followed by "2j" stops here, whereas "3" followed by "2j"
        // is fine because a plain number carries suffix 0.
        if (!joined) return ErrorKind::Value;
        suffix = *joined;
        const Cx c{z->re, z->im};
        acc = fold == Fold::Sum ? Cx{acc.re + c.re, acc.im + c.im} : cx_multiply(acc, c);
        return std::nullopt;
    };
    for (const FunctionArg& arg : args) {
        if (!arg.value.is_array()) {
            if (std::optional<ErrorKind> e = step(arg.value)) return *e;
            continue;
        }
        for (const Value& element : arg.value.as_array().data) {
            // parse_complex would read a blank as 0, so without this skip one blank cell in a
            // range would turn the whole product into 0.
            if (element.is_empty()) continue;
            // Elements are taken in order, so the first one that fails decides the error and later
            // ones are not read.
            if (std::optional<ErrorKind> e = step(element)) return *e;
        }
    }
    // Rounding to 15 digits happens here only; the accumulator keeps full double precision between
    // steps.
    return format_complex(acc.re, acc.im, suffix);
}

// The two complex arguments of IMSUB and IMDIV, with their joined suffix.
struct ComplexPair {
    Cx a, b;
    // Stays 0 when neither argument had an imaginary unit; format_complex then writes "i" if the
    // result needs a letter.
    char suffix;
};

// Reads both operands before comparing suffixes, so an unreadable operand is reported ahead of a
// letter mismatch, and the first operand's error ahead of the second's. An argument that was not
// passed is read as a default Value.
[[nodiscard]] calvix::Expected<ComplexPair, ErrorKind> complex_pair(Args args) {
    calvix::Expected<ParsedComplex, ErrorKind> a =
        parse_complex(args.size() > 0 ? args[0].value : Value());
    if (!a) return std::unexpected(a.error());
    calvix::Expected<ParsedComplex, ErrorKind> b =
        parse_complex(args.size() > 1 ? args[1].value : Value());
    if (!b) return std::unexpected(b.error());
    const std::optional<char> suffix = join_suffix(a->suffix, b->suffix);
    if (!suffix) return std::unexpected(ErrorKind::Value);
    return ComplexPair{{a->re, a->im}, {b->re, b->im}, *suffix};
}

// Raises the first argument to a real power by one of three routes: a zero base is settled first,
// small whole powers are multiplied out, and the rest use modulus and angle.
FnResult complex_power(Args args) {
    calvix::Expected<ParsedComplex, ErrorKind> parsed =
        parse_complex(args.empty() ? Value() : args[0].value);
    if (!parsed) return parsed.error();
    calvix::Expected<double, ErrorKind> n = arg_number(args, 1);
    if (!n) return n.error();
    const Cx z{parsed->re, parsed->im};
    const bool zero = z.re == 0 && z.im == 0;
    // Zero has no usable angle and no reciprocal, so it is handled apart: a positive power gives
    // 0, while 0 to the power 0 or to a negative power is #NUM!.
    if (zero) {
        if (*n > 0) return format_complex(0, 0, parsed->suffix);
        return ErrorKind::Num;
    }
    // The magnitude bound also keeps the cast to int below in range. A power of 0 runs no
    // multiplications and leaves w at 1.
    if (*n == std::trunc(*n) && std::fabs(*n) <= kMaxRepeatedPower) {
        Cx w{1, 0};
        const int times = static_cast<int>(std::fabs(*n));
        for (int k = 0; k < times; ++k) w = cx_multiply(w, z);
        // A negative power is the reciprocal of the positive one, taken as conjugate over squared
        // modulus. For "1+i" to the power -2, w is 2i and m is 4, which gives "-0.5i".
        if (*n < 0) {
            const double m = w.im * w.im + w.re * w.re;
            // z is not zero here, but the squares can still underflow: 1e-200 to the power -1
            // makes m equal 0.
            if (m == 0) return ErrorKind::Num;
            w = Cx{w.re / m, -w.im / m};
        }
        return format_complex(w.re, w.im, parsed->suffix);
    }
    // The modulus is raised to the power and the angle multiplied by it. For "4i" to the power
    // 0.5, rho is 2 and the angle goes from π/2 to π/4, giving about 1.414+1.414i.
    const double rho = std::pow(std::hypot(z.re, z.im), *n);
    const double theta = std::atan2(z.im, z.re);
    return format_complex(rho * std::cos(theta * *n), rho * std::sin(theta * *n), parsed->suffix);
}

}  // namespace

Value fn_imsum(Args args, EvalContext&) {
    return finish_result(fold_complex(args, Fold::Sum));
}

Value fn_improduct(Args args, EvalContext&) {
    return finish_result(fold_complex(args, Fold::Product));
}

Value fn_imsub(Args args, EvalContext&) {
    calvix::Expected<ComplexPair, ErrorKind> p = complex_pair(args);
    if (!p) return finish_result(p.error());
    return finish_result(format_complex(p->a.re - p->b.re, p->a.im - p->b.im, p->suffix));
}

Value fn_imdiv(Args args, EvalContext&) {
    calvix::Expected<ComplexPair, ErrorKind> p = complex_pair(args);
    if (!p) return finish_result(p.error());
    // The quotient is empty when the divisor's squared modulus is 0, so division by zero is
    // reported as #NUM! and not as a division error.
    const std::optional<Cx> q = cx_divide(p->a, p->b);
    if (!q) return finish_result(ErrorKind::Num);
    return finish_result(format_complex(q->re, q->im, p->suffix));
}

Value fn_impower(Args args, EvalContext&) {
    return finish_result(complex_power(args));
}

}  // namespace calvix::functions
