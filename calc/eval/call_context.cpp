// calc/eval/call_context.cpp — the services a catalogue call gets from the
// evaluation: date system, clock and random source through the host,
// computed database criteria and the captured LAMBDA.
#include "calc/eval/call_context.h"

#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/eval/evaluator.h"
#include "calc/eval/lambda_apply.h"
#include "calc/eval/lambda_value.h"
#include "core/limits.h"
#include "core/unicode.h"
#include "formula/rewrite.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// The criterion's names: each column whose header is text with something
// left after trimming is bound, by that trimmed text, to the record's value
// in that column (Empty for a record outside the database). The columns
// past a database's stored ones share one header and, a record, one value
// (its rest): the last binding of a name is the one read, so the first of
// them stands for all.
std::vector<Binding> record_bindings(const Array& database, std::uint64_t record) {
    std::vector<Binding> bindings;
    if (database.rows == 0) return bindings;
    const std::size_t cols = database.cols + (database.full_cols() > database.cols ? 1 : 0);
    for (std::size_t j = 0; j < cols; ++j) {
        const Value& header = database.element(0, j);
        if (!header.is_text()) continue;
        const std::string_view name = trim_white_space(header.as_text());
        if (name.empty()) continue;
        Value value = record < database.full_rows() ? database.element(record, j) : Value();
        bindings.push_back(Binding{std::string(name), Operand(std::move(value))});
    }
    return bindings;
}

// How far a criterion moves for record k: k - 1 rows (the header row, k = 0,
// moves up one); a count beyond every row pushes its references off the grid.
std::int64_t record_shift(std::uint64_t k) noexcept {
    if (k == 0) return -1;
    constexpr std::uint64_t kFar = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    return std::int64_t(k - 1 > kFar ? kFar : k - 1);
}

}  // namespace

bool CallContext::is_1904() const {
    return model::is_1904(ctx_->host->workbook().date_system);
}

double CallContext::now() const {
    return ctx_->host->now_serial();
}

double CallContext::random_number() {
    return ctx_->host->random_unit();
}

const std::optional<formula::Expr>& CallContext::criteria_tree(std::uint64_t i, std::uint64_t j) {
    for (const CriteriaCell& known : criteria_cells_)
        if (known.i == i && known.j == j) return known.tree;
    // Called with (i, j) inside the criteria area on the grid.
    const Area& area = *criteria_;
    std::optional<formula::Expr> tree;
    const model::Workbook& wb = ctx_->host->workbook();
    if (area.sheet < wb.sheets.size()) {
        const model::CellPtr cell =
            wb.sheet(area.sheet)
                .cells()
                .get(std::uint32_t(area.start_row + i), std::uint32_t(area.start_col + j));
        if (cell != nullptr && cell->has_formula()) tree = cell->formula->tree();
    }
    // A criteria area of more cells than are kept is looked up as before,
    // each time its cells are asked for.
    if (criteria_cells_.size() == kCriteriaCells) criteria_cells_.erase(criteria_cells_.begin());
    return criteria_cells_.emplace_back(CriteriaCell{i, j, std::move(tree)}).tree;
}

std::optional<bool> CallContext::eval_criteria_formula(std::uint64_t i, std::uint64_t j,
                                                       const Array& database, std::uint64_t k) {
    if (!criteria_) return std::nullopt;
    const Area& area = *criteria_;
    if (i > kLastRow || j > kLastCol) return std::nullopt;
    const std::uint64_t row = area.start_row + i;
    const std::uint64_t col = area.start_col + j;
    if (row > area.end_row || col > area.end_col || row > kLastRow || col > kLastCol)
        return std::nullopt;

    const std::optional<formula::Expr>& tree = criteria_tree(i, j);
    if (!tree) return std::nullopt;
    // Moved down as when the formula is copied to the record's row; the
    // shared tree itself is never touched.
    const formula::Expr shifted = formula::offset_refs(*tree, record_shift(k), 0);

    calc::EvalState inner(*ctx_->host, area.sheet, std::uint32_t(row), std::uint32_t(col));
    inner.scopes = record_bindings(database, k);
    inner.depth = ctx_->depth;
    inner.lambda_depth = ctx_->lambda_depth;
    inner.stack_origin = ctx_->stack_origin;
    inner.lambda_budget = ctx_->lambda_budget;
    const Value result = eval_value(inner, shifted.root()).to_scalar();
    ctx_->lambda_budget = inner.lambda_budget;
    const calvix::Expected<bool, ErrorKind> truth = result.to_bool();
    return truth.value_or(false);
}

std::optional<Value> CallContext::apply_callable(const Value& argument) {
    if (lambda_ == nullptr) return std::nullopt;
    if (lambda_->params.size() != 1) return Value::error(ErrorKind::Value);
    std::vector<Binding> params;
    params.push_back(Binding{lambda_->params.front(), Operand(argument)});
    const LambdaPtr keep = lambda_;  // alive while its body runs
    Value result = Operand::to_value(*ctx_, apply_lambda(*ctx_, *keep, std::move(params)));
    if (!result.is_array()) return result;
    const Array& array = result.as_array();
    if (array.data.size() != 1) return Value::error(ErrorKind::Calc);
    return Value(array.data.front());
}

functions::SharedIndexes* CallContext::shared_indexes(const Array& array) {
    return ctx_->host->shared_indexes(array);
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> CallContext::range_extent(
    std::size_t arg) const {
    if (arg >= ranges_.size() || !ranges_[arg]) return std::nullopt;
    const Area& range = *ranges_[arg];
    if (read_extent(*ctx_, range) == range) return std::nullopt;
    return std::pair(range.rows(), range.cols());
}

bool CallContext::charge_array_text(std::uint64_t bytes) noexcept {
    return charge_array_text_budget(*ctx_, bytes);
}

}  // namespace calvix::calc
