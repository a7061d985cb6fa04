// formula/printer_literals.cpp — the formula printer's literals and names: numbers in
// General, defined and function names, and structured references with their
// escaped column names.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "core/general_format.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/short_decimal.h"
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
    // without the general conversion (short_decimal_text).
    if (b >= 1e-9 && b < 1e15) {
        char text[kShortDecimalRoom];
        if (const std::size_t n = short_decimal_text(x, 9, text)) {
            out.append(text, n);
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
