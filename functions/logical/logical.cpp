// functions/logical/logical.cpp — AND, OR, XOR, NOT, TRUE, FALSE.
#include "functions/logical/logical.h"

#include <algorithm>

#include "functions/results.h"

namespace calvix::functions {

namespace {

// An array element: numbers and logicals count, errors stop the walk, and
// everything else (blank, text, a nested array) is passed over.
std::optional<ErrorKind> add_array_logicals(const Array& array, std::vector<bool>& out) {
    for (const Value& e : array.data) {
        switch (e.kind()) {
            case ValueKind::Number:
                out.push_back(e.as_number() != 0.0);
                break;
            case ValueKind::Bool:
                out.push_back(e.as_bool());
                break;
            case ValueKind::Error:
                return e.as_error();
            case ValueKind::Empty:
            case ValueKind::Text:
            case ValueKind::Array:
                break;
        }
    }
    return std::nullopt;
}

// The logicals of the arguments folded by `decide`, which receives the count
// of TRUE values and the count of all values; #VALUE! when there are none.
template <typename Decide>
Value fold_logicals(Args args, Decide decide) {
    calvix::Expected<std::vector<bool>, ErrorKind> logicals = collect_logicals(args);
    if (!logicals) return finish_result(logicals.error());
    if (logicals->empty()) return finish_result(ErrorKind::Value);
    const auto trues =
        static_cast<std::size_t>(std::count(logicals->begin(), logicals->end(), true));
    return finish_result(Value::boolean(decide(trues, logicals->size())));
}

}  // namespace

calvix::Expected<std::vector<bool>, ErrorKind> collect_logicals(Args args) {
    std::vector<bool> out;
    for (const FunctionArg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
            case ValueKind::Number:
                out.push_back(v.as_number() != 0.0);
                break;
            case ValueKind::Bool:
                out.push_back(v.as_bool());
                break;
            case ValueKind::Error:
                return std::unexpected(v.as_error());
            case ValueKind::Array:
                if (auto e = add_array_logicals(v.as_array(), out)) return std::unexpected(*e);
                break;
            case ValueKind::Empty:
            case ValueKind::Text: {
                // What a cell holds as text or nothing says nothing about truth;
                // only a written blank or written "TRUE"/"FALSE" does.
                if (arg.from_reference) break;
                calvix::Expected<bool, ErrorKind> b = v.to_bool();
                if (!b) return std::unexpected(b.error());
                out.push_back(*b);
                break;
            }
        }
    }
    return out;
}

Value fn_and(Args args, EvalContext&) {
    return fold_logicals(args, [](std::size_t trues, std::size_t all) { return trues == all; });
}

Value fn_or(Args args, EvalContext&) {
    return fold_logicals(args, [](std::size_t trues, std::size_t) { return trues > 0; });
}

Value fn_xor(Args args, EvalContext&) {
    return fold_logicals(args, [](std::size_t trues, std::size_t) { return trues % 2 == 1; });
}

Value fn_not(Args args, EvalContext&) {
    calvix::Expected<bool, ErrorKind> b = arg_bool(args, 0);
    if (!b) return finish_result(b.error());
    return finish_result(Value::boolean(!*b));
}

Value fn_true(Args, EvalContext&) {
    return finish_result(Value::boolean(true));
}

Value fn_false(Args, EvalContext&) {
    return finish_result(Value::boolean(false));
}

}  // namespace calvix::functions
