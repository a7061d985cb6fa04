// functions/text/join.cpp — CONCATENATE, CONCAT and TEXTJOIN.
#include "functions/text/join.h"

#include <string>
#include <vector>

#include "functions/text/text_args.h"

namespace calvix::functions {

namespace {

// The element text appended through the join buffer's budget: false when the
// buffer would pass it. Errors are ruled out by the caller.
bool append_element(JoinBuffer& buffer, const Value& element) {
    // Text is appended straight from the value; other kinds are first spelled out in a temporary
    // string.
    const Value& v = first_scalar(element);
    if (v.is_text()) return buffer.append(v.as_text());
    std::string piece;
    (void)append_value_text(piece, v);
    return buffer.append(piece);
}

// The first error among the elements of the arguments from `first` on.
std::optional<ErrorKind> first_error(Args args, std::size_t first) {
    // Setting `found` ends both walks: the visitor returns false for the current argument and the
    // loop condition stops the next, so the earliest error is kept.
    std::optional<ErrorKind> found;
    for (std::size_t i = first; i < args.size() && !found; ++i) {
        for_each_element(args[i].value, [&](const Value& e) {
            const Value& v = first_scalar(e);
            if (v.is_error()) found = v.as_error();
            return !found;
        });
    }
    return found;
}

// Reading and appending alternate, so whichever goes wrong first, a bad argument or a full buffer,
// decides the result.
FnResult concatenate(Args args) {
    JoinBuffer buffer;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto text = read_text(args, i);
        if (!text) return text.error();
        if (!buffer.append(text->view())) return ErrorKind::Value;
    }
    return text_result(std::move(buffer.text()));
}

FnResult concat(Args args) {
    JoinBuffer buffer;
    // Set inside the visitor, which can only return whether to continue; the check after each
    // argument turns it into the result.
    std::optional<ErrorKind> failure;
    for (const FunctionArg& arg : args) {
        for_each_element(arg.value, [&](const Value& e) {
            const Value& v = first_scalar(e);
            if (v.is_error()) {
                failure = v.as_error();
            } else if (!append_element(buffer, v)) {
                failure = ErrorKind::Value;
            }
            return !failure;
        });
        if (failure) return *failure;
    }
    return text_result(std::move(buffer.text()));
}

// Problems are reported in a fixed order: a delimiter that can't be read, then the ignore_empty
// flag, then the first error among the items, and last a full buffer.
FnResult textjoin(Args args) {
    if (args.size() < 2) return ErrorKind::Value;
    std::vector<std::string> delimiters;
    std::optional<ErrorKind> failure;
    for_each_element(args[0].value, [&](const Value& e) {
        std::string d;
        if (auto ok = append_value_text(d, e); !ok) {
            failure = ok.error();
            return false;
        }
        delimiters.push_back(std::move(d));
        return true;
    });
    if (failure) return *failure;
    auto ignore_empty = arg_bool(args, 1);
    if (!ignore_empty) return ignore_empty.error();
    if (auto e = first_error(args, 2)) return *e;

    JoinBuffer buffer;
    // Counts items joined so far, not elements seen, so a skipped empty one neither adds a
    // delimiter nor advances the cycle.
    std::size_t items = 0;
    for (std::size_t i = 2; i < args.size() && !failure; ++i) {
        for_each_element(args[i].value, [&](const Value& e) {
            if (*ignore_empty && value_text_is_empty(e)) return true;
            // The delimiter goes before each item but the first. With delimiters "-" and "+",
            // items a, b, c, d use indexes 0, 1, 0 and give "a-b+c-d". An empty list must be
            // tested first, since the modulo would divide by zero.
            if (items > 0 && !delimiters.empty() &&
                !buffer.append(delimiters[(items - 1) % delimiters.size()])) {
                failure = ErrorKind::Value;
                return false;
            }
            ++items;
            if (!append_element(buffer, e)) failure = ErrorKind::Value;
            return !failure;
        });
    }
    if (failure) return *failure;
    return text_result(std::move(buffer.text()));
}

}  // namespace

Value fn_concatenate(Args args, EvalContext&) {
    return finish_result(concatenate(args));
}
Value fn_concat(Args args, EvalContext&) {
    return finish_result(concat(args));
}
Value fn_textjoin(Args args, EvalContext&) {
    return finish_result(textjoin(args));
}

}  // namespace calvix::functions
