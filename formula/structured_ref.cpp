// formula/structured_ref.cpp — the grammar of structured references: a bare
// column, a special item, "@" for this row, or a list of bracketed items
// separated by "," or ":".
#include "formula/structured_ref.h"

#include <vector>

#include "core/unicode.h"

namespace calvix::formula {

namespace {

constexpr std::string_view kSpecialTexts[kStructSpecialCount] = {"#All", "#Data", "#Headers", "#Totals",
                                                                 "#This Row"};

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

std::optional<StructSpecial> struct_special(std::string_view text) noexcept {
    const std::string_view t = trim_white_space(text);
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

std::expected<std::string, std::string> unescape_struct_name(std::string_view written) {
    std::string name;
    name.reserve(written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '\'') {
            if (++i < written.size()) name += written[i];
        } else if (c == '[' || c == ']') {
            return std::unexpected(unexpected_text(written));
        } else {
            name += c;
        }
    }
    return name;
}

std::expected<StructRef, std::string> parse_structured_ref(std::string_view table, std::string_view bracket_text) {
    StructRef ref;
    ref.table = std::string(table);
    const std::string_view t = trim_white_space(bracket_text);
    if (t.empty()) return ref;

    std::vector<std::string> columns;
    if (t.front() == '@') {
        ref.specials.push_back(StructSpecial::ThisRow);
        std::string_view rest = trim_white_space(t.substr(1));
        if (!rest.empty() && rest != "[]") {
            if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
            auto name = unescape_struct_name(rest);
            if (!name) return std::unexpected(std::move(name.error()));
            ref.first_col = std::move(*name);
        }
        return ref;
    }
    if (t.front() != '[') {
        if (auto special = struct_special(t)) {
            ref.specials.push_back(*special);
            return ref;
        }
        auto name = unescape_struct_name(bracket_text);
        if (!name) return std::unexpected(std::move(name.error()));
        ref.first_col = std::move(*name);
        return ref;
    }

    // A list of bracketed items.
    std::vector<std::string> items;
    std::string separator;
    std::string item;
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (depth == 0) {
            if (c == '[') {
                const std::string_view sep = trim_white_space(separator);
                if (!sep.empty() && sep != "," && sep != ":") return std::unexpected(unexpected_text(sep));
                separator.clear();
                item.clear();
                depth = 1;
            } else if (c == ']') {
                return std::unexpected(unexpected_text("]"));
            } else {
                separator += c;
            }
            continue;
        }
        if (c == '\'') {
            item += c;
            if (i + 1 < t.size()) item += t[++i];
        } else if (c == '[') {
            ++depth;
            item += c;
        } else if (c == ']') {
            if (--depth == 0) {
                items.push_back(std::move(item));
                item.clear();
            } else {
                item += c;
            }
        } else {
            item += c;
        }
    }
    if (depth > 0) return std::unexpected(std::string("unclosed `[` in structured reference"));

    for (const std::string& it : items) {
        if (auto special = struct_special(it)) {
            ref.specials.push_back(*special);
            continue;
        }
        auto name = unescape_struct_name(it);
        if (!name) return std::unexpected(std::move(name.error()));
        columns.push_back(std::move(*name));
    }

    const std::string_view trailing = trim_white_space(separator);
    if (!trailing.empty()) {
        const std::string_view bare = trailing.front() == ',' ? trim_white_space(trailing.substr(1)) : "";
        const bool this_row_only = ref.specials.size() == 1 && ref.specials[0] == StructSpecial::ThisRow;
        if (!is_bare_column(bare) || !this_row_only || !columns.empty()) {
            return std::unexpected(unexpected_text(trailing));
        }
        columns.emplace_back(bare);
    }

    if (columns.size() > 2) return std::unexpected(std::string("a structured reference names at most two columns"));
    if (!columns.empty()) ref.first_col = std::move(columns[0]);
    if (columns.size() == 2) ref.last_col = std::move(columns[1]);
    return ref;
}

}  // namespace calvix::formula
