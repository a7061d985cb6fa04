// core/sheet_name.cpp — quoting, unquoting and splitting the sheet part of a
// reference.
#include "core/sheet_name.h"

#include "core/cell_ref.h"
#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix {

namespace {

bool all_ascii_digits(std::string_view s) noexcept {
    for (char c : s) {
        if (!is_ascii_digit(c)) return false;
    }
    return true;
}

// A name that a formula would read as an R1C1 reference: R alone or with
// digits, R with optional digits then C with optional digits, or C alone or
// with digits; ASCII letter case ignored.
bool has_r1c1_shape(std::string_view name) noexcept {
    if (name.empty()) return false;
    const char first = static_cast<char>(name.front() | 0x20);
    if (first == 'c') return all_ascii_digits(name.substr(1));
    if (first != 'r') return false;
    std::size_t pos = 1;
    while (pos < name.size() && is_ascii_digit(name[pos])) ++pos;
    if (pos == name.size()) return true;
    if ((name[pos] | 0x20) != 'c') return false;
    return all_ascii_digits(name.substr(pos + 1));
}

// Every character is a Unicode letter or digit, a full stop or an underscore.
bool has_only_name_chars(std::string_view name) noexcept {
    std::size_t pos = 0;
    while (pos < name.size()) {
        const Utf8Char c = decode_utf8_at(name, pos);
        if (!c.valid) return false;
        if (c.cp != '.' && c.cp != '_' && !is_alphanumeric(c.cp)) return false;
        pos += c.length;
    }
    return true;
}

}  // namespace

bool sheet_name_needs_quotes(std::string_view name) noexcept {
    if (name.empty()) return true;
    if (is_ascii_digit(name.front()) || name.front() == '.') return true;
    if (!has_only_name_chars(name)) return true;
    if (parse_cell_ref(name)) return true;
    if (has_r1c1_shape(name)) return true;
    return eq_ignore_ascii_case(name, "TRUE") || eq_ignore_ascii_case(name, "FALSE");
}

std::string quote_sheet_name(std::string_view name) {
    if (!sheet_name_needs_quotes(name)) return std::string(name);
    std::string out;
    out.reserve(name.size() + 2);
    out.push_back('\'');
    for (char c : name) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    out.push_back('\'');
    return out;
}

std::string unquote_sheet_name(std::string_view text) {
    text = trim_white_space(text);
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::string(text);
    const std::string_view inner = text.substr(1, text.size() - 2);
    std::string out;
    out.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out.push_back(inner[i]);
        if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
    }
    return out;
}

SheetPrefix split_sheet_prefix(std::string_view text) {
    const std::size_t bang = text.rfind('!');
    if (bang == std::string_view::npos) return {std::nullopt, text};
    return {unquote_sheet_name(text.substr(0, bang)), text.substr(bang + 1)};
}

std::string clean_sheet_name(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < text.size() && kept < limit;) {
        const Utf8Char ch = decode_utf8_at(text, pos);
        const std::string_view bytes = text.substr(pos, ch.length);
        pos += ch.length;
        if (bytes.size() == 1 &&
            std::string_view("*/:?[\\]").find(bytes[0]) != std::string_view::npos)
            continue;
        out.append(bytes);
        ++kept;
    }
    return out;
}

}  // namespace calvix
