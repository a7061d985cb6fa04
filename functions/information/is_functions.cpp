// functions/information/is_functions.cpp — ISBLANK … ISLOGICAL, TYPE, N, NA.
#include "functions/information/is_functions.h"

#include "functions/results.h"

namespace calvix::functions {

namespace {

// The first element of the first argument (Empty when absent, which the
// catalogue's arity rules out for every caller but a direct one).
Value first_arg_element(Args args) {
    return args.empty() ? Value() : first_element(args[0].value);
}

// Shared body of the IS functions: the test sees one element and its answer becomes a Boolean. An
// error argument is judged like any other value and not passed on, so ISNUMBER(#N/A) is FALSE.
template <typename Test>
Value judge(Args args, Test test) {
    return finish_result(Value::boolean(test(first_arg_element(args))));
}

// A blank shares the number's code 1. The argument is not unwrapped here, so an array gives 64
// whatever it holds.
double type_code(const Value& v) noexcept {
    switch (v.kind()) {
        case ValueKind::Empty:
        case ValueKind::Number:
            return 1;
        case ValueKind::Text:
            return 2;
        case ValueKind::Bool:
            return 4;
        case ValueKind::Error:
            return 16;
        case ValueKind::Array:
            return 64;
    }
    return 1;
}

// N of one value; an array here is an element nested in an array and
// counts 0, as text does.
Value n_of_scalar(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number:
            return v;
        case ValueKind::Bool:
            return Value::number(v.as_bool() ? 1 : 0);
        case ValueKind::Error:
            // Errors pass through, so N(#N/A) stays #N/A and does not become 0.
            return v;
        case ValueKind::Empty:
        case ValueKind::Text:
        case ValueKind::Array:
            return Value::number(0);
    }
    return Value::number(0);
}

}  // namespace

// Follows first elements down through nested arrays until it meets a value that is no array:
// {{"a",1},2} yields "a". The walk moves a pointer, so only the final value is copied.
Value first_element(const Value& value) {
    const Value* v = &value;
    while (v->is_array()) {
        const Array& a = v->as_array();
        // An empty array at any depth counts as Empty, and front() on an empty vector would be
        // undefined.
        if (a.data.empty()) return Value();
        v = &a.data.front();
    }
    return *v;
}

Value fn_isblank(Args args, EvalContext&) {
    return judge(args, [](const Value& v) { return v.is_empty(); });
}

// The && order matters: as_error is read only once the value is known to be an error.
Value fn_iserr(Args args, EvalContext&) {
    return judge(args,
                 [](const Value& v) { return v.is_error() && v.as_error() != ErrorKind::NA; });
}

Value fn_iserror(Args args, EvalContext&) {
    return judge(args, [](const Value& v) { return v.is_error(); });
}

Value fn_isna(Args args, EvalContext&) {
    return judge(args,
                 [](const Value& v) { return v.is_error() && v.as_error() == ErrorKind::NA; });
}

Value fn_isnumber(Args args, EvalContext&) {
    return judge(args, [](const Value& v) { return v.is_number(); });
}

Value fn_istext(Args args, EvalContext&) {
    return judge(args, [](const Value& v) { return v.is_text(); });
}

// Anything but text passes, so blanks and errors give TRUE.
Value fn_isnontext(Args args, EvalContext&) {
    return judge(args, [](const Value& v) { return !v.is_text(); });
}

Value fn_islogical(Args args, EvalContext&) {
    return judge(args, [](const Value& v) { return v.is_bool(); });
}

Value fn_type(Args args, EvalContext&) {
    if (args.empty()) return finish_result(type_code(Value()));
    const FunctionArg& arg = args[0];
    if (arg.from_reference && arg.value.is_array()) {
        // One cell read through a reference is that cell, not an array.
        const Array& a = arg.value.as_array();
        // A referenced single cell holding text gives 2, while a 1×1 array not read from a
        // reference falls through to 64, as does a range of several cells.
        if (a.rows == 1 && a.cols == 1)
            return finish_result(a.data.empty() ? 1.0 : type_code(a.data.front()));
    }
    return finish_result(type_code(arg.value));
}

// Three cases: a plain value is converted directly, a range gives only its first cell, and any
// other array is converted element by element, so {1,TRUE,"x"} becomes {1,1,0}.
Value fn_n(Args args, EvalContext&) {
    if (args.empty()) return finish_result(0.0);
    const FunctionArg& arg = args[0];
    if (!arg.value.is_array()) return finish_result(n_of_scalar(arg.value));
    const Array& a = arg.value.as_array();
    if (arg.from_reference)
        return finish_result(a.data.empty() ? Value::number(0) : n_of_scalar(a.data.front()));
    std::vector<Value> out;
    out.reserve(a.data.size());
    for (const Value& e : a.data) out.push_back(n_of_scalar(e));
    // One output was pushed per input element, so the original rows and columns still fit the
    // data.
    return finish_result(make_array(a.rows, a.cols, std::move(out)));
}

Value fn_na(Args, EvalContext&) {
    return finish_result(ErrorKind::NA);
}

}  // namespace calvix::functions
