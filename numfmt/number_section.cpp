// numfmt/number_section.cpp — a number through a Number section: scaling,
// the decimal and exponent forms, and assembling the text.
#include "numfmt/number_section.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "core/unicode.h"
#include "numfmt/decimal_digits.h"
#include "numfmt/digit_text.h"
#include "numfmt/fraction_form.h"
#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

// Percent signs multiply by 100 each, scaling commas divide by 1000 each; the
// factors are applied in exact steps, so that "0%" of 0.07 is exactly 7.
double scale(const FormatSection& section, double x) {
    // With an exponent in the section, percent signs are still printed but do not scale the value.
    if (section.percent_count > 0 && !section.has_exponent) {
        for (std::uint32_t p = std::min(section.percent_count, kMaxPercentScaling); p > 0;) {
            // Eleven percent signs make 10^22, the largest power of ten a double holds exactly.
            // Twelve signs therefore take two steps, 10^22 and then 10^2, each rounding the value
            // at most once.
            const std::uint32_t step = std::min<std::uint32_t>(p, 11);
            x *= kExactPow10[2 * step];
            p -= step;
        }
    }
    for (std::uint32_t s = std::min(section.scale_count, kMaxThousandsScaling); s > 0;) {
        // Seven commas make 10^21; an eighth would need 10^24, which no double holds exactly.
        // Dividing matters too, since 10^-3 as a factor would already be rounded.
        const std::uint32_t step = std::min<std::uint32_t>(s, 7);
        x /= kExactPow10[3 * step];
        s -= step;
    }
    // Percent scaling can overflow to infinity; the digit routines get the largest finite double
    // instead.
    return std::isfinite(x) ? x : DBL_MAX;
}

std::optional<std::size_t> find_token(const std::vector<FormatToken>& tokens, TokenKind kind) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == kind) return i;
    }
    return std::nullopt;
}

// The placeholders (positions, in order) that lie in [first, last).
std::span<const std::size_t> within(std::span<const std::size_t> all, std::size_t first,
                                    std::size_t last) {
    // The binary searches need ascending positions, the order in which placeholder_indices appends
    // them. The second search starts at b, so a `last` below `first` yields an empty span.
    const auto b = std::lower_bound(all.begin(), all.end(), first);
    const auto e = std::lower_bound(b, all.end(), last);
    return all.subspan(static_cast<std::size_t>(b - all.begin()), static_cast<std::size_t>(e - b));
}

std::string grouped(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is still to come: "1234567" gets one
        // before the 2 (six left) and one before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The exponent letter, sign and digits; the mantissa comes back in `mantissa`.
void render_exponent(const FormatSection& section, double x, std::size_t q, std::size_t int_count,
                     std::size_t dec_count, std::span<const std::size_t> exps,
                     FixedResult& mantissa, NumberSectionWork& work) {
    // The exponent moves in steps of the number of integer placeholders, so "##0.0E+0" shows
    // multiples of 3. With no integer placeholder the step is 1.
    const auto g = static_cast<std::int32_t>(std::max<std::size_t>(int_count, 1));
    std::int32_t shown = 0;
    if (x != 0) {
        const DigitRecord record = significant_digits(x);
        const std::int32_t e = record.exponent;
        // The remainder of a negative e is negative in C++, hence the second addition. For
        // 0.00012345 with g = 3, e = -4 gives r = 2 and an exponent of -6, so the mantissa is
        // 123.45.
        const std::int32_t r = ((e % g) + g) % g;
        mantissa = fixed_digits(record, r, dec_count);
        shown = e - r;
        // With g = 3 and one decimal, 999.96 rounds to "1000.0", one digit too many. The exponent
        // then rises from 0 to 3 and the original digits are rounded again at place -1, giving
        // "1.0".
        if (mantissa.integer.size() > static_cast<std::size_t>(g)) {  // rounding carried
            shown += g;
            mantissa = fixed_digits(record, e - shown, dec_count);
        }
    } else {
        // Zero gets one '0' for each integer placeholder, so even '#' places show a digit here.
        mantissa.integer.assign(int_count, '0');
        mantissa.decimals.assign(dec_count, '0');
    }
    if (mantissa.integer.empty() && mantissa.decimals.find_first_not_of('0') == std::string::npos)
        shown = 0;

    const FormatToken& token = section.tokens[q];
    const std::string_view sign = shown < 0 ? "-" : token.plus ? "+" : "";
    const std::string digits = unsigned_text(
        static_cast<std::uint64_t>(shown < 0 ? -static_cast<std::int64_t>(shown) : shown));
    const std::size_t start = work.store().size();
    work.store() += token.upper ? 'E' : 'e';
    // With no placeholder after the exponent, sign and digits join the letter. Otherwise the sign
    // is put before the first exponent placeholder, so literals standing between the letter and
    // that placeholder come before the sign.
    if (exps.empty()) {
        work.store() += sign;
        work.store() += digits;
        work.set_output_since(q, start);
    } else {
        work.set_output_since(q, start);
        work.set_prefix(exps.front(), sign);
        fill_placeholders(section.tokens, exps, digits, false, false, work);
    }
}

// Splits the placeholders at the point and the exponent, fills the integer part from the right and
// the decimals from the left. The result is true when the digits after rounding are all zero, so
// 0.001 through "0.00" counts as zero.
bool render_decimal_form(const FormatSection& section, double x, NumberSectionWork& work) {
    const std::vector<FormatToken>& tokens = section.tokens;
    const std::size_t n = tokens.size();
    const std::optional<std::size_t> p = find_token(tokens, TokenKind::DecimalPoint);
    const std::optional<std::size_t> q = find_token(tokens, TokenKind::Exponent);
    PlaceholderPositions positions;
    placeholder_indices(tokens, 0, n, positions);
    const std::span<const std::size_t> all = positions.span();
    const std::size_t int_end = p ? *p : q ? *q : n;
    const auto ints = within(all, 0, int_end);
    const auto decs = p ? within(all, *p + 1, q ? *q : n) : std::span<const std::size_t>();

    FixedResult digits;
    if (q) {
        render_exponent(section, x, *q, ints.size(), decs.size(), within(all, *q + 1, n), digits,
                        work);
    } else {
        digits = fixed_text(x, decs.size());
    }

    fill_placeholders(tokens, ints, digits.integer, section.grouping, false, work);
    // No integer placeholder can take the digits in a code such as ".00", so they go in front of
    // the point, or of the exponent when there is no point: 12.5 shows as "12.50".
    if (ints.empty() && !digits.integer.empty() && (p || q)) {
        work.set_prefix(p ? *p : *q, section.grouping ? grouped(digits.integer) : digits.integer);
    }

    // Decimals up to the last nonzero one print under any placeholder; beyond it '0' prints a
    // zero, '?' a space and '#' nothing. For 1.5 through "0.0#?" only the 5 is kept, followed by
    // one space.
    const std::size_t last_nonzero = digits.decimals.find_last_not_of('0');
    for (std::size_t i = 0; i < decs.size(); ++i) {
        if (last_nonzero != std::string::npos && i <= last_nonzero) {
            work.set_output(decs[i], std::string_view(digits.decimals).substr(i, 1));
        } else if (tokens[decs[i]].ch == U'0') {
            work.set_output(decs[i], "0");
        } else if (tokens[decs[i]].ch == U'?') {
            work.set_output(decs[i], " ");
        }
    }
    // The point prints even when no decimal follows it, so 3 through "0.#" shows as "3.".
    if (p) work.set_output(*p, ".");
    return !has_nonzero_digit(digits.integer, digits.decimals);
}

SectionText assemble(const FormatSection& section, const NumberSectionWork& work) {
    SectionText out;
    const std::vector<FormatToken>& tokens = section.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const FormatToken& t = tokens[i];
        out.text += work.prefix(i);
        switch (t.kind) {
            case TokenKind::Literal:
                out.text += work.replacement(i).value_or(t.text);
                break;
            case TokenKind::Percent:
                out.text += '%';
                break;
            case TokenKind::Digit:
            case TokenKind::DecimalPoint:
            case TokenKind::Exponent:
            case TokenKind::FractionBar:
            case TokenKind::Denominator:
                out.text += work.output(i);
                break;
            case TokenKind::FillChar:
                // Only the first fill character counts; a negative fill_char marks that none has
                // been met. The position is a byte offset into the text built so far.
                if (out.fill_char < 0) {
                    out.fill_char = static_cast<std::int32_t>(t.ch);
                    out.fill_pos = out.text.size();
                }
                break;
            default:
                break;
        }
    }
    // The index one past the last token holds text that follows the whole section.
    out.text += work.prefix(tokens.size());
    return out;
}

}  // namespace

void placeholder_indices(const std::vector<FormatToken>& tokens, std::size_t first,
                         std::size_t last, PlaceholderPositions& out) {
    for (std::size_t i = first; i < last && i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Digit) out.push_back(i);
    }
}

// Deals the digits out from the right, one to a placeholder, and counts places in j so that commas
// fall correctly across placeholders. An empty placeholder list drops the digits;
// render_decimal_form handles that case itself.
void fill_placeholders(const std::vector<FormatToken>& tokens,
                       std::span<const std::size_t> placeholders, std::string_view digits,
                       bool grouping, bool force_zero, NumberSectionWork& work) {
    std::size_t j = 0;  // digits (and filled places) so far, from the right
    std::size_t remaining = digits.size();
    auto separator_due = [&] { return grouping && j > 0 && j % 3 == 0; };
    std::string& store = work.store();
    for (std::size_t pi = placeholders.size(); pi-- > 0;) {
        const std::size_t index = placeholders[pi];
        const std::size_t start = store.size();
        if (remaining > 0) {
            // The leftmost placeholder takes all digits left over, so a short code never cuts a
            // number. In "#,##0" with 1234567 the last three places get 5, 6 and 7, and the first
            // gets "1,234,", its closing comma included.
            const std::size_t take = pi == 0 ? remaining : 1;
            // Built right to left, then turned around.
            for (std::size_t t = 0; t < take; ++t) {
                if (separator_due()) store += ',';
                store += digits[remaining - 1 - t];
                ++j;
            }
            std::reverse(store.begin() + static_cast<std::ptrdiff_t>(start), store.end());
            remaining -= take;
        } else {
            const char32_t ch = tokens[index].ch;
            const bool rightmost = pi + 1 == placeholders.size();
            // An unfilled '#' adds nothing and leaves j alone, so it never draws a comma. Padding
            // zeros do count: 7 through "0,000" gives "0,007", the comma coming from the leftmost
            // "0,".
            if (ch == U'0' || (force_zero && rightmost)) {
                store += separator_due() ? "0," : "0";
                ++j;
            } else if (ch == U'?') {
                // The second space stands in for the comma, keeping the width of a grouped number.
                store += separator_due() ? "  " : " ";
                ++j;
            }
        }
        work.set_output_since(index, start);
    }
}

void blank_tokens(const std::vector<FormatToken>& tokens, std::size_t first, std::size_t last,
                  bool spaces, NumberSectionWork& work) {
    for (std::size_t i = first; i < last && i < tokens.size(); ++i) {
        const FormatToken& t = tokens[i];
        switch (t.kind) {
            case TokenKind::Literal: {
                std::size_t chars = 0;
                // Counts characters rather than bytes, so a two-byte letter is replaced by one
                // space.
                for (std::size_t pos = 0; pos < t.text.size(); ++chars)
                    next_code_point(t.text, pos);
                work.set_replacement(i, std::string(spaces ? chars : 0, ' '));
                break;
            }
            case TokenKind::Digit:
            case TokenKind::FractionBar:
                work.set_output(i, spaces ? " " : "");
                break;
            case TokenKind::Denominator:
                work.set_output(i, std::string(spaces ? t.text.size() : 0, ' '));
                break;
            default:
                break;
        }
    }
}

bool has_nonzero_digit(std::string_view integer_digits, std::string_view decimal_digits) noexcept {
    return integer_digits.find_first_not_of('0') != std::string_view::npos ||
           decimal_digits.find_first_not_of('0') != std::string_view::npos;
}

namespace {

// The plain fixed form: the text the placeholders would make, built
// directly. The decimals are always as many as the '0's after the point
// (a zero's fixed text may carry fewer).
SectionText render_plain_fixed(const FormatSection& section, double x) {
    const std::vector<FormatToken>& tokens = section.tokens;
    // Relies on plain_fixed sections having one integer place, then optionally a point with its
    // decimals, then optionally a percent sign. "0.00%" has five tokens, so four places and two
    // decimals.
    const bool percent = tokens.back().kind == TokenKind::Percent;
    const std::size_t places = tokens.size() - (percent ? 1 : 0);
    const bool point = places >= 2;
    const std::size_t decimals = point ? places - 2 : 0;
    const FixedResult digits = fixed_text(x, decimals);
    SectionText out;
    out.text.reserve(digits.integer.size() + decimals + 3);
    if (digits.integer.empty())
        out.text += '0';
    else
        out.text += digits.integer;
    if (point) {
        out.text += '.';
        out.text += digits.decimals;
        if (digits.decimals.size() < decimals)
            out.text.append(decimals - digits.decimals.size(), '0');
    }
    if (percent) out.text += '%';
    out.all_zero = !has_nonzero_digit(digits.integer, digits.decimals);
    return out;
}

}  // namespace

// The sign is dropped here, so a minus for negative numbers must come from outside this function.
// Scaling comes first because every form below works on the scaled value.
SectionText render_number_section(const FormatSection& section, double x) {
    x = scale(section, std::fabs(x));
    if (section.plain_fixed) return render_plain_fixed(section, x);
    NumberSectionWork work(section.tokens.size());
    // The fraction form reports no zero state, so this stays false for it, even when x is 0.
    bool all_zero = false;
    if (section.is_fraction) {
        render_fraction_form(section, x, work);
    } else {
        all_zero = render_decimal_form(section, x, work);
    }
    SectionText out = assemble(section, work);
    out.all_zero = all_zero;
    return out;
}

}  // namespace calvix::numfmt
