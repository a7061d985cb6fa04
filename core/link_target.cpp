// core/link_target.cpp — classifying hyperlink targets.
#include "core/link_target.h"

#include "core/cell_ref.h"
#include "core/unicode.h"

namespace calvix {

namespace {

// Sorts a link by elimination, so the order of the tests matters. The trimmed text is scanned for
// control characters, then checked for a network prefix, then tried as a cell range, and only what
// remains is split at its first colon into scheme and rest. Text without a well-formed scheme
// counts as a place in the workbook.
bool is_control(char32_t c) noexcept {
    return c < 32 || (c >= 127 && c <= 159);
}

bool is_scheme(std::string_view s) noexcept {
    if (s.empty() || !is_ascii_letter(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (!is_ascii_letter(u) && !is_ascii_digit(u) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

}  // namespace

LinkTarget check_link_target(std::string_view link) {
    const std::string_view text = trim_white_space(link);
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_control(next_code_point(text, pos)))
            return LinkRefused{"The link contains control characters."};
    }
    if (text.starts_with("\\\\") || text.starts_with("//"))
        return LinkRefused{"Links to network locations aren't opened."};
    // Ranges must be tried before the colon is looked at: "A1:B2" would otherwise read as the
    // scheme "a1" and be refused.
    if (parse_range_ref(text)) return LinkPlace{std::string(text)};
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !is_scheme(text.substr(0, colon)))
        return LinkPlace{std::string(text)};
    std::string scheme(text.substr(0, colon));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const bool allowed = scheme == "http" || scheme == "https" || scheme == "mailto";
    // A bare "mailto:" has nothing to open and falls through to the refusal.
    if (allowed && !trim_white_space(text.substr(colon + 1)).empty())
        return LinkExternal{std::string(text)};
    return LinkRefused{"Links of type \"" + scheme +
                       ":\" aren't opened. Only http, https and mailto links are allowed."};
}

}  // namespace calvix
