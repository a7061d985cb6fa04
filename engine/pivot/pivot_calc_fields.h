// engine/pivot/pivot_calc_fields.h — calculated fields: formulas over field
// names compiled once per computation (each field reference replaced by a
// placeholder name) and evaluated per report cell with the placeholders bound
// to the cell's values, every evaluation of one computation drawing on one
// LAMBDA budget.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pass/eval_arithmetic.h"
#include "calc/pass/eval_formula.h"
#include "core/expected.h"
#include "core/function_ref.h"
#include "core/value.h"
#include "engine/limits.h"
#include "formula/expr.h"
#include "model/objects/pivot_table.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {
class EvalOnlySession;
}

namespace calvix::engine {

// The placeholder names that stand for a pivot's fields in a calculated field
// formula begin with this.
inline constexpr std::string_view kPivotFieldPlaceholder = "__pcf";

// The visit step that validates a calculated field formula: the first
// reference to cells or tables, or name that is not a field placeholder, puts
// its message into `error`; an error already there is kept.
void check_calc_field_refs(std::optional<std::string>& error, formula::Node node);

struct CompiledCalcField {
    std::vector<std::string> refs;          // fields named, as stored, in order of first mention
    formula::Expr expr;                     // refs[i] written as "__pcf{i}"
    std::vector<std::string> placeholders;  // "__pcf0", "__pcf1", …
};

// The stored name a field reference stands for, or none.
using CalcRefResolver = FunctionRef<std::optional<std::string>(std::string_view name)>;

// Compiles one formula; a message on failure.
[[nodiscard]] calvix::Expected<CompiledCalcField, std::string> compile_calc_formula(
    std::string_view text, CalcRefResolver resolve);

// The value of a source field for the report cell being computed.
using CalcSourceValue = FunctionRef<Value(std::string_view name)>;
// The same by where the name stands: the `ref`th field reference (in
// CompiledCalcField::refs) of calculated field `field`, for callers that
// find what each reference reads once.
using CalcSourceAt = FunctionRef<Value(std::size_t field, std::size_t ref)>;

struct Accumulator;
struct PivotCache;

// What the field names of a calculated field read in one computation: the
// source columns summarised for the calculated fields and, for each, where
// its accumulator sits in a report cell's block.
struct CalcFieldContext {
    const PivotCache& cache;
    std::span<const std::size_t> columns;
    std::span<const std::size_t> slots;
};

// A field name's value in a calculated field formula for one report cell
// (`accumulators`, the cell's block): the Sum of the first source field of
// that name (ASCII case ignored), or 0 when no source field has the name,
// the field is not summarised, or the cell has no accumulator for it.
Value calculated_field_value(const CalcFieldContext& context,
                             std::span<const Accumulator> accumulators, std::string_view name);
// Where that accumulator sits in every block of `block_size` accumulators
// of the computation; none where the value is 0 whatever the cell.
std::optional<std::size_t> calculated_field_slot(const CalcFieldContext& context,
                                                 std::size_t block_size, std::string_view name);

// What evaluations of calculated fields reuse from one report cell to the
// next: a computation keeps one, so a cell allocates nothing for its field
// values and reference bindings.
struct CalcFieldScratch {
    std::vector<std::optional<Value>> memo;
    std::vector<bool> active;
    std::vector<std::vector<calc::EvalBinding>> bindings;  // by nesting depth
    std::vector<std::vector<Value>> values;                // by nesting depth
};

struct CalcFieldSet {
    std::vector<std::string> names;
    std::vector<calvix::Expected<CompiledCalcField, std::string>> compiled;
    // Per compiled field, the calculated field each of its refs names, if
    // any: found once, not for every report cell.
    std::vector<std::vector<std::optional<std::size_t>>> ref_fields;
    // Per compiled field, its formula as steps when it is plain arithmetic
    // of its refs: worked out without the general evaluator, to the same
    // value.
    std::vector<std::optional<calc::ArithmeticFormula>> arithmetic;

    static CalcFieldSet build(const model::PivotTable& pivot,
                              std::span<const std::string> cache_names);

    std::optional<std::size_t> find(std::string_view name) const noexcept;
    bool refers_to_itself(std::size_t index) const;
    // The source fields the field depends on, directly or through other
    // calculated fields, in order of first mention.
    std::vector<std::string> sources(std::size_t index) const;
    // The field's value for one report cell; the session holds the one
    // LAMBDA budget of the computation.
    Value evaluate(std::size_t index, calc::EvalOnlySession& session, CalcSourceValue source) const;
    Value evaluate(std::size_t index, calc::EvalOnlySession& session, CalcSourceValue source,
                   CalcFieldScratch& scratch) const;
    Value evaluate(std::size_t index, calc::EvalOnlySession& session, CalcSourceAt source,
                   CalcFieldScratch& scratch) const;
};

}  // namespace calvix::engine
