// functions/criteria/criterion.cpp — compiling criteria and testing cells.
#include "functions/criteria/criterion.h"

#include <optional>

#include "core/cell_input.h"
#include "core/compare_values.h"
#include "core/unicode.h"
#include "core/value_convert.h"
#include "functions/criteria/wildcard.h"

namespace calvix::functions {

namespace {

// A leading comparison and the bytes it takes up: ">=10" gives {Ge, 2}, so the operand starts at
// byte 2. A length of 0 means no operator was written.
struct Operator {
    CompareOp op;
    std::size_t length;
};

// The operator at the front; two-character operators only when the text has
// at least two bytes.
Operator leading_operator(std::string_view text) noexcept {
    // Two-character operators are tried first; otherwise ">=10" would read as Gt with the operand
    // "=10".
    if (text.size() >= 2) {
        const std::string_view two = text.substr(0, 2);
        if (two == ">=") return {CompareOp::Ge, 2};
        if (two == "<=") return {CompareOp::Le, 2};
        if (two == "<>") return {CompareOp::Ne, 2};
    }
    if (!text.empty()) {
        if (text.front() == '<') return {CompareOp::Lt, 1};
        if (text.front() == '=') return {CompareOp::Eq, 1};
        if (text.front() == '>') return {CompareOp::Gt, 1};
    }
    // A bare operand is an equality test, so "10" and "=10" compile alike.
    return {CompareOp::Eq, 0};
}

// Folds A to Z only and compares other bytes exactly, so it stands for full case folding only when
// both texts are ASCII.
bool ascii_equal_nocase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The literal ASCII characters of a pattern that is such characters and then
// one or more stars; none for any other pattern.
std::optional<std::string> ascii_star_prefix(const std::vector<char32_t>& pattern) {
    // For "ab*" the scan stops at the star marker with n = 2 and the result is "ab"; "a*b" fails
    // in the loop below, since something other than a star follows the first one. This relies on
    // kAnyRun lying outside the ASCII range.
    std::size_t n = 0;
    while (n < pattern.size() && pattern[n] < 0x80) ++n;
    // Without a star the pattern must match the whole cell, so a prefix test would accept too
    // much.
    if (n == pattern.size()) return std::nullopt;
    for (std::size_t i = n; i < pattern.size(); ++i) {
        if (pattern[i] != kAnyRun) return std::nullopt;
    }
    return std::string(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(n));
}

// Whether `s` begins with the ASCII `prefix` ignoring case; none when a
// non-ASCII byte within the prefix's length leaves it to the full matcher
// (a few non-ASCII characters fold to ASCII ones).
std::optional<bool> ascii_prefix_match(std::string_view prefix, std::string_view s) noexcept {
    // An ASCII text shorter than the prefix cannot begin with it. A short text with other bytes
    // still goes through the loop, because its bytes do not show how its folded characters
    // compare.
    if (s.size() < prefix.size() && is_ascii(s)) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (i >= s.size()) return std::nullopt;
        char b = s[i];
        if (static_cast<unsigned char>(b) >= 0x80) return std::nullopt;
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
        // Only the cell's byte was lowered, so the prefix must already be in lower case, as the
        // pattern has to supply it. A difference found before any non-ASCII byte settles the
        // answer.
        if (b != prefix[i]) return false;
    }
    return true;
}

// Wildcards count only for Eq and Ne. With an ordering operator the pattern fields keep their
// defaults and "*" is an ordinary character: ">a*" orders cells against the text "a*".
Criterion text_criterion(CompareOp op, std::string_view operand) {
    Criterion c;
    c.kind = CriterionKind::Text;
    c.op = op;
    c.text = std::string(operand);
    if (op == CompareOp::Eq || op == CompareOp::Ne) {
        // "~" changes the text too ("~*" stands for "*"), so any of the three
        // sends the test through the pattern.
        c.has_wildcard = has_wildcards(operand);
        // Found once here, so that each cell's test has to examine only the cell's own bytes.
        c.text_ascii = is_ascii(operand);
        if (c.has_wildcard) {
            c.pattern = compile_wildcard(operand);
            c.ascii_prefix = ascii_star_prefix(c.pattern);
        }
    }
    return c;
}

template <class T>
int plain_order(T a, T b) noexcept {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Gives order_holds its sign, so Ordering's values must be negative, zero and positive for less,
// equal and greater.
int ordering_int(Ordering o) noexcept {
    return static_cast<int>(o);
}

// Equality of two texts by their folded characters, as a pattern without
// wildcards matches; `a_ascii` tells that `a` is ASCII.
bool folded_equal(std::string_view a, bool a_ascii, std::string_view b) noexcept {
    // The byte comparison rejects on length first, which is valid only between ASCII texts:
    // elsewhere characters that fold alike can differ in UTF-8 length.
    if (a_ascii && is_ascii(b)) return ascii_equal_nocase(a, b);
    std::size_t i = 0;
    std::size_t j = 0;
    // next_code_point advances i and j, each by its own character's length, so the two positions
    // may drift apart.
    while (i < a.size() && j < b.size()) {
        if (fold_char(next_code_point(a, i)) != fold_char(next_code_point(b, j))) return false;
    }
    // Both texts must be used up: "ab" against "abc" leaves j at 2 of 3 and is unequal.
    return i == a.size() && j == b.size();
}

// Kept inline in the per-cell test, which meets text cells by the million.
[[gnu::always_inline]] inline bool text_cell_matches(const Criterion& c, std::string_view s) {
    if (c.op == CompareOp::Eq || c.op == CompareOp::Ne) {
        // Three states: true and false are final, while none means undecided and falls through to
        // the full comparison. Treating none as false would lose matches.
        std::optional<bool> quick;
        if (c.ascii_prefix) quick = ascii_prefix_match(*c.ascii_prefix, s);
        bool equal = false;
        if (quick) {
            equal = *quick;
        } else {
            equal = c.has_wildcard ? wildcard_match_compiled(c.pattern, s)
                                   : folded_equal(c.text, c.text_ascii, s);
        }
        return c.op == CompareOp::Eq ? equal : !equal;
    }
    // The cell is the left operand, so ">m" asks whether the cell sorts after "m".
    return order_holds(c.op, ordering_int(compare_text_ci(s, c.text)));
}

}  // namespace

// Looks at neither kind nor matches_blank, so callers check both first.
bool text_criterion_matches(const Criterion& c, std::string_view s) {
    return text_cell_matches(c, s);
}

namespace {

// c.text is only the front of the operand, so a cell equal to it sorts before the full text.
// Equality therefore counts as below: Lt and Le both accept order 0, and Gt and Ge both refuse it.
bool long_text_matches(const Criterion& c, const Value& cell) {
    switch (c.op) {
        case CompareOp::Eq:
            return false;
        case CompareOp::Ne:
            return true;
        case CompareOp::Lt:
        case CompareOp::Le:
            return cell.is_text() && ordering_int(compare_text_ci(cell.as_text(), c.text)) <= 0;
        case CompareOp::Gt:
        case CompareOp::Ge:
            return cell.is_text() && ordering_int(compare_text_ci(cell.as_text(), c.text)) > 0;
    }
    return false;
}

// "=" accepts only empty cells, not empty texts; "<>" accepts all the others, empty texts
// included. ">" and ">=" accept non-empty texts and no numbers, and "<" and "<=" accept nothing.
bool operator_only_matches(const Criterion& c, const Value& cell) {
    switch (c.op) {
        case CompareOp::Eq:
            return cell.is_empty();
        case CompareOp::Ne:
            return !cell.is_empty();
        case CompareOp::Lt:
        case CompareOp::Le:
            return false;
        case CompareOp::Gt:
        case CompareOp::Ge:
            return cell.is_text() && !cell.as_text().empty();
    }
    return false;
}

// Loops because the element taken from an array may itself be an array; the result never is one.
Value first_element(const Value& value) {
    Value v = value;
    while (v.is_array()) v = v.to_scalar();
    return v;
}

// The byte length of the longest prefix of `text` within `units` UTF-16
// code units, cut at a character boundary, and the units it holds.
std::pair<std::size_t, std::size_t> cut_at_units(std::string_view text,
                                                 std::size_t units) noexcept {
    std::size_t pos = 0;
    std::size_t count = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const char32_t c = next_code_point(text, next);
        const std::size_t w = c > 0xFFFF ? 2 : 1;
        // Stops before a character that would overrun, so the count can end one short: with a
        // limit of 255 and 254 units used, a two-unit character is left out and 254 is returned.
        if (count + w > units) break;
        count += w;
        pos = next;
    }
    return {pos, count};
}

}  // namespace

std::size_t utf16_units(std::string_view text) noexcept {
    std::size_t units = 0;
    // The loop has no step of its own; next_code_point moves pos.
    for (std::size_t pos = 0; pos < text.size();)
        units += next_code_point(text, pos) > 0xFFFF ? 2 : 1;
    return units;
}

// Readings of the operand are tried in a fixed order: number, logical, error literal, then text.
// Text accepts whatever is left, which is why this cannot fail.
Criterion parse_criterion(std::string_view text) {
    // Kept apart from "=", which has an operator but no operand and does not accept empty texts.
    if (text.empty()) {
        Criterion c;
        c.matches_blank = true;
        return c;
    }
    const Operator lead = leading_operator(text);
    const std::string_view rest = text.substr(lead.length);
    Criterion c;
    c.op = lead.op;
    if (rest.empty()) return c;  // OperatorOnly
    if (std::optional<double> n = text_to_number_1900(rest)) {
        c.kind = CriterionKind::Number;
        c.number = *n;
        return c;
    }
    if (ascii_equal_nocase(rest, "true") || ascii_equal_nocase(rest, "false")) {
        c.kind = CriterionKind::Bool;
        // The operand is one of two words here, and only "true" has four letters.
        c.logical = rest.size() == 4;
        return c;
    }
    if (std::optional<ErrorKind> e = parse_error_literal(rest)) {
        c.kind = CriterionKind::Error;
        c.error = *e;
        return c;
    }
    return text_criterion(lead.op, rest);
}

calvix::Expected<Criterion, ErrorKind> criterion_from_value(const Value& value) {
    const Value v = first_element(value);
    // The byte count is a cheap first check: a UTF-8 character never has more UTF-16 units than
    // bytes, so 255 bytes cannot exceed the limit. 200 two-byte characters fill 400 bytes but only
    // 200 units, and pass.
    if (v.is_text() && v.as_text().size() > kMaxCriterionUnits &&
        utf16_units(v.as_text()) > kMaxCriterionUnits)
        return std::unexpected(ErrorKind::Value);
    // The length is already within the limit, so nothing is cut on this path.
    return criterion_from_value_cut(v);
}

Criterion criterion_from_value_cut(const Value& value) {
    const Value v = first_element(value);
    Criterion c;
    c.op = CompareOp::Eq;
    switch (v.kind()) {
        case ValueKind::Text: {
            const std::string_view text = v.as_text();
            if (text.size() <= kMaxCriterionUnits) return parse_criterion(text);
            const auto [bytes, units] = cut_at_units(text, kMaxCriterionUnits);
            const std::string_view kept = text.substr(0, bytes);
            // Either the whole text fitted or the cut fell exactly at the limit; both parse as
            // usual. Only a count of 254 with text left over goes on to LongText.
            if (bytes == text.size() || units == kMaxCriterionUnits) return parse_criterion(kept);
            // The next character needed two units: no readings of the operand.
            const Operator lead = leading_operator(kept);
            c.kind = CriterionKind::LongText;
            c.op = lead.op;
            c.text = std::string(kept.substr(lead.length));
            return c;
        }
        case ValueKind::Number:
            c.kind = CriterionKind::Number;
            c.number = v.as_number();
            return c;
        case ValueKind::Bool:
            c.kind = CriterionKind::Bool;
            c.logical = v.as_bool();
            return c;
        case ValueKind::Error:
            c.kind = CriterionKind::Error;
            c.error = v.as_error();
            return c;
        case ValueKind::Empty:
        case ValueKind::Array:
            c.kind = CriterionKind::Number;
            c.number = 0.0;
            return c;
    }
    return c;
}

namespace {

// The test of one cell that is not an array.
bool scalar_matches(const Criterion& c, const Value* cell) {
    // Must come before the switch: a blank criterion still has the default kind and op, which
    // would test as "=" and refuse empty texts.
    if (c.matches_blank) return cell->is_empty() || (cell->is_text() && cell->as_text().empty());
    // A cell of another type than the operand is unequal to it and has no order against it, so the
    // branches below return ne: "<>5" accepts TRUE and empty cells, "<5" accepts neither.
    const bool ne = c.op == CompareOp::Ne;
    switch (c.kind) {
        case CriterionKind::Number:
            if (cell->is_number())
                return order_holds(c.op,
                                   ordering_int(compare_numbers(cell->as_number(), c.number)));
            if (cell->is_text()) {
                // Texts that read as numbers take part in equality only: the text "5" meets "=5"
                // but not ">4".
                if (c.op != CompareOp::Eq && !ne) return false;
                const std::optional<double> n = text_to_number_1900(cell->as_text());
                if (!n) return ne;
                return order_holds(c.op, ordering_int(compare_numbers(*n, c.number)));
            }
            return ne;
        case CriterionKind::Bool:
            // FALSE counts as 0 and TRUE as 1, so ">FALSE" accepts TRUE (1 - 0 > 0).
            if (cell->is_bool()) return order_holds(c.op, int(cell->as_bool()) - int(c.logical));
            return ne;
        case CriterionKind::Error:
            // Error kinds are numbered in the order of their ERROR.TYPE codes.
            if (cell->is_error())
                return order_holds(c.op, plain_order(int(cell->as_error()), int(c.error)));
            return ne;
        case CriterionKind::Text:
            if (cell->is_text()) return text_cell_matches(c, cell->as_text());
            return ne;
        case CriterionKind::LongText:
            return long_text_matches(c, *cell);
        case CriterionKind::OperatorOnly:
            return operator_only_matches(c, *cell);
    }
    return false;
}

}  // namespace

// The cell must not be an array; criterion_matches is the entry that unwraps one.
bool scalar_criterion_matches(const Criterion& c, const Value& cell) {
    return scalar_matches(c, &cell);
}

bool criterion_matches(const Criterion& c, const Value& value) {
    if (!value.is_array()) return scalar_matches(c, &value);
    const Value element = value.to_scalar();
    // Only one level is unwrapped here, unlike first_element: an array whose element is again an
    // array meets no criterion, not even a "<>" one.
    return !element.is_array() && scalar_matches(c, &element);
}

}  // namespace calvix::functions
