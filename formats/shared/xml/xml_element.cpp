// formats/shared/xml/xml_element.cpp — the accessors of XmlElement.
#include "formats/shared/xml/xml_element.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/unicode.h"

namespace calvix::xlsx {

std::optional<std::string_view> XmlElement::attr(std::string_view attr_name) const {
    for (const auto& [key, value] : attributes) {
        if (key == attr_name) return std::string_view(value);
    }
    return std::nullopt;
}

const XmlElement* XmlElement::child(std::string_view child_name) const {
    for (const XmlElement& c : children) {
        if (c.name == child_name) return &c;
    }
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::children_named(std::string_view child_name) const {
    std::vector<const XmlElement*> out;
    for (const XmlElement& c : children) {
        if (c.name == child_name) out.push_back(&c);
    }
    return out;
}

const XmlElement* XmlElement::child_at_path(std::initializer_list<std::string_view> path) const {
    const XmlElement* at = this;
    for (std::string_view step : path) {
        at = at->child(step);
        if (!at) return nullptr;
    }
    return at;
}

std::optional<std::uint64_t> parse_decimal_digits(std::string_view digits, std::uint64_t max) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    // Up to 19 digits cannot overflow 64 bits: no check per digit (each
    // costs a division), one against `max` at the end. Every prefix is at
    // most the whole, so the answer is the checked loop's.
    if (digits.size() <= 19) {
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (value > max) return std::nullopt;
        return value;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (value > (max - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

std::optional<std::int64_t> parse_xml_i64(std::string_view text) {
    std::string_view v = trim_white_space(text);
    bool negative = false;
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const auto magnitude = parse_decimal_digits(v, negative ? kMax + 1 : kMax);
    if (!magnitude) return std::nullopt;
    if (negative) {
        return *magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                      : -static_cast<std::int64_t>(*magnitude);
    }
    return static_cast<std::int64_t>(*magnitude);
}

std::optional<std::int64_t> XmlElement::attr_i64(std::string_view attr_name) const {
    const auto raw = attr(attr_name);
    if (!raw) return std::nullopt;
    return parse_xml_i64(*raw);
}

std::optional<std::uint32_t> XmlElement::attr_u32(std::string_view attr_name) const {
    const auto raw = attr(attr_name);
    if (!raw) return std::nullopt;
    return parse_xml_u32(*raw);
}

std::optional<std::uint32_t> parse_xml_u32(std::string_view text) {
    std::string_view v = trim_white_space(text);
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    const auto value = parse_decimal_digits(v, std::numeric_limits<std::uint32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<bool> parse_xml_bool(std::string_view text) {
    const std::string_view v = trim_white_space(text);
    if (v == "1" || v == "t" || v == "true" || v == "on") return true;
    if (v == "0" || v == "f" || v == "false" || v == "off") return false;
    return std::nullopt;
}

std::optional<bool> XmlElement::attr_bool(std::string_view attr_name) const {
    const auto raw = attr(attr_name);
    if (!raw) return std::nullopt;
    return parse_xml_bool(*raw);
}

std::optional<double> XmlElement::attr_number(std::string_view attr_name) const {
    const auto raw = attr(attr_name);
    if (!raw) return std::nullopt;
    return parse_xml_number(*raw);
}

namespace {

// A plain decimal ("-123", "45.25") of at most 15 digits: the digits make an
// integer that a double holds exactly, and one division by an exact power of
// ten rounds once, so the result is the correctly rounded one from_chars
// gives. Cells hold numbers in this form by the million. None for any other
// form (the general reading takes it).
std::optional<double> short_decimal(std::string_view v) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !v.empty() && v[0] == '-';
    if (negative) v.remove_prefix(1);
    if (v.empty() || v.size() > 16) return std::nullopt;
    std::uint64_t digits = 0;
    std::size_t count = 0;
    std::size_t point = std::string_view::npos;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            ++count;
        } else if (c == '.' && point == std::string_view::npos && i > 0 && i + 1 < v.size()) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    if (count > 15) return std::nullopt;
    const std::size_t decimals = point == std::string_view::npos ? 0 : v.size() - point - 1;
    const double value = static_cast<double>(digits) / kPowers[decimals];
    return negative ? -value : value;
}

}  // namespace

std::optional<double> parse_xml_number(std::string_view text) {
    std::string_view v = trim_white_space(text);
    // from_chars takes no '+'; a sign after the '+' would be a second sign.
    if (!v.empty() && v[0] == '+') {
        v.remove_prefix(1);
        if (!v.empty() && (v[0] == '-' || v[0] == '+')) return std::nullopt;
    }
    if (v.empty()) return std::nullopt;
    if (const auto plain = short_decimal(v)) return plain;
    // Only digits, one point, an exponent and signs: keeps out "inf", "nan"
    // and hexadecimal forms that from_chars would otherwise accept.
    for (char c : v) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) {
            return std::nullopt;
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace calvix::xlsx
