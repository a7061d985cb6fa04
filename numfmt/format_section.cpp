// numfmt/format_section.cpp — analysing a parsed section into a compiled one.
#include "numfmt/format_section.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

using Tokens = std::vector<FormatToken>;

// Turns the tokens of a parsed section into the list that renderers walk. build_format_section
// picks the section's kind and hands the tokens to the analysis for that kind, which fills a new
// list and turns what it cannot use into text. That text goes through append_literal, which joins
// neighbouring text into one token and drops empty text, so a token without a literal form
// disappears. The number analysis also writes flags and counters straight into the section, and
// the test for the plain fixed form reads them, so it has to run last.
void append_as_literal(Tokens& out, const FormatToken& token) {
    if (token.kind == TokenKind::Literal) {
        append_literal(out, token.text);
        return;
    }
    std::string text;
    append_literal_text(text, token);
    append_literal(out, text);
}

// A date part anywhere decides at once, then General wins over digits, and digits win over '@'. A
// section with none of these, such as pure text or an empty one, counts as Number, and so does one
// that mixes '0' and '@'.
SectionKind decide_kind(const Tokens& tokens) {
    bool has_general = false;
    bool has_digit = false;
    bool has_text_placeholder = false;
    for (const FormatToken& t : tokens) {
        switch (t.kind) {
            case TokenKind::DatePart:
                return SectionKind::DateTime;
            case TokenKind::General:
                has_general = true;
                break;
            case TokenKind::Digit:
                has_digit = true;
                break;
            case TokenKind::TextPlaceholder:
                has_text_placeholder = true;
                break;
            default:
                break;
        }
    }
    if (has_general) return SectionKind::General;
    if (has_digit || !has_text_placeholder) return SectionKind::Number;
    return SectionKind::Text;
}

bool is_hour(DatePartKind k) {
    return k == DatePartKind::Hour || k == DatePartKind::ElapsedHours;
}
bool is_second(DatePartKind k) {
    return k == DatePartKind::Second || k == DatePartKind::ElapsedSeconds;
}

// "m" and "mm" are minutes next to an hour (before them) or a second (after
// them); the decision reads the parts as written.
std::vector<bool> minute_months(const Tokens& tokens) {
    const std::size_t n = tokens.size();
    std::vector<bool> minute(n, false);
    std::vector<std::optional<DatePartKind>> before(n);
    std::optional<DatePartKind> last;
    // Records for each position the nearest date part to its left. Other tokens in between are
    // skipped, so the colon in "h:mm" does not hide the hour.
    for (std::size_t i = 0; i < n; ++i) {
        before[i] = last;
        if (tokens[i].kind == TokenKind::DatePart) last = tokens[i].date_kind;
    }
    std::optional<DatePartKind> next;
    // The backward pass keeps the nearest date part to the right in `next`. Neighbours count by
    // their kind as written, not by the minute decision, so in "h:mm mm" the second "mm" has a
    // Month before it and stays a month.
    for (std::size_t i = n; i-- > 0;) {
        const FormatToken& t = tokens[i];
        if (t.kind != TokenKind::DatePart) continue;
        if (t.date_kind == DatePartKind::Month && t.count <= 2) {
            minute[i] = (before[i] && is_hour(*before[i])) || (next && is_second(*next));
        }
        next = t.date_kind;
    }
    return minute;
}

Tokens analyse_date_time(const Tokens& tokens) {
    const std::vector<bool> minute = minute_months(tokens);
    Tokens out;
    out.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const FormatToken& t = tokens[i];
        if (t.kind == TokenKind::DatePart) {
            FormatToken part = t;
            if (minute[i]) part.date_kind = DatePartKind::Minute;
            out.push_back(std::move(part));
        } else if (t.kind == TokenKind::FillChar) {
            out.push_back(t);
        } else if (t.kind == TokenKind::DecimalPoint && i + 1 < tokens.size() &&
                   tokens[i + 1].kind == TokenKind::Digit && tokens[i + 1].ch == U'0') {
            // A point followed by '0' placeholders is a fraction of a second: "ss.00" gives a
            // SubSecond with count 2. Advancing i here consumes the zeros, which the outer loop
            // would otherwise copy again as text.
            std::size_t zeros = 0;
            while (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Digit &&
                   tokens[i + 1].ch == U'0') {
                ++zeros;
                ++i;
            }
            const auto count = static_cast<std::uint8_t>(std::min(zeros, kMaxDatePartCount));
            out.push_back(FormatToken::date_part(DatePartKind::SubSecond, count));
        } else {
            // A point with no '0' after it and stray digits keep their written character, while
            // '@' and General have no literal form and vanish from a date section.
            append_as_literal(out, t);
        }
    }
    return out;
}

// General and Text sections keep their placeholder and fills; everything
// else is literal text.
Tokens keep_only(const Tokens& tokens, TokenKind placeholder) {
    Tokens out;
    out.reserve(tokens.size());
    for (const FormatToken& t : tokens) {
        if (t.kind == placeholder || t.kind == TokenKind::FillChar) {
            out.push_back(t);
        } else {
            append_as_literal(out, t);
        }
    }
    return out;
}

// Number sections: one pass from left to right deciding what each comma,
// point, exponent and bar is.
void analyse_number(const Tokens& tokens, FormatSection& section) {
    const std::size_t n = tokens.size();

    // For each comma: is the run of commas it stands in followed by a digit?
    std::vector<bool> followed_by_digit(n, false);
    // Going from right to left lets a comma copy the answer of the comma after it, so a whole run
    // shares one answer: both commas of "0,,0" get true, both of "0,," get false.
    for (std::size_t i = n; i-- > 0;) {
        if (tokens[i].kind != TokenKind::ThousandsSep) continue;
        if (i + 1 < n && tokens[i + 1].kind == TokenKind::ThousandsSep) {
            followed_by_digit[i] = followed_by_digit[i + 1];
        } else {
            followed_by_digit[i] = i + 1 < n && tokens[i + 1].kind == TokenKind::Digit;
        }
    }
    std::optional<std::size_t> first_digit;
    std::optional<std::size_t> last_exponent;
    for (std::size_t i = 0; i < n; ++i) {
        if (tokens[i].kind == TokenKind::Digit && !first_digit) first_digit = i;
        if (tokens[i].kind == TokenKind::Exponent) last_exponent = i;
    }
    const bool exponent_after_digit = first_digit && last_exponent && *last_exponent > *first_digit;

    // A bar needs something to divide by: a fixed denominator directly after it, or a digit
    // placeholder as the first token after any literal text. "# / #" qualifies and "0/" does not.
    auto followed_by_denominator = [&](std::size_t bar) {
        if (bar + 1 < n && tokens[bar + 1].kind == TokenKind::Denominator) return true;
        for (std::size_t j = bar + 1; j < n; ++j) {
            if (tokens[j].kind != TokenKind::Literal) return tokens[j].kind == TokenKind::Digit;
        }
        return false;
    };

    bool seen_digit = false;
    bool seen_point = false;
    bool seen_exponent = false;
    bool bar_accepted = false;
    Tokens out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const FormatToken& t = tokens[i];
        switch (t.kind) {
            case TokenKind::Digit:
                seen_digit = true;
                out.push_back(t);
                break;
            case TokenKind::DecimalPoint:
                if (seen_point || seen_exponent) {
                    append_literal(out, ".");
                } else {
                    seen_point = true;
                    out.push_back(t);
                }
                break;
            case TokenKind::ThousandsSep:
                // The order of these cases matters. "#,##0" turns on grouping, even when an
                // exponent follows later. In "0,E+0" the comma is dropped. A comma before the
                // first digit, as in ",0", or between decimals, as in "0.0,0", is text. What
                // remains is a run after a digit with no digit following it, so "0,," and "0,,.0"
                // both give scale_count 2.
                if (seen_digit && followed_by_digit[i] && !seen_point && !seen_exponent) {
                    section.grouping = true;
                } else if (seen_digit && exponent_after_digit) {
                    // dropped: a scaling comma means nothing before an exponent
                } else if (!seen_digit || followed_by_digit[i]) {
                    append_literal(out, ",");
                } else {
                    ++section.scale_count;
                }
                break;
            case TokenKind::Percent:
                ++section.percent_count;
                out.push_back(t);
                break;
            case TokenKind::Exponent:
                // An exponent needs a digit before it, and a second one is refused; a refused one
                // shows as its letter and sign.
                if (seen_digit && !seen_exponent) {
                    section.has_exponent = true;
                    seen_exponent = true;
                    out.push_back(t);
                } else {
                    append_as_literal(out, t);
                }
                break;
            case TokenKind::FractionBar:
                // An accepted bar has a digit before it, no accepted point or exponent before it,
                // and no exponent after it: in "0/0E+0" the bar becomes text and the exponent
                // wins. A second bar is text too, so a section has at most one FractionBar.
                if (!seen_exponent && seen_digit && !seen_point && !bar_accepted &&
                    followed_by_denominator(i) && (!last_exponent || i > *last_exponent)) {
                    section.is_fraction = true;
                    bar_accepted = true;
                    seen_point = false;
                    seen_exponent = false;
                    out.push_back(t);
                } else {
                    append_literal(out, "/");
                }
                break;
            case TokenKind::Denominator:
                // Only directly after the accepted bar (a refused bar became
                // literal text, so it is not a FractionBar here).
                if (!out.empty() && out.back().kind == TokenKind::FractionBar) {
                    out.push_back(t);
                } else {
                    append_literal(out, t.text);
                }
                break;
            case TokenKind::Literal:
                append_literal(out, t.text);
                break;
            default:  // FillChar, TextPlaceholder
                out.push_back(t);
                break;
        }
    }
    // A point before the bar would have refused it, so a point met here stands after it. Turning
    // it into text may place it beside other text, so the list is rebuilt with append_token to
    // keep neighbouring literals merged.
    if (bar_accepted) {
        // A fraction shows no decimal point.
        Tokens merged;
        merged.reserve(out.size());
        for (FormatToken& t : out) {
            if (t.kind == TokenKind::DecimalPoint) {
                append_literal(merged, ".");
            } else {
                append_token(merged, std::move(t));
            }
        }
        out = std::move(merged);
    }
    section.has_digits = first_digit.has_value();
    section.tokens = std::move(out);
}

bool is_plain_fixed(const FormatSection& section) {
    if (section.kind != SectionKind::Number || section.grouping || section.scale_count != 0 ||
        section.has_exponent || section.is_fraction || section.has_fill ||
        section.has_text_placeholder || section.percent_count > 1)
        return false;
    const Tokens& tokens = section.tokens;
    auto zero = [&](std::size_t i) {
        return tokens[i].kind == TokenKind::Digit && tokens[i].ch == U'0';
    };
    std::size_t end = tokens.size();
    if (end > 0 && tokens[end - 1].kind == TokenKind::Percent) --end;
    if (end == 0 || !zero(0)) return false;
    // "0" and "0%" end here. "00" fails next because its second token is not a point, and "0."
    // passes with nothing left to check.
    if (end == 1) return true;
    if (tokens[1].kind != TokenKind::DecimalPoint) return false;
    for (std::size_t i = 2; i < end; ++i)
        if (!zero(i)) return false;
    return true;
}

}  // namespace

FormatSection build_format_section(ParsedSection parsed) {
    FormatSection section;
    section.condition = parsed.condition;
    section.colour = parsed.colour;
    section.has_currency = parsed.has_currency;
    for (const FormatToken& t : parsed.tokens) {
        if (t.kind == TokenKind::TextPlaceholder) section.has_text_placeholder = true;
        if (t.kind == TokenKind::FillChar) section.has_fill = true;
    }
    section.kind = decide_kind(parsed.tokens);
    switch (section.kind) {
        case SectionKind::DateTime:
            section.tokens = analyse_date_time(parsed.tokens);
            break;
        case SectionKind::General:
            section.tokens = keep_only(parsed.tokens, TokenKind::General);
            break;
        case SectionKind::Text:
            section.tokens = keep_only(parsed.tokens, TokenKind::TextPlaceholder);
            break;
        case SectionKind::Number:
            analyse_number(parsed.tokens, section);
            break;
    }
    section.plain_fixed = is_plain_fixed(section);
    return section;
}

}  // namespace calvix::numfmt
