// functions/tests/fn_call.h — calling catalogue functions by name in tests,
// and a compact text of a result that tells every kind apart.
#pragma once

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
    const FunctionSpec* fn = find_function(name);
    if (fn == nullptr) return Value::text_from_str("no such function");
    PlainEvalContext context;
    return call_function(*fn, args, context);
}

// Numbers as General text, texts in double quotes, logicals TRUE/FALSE,
// errors as their literal, Empty as <empty>, arrays as {a,b;c,d}.
inline std::string show(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Empty: return "<empty>";
        case ValueKind::Text: return "\"" + std::string(v.as_text()) + "\"";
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
        case ValueKind::Error: return v.display_text();
    }
    return "?";
}

}  // namespace calvix::functions::testing
