// ostrel-libs/update/version.cpp — reading and comparing version texts.
#include "ostrel-libs/update/version.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace ostrel::update {
namespace {

// Whether a NUL-terminated text is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF).
bool is_valid_utf8_text(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned c = *p;
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) return false;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool valid_identifier_chars(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        bool ok =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::uint64_t> numeric_part(std::string_view s) {
    if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Dot-separated identifiers; numeric pre-release identifiers may not have
// leading zeros (build identifiers may).
bool valid_identifiers(std::string_view s, bool prerelease) {
    std::size_t start = 0;
    while (true) {
        std::size_t dot = s.find('.', start);
        std::string_view id = s.substr(start, dot == std::string_view::npos ? s.npos : dot - start);
        if (!valid_identifier_chars(id)) return false;
        if (prerelease && all_digits(id) && id.size() > 1 && id[0] == '0') return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

std::optional<Version> parse_strict(std::string_view s) {
    Version v;
    std::size_t plus = s.find('+');
    if (plus != s.npos) {
        v.build = std::string(s.substr(plus + 1));
        if (!valid_identifiers(v.build, false)) return std::nullopt;
        s = s.substr(0, plus);
    }
    std::size_t hyphen = s.find('-');
    if (hyphen != s.npos) {
        v.prerelease = std::string(s.substr(hyphen + 1));
        if (!valid_identifiers(v.prerelease, true)) return std::nullopt;
        s = s.substr(0, hyphen);
    }
    std::array<std::uint64_t*, 3> parts{&v.major, &v.minor, &v.patch};
    for (int i = 0; i < 3; ++i) {
        std::size_t dot = s.find('.');
        if ((i < 2) != (dot != s.npos)) return std::nullopt;
        auto n = numeric_part(s.substr(0, dot));
        if (!n) return std::nullopt;
        *parts[i] = *n;
        s = dot == s.npos ? std::string_view{} : s.substr(dot + 1);
    }
    return v;
}

// Decodes one UTF-8 code point at `i` (a malformed byte reads as itself).
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) {
    auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    len = n;
    return cp;
}

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f ||
           c == 0x205f || c == 0x3000;
}

bool is_channel_label(std::string_view id) {
    static constexpr std::array<std::string_view, 4> labels{"rc", "beta", "alpha", "nightly"};
    for (auto label : labels) {
        if (label.size() != id.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < id.size() && same; ++i) {
            char c = id[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == label[i];
        }
        if (same) return true;
    }
    return false;
}

std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = s.find('.', start);
        out.push_back(s.substr(start, dot == s.npos ? s.npos : dot - start));
        if (dot == s.npos) return out;
        start = dot + 1;
    }
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
    while (!text.empty()) {
        std::size_t len = 0;
        if (!is_unicode_space(decode_at(text, 0, len))) break;
        text.remove_prefix(len);
    }
    while (!text.empty()) {
        // Step back to the start of the last code point.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80 &&
               text.size() - start < 4)
            --start;
        std::size_t len = 0;
        char32_t cp = decode_at(text, start, len);
        if (start + len != text.size() || !is_unicode_space(cp)) break;
        text.remove_suffix(len);
    }
    return text;
}

std::string Version::text() const {
    std::string out =
        std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!prerelease.empty()) out += "-" + prerelease;
    if (!build.empty()) out += "+" + build;
    return out;
}

std::strong_ordering compare_precedence(const Version& a, const Version& b) {
    if (auto c = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch);
        c != 0)
        return c;
    if (a.prerelease.empty() || b.prerelease.empty())
        return a.prerelease.empty() <=> b.prerelease.empty();
    auto x = split_dots(a.prerelease), y = split_dots(b.prerelease);
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        bool xn = all_digits(x[i]), yn = all_digits(y[i]);
        if (xn && yn) {
            // No leading zeros, so the longer digit string is the larger number.
            if (auto c = x[i].size() <=> y[i].size(); c != 0) return c;
            if (auto c = x[i] <=> y[i]; c != 0) return c;
        } else if (xn != yn) {
            return xn ? std::strong_ordering::less : std::strong_ordering::greater;
        } else if (auto c = x[i] <=> y[i]; c != 0) {
            return c;
        }
    }
    return x.size() <=> y.size();
}

std::optional<Version> parse_version(std::string_view text) {
    std::string s(trim_unicode_space(text));
    if (!s.empty() && (s[0] == 'v' || s[0] == 'V')) s.erase(0, 1);
    if (s.empty() || s.size() > 64) return std::nullopt;
    if (s.find('~') != s.npos) {
        s = s.substr(0, s.find('-'));
        for (char& c : s)
            if (c == '~') c = '-';
    }
    if (auto v = parse_strict(s)) return v;
    std::size_t cut = s.find_first_of("+-");
    std::string_view core = std::string_view(s).substr(0, cut);
    std::string_view rest = cut == s.npos ? std::string_view{} : std::string_view(s).substr(cut);
    std::size_t dot = core.find('.');
    if (dot == core.npos || core.find('.', dot + 1) != core.npos) return std::nullopt;
    if (!all_digits(core.substr(0, dot)) || !all_digits(core.substr(dot + 1))) return std::nullopt;
    return parse_strict(std::string(core) + ".0" + std::string(rest));
}

bool is_local_prerelease(const Version& v) {
    if (v.prerelease.empty()) return false;
    return !is_channel_label(std::string_view(v.prerelease).substr(0, v.prerelease.find('.')));
}

bool is_newer(const std::optional<Version>& candidate, const std::optional<Version>& current) {
    if (!candidate || !current) return false;
    if (is_local_prerelease(*current))
        return std::tie(candidate->major, candidate->minor, candidate->patch) >
               std::tie(current->major, current->minor, current->patch);
    return compare_precedence(*candidate, *current) > 0;
}

std::string pretend_version_variable(std::string_view product_id) {
    // Product ids are ASCII in practice; ASCII upper-casing covers them.
    std::string out;
    for (char c : product_id) {
        if (c == '-')
            c = '_';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out += c;
    }
    return out + "_PRETEND_VERSION";
}

std::optional<Version> effective_current_version(std::string_view product_id,
                                                 std::string_view version_text) {
    const std::string own = pretend_version_variable(product_id);
    for (const char* name : {own.c_str(), "PELLORA_LAUNCHER_PRETEND_VERSION"}) {
        const char* value = std::getenv(name);
        if (!value || !is_valid_utf8_text(value)) continue;
        if (auto v = parse_version(value)) return v;
        break;
    }
    return parse_version(version_text);
}

}  // namespace ostrel::update
