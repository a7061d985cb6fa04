// formula/structured_ref.cpp — the grammar of structured references: a bare
// column, a special item, "@" for this row, or a list of bracketed items
// separated by "," or ":".
#include "formula/structured_ref.h"

#include <vector>

#include "core/unicode.h"

namespace calvix::formula {

namespace {

constexpr std::string_view kSpecialTexts[kStructSpecialCount] = {"#All", "#Data", "#Headers",
                                                                 "#Totals", "#This Row"};

std::string unexpected_text(std::string_view text) {
    std::string m = "unexpected `";
    m += text;
    m += "` in structured reference";
    return m;
}

// A column name after a bare "," that needs no brackets.
bool is_bare_column(std::string_view name) {
    return !name.empty() && name.find_first_of("#',:[]") == std::string_view::npos;
}

}  // namespace

std::string_view struct_special_text(StructSpecial special) noexcept {
    const auto i = static_cast<unsigned>(special);
    return i < kStructSpecialCount ? kSpecialTexts[i] : std::string_view();
}

namespace {

// trim_white_space, skipped when both ends are printable ASCII characters
// (every white space character is a control character or lies beyond ASCII).
std::string_view trim_blanks(std::string_view t) noexcept {
    const auto plain = [](char c) { return c > ' ' && c < 0x7F; };
    if (!t.empty() && plain(t.front()) && plain(t.back())) return t;
    return trim_white_space(t);
}

}  // namespace

std::optional<StructSpecial> struct_special(std::string_view text) noexcept {
    const std::string_view t = trim_blanks(text);
    for (int i = 0; i < kStructSpecialCount; ++i) {
        const std::string_view s = kSpecialTexts[i];
        if (t.size() != s.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < s.size() && same; ++k) {
            char a = t[k], b = s[k];
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
            same = a == b;
        }
        if (same) return static_cast<StructSpecial>(i);
    }
    return std::nullopt;
}

namespace {

// Unescapes `written` into `out`; false when an unescaped bracket is in it.
bool unescape_into(std::string_view written, std::string& out) {
    out.clear();
    out.reserve(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '\'') {
            if (++i < written.size()) out += written[i];
        } else if (c == '[' || c == ']') {
            return false;
        } else {
            out += c;
        }
    }
    return true;
}

// `written` with its escapes undone: `written` itself when it holds no
// apostrophe or bracket, otherwise a copy in `buf`; none when an unescaped
// bracket is in it.
std::optional<std::string_view> unescaped(std::string_view written, std::string& buf) {
    bool plain = true;
    for (const char c : written) plain &= c != '\'' && c != '[' && c != ']';
    if (plain) return written;
    if (!unescape_into(written, buf)) return std::nullopt;
    return std::string_view(buf);
}

}  // namespace

calvix::Expected<std::string, std::string> unescape_struct_name(std::string_view written) {
    std::string name;
    if (!unescape_into(written, name)) return std::unexpected(unexpected_text(written));
    return name;
}

namespace detail {

StructRefView StructRefParts::view(std::string_view table) const noexcept {
    StructRefView v;
    v.table = table;
    v.specials = specials;
    if (has_first) v.first_col = first_col;
    if (has_last) v.last_col = last_col;
    return v;
}

std::optional<std::string> read_structured_ref(std::string_view bracket_text, StructRefParts& out) {
    const std::string_view t = trim_blanks(bracket_text);
    if (t.empty()) return std::nullopt;

    if (t.front() == '@') {
        out.specials.push_back(StructSpecial::ThisRow);
        std::string_view rest = trim_blanks(t.substr(1));
        if (!rest.empty() && rest != "[]") {
            if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']')
                rest = rest.substr(1, rest.size() - 2);
            const auto col = unescaped(rest, out.first_buf);
            if (!col) return unexpected_text(rest);
            out.first_col = *col;
            out.has_first = true;
        }
        return std::nullopt;
    }
    if (t.front() != '[') {
        if (auto special = struct_special(t)) {
            out.specials.push_back(*special);
            return std::nullopt;
        }
        const auto col = unescaped(bracket_text, out.first_buf);
        if (!col) return unexpected_text(bracket_text);
        out.first_col = *col;
        out.has_first = true;
        return std::nullopt;
    }

    // A list of bracketed items, each the text between its brackets (escapes
    // and inner brackets kept), read character by character with a depth.
    SmallVector<std::string_view, 8> items;
    std::size_t sep_start = 0;  // where the text at depth 0 began
    std::size_t item_start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (depth == 0) {
            if (c == '[') {
                const std::string_view sep = trim_blanks(t.substr(sep_start, i - sep_start));
                if (!sep.empty() && sep != "," && sep != ":") return unexpected_text(sep);
                depth = 1;
                item_start = i + 1;
            } else if (c == ']') {
                return unexpected_text("]");
            }
            continue;
        }
        if (c == '\'') {
            ++i;  // the next character is taken as it is
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && --depth == 0) {
            items.push_back(t.substr(item_start, i - item_start));
            sep_start = i + 1;
        }
    }
    if (depth > 0) return std::string("unclosed `[` in structured reference");

    std::size_t columns = 0;
    std::string extra;  // columns past the second are still checked
    for (const std::string_view item : items) {
        if (auto special = struct_special(item)) {
            out.specials.push_back(*special);
            continue;
        }
        const auto col = unescaped(item, columns == 0   ? out.first_buf
                                         : columns == 1 ? out.last_buf
                                                        : extra);
        if (!col) return unexpected_text(item);
        if (columns == 0) out.first_col = *col;
        if (columns == 1) out.last_col = *col;
        ++columns;
    }

    const std::string_view trailing = trim_blanks(t.substr(sep_start));
    if (!trailing.empty()) {
        const std::string_view bare =
            trailing.front() == ',' ? trim_blanks(trailing.substr(1)) : "";
        const bool this_row_only =
            out.specials.size() == 1 && out.specials[0] == StructSpecial::ThisRow;
        if (!is_bare_column(bare) || !this_row_only || columns != 0)
            return unexpected_text(trailing);
        out.first_col = bare;
        columns = 1;
    }

    if (columns > 2) return std::string("a structured reference names at most two columns");
    out.has_first = columns >= 1;
    out.has_last = columns == 2;
    return std::nullopt;
}

}  // namespace detail

calvix::Expected<StructRef, std::string> parse_structured_ref(std::string_view table,
                                                              std::string_view bracket_text) {
    detail::StructRefParts parts;
    if (auto error = detail::read_structured_ref(bracket_text, parts))
        return std::unexpected(std::move(*error));
    return parts.view(table).to_owned();
}

}  // namespace calvix::formula
