// calc/eval/operators.h — what every formula operator does to values: arithmetic,
// concatenation, comparison, the unary numeric operators, and the one
// element-by-element broadcasting rule shared by binary operators, TEXT over
// arrays and IF over an array condition.
//
// Everything here is a pure function of its arguments and the workbook's date
// system (true: 1904), which decides how dates written in text read as
// numbers. Nothing reads cells or keeps state; failures are error Values.
//
// Rules that hold throughout:
//   - operand errors come first: the left operand's error, then the right's;
//   - arithmetic results that are not finite become #NUM!, and a result of
//     negative zero becomes zero;
//   - broadcasting pairs elements by position; a dimension of 1 stretches
//     over the other operand's, and a position outside a smaller array reads
//     as #N/A. A result over kMaxBroadcastCells cells is a single #NUM!, found
//     before anything is allocated;
//   - arrays are never deep-copied: elements are shared by reference count.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/value.h"
#include "formula/expr.h"
#include "functions/text/text_format.h"

namespace calvix::calc {

using formula::BinaryOp;

// One arithmetic step on two numbers, and one unary step on a number. Each
// gives a Number or an error Value.
using ArithmeticStep = Value (*)(double, double);
using UnaryStep = Value (*)(double);

// The five arithmetic steps. op_div: a zero divisor gives #DIV/0!. op_pow:
// 0^0 gives #NUM!, 0 to a negative power #DIV/0!, 0 to a positive power 0;
// otherwise the floating-point power (a negative base with a fractional
// exponent is NaN, so #NUM!).
Value op_add(double x, double y) noexcept;
Value op_sub(double x, double y) noexcept;
Value op_mul(double x, double y) noexcept;
Value op_div(double x, double y) noexcept;
Value op_pow(double x, double y) noexcept;

// The arithmetic step an operator reaches when both its operands are
// numbers (op_add for +, … op_pow for ^); none for & and the comparisons.
ArithmeticStep arithmetic_step(BinaryOp op) noexcept;

// The unary steps: negation (-x), unary plus (x) and percent (x / 100).
Value op_neg(double x) noexcept;
Value op_plus(double x) noexcept;
Value op_percent(double x) noexcept;

// The arithmetic core: both operands read as numbers (an array by its first
// element, Empty 0, Bool 1 or 0, text trimmed and read as a number or else
// #VALUE!, an error itself), the left one's failure first, then the step.
Value numeric_operands(const Value& left, const Value& right, bool date1904, ArithmeticStep step);

// One operator on two operands, never producing an array (array operands are
// read by their first element where a number or text is needed). The
// reference operators (Range, Union, Intersect) give #VALUE! here: they are
// resolved before values exist.
Value binary_op(BinaryOp op, const Value& left, const Value& right, bool date1904);

// binary_op, broadcast element by element when either operand is an Array:
// the entry point of binary operator nodes. Gives an Array or an error. An
// operand handed over as the only owner of its array (moved in) and shaped
// like the result is reused to hold the result.
Value broadcast_binary(BinaryOp op, Value left, Value right, bool date1904);

// A unary operator on a value: an error stays itself, an Array maps element
// by element (nested arrays too) into one of the same shape, text is read as
// a number (or #VALUE!) unless keep_text is set (unary plus), in which case
// it is returned unchanged.
Value apply_unary(const Value& operand, UnaryStep step, bool keep_text, bool date1904);

// TEXT on two scalars (the text family's element step): the value's error
// first, then the format's (turned into text), then the value rendered with
// that format code.
using functions::format_text_value;
// format_text_value broadcast over value and format_text.
Value broadcast_text_format(const Value& value, const Value& format_text, bool date1904);

// IF with an array condition (an Array value): a three-way broadcast over
// the condition and the two evaluated branches; each condition element is
// read as a logical (an error there is the cell's result) and picks its
// branch's element. An operand handed over as the only owner of its array
// and shaped like the result is reused to hold the result.
Value broadcast_if(Value condition, Value if_true, Value if_false);

// IF whose condition is the comparison `left op right` with an array on at
// least one side: what broadcast_if gives for the condition
// broadcast_binary(op, left, right), worked out in one pass without the
// array of logicals in between when every array lines up with the result.
// The comparison's own shape must be within kMaxBroadcastCells (the caller
// checks, as the condition is then an error and no branch is evaluated).
// Operands handed over as the only owners of their arrays (two of them may
// share one) are reused to hold the result.
Value broadcast_if_compared(BinaryOp op, Value left, Value right, Value if_true, Value if_false,
                            bool date1904);

// The one value of a per-element result: none for an array of more than one
// cell, the cell of a one-cell array, Empty for an array without cells, any
// other value itself.
std::optional<Value> single_value(Value value);

// Appends the text's bytes to the buffer, growing it once by their number.
void append_text(std::string& buffer, std::string_view text);

}  // namespace calvix::calc
