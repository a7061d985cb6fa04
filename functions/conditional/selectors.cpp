// functions/conditional/selectors.cpp — select_if … select_choose.
#include "functions/conditional/selectors.h"

#include <cmath>

#include "core/compare_values.h"

namespace calvix::functions {

namespace {

// Value i, or Empty past the end of the list.
Value value_at(std::span<const Value> values, std::size_t i) {
    return i < values.size() ? values[i] : Value();
}

bool is_blank_like(const Value& v) noexcept {
    // A logical is not in the list, so a blank expression does not match a FALSE candidate.
    return v.is_empty() || (v.is_number() && v.as_number() == 0.0) ||
           (v.is_text() && v.as_text().empty());
}

FnResult select_on_error(std::span<const Value> values, bool only_na) {
    if (values.empty()) return ErrorKind::Value;
    const Value& v = values[0];
    // With only_na set, #DIV/0! is not trapped and comes back as value 0 itself; without it, any
    // error is replaced.
    const bool trapped = v.is_error() && (!only_na || v.as_error() == ErrorKind::NA);
    return trapped ? value_at(values, 1) : v;
}

}  // namespace

FnResult select_if(std::span<const Value> values) {
    calvix::Expected<bool, ErrorKind> condition = value_at(values, 0).to_bool();
    if (!condition) return std::unexpected(condition.error());
    // Only the chosen value is looked at, so an error in the other branch has no effect: TRUE, 1,
    // #N/A gives 1.
    if (*condition) return values.size() > 1 ? values[1] : Value::boolean(true);
    return values.size() > 2 ? values[2] : Value::boolean(false);
}

FnResult select_ifs(std::span<const Value> values) {
    // The bound keeps i + 1 inside the list: with five values i takes 0 and 2, and the fifth is
    // never read. Conditions after the first true one are not converted, so an error among them
    // does not surface.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        calvix::Expected<bool, ErrorKind> condition = values[i].to_bool();
        if (!condition) return std::unexpected(condition.error());
        if (*condition) return values[i + 1];
    }
    return ErrorKind::NA;
}

FnResult select_iferror(std::span<const Value> values) {
    return select_on_error(values, false);
}

FnResult select_ifna(std::span<const Value> values) {
    return select_on_error(values, true);
}

bool switch_matches(const Value& expression, const Value& candidate) noexcept {
    switch (expression.kind()) {
        case ValueKind::Empty:
            return is_blank_like(candidate);
        case ValueKind::Number:
            // Mirrors the blank rule from the other side, so 0 and a blank match whichever of them
            // is the expression. The text case does the same for the empty text.
            if (candidate.is_empty()) return expression.as_number() == 0.0;
            return candidate.is_number() && candidate.as_number() == expression.as_number();
        case ValueKind::Text:
            if (candidate.is_empty()) return expression.as_text().empty();
            return candidate.is_text() &&
                   compare_text_ci(expression.as_text(), candidate.as_text()) == Ordering::Equal;
        case ValueKind::Bool:
            // Kinds stay apart here: TRUE does not match the number 1.
            return candidate.is_bool() && candidate.as_bool() == expression.as_bool();
        case ValueKind::Error:
        case ValueKind::Array:
            return false;
    }
    return false;
}

FnResult select_switch(std::span<const Value> values) {
    if (values.empty()) return ErrorKind::Value;
    const Value& expression = values[0];
    if (expression.is_error()) return expression;
    // Declared outside the loop because its final value tells whether a default exists. With four
    // values it stops at 3, the unpaired last one; with five it stops at 5, past the end, and the
    // result is #N/A.
    std::size_t i = 1;
    for (; i + 1 < values.size(); i += 2) {
        const Value& candidate = values[i];
        // Tested pair by pair ahead of the comparison, so an error candidate counts only if no
        // earlier candidate matched.
        if (candidate.is_error()) return candidate;
        if (switch_matches(expression, candidate)) return values[i + 1];
    }
    if (i < values.size()) return values[i];  // the default
    return ErrorKind::NA;
}

FnResult select_choose(std::span<const Value> values) {
    calvix::Expected<double, ErrorKind> index = value_at(values, 0).to_number_1900();
    if (!index) return std::unexpected(index.error());
    // Truncation goes toward zero: 2.9 picks value 2, while 0.9 becomes 0 and fails the range test
    // below.
    const double k = std::trunc(*index);
    // Compared as a double first, so a NaN or a huge index never becomes a
    // position.
    if (!(k >= 1.0 && k < static_cast<double>(values.size()))) return ErrorKind::Value;
    // No offset is needed, since the index itself occupies slot 0: with three values, k may be 1
    // or 2.
    return values[static_cast<std::size_t>(k)];
}

}  // namespace calvix::functions
