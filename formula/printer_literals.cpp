// formula/printer_literals.cpp — the formula printer's literals and names: numbers in
// General, defined and function names, and structured references with their
// escaped column names.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "core/general_format.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "formula/lexer.h"
#include "formula/printer_parts.h"
#include "formula/qualified_name.h"
#include "formula/structured_ref.h"

namespace calvix::formula::printing {

void append_number(Sink& out, double x) {
    // Whole numbers below 1e15 are their digits in General.
    const double b = std::abs(x);
    if (b < 1e15 && x == std::trunc(x)) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
        out.append(buf, static_cast<std::size_t>(r.ptr - buf));
        return;
    }
    // In General's plain range, a number whose shortest round-trip decimal
    // has at most 15 significant digits is written as exactly that decimal:
    // rounding the binary value to 15 digits lands on it, since the two are
    // closer than half a unit of the 15th digit.
    //
    // Most such numbers have a few decimal places, and that decimal is found
    // without the general conversion: for the fewest places k that work, the
    // nearest integer m to x * 10^k gives back x as m / 10^k (both exact
    // doubles, so the quotient rounds as reading "m e-k" would). With m below
    // 10^15 the product is off by far less than the distance from x * 10^k to
    // a half, so no other decimal of k places could read back as x.
    if (b >= 1e-9 && b < 1e15) {
        static constexpr double kPow10[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        for (int k = 0; k < 9; ++k) {
            const double scaled = b * kPow10[k];
            if (scaled >= 1e15) break;
            const auto m = static_cast<std::uint64_t>(scaled + 0.5);
            if (static_cast<double>(m) / kPow10[k] != b) continue;
            if (m % 10 == 0)
                break;  // not the fewest places after all: leave it to the general path
            char m_text[24];
            const auto digits = static_cast<std::size_t>(
                std::to_chars(m_text, m_text + sizeof m_text, m).ptr - m_text);
            const auto places = static_cast<std::size_t>(k + 1);
            char text[48];
            char* q = text;
            if (x < 0) *q++ = '-';
            if (digits <= places) {
                *q++ = '0';
                *q++ = '.';
                for (std::size_t z = digits; z < places; ++z) *q++ = '0';
                std::memcpy(q, m_text, digits);
                q += digits;
            } else {
                std::memcpy(q, m_text, digits - places);
                q += digits - places;
                *q++ = '.';
                std::memcpy(q, m_text + digits - places, places);
                q += places;
            }
            out.append(text, static_cast<std::size_t>(q - text));
            return;
        }
        char buf[48];
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
        if (r.ec == std::errc()) {
            int significant = 0;
            bool leading = true;
            for (const char* p = buf; p != r.ptr; ++p) {
                if (*p < '0' || *p > '9') continue;
                if (leading && *p == '0') continue;
                leading = false;
                ++significant;
            }
            if (significant <= 15) {
                out.append(buf, static_cast<std::size_t>(r.ptr - buf));
                return;
            }
        }
    }
    out += std::string_view(format_general(x));
}

// sheet_name_needs_quotes, answered at once for a name holding an ASCII
// character that no bare sheet name has (a blank, an apostrophe, a hyphen…).

void append_name(Sink& out, std::string_view text, bool bare) {
    const std::size_t split = qualified_name_split(text);
    if (split == std::string_view::npos || bare) {
        out.append(text);
        return;
    }
    append_sheet_name(out, text.substr(0, split));
    out.append(text.substr(split));
}

// A function name as stored. One whose text begins with a file-format prefix
// (_XLFN._XLFN.X is stored as _XLFN.X, since reading takes off one prefix) gets
// one more in front, which reading takes off again.
void append_function_name(Sink& out, std::string_view name) {
    const auto has_prefix = [name](std::string_view prefix) {
        return name.size() >= prefix.size() &&
               eq_ignore_ascii_case(name.substr(0, prefix.size()), prefix);
    };
    if (!name.empty() && name.front() == '_' && (has_prefix("_XLFN.") || has_prefix("_XLWS.")))
        out += "_XLWS.";
    out.append(name);
}

void append_escaped_struct_name(Sink& out, std::string_view name) {
    for (const char c : name) {
        switch (c) {
            case '\'':
                out += "''";
                break;
            case '[':
            case ']':
            case '#':
                out += '\'';
                out += c;
                break;
            default:
                out += c;
        }
    }
}

bool has_edge_white_space(std::string_view s) noexcept {
    return !s.empty() && trim_white_space(s).size() != s.size();
}

// Whether a this-row column must be written `[@[name]]` rather than `[@name]`.
bool this_row_needs_brackets(std::string_view col) noexcept {
    // Leading or trailing white space would be trimmed away when read back
    // from the short form, so it needs the brackets as well.
    return col.find_first_of(" #',:[]") != std::string_view::npos || has_edge_white_space(col);
}

void append_struct_ref(Sink& out, const StructRefView& s, bool shorthand) {
    out.append(s.table);
    const bool this_row_only = s.specials.size() == 1 && s.specials[0] == StructSpecial::ThisRow;
    if (!s.first_col) {
        if (s.specials.empty()) {
            out += "[]";
            return;
        }
        if (this_row_only && shorthand) {
            out += "[@]";
            return;
        }
        if (s.specials.size() == 1) {
            out += '[';
            out.append(struct_special_text(s.specials[0]));
            out += ']';
            return;
        }
    } else if (!s.last_col) {
        const std::string_view col = *s.first_col;
        if (s.specials.empty()) {
            // An empty name, or one starting with "@", would read back as no
            // column or as a this-row reference without the inner brackets.
            const bool inner = col.empty() || col.front() == '@' || has_edge_white_space(col);
            out += inner ? "[[" : "[";
            append_escaped_struct_name(out, col);
            out += inner ? "]]" : "]";
            return;
        }
        // `[@]` and `[@[]]` both mean "no column": an empty name takes the
        // general form below.
        if (this_row_only && shorthand && !col.empty()) {
            const bool inner = this_row_needs_brackets(col);
            out += inner ? "[@[" : "[@";
            append_escaped_struct_name(out, col);
            out += inner ? "]]" : "]";
            return;
        }
    }
    out += '[';
    bool first = true;
    for (const StructSpecial sp : s.specials) {
        if (!first) out += ',';
        first = false;
        out += '[';
        out.append(struct_special_text(sp));
        out += ']';
    }
    if (s.first_col) {
        if (!first) out += ',';
        out += '[';
        append_escaped_struct_name(out, *s.first_col);
        out += ']';
        if (s.last_col) {
            out += ":[";
            append_escaped_struct_name(out, *s.last_col);
            out += ']';
        }
    }
    out += ']';
}

}  // namespace calvix::formula::printing
