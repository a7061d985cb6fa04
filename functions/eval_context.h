// functions/eval_context.h — EvalContext: what a worksheet function may ask of
// the evaluator that calls it, and PlainEvalContext, the context of callers
// that hand plain values to functions outside any formula.
//
// The function library sits below the calculation engine: a function never
// sees cells, the walk or its scopes, only this interface. The engine
// implements it for every call it makes; the statistical analysis tools use
// PlainEvalContext. Implementations are used on the calling thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/value.h"
#include "functions/limits.h"

namespace calvix::functions {

class SharedIndexes;

class EvalContext {
  public:
    virtual ~EvalContext() = default;

    // True when the workbook being calculated uses the 1904 date system.
    virtual bool is_1904() const = 0;

    // The current moment as a serial of the 1900 date system (UTC, no time
    // zone offset), fixed once per evaluation: every call within one
    // evaluation gets the same number.
    virtual double now() const = 0;

    // The next draw of the calculation's random source, in [0, 1). RAND,
    // RANDBETWEEN and RANDARRAY draw from it.
    virtual double random_number() = 0;

    // Whether the criteria cell at (first row + i, first column + j) of the
    // call's criteria range, a formula cell, accepts record `k` (1-based) of
    // `database`: its formula moved down by k - 1 rows and evaluated there
    // without writing anything, read as a logical (an error is false). None
    // ("not available") when the context holds no criteria range, the cell
    // lies outside it or the sheet, or holds no formula.
    virtual std::optional<bool> eval_criteria_formula(std::uint64_t i, std::uint64_t j,
                                                      const Array& database, std::uint64_t k) = 0;

    // True when the call was handed a callable (a LAMBDA value) on the side,
    // as GROUPBY and PIVOTBY are.
    virtual bool has_callable() const = 0;

    // The callable applied to one value: #VALUE! unless it takes exactly one
    // parameter; a result array of one element gives that element, of more
    // elements #CALC!; any other value (an error too) as it is. None when the
    // call holds no callable.
    virtual std::optional<Value> apply_callable(const Value& argument) = 0;

    // The indexes the calls of this recalculation pass share over `array`,
    // when the array is one the evaluator hands to every call that reads
    // the same unchanged range (functions/shared_indexes.h); null for any
    // other array and outside a pass. Only a shortcut: results never
    // depend on it.
    virtual SharedIndexes* shared_indexes(const Array& /*array*/) { return nullptr; }

    // The whole extent, rows then columns, of the range written as argument
    // `arg`, when the evaluator read it cut to the sheet's used cells: the
    // argument's array is then the range's top-left block, and every cell
    // past it is blank. None for any other argument. An approximate search
    // takes its line's length and shape from it, so that it probes what it
    // would over the whole range.
    virtual std::optional<std::pair<std::uint64_t, std::uint64_t>> range_extent(
        std::size_t /*arg*/) const {
        return std::nullopt;
    }

    // Counts the bytes of a text placed in an array result being built
    // against the evaluation's budget (kMaxArrayTextBytes); false once the
    // budget is spent, and the array is then #NUM!.
    // Whether the call's result goes straight to a function that reads
    // stacks (Array::is_stack): only then may the call give one.
    virtual bool takes_stack() const noexcept { return false; }

    virtual bool charge_array_text(std::uint64_t bytes) noexcept {
        array_text_bytes_ += bytes;
        return array_text_bytes_ <= kMaxArrayTextBytes;
    }

  private:
    std::uint64_t array_text_bytes_ = 0;
};

// The text bytes of an element placed in an array (a text's own; other
// values hold none).
inline std::uint64_t array_text_bytes(const Value& v) noexcept {
    return v.is_text() ? v.as_text().size() : 0;
}

// The context of callers that call functions with plain values (the
// statistical analysis tools): the 1900 date system, a clock standing at 0,
// a random source that always draws 0.5, no criteria range, no callable.
// Tests build their own contexts on it, overriding what they observe.
class PlainEvalContext : public EvalContext {
  public:
    bool is_1904() const override;
    double now() const override;
    double random_number() override;
    std::optional<bool> eval_criteria_formula(std::uint64_t i, std::uint64_t j,
                                              const Array& database, std::uint64_t k) override;
    bool has_callable() const override;
    std::optional<Value> apply_callable(const Value& argument) override;
};

}  // namespace calvix::functions
