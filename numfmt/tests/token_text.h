// numfmt/tests/token_text.h — a compact, readable text of a token list, so
// that tests can state whole token lists as one string.
//
//   "x"      Literal          D0 D# D?  Digit
//   .        DecimalPoint     ,         ThousandsSep
//   %        Percent          E+ e-     Exponent
//   /        FractionBar      /8        Denominator "8"
//   *-       FillChar '-'     @         TextPlaceholder
//   General  General          Year4 Minute2 ElapsedHours1 AmPm AP(a/p) …
#pragma once

#include <string>
#include <vector>

#include "core/unicode.h"
#include "numfmt/format_token.h"

namespace calvix::numfmt::testing {

// Gives the bare name without a count; token_text appends the run length, so a Year token with
// count 4 reads Year4.
inline std::string date_part_name(DatePartKind k) {
    switch (k) {
        case DatePartKind::Year:
            return "Year";
        case DatePartKind::Month:
            return "Month";
        case DatePartKind::Minute:
            return "Minute";
        case DatePartKind::Day:
            return "Day";
        case DatePartKind::Hour:
            return "Hour";
        case DatePartKind::Second:
            return "Second";
        case DatePartKind::SubSecond:
            return "SubSecond";
        case DatePartKind::ElapsedHours:
            return "ElapsedHours";
        case DatePartKind::ElapsedMinutes:
            return "ElapsedMinutes";
        case DatePartKind::ElapsedSeconds:
            return "ElapsedSeconds";
        case DatePartKind::AmPm:
            return "AmPm";
        case DatePartKind::AP:
            return "AP";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a newly added kind. A value outside the enumerators ends up here.
    return "?";
}

// Literal text goes between the quotes byte for byte, without escaping. That lets a case expect a
// stray byte such as \xFF unchanged.
inline std::string token_text(const FormatToken& t) {
    std::string out;
    switch (t.kind) {
        case TokenKind::Literal:
            return "\"" + t.text + "\"";
        case TokenKind::Digit:
            out = "D";
            append_utf8(out, t.ch);
            return out;
        case TokenKind::DecimalPoint:
            return ".";
        case TokenKind::ThousandsSep:
            return ",";
        case TokenKind::Percent:
            return "%";
        case TokenKind::Exponent:
            // Case and sign both show, so E+ and e- stay distinct in an expected string.
            return std::string(t.upper ? "E" : "e") + (t.plus ? "+" : "-");
        case TokenKind::FractionBar:
            return "/";
        case TokenKind::Denominator:
            // The bar is a token of its own and the denominator adds a second slash, so "?/8"
            // reads "D? / /8".
            return "/" + t.text;
        case TokenKind::FillChar:
            out = "*";
            append_utf8(out, t.ch);
            return out;
        case TokenKind::TextPlaceholder:
            return "@";
        case TokenKind::General:
            return "General";
        case TokenKind::DatePart:
            // AmPm and AP are handled before the general form because they are shown without a
            // count. AP keeps its two characters as written, so a/p and A/p give different texts.
            if (t.date_kind == DatePartKind::AmPm) return "AmPm";
            if (t.date_kind == DatePartKind::AP)
                return std::string("AP(") + t.ap_a + "/" + t.ap_p + ")";
            return date_part_name(t.date_kind) + std::to_string(t.count);
    }
    return "?";
}

// Joins the token texts with single spaces; an empty list gives an empty string. A space inside a
// literal stays recognisable because the literal is quoted: "0 \"pcs\" !" becomes D0 " pcs !".
inline std::string tokens_text(const std::vector<FormatToken>& tokens) {
    std::string out;
    for (const FormatToken& t : tokens) {
        if (!out.empty()) out += ' ';
        out += token_text(t);
    }
    return out;
}

}  // namespace calvix::numfmt::testing
