// engine/macros/run/if_condition.cpp — If conditions: the JSON value turned
// into a worksheet value the way the cell invites, then compare_values.
#include "engine/macros/run/if_condition.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/compare_values.h"
#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// The switch has no default, so a compiler can warn when an Ordering is added. A value outside the
// three falls through to Incomparable.
ConditionOrder from_ordering(Ordering order) {
    switch (order) {
        case Ordering::Less:
            return ConditionOrder::Less;
        case Ordering::Equal:
            return ConditionOrder::Equal;
        case Ordering::Greater:
            return ConditionOrder::Greater;
    }
    return ConditionOrder::Incomparable;
}

// The whole text read as a floating-point number, or none.
std::optional<double> read_number(const std::string& text) {
    // Must precede the look at the first character below. Empty text is no number, not zero.
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars doesn't accept a leading plus sign, so "+5" is read from the 5 on.
    if (*first == '+') ++first;
    double x = 0;
    auto [end, ec] = std::from_chars(first, last, x);
    // The number has to reach the end of the text: "12 kg" stops at the space and gives none.
    // Leading spaces and values out of a double's range fail too.
    if (ec != std::errc() || end != last) return std::nullopt;
    return x;
}

// Gives none for infinity and NaN, which the comparison then reports as Incomparable.
std::optional<Value> number_value(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    // Negative zero also equals 0, so it is replaced by plain zero here.
    return Value::number(x == 0 ? 0.0 : x);
}

// Text of length zero counts as blank just like an empty cell; a space, the number 0 or an error
// does not.
bool condition_is_blank(const Value& cell) {
    return cell.is_empty() || (cell.is_text() && cell.as_text().empty());
}

// A value that has no text form reads as empty text, so a Contains test with a non-empty value
// fails on it instead of raising an error.
std::string cell_text(const Value& cell) {
    if (cell.is_error()) return std::string(error_literal(cell.as_error()));
    auto text = cell.to_text();
    return text ? *text : std::string();
}

// Strings are taken out directly because dump would put JSON quotes around them; 5 becomes "5" and
// true becomes "true". Null gives empty text, which is found in any cell text, so Contains with
// null holds.
std::string value_text(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

}  // namespace

// The result describes the cell, although the value is the first parameter: a cell of 5 against a
// value of 10 gives Less.
ConditionOrder compare_with_condition(const Json& value, const Value& cell) {
    // Stays empty for JSON arrays, objects and non-finite numbers, and that leads to Incomparable
    // below.
    std::optional<Value> converted;
    if (value.is_null()) {
        converted = Value::empty();
    } else if (value.is_boolean()) {
        converted = Value::boolean(value.get<bool>());
    } else if (value.is_number()) {
        converted = number_value(value.get<double>());
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // An error cell is matched against text by its literal, ignoring ASCII case, so "#n/a"
        // equals #N/A.
        if (cell.is_error()) {
            return ascii_lowercase(text) == ascii_lowercase(error_literal(cell.as_error()))
                       ? ConditionOrder::Equal
                       : ConditionOrder::Less;
        }
        // Text is read as a number only when the cell holds one: a cell of 10 is above "9" as a
        // number. Against a text cell the value stays text.
        if (cell.is_number()) {
            if (auto x = read_number(text)) {
                converted = number_value(*x);
            } else {
                converted = Value::text_from_str(text);
            }
        } else {
            converted = Value::text_from_str(text);
        }
    }
    // Tested before the optional is dereferenced. An error cell arrives here when the value isn't
    // a string, as the string branch has already returned for it.
    if (!converted || cell.is_error() || cell.is_array()) return ConditionOrder::Incomparable;
    return from_ordering(compare_values(cell, *converted));
}

// The blank tests and Contains are answered first because they need no ordering; the remaining
// operators share one comparison.
bool if_condition_holds(const Value& cell, model::IfOp op, const Json& value) {
    using model::IfOp;
    switch (op) {
        case IfOp::Empty:
            return condition_is_blank(cell);
        case IfOp::NotEmpty:
            return !condition_is_blank(cell);
        case IfOp::Contains:
            return lowercase_full(cell_text(cell)).find(lowercase_full(value_text(value))) !=
                   std::string::npos;
        default:
            break;
    }
    const ConditionOrder order = compare_with_condition(value, cell);
    switch (op) {
        case IfOp::Eq:
            return order == ConditionOrder::Equal;
        case IfOp::Ne:
            // Incomparable satisfies Ne, so an error cell is "not equal" to the number 5 while all
            // the other comparisons with it fail.
            return order != ConditionOrder::Equal;
        case IfOp::Gt:
            return order == ConditionOrder::Greater;
        case IfOp::Ge:
            // Spelled out instead of testing for "not Less", which would also let Incomparable
            // through.
            return order == ConditionOrder::Greater || order == ConditionOrder::Equal;
        case IfOp::Lt:
            return order == ConditionOrder::Less;
        case IfOp::Le:
            return order == ConditionOrder::Less || order == ConditionOrder::Equal;
        default:
            return false;
    }
}

}  // namespace calvix::engine
