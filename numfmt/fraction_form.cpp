// numfmt/fraction_form.cpp — whole part, numerator and denominator of the
// fraction form, by a fixed denominator or by the best approximation.
#include "numfmt/fraction_form.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "numfmt/decimal_digits.h"
#include "numfmt/digit_text.h"
#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

// Shows a number as a whole part, a numerator and a denominator. render_fraction_form finds the
// bar, sorts the placeholders around it into three runs, works out the three numbers and writes
// them into the caller's NumberSectionWork. The denominator is either fixed by the format or found
// by best_fraction, which expands the value as a continued fraction. The value must not be
// negative, since its integer parts are converted to unsigned integers. Rounding may carry into
// the whole part, so no text is made before all three numbers are final.
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_mul_add(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t product = 0;
    std::uint64_t sum = 0;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum))
        return kU64Max;
    return sum;
}

// The digits of a fixed denominator, clamped to 1 … kMaxFixedDenominator.
std::uint64_t read_denominator(const std::string& digits) {
    std::uint64_t value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Stopping as soon as the limit is passed keeps a long digit string from overflowing the
        // value.
        if (value > kMaxFixedDenominator) return kMaxFixedDenominator;
    }
    return std::max<std::uint64_t>(value, 1);
}

std::string integer_text(double whole) {
    // A whole part below 1 gives empty text, not "0", so the integer placeholders decide whether a
    // zero is shown.
    if (whole < 1) return {};
    return fixed_text(whole, 0).integer;
}

bool any_placeholder(const std::vector<FormatToken>& tokens, std::span<const std::size_t> positions,
                     char32_t ch) {
    return std::any_of(positions.begin(), positions.end(),
                       [&](std::size_t i) { return tokens[i].ch == ch; });
}

// Reads the output already stored in `work`, so it has to be called after the placeholders at
// these positions are filled.
bool shows_digit(const NumberSectionWork& work, std::span<const std::size_t> positions) {
    return std::any_of(positions.begin(), positions.end(), [&](std::size_t i) {
        const std::string_view s = work.output(i);
        return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
}

// Denominator digits placed from the left: each placeholder one digit, the
// last one all that remain; '0' placeholders pad the digits on the left.
void place_denominator(const std::vector<FormatToken>& tokens, std::span<const std::size_t> den,
                       std::string digits, NumberSectionWork& work) {
    const auto zeros = static_cast<std::size_t>(
        std::count_if(den.begin(), den.end(), [&](std::size_t i) { return tokens[i].ch == U'0'; }));
    // With the placeholders "00", a denominator of 8 becomes "08".
    if (digits.size() < zeros) digits.insert(0, zeros - digits.size(), '0');
    for (std::size_t i = 0; i < den.size(); ++i) {
        if (i < digits.size()) {
            work.set_output(den[i], std::string_view(digits).substr(
                                        i, i + 1 == den.size() ? std::string_view::npos : 1));
        } else {
            const char32_t ch = tokens[den[i]].ch;
            work.set_output(den[i], ch == U'0' ? "0" : ch == U'?' ? " " : "");
        }
    }
}

}  // namespace

Fraction best_fraction(double x, std::uint64_t limit) {
    if (x == 0) return {0, 1};
    // Convergents h/k; (h1, k1) is the last accepted, (h2, k2) the one before.
    std::uint64_t h2 = 0, h1 = 1, k2 = 1, k1 = 0;
    double r = x;
    for (int term = 0; term < kMaxFractionTerms; ++term) {
        const double a_real = std::floor(r);
        // Checked before the cast, so a huge quotient is not converted to an integer.
        if (a_real > kMaxPartialQuotient) break;
        const auto a = static_cast<std::uint64_t>(a_real);
        std::uint64_t h = 0, k = 0;
        // The new pair is built in locals, so leaving the loop on overflow or above the limit
        // keeps the last accepted convergent intact.
        if (__builtin_mul_overflow(a, h1, &h) || __builtin_add_overflow(h, h2, &h)) break;
        if (__builtin_mul_overflow(a, k1, &k) || __builtin_add_overflow(k, k2, &k)) break;
        if (k > limit) break;
        h2 = h1;
        h1 = h;
        k2 = k1;
        k1 = k;
        const double rest = r - a_real;
        // The convergent already matches x closely enough, and a remainder of zero would make the
        // next step divide by zero.
        if (rest < kFractionEpsilon) break;
        r = 1 / rest;
    }
    // No convergent was accepted, so the nearest whole number over 1 is returned; this also
    // protects the divisions by k1 below.
    if (k1 == 0) return {static_cast<std::uint64_t>(std::round(x)), 1};
    // The best semiconvergent between the last two convergents.
    const std::uint64_t t = (limit - k2) / k1;
    const std::uint64_t ch = saturating_mul_add(t, h1, h2);
    const std::uint64_t ck = saturating_mul_add(t, k1, k2);
    const double convergent_error =
        std::fabs(x - static_cast<double>(h1) / static_cast<double>(k1));
    const double candidate_error = std::fabs(x - static_cast<double>(ch) / static_cast<double>(ck));
    // The comparison is strict, so on a tie the convergent is kept.
    if (ck != 0 && candidate_error < convergent_error) return {ch, ck};
    return {h1, k1};
}

void render_fraction_form(const FormatSection& section, double x, NumberSectionWork& work) {
    const std::vector<FormatToken>& tokens = section.tokens;
    const std::size_t n = tokens.size();
    std::size_t bar = 0;
    while (bar < n && tokens[bar].kind != TokenKind::FractionBar) ++bar;
    if (bar == n) return;

    // Placeholders, as positions: [integer …][numerator run] / [denominator run].
    PlaceholderPositions all;
    placeholder_indices(tokens, 0, n, all);
    const auto before_bar =
        static_cast<std::size_t>(std::lower_bound(all.begin(), all.end(), bar) - all.begin());
    if (before_bar == 0) return;  // an accepted bar always has a digit before it
    std::size_t num_first = before_bar - 1;
    while (num_first > 0 && all[num_first - 1] + 1 == all[num_first]) --num_first;
    const std::span<const std::size_t> all_span = all.span();
    const auto ints = all_span.subspan(0, num_first);
    const auto num = all_span.subspan(num_first, before_bar - num_first);

    const bool fixed = bar + 1 < n && tokens[bar + 1].kind == TokenKind::Denominator;
    std::span<const std::size_t> den;
    if (!fixed) {
        std::size_t start = bar + 1;
        while (start < n && tokens[start].kind == TokenKind::Literal) ++start;
        std::size_t first = before_bar;
        while (first < all.size() && all[first] < start) ++first;
        std::size_t last = first;
        if (first < all.size() && all[first] == start) {
            ++last;
            while (last < all.size() && all[last] == all[last - 1] + 1) ++last;
        }
        den = all_span.subspan(first, last - first);
    }

    double whole = 0;
    // Without integer placeholders x keeps its whole part, so 2.5 in "?/?" becomes 5/2.
    if (!ints.empty()) {
        whole = std::floor(x);
        x -= whole;
    }
    double numerator = 0;
    std::uint64_t denominator = 1;
    if (fixed) {
        denominator = read_denominator(tokens[bar + 1].text);
        numerator = std::round(x * static_cast<double>(denominator));
        // The product can overflow to infinity for a huge x; the largest finite double stands in
        // so that it can still be written as digits.
        if (!std::isfinite(numerator)) numerator = DBL_MAX;
    } else if (x >= kWholeFractionThreshold) {
        numerator = std::round(x);
    } else {
        // Two denominator placeholders give a limit of 100 and so denominators up to 99.
        const int digits = std::clamp(static_cast<int>(den.size()), 1, kMaxDenominatorDigits);
        std::uint64_t limit = 1;
        for (int i = 0; i < digits; ++i) limit *= 10;
        const Fraction f = best_fraction(x, limit - 1);
        numerator = static_cast<double>(f.numerator);
        denominator = f.denominator;
    }
    // Rounding can fill the fraction up to a whole: 2.99 with a fixed denominator of 4 gives
    // numerator 4, which becomes whole part 3 and numerator 0.
    if (!ints.empty() && numerator >= static_cast<double>(denominator)) {
        const auto d = static_cast<double>(denominator);
        whole += std::floor(numerator / d);
        numerator = std::fmod(numerator, d);
    }
    const std::string int_text = integer_text(whole);

    if (!ints.empty()) {
        const bool numerator_has_zero = any_placeholder(tokens, num, U'0');
        // A value of 3 in "# ?/?" shows just the whole part; a '0' among the numerator
        // placeholders keeps the fraction visible.
        if (numerator == 0 && !numerator_has_zero) {
            // A whole number: the fraction part is blanked out.
            fill_placeholders(tokens, ints, int_text, section.grouping, true, work);
            const std::size_t last_den = fixed ? bar + 1 : (den.empty() ? bar : den.back());
            const bool spaces = any_placeholder(tokens, ints, U'?') ||
                                any_placeholder(tokens, num, U'?') ||
                                any_placeholder(tokens, den, U'?');
            blank_tokens(tokens, ints.back() + 1, last_den + 1, spaces, work);
            return;
        }
        const bool force_zero =
            int_text.empty() && tokens[ints.back()].ch != U'#' && numerator == 0;
        fill_placeholders(tokens, ints, int_text, section.grouping, force_zero, work);
        // With no integer digit shown, as for 0.5 in "# ?/?", the text between the integer part
        // and the numerator is blanked as well.
        if (!shows_digit(work, ints)) {
            const bool spaces =
                any_placeholder(tokens, ints, U'?') || any_placeholder(tokens, num, U'?');
            blank_tokens(tokens, ints.back() + 1, num.front(), spaces, work);
        }
    }

    fill_placeholders(tokens, num, fixed_text(numerator, 0).integer, false, true, work);
    work.set_output(bar, "/");
    if (fixed) {
        // Writes the number used in the calculation, not the token's text, so a denominator cut to
        // the limit is shown as cut.
        work.set_output(bar + 1, unsigned_text(denominator));
    } else {
        place_denominator(tokens, den, unsigned_text(denominator), work);
    }
}

}  // namespace calvix::numfmt
