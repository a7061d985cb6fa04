// functions/stats/counting.cpp — COUNT, COUNTA and COUNTBLANK, which read
// the argument records themselves and never fail.
#include <algorithm>

#include "core/value_convert.h"
#include "functions/stats/descriptive.h"

namespace calvix::functions::stats {

namespace {

// The elements of an array that meet `pred`, the rest of an array that
// stands for a larger one counting once for each place it stands for.
template <class Pred>
double count_elements(const Array& a, Pred pred) {
    double n = static_cast<double>(std::count_if(a.data.begin(), a.data.end(), pred));
    a.for_each_rest([&](const Value& rest, std::uint64_t cells) {
        if (pred(rest)) n += static_cast<double>(cells);
    });
    return n;
}

}  // namespace

Value fn_count(Args args, EvalContext&) {
    double n = 0.0;
    for (const FunctionArg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
            case ValueKind::Number:
                n += 1.0;
                break;
            case ValueKind::Array:
                n += count_elements(v.as_array(), [](const Value& e) { return e.is_number(); });
                break;
            case ValueKind::Bool:
                if (!arg.from_reference) n += 1.0;
                break;
            case ValueKind::Text:
                if (!arg.from_reference && text_to_number_1900(v.as_text())) n += 1.0;
                break;
            case ValueKind::Empty:
            case ValueKind::Error:
                break;
        }
    }
    return Value::number(n);
}

Value fn_counta(Args args, EvalContext&) {
    double n = 0.0;
    for (const FunctionArg& arg : args) {
        const Value& v = arg.value;
        if (v.is_array()) {
            n += count_elements(v.as_array(), [](const Value& e) { return !e.is_empty(); });
        } else if (!v.is_empty() || !arg.from_reference) {
            n += 1.0;
        }
    }
    return Value::number(n);
}

Value fn_countblank(Args args, EvalContext&) {
    auto blank = [](const Value& e) {
        return e.is_empty() || (e.is_text() && e.as_text().empty());
    };
    const Value& v = args[0].value;
    if (v.is_array()) return Value::number(count_elements(v.as_array(), blank));
    return Value::number(blank(v) ? 1.0 : 0.0);
}

}  // namespace calvix::functions::stats
