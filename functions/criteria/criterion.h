// functions/criteria/criterion.h — Criterion, the compiled form of one
// criterion of the conditional and database functions, and the test of a
// cell against it.
//
// A criterion arrives as a value, most often a text such as ">=10", "<>",
// "ab*" or "#N/A". It is compiled once per call (operator, the reading of its
// operand as a number, logical, error or text pattern) and then tested against
// every cell, so the per-cell test parses nothing but the number in a text
// cell tested against a number criterion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/compare_values.h"
#include "core/expected.h"
#include "core/value.h"

namespace calvix::functions {

enum class CriterionKind : std::uint8_t {
    Number = 0,
    Bool = 1,
    Error = 2,
    Text = 3,
    // The kept part of an over-long text cut inside a surrogate pair: no
    // readings, and equality never holds.
    LongText = 4,
    // Only a comparison operator ("<>", "=", ">").
    OperatorOnly = 5,
};

enum class CompareOp : std::uint8_t { Eq = 0, Ne = 1, Lt = 2, Le = 3, Gt = 4, Ge = 5 };

// A criterion text may hold at most this many UTF-16 code units.
inline constexpr std::size_t kMaxCriterionUnits = 255;

struct Criterion {
    CriterionKind kind = CriterionKind::OperatorOnly;
    CompareOp op = CompareOp::Eq;
    // The whole criterion text was empty: the test ignores kind and op and
    // accepts empty cells and empty texts.
    bool matches_blank = false;
    double number = 0.0;
    bool logical = false;
    ErrorKind error = ErrorKind::Null;
    // Text and LongText: the operand as written.
    std::string text;
    // Text with Eq or Ne: whether the operand holds "*", "?" or "~", and then
    // its compiled pattern (without them, equality of the folded characters
    // decides).
    std::vector<char32_t> pattern;
    bool has_wildcard = false;
    // The operand is ASCII: an ASCII cell then compares byte by byte.
    bool text_ascii = false;
    // The pattern is ASCII characters followed by stars only ("abc*"): the
    // characters, which an ASCII text need only begin with.
    std::optional<std::string> ascii_prefix;
};

// A criterion text compiled; never fails.
Criterion parse_criterion(std::string_view text);

// A criterion given as any value: an array by its first element, a number,
// logical or error an equality test of its kind, Empty the number 0 (so it
// selects zeros, not blanks). A text of more than 255 UTF-16 code units is
// #VALUE!.
[[nodiscard]] calvix::Expected<Criterion, ErrorKind> criterion_from_value(const Value& value);

// As criterion_from_value, but an over-long text is cut to its first 255
// UTF-16 code units instead of refused.
Criterion criterion_from_value_cut(const Value& value);

// Whether one cell value meets the criterion.
bool criterion_matches(const Criterion& c, const Value& cell);

// The same for a cell that is not an array, and for a text cell of a Text
// criterion (without matches_blank).
bool scalar_criterion_matches(const Criterion& c, const Value& cell);
bool text_criterion_matches(const Criterion& c, std::string_view text);

// Whether an order (negative, zero, positive) satisfies the operator.
inline bool order_holds(CompareOp op, int ord) noexcept {
    switch (op) {
        case CompareOp::Eq:
            return ord == 0;
        case CompareOp::Ne:
            return ord != 0;
        case CompareOp::Lt:
            return ord < 0;
        case CompareOp::Le:
            return ord <= 0;
        case CompareOp::Gt:
            return ord > 0;
        case CompareOp::Ge:
            return ord >= 0;
    }
    return false;
}

// A Number criterion's test of number cells (without matches_blank): a
// number farther from the operand than ten times the comparison's tolerance
// is decided by two comparisons; a nearer one (or a NaN) by compare_numbers.
class NumberCellTest {
  public:
    explicit NumberCellTest(const Criterion& c) noexcept
        : number_(c.number),
          op_(c.op),
          less_(order_holds(c.op, -1)),
          greater_(order_holds(c.op, 1)) {
        const double margin = (c.number < 0 ? -c.number : c.number) * 1e-12;
        below_ = c.number - margin;
        above_ = c.number + margin;
    }
    bool matches(double x) const noexcept {
        if (x > above_) return greater_;
        if (x < below_) return less_;
        return order_holds(op_, static_cast<int>(compare_numbers(x, number_)));
    }
    // The band outside which a number is decided by its order alone.
    double below() const noexcept { return below_; }
    double above() const noexcept { return above_; }

  private:
    double number_;
    double below_ = 0.0;
    double above_ = 0.0;
    CompareOp op_;
    bool less_;
    bool greater_;
};

// criterion_matches, with the common cases (a number cell against a number
// criterion, a text cell against a text one) sent straight to their tests:
// the walks over columns make millions of these.
inline bool criterion_matches_fast(const Criterion& c, const Value& cell) {
    if (!c.matches_blank) {
        if (c.kind == CriterionKind::Number && cell.is_number())
            return order_holds(c.op, static_cast<int>(compare_numbers(cell.as_number(), c.number)));
        if (c.kind == CriterionKind::Text && cell.is_text())
            return text_criterion_matches(c, cell.as_text());
    }
    return cell.is_array() ? criterion_matches(c, cell) : scalar_criterion_matches(c, cell);
}

// A text's length in UTF-16 code units (a character above U+FFFF counts two).
std::size_t utf16_units(std::string_view text) noexcept;

}  // namespace calvix::functions
