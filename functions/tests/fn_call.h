// functions/tests/fn_call.h — calling catalogue functions by name in tests,
// a compact text of a result that tells every kind apart, and a runner for
// tables of calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"
#include "functions/function_arg.h"

namespace calvix::functions::testing {

// The catalogue entry `name` called through call_function with a plain
// context; a name missing from the catalogue gives the text "no such function".
inline Value call_named(std::string_view name, std::vector<FunctionArg> args) {
    const FunctionEntry* fn = find_function(name);
    if (fn == nullptr) return Value::text_from_str("no such function");
    PlainEvalContext context;
    return call_function(*fn, args, context);
}

// As call_named, in the given context (a date system, a clock).
inline Value call_named_in(std::string_view name, std::vector<FunctionArg> args,
                           EvalContext& context) {
    const FunctionEntry* fn = find_function(name);
    if (fn == nullptr) return Value::text_from_str("no such function");
    return call_function(*fn, args, context);
}

// Numbers as General text, texts in double quotes, logicals TRUE/FALSE,
// errors as their literal, Empty as <empty>, arrays as {a,b;c,d}.
inline std::string show(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Empty:
            return "<empty>";
        case ValueKind::Text:
            return "\"" + std::string(v.as_text()) + "\"";
        case ValueKind::Array: {
            const Array& a = v.as_array();
            std::string out = "{";
            for (std::size_t r = 0; r < a.rows; ++r) {
                if (r > 0) out += ";";
                for (std::size_t c = 0; c < a.cols; ++c) {
                    if (c > 0) out += ",";
                    out += show(a.at(r, c));
                }
            }
            return out + "}";
        }
        case ValueKind::Number:
        case ValueKind::Bool:
        case ValueKind::Error:
            return v.display_text();
    }
    return "?";
}

// One call of a table: the function's name, its arguments, and the result as
// `show` writes it.
struct CallCase {
    const char* name;
    std::vector<FunctionArg> args;
    std::string expected;
};

// Checks every case, tracing the call (an argument read from cells marked *).
inline void expect_calls(const std::vector<CallCase>& cases) {
    for (const CallCase& c : cases) {
        std::string args;
        for (const FunctionArg& a : c.args)
            args += " " + show(a.value) + (a.from_reference ? "*" : "");
        SCOPED_TRACE(std::string(c.name) + args);
        EXPECT_EQ(show(call_named(c.name, c.args)), c.expected);
    }
}

}  // namespace calvix::functions::testing
