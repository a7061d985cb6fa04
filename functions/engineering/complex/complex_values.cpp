// functions/engineering/complex/complex_values.cpp — COMPLEX, IMREAL,
// IMAGINARY, IMABS, IMARGUMENT, IMCONJUGATE.
#include <cmath>
#include <string>

#include "functions/engineering/complex/complex_functions.h"
#include "functions/engineering/complex/complex_text.h"
#include "functions/engineering/text_arg.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Builds complex text from two numbers and takes it apart again. The functions that read a complex
// value share one path: parse the first argument, stop on its error, then apply a small lambda to
// the parsed parts. Most lambdas give a plain number, while the conjugate goes back through the
// formatter and gives text.
[[nodiscard]] calvix::Expected<ParsedComplex, ErrorKind> first_complex(Args args) {
    return parse_complex(args.empty() ? Value() : args[0].value);
}

// A number taken from the complex argument.
template <typename Part>
Value complex_part(Args args, Part part) {
    calvix::Expected<ParsedComplex, ErrorKind> z = first_complex(args);
    if (!z) return finish_result(z.error());
    return finish_result(part(*z));
}

}  // namespace

// Checks its arguments from left to right, so the first bad one decides the error.
Value fn_complex(Args args, EvalContext&) {
    calvix::Expected<double, ErrorKind> re = arg_number(args, 0);
    if (!re) return finish_result(re.error());
    calvix::Expected<double, ErrorKind> im = arg_number(args, 1);
    if (!im) return finish_result(im.error());
    // This default stands both when the third argument is omitted and when it is empty text; the
    // comparison is case-sensitive, so "J" is #VALUE!.
    char suffix = 'i';
    if (!arg_omitted(args, 2)) {
        // Declared outside the call because the returned view may point into it and is still read
        // by the comparisons below.
        std::string storage;
        calvix::Expected<std::string_view, ErrorKind> text = arg_text_view(args, 2, storage);
        if (!text) return finish_result(text.error());
        if (*text == "j")
            suffix = 'j';
        else if (!text->empty() && *text != "i")
            return finish_result(ErrorKind::Value);
    }
    return finish_result(format_complex(*re, *im, suffix));
}

Value fn_imreal(Args args, EvalContext&) {
    return complex_part(args, [](const ParsedComplex& z) { return FnResult(z.re); });
}

Value fn_imaginary(Args args, EvalContext&) {
    return complex_part(args, [](const ParsedComplex& z) { return FnResult(z.im); });
}

Value fn_imabs(Args args, EvalContext&) {
    // hypot avoids squaring the parts directly, so large values do not overflow midway; "3+4i"
    // gives 5.
    return complex_part(args,
                        [](const ParsedComplex& z) { return FnResult(std::hypot(z.re, z.im)); });
}

Value fn_imargument(Args args, EvalContext&) {
    return complex_part(args, [](const ParsedComplex& z) {
        // Must come before atan2, which returns 0 for two positive zeros instead of reporting that
        // the angle is undefined.
        if (z.re == 0 && z.im == 0) return FnResult(ErrorKind::Div0);
        return FnResult(std::atan2(z.im, z.re));
    });
}

Value fn_imconjugate(Args args, EvalContext&) {
    // Keeps the suffix, so "3+4j" becomes "3-4j". A real number negates to -0, which the formatter
    // still treats as no imaginary part.
    return complex_part(
        args, [](const ParsedComplex& z) { return format_complex(z.re, -z.im, z.suffix); });
}

}  // namespace calvix::functions
