// functions/information/error_type.cpp — error codes and ERROR.TYPE.
#include "functions/information/error_type.h"

#include "functions/information/is_functions.h"
#include "functions/results.h"

namespace calvix::functions {

// Maps each error kind to its fixed number and answers ERROR.TYPE from that mapping. The worksheet
// function reduces its first argument to one element, gives #N/A when that is no error, and
// otherwise returns the mapped number as a double, so #DIV/0! gives 2. The header says the same
// numbers order errors in criteria and sorts, so renumbering a kind changes more than ERROR.TYPE.
int error_type_code(ErrorKind kind) noexcept {
    switch (kind) {
        case ErrorKind::Null:
            return 1;
        case ErrorKind::Div0:
            return 2;
        case ErrorKind::Value:
            return 3;
        case ErrorKind::Ref:
            return 4;
        case ErrorKind::Name:
            return 5;
        case ErrorKind::Num:
            return 6;
        case ErrorKind::NA:
            return 7;
        case ErrorKind::GettingData:
            return 8;
        case ErrorKind::Spill:
            return 9;
        // 10 to 13 belong to errors this system never produces.
        case ErrorKind::Calc:
            return 14;
        case ErrorKind::Circ:
            return 15;
    }
    // Reached only for a kind with no case above; 0 is no listed error's number. With no default
    // label, a compiler that checks enum switches can point out a newly added kind that lacks a
    // case.
    return 0;
}

Value fn_error_type(Args args, EvalContext&) {
    const Value v = args.empty() ? Value() : first_element(args[0].value);
    // This also covers a missing argument, which became Empty above. A #N/A argument is different:
    // it is an error and gets its number, so ERROR.TYPE(#N/A) is 7 while ERROR.TYPE(5) is #N/A.
    // The check must come before as_error, which is meant for error values.
    if (!v.is_error()) return finish_result(ErrorKind::NA);
    return finish_result(static_cast<double>(error_type_code(v.as_error())));
}

}  // namespace calvix::functions
