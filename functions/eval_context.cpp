// functions/eval_context.cpp — PlainEvalContext, the fixed answers given to
// functions called outside any formula.
#include "functions/eval_context.h"

namespace calvix::functions {

bool PlainEvalContext::is_1904() const {
    return false;
}

double PlainEvalContext::now() const {
    return 0.0;
}

double PlainEvalContext::random_number() {
    return 0.5;
}

std::optional<bool> PlainEvalContext::eval_criteria_formula(std::uint64_t, std::uint64_t,
                                                            const Array&, std::uint64_t) {
    return std::nullopt;
}

bool PlainEvalContext::has_callable() const {
    return false;
}

std::optional<Value> PlainEvalContext::apply_callable(const Value&) {
    return std::nullopt;
}

}  // namespace calvix::functions
