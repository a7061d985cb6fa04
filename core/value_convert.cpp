// core/value_convert.cpp — Value to number, logical and text, and text to number.
//
// Text becomes a number through the same reader as typed cell input, so a
// text in a formula converts by exactly the rules that apply to typing it;
// the format its spelling implies is dropped here.
#include "core/value_convert.h"

#include <string>

#include "core/cell_input.h"
#include "core/general_format.h"
#include "core/unicode.h"
#include "core/value.h"

namespace calvix {

namespace {

// The value an array converts as: its first element, looked into again while
// that is itself an array; nullptr for an array without elements. A loop, not
// recursion, so that a deeply nested value cannot exhaust the stack.
const Value* first_scalar(const Value& v) noexcept {
    const Value* p = &v;
    while (p->is_array()) {
        const Array& a = p->as_array();
        if (a.data.empty()) return nullptr;
        p = &a.data.front();
    }
    return p;
}

std::optional<double> read_number_text(std::string_view text, bool date1904) {
    std::string_view trimmed = trim_white_space(text);
    if (trimmed.empty()) return std::nullopt;
    auto parsed = parse_number_text(trimmed, date1904);
    if (!parsed) return std::nullopt;
    return parsed->number;
}

bool equals_ascii_ci(std::string_view text, std::string_view upper) noexcept {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
        if (c != upper[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<double> text_to_number_1900(std::string_view text) {
    return read_number_text(text, false);
}

calvix::Expected<double, ErrorKind> Value::to_number(bool date1904) const {
    const Value* v = first_scalar(*this);
    if (v == nullptr) return 0.0;
    switch (v->kind()) {
        case ValueKind::Empty:
            return 0.0;
        case ValueKind::Number:
            return v->as_number();
        case ValueKind::Bool:
            return v->as_bool() ? 1.0 : 0.0;
        case ValueKind::Error:
            return std::unexpected(v->as_error());
        case ValueKind::Text:
            if (auto n = read_number_text(v->as_text(), date1904)) return *n;
            return std::unexpected(ErrorKind::Value);
        case ValueKind::Array:
            break;
    }
    return 0.0;
}

calvix::Expected<bool, ErrorKind> Value::to_bool() const noexcept {
    const Value* v = first_scalar(*this);
    if (v == nullptr) return false;
    switch (v->kind()) {
        case ValueKind::Empty:
            return false;
        // NaN is not equal to 0, so it counts as true.
        case ValueKind::Number:
            return v->as_number() != 0;
        case ValueKind::Bool:
            return v->as_bool();
        case ValueKind::Error:
            return std::unexpected(v->as_error());
        case ValueKind::Text:
            if (equals_ascii_ci(v->as_text(), "TRUE")) return true;
            if (equals_ascii_ci(v->as_text(), "FALSE")) return false;
            return std::unexpected(ErrorKind::Value);
        case ValueKind::Array:
            break;
    }
    return false;
}

calvix::Expected<std::string, ErrorKind> Value::to_text() const {
    const Value* v = first_scalar(*this);
    if (v == nullptr) return std::string();
    switch (v->kind()) {
        case ValueKind::Empty:
            return std::string();
        case ValueKind::Number:
            return format_general(v->as_number());
        case ValueKind::Bool:
            return std::string(v->as_bool() ? "TRUE" : "FALSE");
        case ValueKind::Error:
            return std::unexpected(v->as_error());
        case ValueKind::Text:
            return std::string(v->as_text());
        case ValueKind::Array:
            break;
    }
    return std::string();
}

std::string Value::display_text() const {
    if (is_error()) return std::string(error_literal(as_error()));
    auto text = to_text();
    return text ? std::move(*text) : std::string();
}

}  // namespace calvix
