// engine/pivot/pivot_calc_fields.cpp — compiling calculated field formulas
// and evaluating them on a report cell's values.
#include "engine/pivot/pivot_calc_fields.h"

#include <algorithm>

#include "calc/pass/eval_formula.h"
#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/limits.h"
#include "engine/pivot/pivot_aggregate.h"
#include "engine/pivot/pivot_cache.h"
#include "formula/parser.h"
#include "formula/walk.h"
#include "model/workbook.h"

namespace calvix::engine {

using formula::ExprKind;

namespace {

// Looks the name up with ASCII case ignored, so "Sales" and "SALES" share one entry and keep the
// first spelling. With refs holding just "Sales", the name "Cost" is appended and yields "__pcf1".
std::string placeholder(std::vector<std::string>& refs, const std::string& name) {
    std::size_t i = 0;
    while (i < refs.size() && !eq_ignore_ascii_case(refs[i], name)) ++i;
    if (i == refs.size()) refs.push_back(name);
    return std::string(kPivotFieldPlaceholder) + std::to_string(i);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// An array by its first element (looked into again while that is an
// array), Empty as 0; any other value as it is, the common case, inline.
Value bindable_array_or_empty(Value value) {
    // Each round puts the first element in place of the array. An empty array turns into the
    // number 0, which ends the loop. The element is copied into a new Value before the assignment
    // lets go of the array it came from.
    while (value.kind() == ValueKind::Array) {
        const Array& array = value.as_array();
        value = array.data.empty() ? Value::number(0) : Value(array.data.front());
    }
    if (value.is_empty()) return Value::number(0);
    return value;
}

// Applied to what goes into a formula and to what comes out, so neither a binding nor a field's
// result is an array or Empty.
inline Value bindable(Value value) {
    if (value.kind() == ValueKind::Array || value.is_empty()) [[unlikely]]
        return bindable_array_or_empty(std::move(value));
    return value;
}

}  // namespace

void check_calc_field_refs(std::optional<std::string>& error, formula::Node node) {
    // The visit goes on after an error, so this return is what keeps the first message from being
    // overwritten.
    if (error) return;
    if (node.is(ExprKind::Ref) || node.is(ExprKind::StructRef)) {
        error = "A calculated field can't refer to cells or tables; use field names.";
    } else if (node.is(ExprKind::Name) && !node.name().starts_with(kPivotFieldPlaceholder)) {
        error = "There's no field named '" + std::string(node.name()) + "'.";
    }
}

// Works in two phases: a scan copies the text into `rewritten`, putting placeholders for field
// names, then the result is parsed and its names are checked. With both fields known,
// "=Sales-'Unit Cost'*2" becomes "__pcf0-__pcf1*2", and refs holds Sales and Unit Cost.
calvix::Expected<CompiledCalcField, std::string> compile_calc_formula(std::string_view text,
                                                                      CalcRefResolver resolve) {
    text = trim_white_space(text);
    if (!text.empty() && text.front() == '=') text = trim_white_space(text.substr(1));
    if (text.empty()) return std::unexpected("The formula is empty.");
    // Counted in bytes, after the outer white space and the leading "=" are gone.
    if (text.size() > kMaxCalcFieldFormulaBytes) return std::unexpected("The formula is too long.");

    CompiledCalcField out;
    std::string rewritten;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A text value is copied with its quotes, so words inside it are not taken for field
        // names.
        if (c == '"') {
            std::size_t j = i + 1;
            for (;;) {
                if (j >= text.size())
                    return std::unexpected("The formula has an unterminated text value.");
                if (text[j] == '"') {
                    // A doubled quote stands for a quote inside the text: in "a""b" the scan jumps
                    // over the pair and stops at the last quote.
                    if (j + 1 < text.size() && text[j + 1] == '"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            rewritten.append(text.substr(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        // A quoted field name may hold spaces and signs. The quotes are dropped and a doubled one
        // is read as one, so 'Year''s end' looks up Year's end.
        if (c == '\'') {
            std::string name;
            std::size_t j = i + 1;
            for (;;) {
                if (j >= text.size())
                    return std::unexpected("The formula has an unterminated field name.");
                if (text[j] == '\'') {
                    if (j + 1 < text.size() && text[j + 1] == '\'') {
                        name.push_back('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                name.push_back(text[j++]);
            }
            const std::optional<std::string> stored = resolve(name);
            // Unlike a bare word, a quoted name can't be a function or constant, so failing to
            // resolve ends the compilation here.
            if (!stored) return std::unexpected("There's no field named '" + name + "'.");
            rewritten += placeholder(out.refs, *stored);
            i = j + 1;
            continue;
        }
        // Numbers are taken whole, so that the "e" of 1e5 is not read as the start of a name. A
        // malformed run such as 1.2.3 is copied too and left to the parser.
        if (is_digit(c) || (c == '.' && i + 1 < text.size() && is_digit(text[i + 1]))) {
            std::size_t j = i;
            while (j < text.size() && (is_digit(text[j]) || text[j] == '.')) ++j;
            if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
                // The exponent belongs to the number only when a digit follows: 2e-3 is one
                // number, while in "2east" the number ends after 2 and "east" is scanned as a
                // word.
                if (k < text.size() && is_digit(text[k])) {
                    while (k < text.size() && is_digit(text[k])) ++k;
                    j = k;
                }
            }
            rewritten.append(text.substr(i, j - i));
            i = j;
            continue;
        }
        // `probe` ends up past one whole code point, so names outside ASCII are read correctly and
        // a multi-byte character is not split.
        std::size_t probe = i;
        const char32_t cp = next_code_point(text, probe);
        if (cp == U'_' || is_alphabetic(cp)) {
            std::size_t j = probe;
            while (j < text.size()) {
                std::size_t next = j;
                const char32_t w = next_code_point(text, next);
                // Dots and digits may continue a word but not start one, which keeps a name such
                // as STDEV.S in one piece.
                if (w == U'_' || w == U'.' || is_alphanumeric(w)) {
                    j = next;
                } else {
                    break;
                }
            }
            const std::string_view word = text.substr(i, j - i);
            // Looks past white space for an opening parenthesis, which makes the word a function
            // call even if a field has the same name. Scanning resumes at `j`, not `k`, so the
            // white space is still copied.
            std::size_t k = j;
            while (k < text.size()) {
                std::size_t next = k;
                if (!is_white_space(next_code_point(text, next))) break;
                k = next;
            }
            const bool function = k < text.size() && text[k] == '(';
            // A bare word that names no field is copied unchanged, since it may be a constant or a
            // name bound by LET or LAMBDA. What is left as an unknown name is caught by the check
            // after parsing.
            const std::optional<std::string> stored = function ? std::nullopt : resolve(word);
            if (stored)
                rewritten += placeholder(out.refs, *stored);
            else
                rewritten.append(word);
            i = j;
            continue;
        }
        rewritten.append(text.substr(i, probe - i));
        i = probe;
    }

    auto tree = formula::parse_formula(rewritten);
    if (!tree) return std::unexpected("The formula contains an error.");
    // Names a LAMBDA or LET binds inside the formula are the formula's own.
    std::vector<std::string> bound;
    formula::visit(*tree, [&](formula::Node node) {
        if (!node.is(ExprKind::Func) || node.child_count() == 0) return;
        const bool lambda = node.name() == "LAMBDA", let = node.name() == "LET";
        // The last child is the body and binds nothing. Before it, LAMBDA has parameters
        // throughout, while LET alternates names and values: LET(x,1,y,2,x+y) has five children,
        // and k = 0 and 2 give x and y.
        for (std::uint32_t k = 0; k + 1 < node.child_count(); ++k)
            if ((lambda || (let && k % 2 == 0)) && node.child(k).is(ExprKind::Name))
                bound.emplace_back(node.child(k).name());
    });
    std::optional<std::string> error;
    // A second visit, because the bound names must be complete before a name can be judged
    // unknown.
    formula::visit(*tree, [&](formula::Node node) {
        if (node.is(ExprKind::Name))
            for (const std::string& name : bound)
                if (eq_ignore_ascii_case(name, node.name())) return;
        check_calc_field_refs(error, node);
    });
    if (error) return std::unexpected(std::move(*error));
    out.expr = std::move(*tree);
    // Built once and kept parallel to refs, so that evaluation can bind names without composing
    // them for each report cell.
    for (std::size_t k = 0; k < out.refs.size(); ++k)
        out.placeholders.push_back(std::string(kPivotFieldPlaceholder) + std::to_string(k));
    return out;
}

// Goes from name to cache column, to that column's position in `columns`, to the slot at the same
// position. With columns {2, 5} and slots {0, 3}, a field in cache column 5 has position 1 and
// slot 3; a block of 3 accumulators has no such slot, so the answer is none.
std::optional<std::size_t> calculated_field_slot(const CalcFieldContext& context,
                                                 std::size_t block_size, std::string_view name) {
    const std::optional<std::size_t> column = context.cache.field_index(name);
    if (!column) return std::nullopt;
    const auto at = std::ranges::find(context.columns, *column);
    if (at == context.columns.end()) return std::nullopt;
    const std::size_t j = static_cast<std::size_t>(at - context.columns.begin());
    if (j >= context.slots.size() || context.slots[j] >= block_size) return std::nullopt;
    return context.slots[j];
}

Value calculated_field_value(const CalcFieldContext& context,
                             std::span<const Accumulator> accumulators, std::string_view name) {
    // Passing the block's own size means a slot that is returned can index `accumulators`
    // directly.
    const std::optional<std::size_t> slot =
        calculated_field_slot(context, accumulators.size(), name);
    if (!slot) return Value::number(0);
    return finish_aggregate(accumulators[*slot], model::PivotFunc::Sum);
}

CalcFieldSet CalcFieldSet::build(const model::PivotTable& pivot,
                                 std::span<const std::string> cache_names) {
    CalcFieldSet set;
    // Calculated fields past the limit are left out of the set, so their names don't resolve as
    // calculated fields either.
    const std::size_t n = std::min(pivot.calculated_fields.size(), kMaxCalcFields);
    // The names are gathered before compiling starts, because a formula may mention a calculated
    // field that comes later in the list.
    for (std::size_t i = 0; i < n; ++i) set.names.push_back(pivot.calculated_fields[i].name);
    for (std::size_t i = 0; i < n; ++i) {
        // Names match with outer white space and ASCII case ignored, but the stored spelling is
        // returned, so refs holds names as the pivot or its cache has them.
        auto resolve = [&](std::string_view raw) -> std::optional<std::string> {
            const std::string_view name = trim_white_space(raw);
            for (const std::string& field : cache_names)
                if (eq_ignore_ascii_case(trim_white_space(field), name)) return field;
            for (const std::string& field : set.names)
                if (eq_ignore_ascii_case(trim_white_space(field), name)) return field;
            return std::nullopt;
        };
        // A failure is stored in the field's place, so one bad formula does not stop the others
        // from compiling.
        set.compiled.push_back(compile_calc_formula(pivot.calculated_fields[i].formula, resolve));
    }
    for (const auto& field : set.compiled) {
        // Both entries are added before the failure check, which keeps ref_fields and arithmetic
        // at the same indexes as compiled.
        std::vector<std::optional<std::size_t>>& refs = set.ref_fields.emplace_back();
        std::optional<calc::ArithmeticFormula>& arithmetic = set.arithmetic.emplace_back();
        if (!field) continue;
        // An empty entry marks a reference that names no calculated field and is read from the
        // source instead.
        for (const std::string& ref : field->refs) refs.push_back(set.find(ref));
        arithmetic = calc::ArithmeticFormula::compile(field->expr, field->placeholders);
    }
    return set;
}

// With duplicate names the first one wins.
std::optional<std::size_t> CalcFieldSet::find(std::string_view name) const noexcept {
    name = trim_white_space(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (eq_ignore_ascii_case(trim_white_space(names[i]), name)) return i;
    return std::nullopt;
}

// Walks the references depth first, starting from those of `a` rather than `a` itself, so meeting
// `a` proves a cycle. For A = B+1 and B = A*2, the stack holds B, then A, and the answer is true.
// A cycle that does not pass through `a` gives false.
bool CalcFieldSet::refers_to_itself(std::size_t a) const {
    if (a >= compiled.size() || !compiled[a]) return false;
    std::vector<std::size_t> stack;
    auto push_refs = [&](std::size_t f) {
        const auto& refs = compiled[f]->refs;
        // Pushed in reverse, so the first reference mentioned is the first one popped.
        for (auto it = refs.rbegin(); it != refs.rend(); ++it)
            if (auto j = find(*it)) stack.push_back(*j);
    };
    push_refs(a);
    std::vector<bool> visited(names.size(), false);
    while (!stack.empty()) {
        const std::size_t f = stack.back();
        stack.pop_back();
        if (f == a) return true;
        // Without this, a cycle among other fields would keep the walk going forever.
        if (visited[f]) continue;
        visited[f] = true;
        if (f < compiled.size() && compiled[f]) push_refs(f);
    }
    return false;
}

std::vector<std::string> CalcFieldSet::sources(std::size_t index) const {
    std::vector<std::string> out;
    std::vector<bool> visited(names.size(), false);
    std::vector<std::size_t> stack{index};
    while (!stack.empty()) {
        const std::size_t f = stack.back();
        stack.pop_back();
        // Covers an out-of-range `index` from the caller as well as fields met twice, so cyclic
        // formulas end too.
        if (f >= names.size() || visited[f]) continue;
        visited[f] = true;
        if (f >= compiled.size() || !compiled[f]) continue;
        for (const std::string& ref : compiled[f]->refs) {
            if (auto j = find(ref)) {
                stack.push_back(*j);
                continue;
            }
            bool known = false;
            // A source field reached through several calculated fields is listed once, whatever
            // its case.
            for (const std::string& have : out) known = known || eq_ignore_ascii_case(have, ref);
            if (!known) out.push_back(ref);
        }
    }
    return out;
}

namespace {

// One evaluation for one report cell. It holds references to the set, session and scratch, so it
// must not outlive them; nested calculated fields are worked out by recursion through field().
struct CalcEvaluation {
    const CalcFieldSet& set;
    calc::EvalOnlySession& session;
    CalcSourceAt source;
    CalcFieldScratch& scratch;
    bool date1904 = false;

    Value field(std::size_t i, unsigned depth) {
        std::vector<std::optional<Value>>& memo = scratch.memo;
        if (i < memo.size() && memo[i]) return *memo[i];
        // A field still being evaluated has been reached through its own references. With A = B+1
        // and B = A*2, A asks for B, which asks for A again and gets a Ref error instead of
        // endless recursion. The range test must come before `active` is indexed.
        if (depth > kMaxCalcFieldDepth || i >= set.names.size() || scratch.active[i])
            return Value::error(ErrorKind::Ref);
        if (i >= set.compiled.size() || !set.compiled[i]) return Value::error(ErrorKind::Name);
        scratch.active[i] = true;
        const CompiledCalcField& compiled = *set.compiled[i];
        const calc::ArithmeticFormula* arithmetic =
            i < set.arithmetic.size() && set.arithmetic[i] ? &*set.arithmetic[i] : nullptr;
        // Each nesting depth binds into a list of its own, kept for the
        // next cell with the names bound last; plain arithmetic takes the
        // values alone.
        if (scratch.bindings.size() <= depth) scratch.bindings.resize(depth + 1);
        if (scratch.values.size() <= depth) scratch.values.resize(depth + 1);
        if (arithmetic)
            scratch.values[depth].resize(compiled.refs.size());
        else
            scratch.bindings[depth].resize(compiled.refs.size());
        // The references found by build() are used when their count fits; otherwise each name is
        // searched for again.
        const bool resolved =
            i < set.ref_fields.size() && set.ref_fields[i].size() == compiled.refs.size();
        for (std::size_t k = 0; k < compiled.refs.size(); ++k) {
            const std::string& ref = compiled.refs[k];
            const std::optional<std::size_t> nested =
                resolved ? set.ref_fields[i][k] : set.find(ref);
            // The nested value is finished before this depth's list is indexed, since the
            // recursion may resize the outer vectors and leave an earlier reference dangling.
            Value v = bindable(nested ? field(*nested, depth + 1) : source(i, k));
            // A nested field's own bindings may have moved the lists.
            if (arithmetic) {
                scratch.values[depth][k] = std::move(v);
                continue;
            }
            calc::EvalBinding& bound = scratch.bindings[depth][k];
            // The next cell usually binds the same name here, so comparing first spares a string
            // assignment.
            if (bound.name != compiled.placeholders[k]) bound.name = compiled.placeholders[k];
            bound.value = std::move(v);
        }
        Value result = bindable(arithmetic ? arithmetic->eval(scratch.values[depth], date1904)
                                           : session.eval(compiled.expr, scratch.bindings[depth]));
        // Cleared once the field is done, so that two other fields may both use it without it
        // looking like a cycle.
        scratch.active[i] = false;
        // The field asked for is not asked for again in its own evaluation.
        if (depth > 0) memo[i] = result;
        return result;
    }
};

}  // namespace

// For a single evaluation: the scratch lives for this call, so nothing is reused between cells.
Value CalcFieldSet::evaluate(std::size_t index, calc::EvalOnlySession& session,
                             CalcSourceValue source) const {
    CalcFieldScratch scratch;
    return evaluate(index, session, source, scratch);
}

Value CalcFieldSet::evaluate(std::size_t index, calc::EvalOnlySession& session,
                             CalcSourceValue source, CalcFieldScratch& scratch) const {
    // Turns a reference's position back into its name. Indexing `compiled` without a check is fine
    // because field() asks the source only on behalf of a compiled field.
    auto by_name = [&](std::size_t field, std::size_t ref) {
        return source(compiled[field]->refs[ref]);
    };
    return evaluate(index, session, by_name, scratch);
}

Value CalcFieldSet::evaluate(std::size_t index, calc::EvalOnlySession& session, CalcSourceAt source,
                             CalcFieldScratch& scratch) const {
    // A differing size means the scratch is new or was used with a set of another size. Otherwise
    // it is cleared in place, keeping its memory; the memo must be emptied because its values
    // belong to the previous report cell.
    if (scratch.memo.size() != names.size()) {
        scratch.memo.assign(names.size(), std::nullopt);
        scratch.active.assign(names.size(), false);
    } else {
        // As they were before: the last evaluation may have been cut short.
        for (std::optional<Value>& memo : scratch.memo) memo.reset();
        std::fill(scratch.active.begin(), scratch.active.end(), false);
    }
    // The arithmetic path takes the workbook's date system from here, as it runs without the
    // session.
    CalcEvaluation run{*this, session, source, scratch,
                       model::is_1904(session.workbook().date_system)};
    return run.field(index, 0);
}

}  // namespace calvix::engine
