// calc/eval/line_numbers_ops.h — a value operator with ROW or COLUMN of a
// whole line on one side, worked out over the rows the other side stores.
//
// ROW(A:A) gives a million numbers, but beside an array that stands for a
// larger one ((A:A>5), read from a sheet whose cells end early) every element
// past the other side's stored block meets that array's one rest: when the
// operator gives the same result for every number of the run there ((rest
// FALSE) * n is 0, an error rest stays itself, 0 < n holds), the result's
// rest is that one result and only the stored rows' numbers are made. The
// operators are monotone in the number for a fixed rest (a power of a
// negative base aside), so a result equal at the first and the last number
// of the run is the result at every one; `=` and `<>` are not, and a number
// rest within the run (or next to it) stores every number. Any other case
// stores every number
// (once a pass, EvalHost::line_numbers) and takes the ordinary broadcast:
// the result is the same either way. An array IF with the numbers as a
// branch works the same way beside its test.
//
// The numbers plus or minus a whole number (ROW(A:A)-1) are the numbers of
// as many lines from another first one, bit for bit: the pass hands out the
// numbers it keeps for that first one instead of a new million sums a call,
// and an operator with such a sum written as its operand
// ((A:A>5)*(ROW(A:A)-1)) works it out as beside ROW itself, while the
// numbers past the stored rows stay above 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "calc/eval/eval_state.h"
#include "core/plain_evaluation.h"
#include "core/value.h"
#include "formula/expr.h"

namespace calvix::calc {

// Whether a function's name is that of ROW (true) or COLUMN (false), as the
// catalogue finds it; none for any other.
std::optional<bool> line_numbers_name(std::string_view name);

// Whether `node` is a one-argument call whose name may be ROW's or
// COLUMN's: a test that rules out almost every other call without the
// catalogue. A name that starts with a letter keeps that letter through the
// look-up (no prefix or space comes off its front): SUM, MIN or MAX is no
// ROW or COLUMN without asking.
inline bool may_be_line_numbers_call(formula::Node node) {
    if (!node.is(formula::ExprKind::Func) || node.arg_count() != 1) return false;
    const std::string_view name = node.name();
    if (name.size() != 3 && name.size() != 6) return false;
    const char first = name.front();
    const char upper = first >= 'a' && first <= 'z' ? char(first - 32) : first;
    return !(upper >= 'A' && upper <= 'Z' && upper != 'R' && upper != 'C');
}

// Whether `node` is a call of ROW (true) or COLUMN (false) with one argument;
// none for anything else. Inline: every operand of an operator is asked.
inline std::optional<bool> line_numbers_call(formula::Node node) {
    if (!may_be_line_numbers_call(node)) return std::nullopt;
    return line_numbers_name(node.name());
}

// A value operator's operand that gives line numbers: a line_numbers_call
// (ROW when `rows`), alone or plus or minus a whole number written beside
// it, in parentheses or not (ROW(A:A)-1, (1+ROW(A:A))), that number being
// `shift` (-1, 1).
struct LineNumbersOperand {
    formula::Node call;
    bool rows = true;
    std::optional<std::int64_t> shift;
};
namespace detail {
std::optional<LineNumbersOperand> line_numbers_operand_of(formula::Node node);
}  // namespace detail
// Inline: every operand of an operator is asked, and most are ruled out
// without a call.
inline std::optional<LineNumbersOperand> line_numbers_operand(formula::Node node) {
    if (!may_be_line_numbers_call(node) && !node.is(formula::ExprKind::Paren) &&
        !node.is(formula::ExprKind::Binary))
        return std::nullopt;
    if (plain_evaluation(SpeedDevice::LineNumbersOperand)) return std::nullopt;
    return detail::line_numbers_operand_of(node);
}

// `op` (a value operator) over what `operand` gives and `other`, the other
// operand's value: the numbers on the left when `numbers_left`. What
// broadcast_binary gives over the two values.
Value line_numbers_operator(EvalState& ctx, formula::BinaryOp op, const LineNumbersOperand& operand,
                            Value other, bool numbers_left, bool date1904);

// An array IF's branch `branch` (a line_numbers_call, ROW when `rows`),
// picked where the array `test` reads as `picked_when`: the value the IF
// reads there. Past the test's stored block the test's one rest picks a
// branch for every element, so where it picks the other one (or is an
// error) only the stored rows' numbers are made.
Value line_numbers_branch(EvalState& ctx, formula::Node branch, bool rows, const Value& test,
                          bool picked_when);

}  // namespace calvix::calc
