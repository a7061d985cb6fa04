// calc/eval/subtotal_forms.cpp — SUBTOTAL and AGGREGATE: the walk settings read
// from the first arguments, the data arguments evaluated and counted against
// the cell budget, and the walk that collects the values left in.
//
// A walk over an area goes row by row. When no array of the pass or stored
// spill lies over the area, it follows the stored cells only (an Empty cell
// adds nothing to any aggregate) and tracks the hidden rows with one pass
// over the sheet's row records, so a tall column costs its stored cells, not
// a lookup per row. The values go straight into the aggregate's gathered
// form (numbers apart), never into a list of values. If evaluating the
// formula cells met brings an array over the area, the area is walked again
// cell by cell through read_cell. An area large enough to be read by the
// rectangles that hold its values (value_reaches, band by band of columns)
// has its values put back into its own row-by-row order before they are
// gathered, so a sum adds in the order a read of it whole would.
#include "calc/eval/subtotal_forms.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/reference_functions.h"
#include "calc/eval/value_bands.h"
#include "core/expected.h"
#include "core/name_compare.h"
#include "core/plain_evaluation.h"
#include "formula/walk.h"
#include "functions/number_walk.h"
#include "functions/stats/aggregate.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// What a walk leaves out, and the operation the values go to.
struct WalkRules {
    std::uint32_t operation = 0;  // 1 to 19
    bool skip_hidden = false;     // rows whose record is hidden
    bool skip_filtered = false;   // rows a filter hides (when skip_hidden is off)
    bool skip_subtotals = false;  // cells whose formula is a subtotal
    bool drop_errors = false;     // error values of areas and arrays
};

// A function number or options value: truncated toward zero and clamped to
// 0 … 4,294,967,295 (NaN counts as 0).
std::uint32_t clamped_whole(double x) noexcept {
    if (!(x > 0.0)) return 0;
    const double t = std::trunc(x);
    return t >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(t);
}

[[nodiscard]] calvix::Expected<std::uint32_t, ErrorKind> whole_arg(EvalState& ctx,
                                                                   formula::Node call,
                                                                   std::uint32_t index) {
    const calvix::Expected<double, ErrorKind> x = number_arg_or(ctx, call, index, 0);
    if (!x) return std::unexpected(x.error());
    return clamped_whole(*x);
}

char ascii_upper(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when `text`, upper-cased in ASCII, holds `word` (upper case).
bool holds_upper(std::string_view text, std::string_view word) noexcept {
    if (text.size() < word.size()) return false;
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < word.size() && ascii_upper(text[at + i]) == word[i]) ++i;
        if (i == word.size()) return true;
    }
    return false;
}

// A formula that is itself a subtotal, which an enclosing one leaves out so
// that a column of partial subtotals is not counted twice.
bool is_subtotal_formula(model::CellView cell) {
    if (!cell.has_formula()) return false;
    if (const formula::Expr* tree = cell.formula->parsed_tree()) {
        return formula::block_has_node(*tree, [](formula::Node node) {
            if (!node.is(formula::ExprKind::Func)) return false;
            std::string_view name = node.name();
            if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
                name.remove_prefix(dot + 1);  // a prefixed name ("_xlfn.AGGREGATE")
            return eq_ignore_ascii_case(name, "SUBTOTAL") ||
                   eq_ignore_ascii_case(name, "AGGREGATE");
        });
    }
    const std::string text = cell.formula->text();
    return holds_upper(text, "SUBTOTAL(") || holds_upper(text, "AGGREGATE(");
}

// The area with its end lowered to the sheet's used range (never above its
// start); an empty sheet leaves the start cell.
Area clipped_to_used(EvalState& ctx, Area area) {
    const std::optional<RangeRef> used = ctx.host->sheet_used_range(area.sheet);
    if (!used) {
        area.end_row = area.start_row;
        area.end_col = area.start_col;
        return area;
    }
    area.end_row = std::max(area.start_row, std::min(area.end_row, used->end.row));
    area.end_col = std::max(area.start_col, std::min(area.end_col, used->end.col));
    return area;
}

// Whether the walk leaves out the cells of a row.
class HiddenRows {
  public:
    HiddenRows(const model::Sheet& sheet, const WalkRules& rules, std::uint32_t first_row)
        : sheet_(sheet),
          rules_(rules),
          next_(sheet.rows->lower_bound(first_row)),
          end_(sheet.rows->end()) {}

    // Rows must be asked in ascending order.
    bool hidden(std::uint32_t row) {
        if (!rules_.skip_hidden && !rules_.skip_filtered) return false;
        while (next_ != end_ && next_->first < row) ++next_;
        if (next_ == end_ || next_->first != row || !next_->second.hidden) return false;
        return rules_.skip_hidden || sheet_.row_filtered(row);
    }

  private:
    const model::Sheet& sheet_;
    const WalkRules& rules_;
    model::LineMap::const_iterator next_;
    model::LineMap::const_iterator end_;
};

// Where a walk puts the values it keeps: straight into the aggregate's
// gathered form.
class Gather {
  public:
    explicit Gather(functions::stats::GatheredValues& out) : out_(out) {}
    using Mark = functions::stats::GatheredValues::Mark;
    Mark mark() const { return out_.mark(); }
    void reset_to(const Mark& m) { out_.reset_to(m); }
    // At most one number per stored cell: growing a tall column's list by
    // doubling costs several times the walk itself. A generous bound costs
    // little: a large block's untouched pages are never mapped in.
    void reserve(std::uint64_t cells) { out_.numbers.reserve(out_.numbers.size() + cells); }
    void add(std::uint32_t, std::uint32_t, const Value& v) { out_.add(v); }

  private:
    functions::stats::GatheredValues& out_;
};

// Where a walk over one reach of a split area puts the values it keeps:
// with their places in the area, to be put into its order once every reach
// is walked.
class Place {
  public:
    Place(std::vector<PlacedValue>& out, const Area& whole)
        : out_(out), row0_(whole.start_row), col0_(whole.start_col) {}
    using Mark = std::size_t;
    Mark mark() const { return out_.size(); }
    void reset_to(Mark m) { out_.erase(out_.begin() + std::ptrdiff_t(m), out_.end()); }
    void reserve(std::uint64_t) {}  // the whole area's list is reserved once
    void add(std::uint32_t row, std::uint32_t col, const Value& v) {
        if (!v.is_empty()) out_.push_back(PlacedValue{row - row0_, col - col0_, v});
    }

  private:
    std::vector<PlacedValue>& out_;
    std::uint32_t row0_;
    std::uint32_t col0_;
};

// Adds one value read from a cell or an array element unless it is left out.
template <class Out>
void add_value(Out& out, std::uint32_t row, std::uint32_t col, const Value& v,
               const WalkRules& rules) {
    if (rules.drop_errors && v.is_error()) return;
    out.add(row, col, v);
}

// The area cell by cell, each read through read_cell.
template <class Out>
void collect_cell_by_cell(EvalState& ctx, const model::Sheet& sheet, const Area& area,
                          const WalkRules& rules, Out& out) {
    HiddenRows rows(sheet, rules, area.start_row);
    for (std::uint64_t r = area.start_row; r <= area.end_row; ++r) {
        const auto row = static_cast<std::uint32_t>(r);
        if (rows.hidden(row)) continue;
        for (std::uint64_t c = area.start_col; c <= area.end_col; ++c) {
            const auto col = static_cast<std::uint32_t>(c);
            if (rules.skip_subtotals) {
                model::CellPtr cell = sheet.cells().get(row, col);
                if (cell != nullptr && is_subtotal_formula(*cell)) continue;
            }
            add_value(out, row, col, ctx.host->read_cell(area.sheet, row, col), rules);
        }
    }
}

// The stored cells of the area, formula cells evaluated as they are met
// (the workbook does not change while the pass evaluates, so the walk stays
// valid); false, with nothing added, when an array turned out to lie over the
// area once its formulas were evaluated.
template <class Out>
bool collect_stored(EvalState& ctx, const model::Sheet& sheet, const Area& area,
                    const WalkRules& rules, Out& out) {
    const typename Out::Mark start = out.mark();
    out.reserve(std::min<std::uint64_t>(area.cells(), sheet.cells().len()));
    bool formulas_met = false;
    HiddenRows rows(sheet, rules, area.start_row);
    std::uint32_t row_seen = area.start_row;
    bool row_hidden = rows.hidden(row_seen);
    for (const model::StoredCell sc : sheet.cells().range_iter(area.range())) {
        if (sc.row != row_seen) {
            row_seen = sc.row;
            row_hidden = rows.hidden(row_seen);
        }
        if (row_hidden) continue;
        if (sc.cell.has_formula()) [[unlikely]] {
            if (rules.skip_subtotals && is_subtotal_formula(sc.cell)) continue;
            formulas_met = true;
            add_value(out, sc.row, sc.col, ctx.host->read_cell(area.sheet, sc.row, sc.col), rules);
            continue;
        }
        add_value(out, sc.row, sc.col, sc.cell.value, rules);
    }
    if (!formulas_met || !ctx.host->may_read_unstored(area.sheet, area.range())) return true;
    out.reset_to(start);
    return false;
}

template <class Out>
void collect_area(EvalState& ctx, const Area& area, const WalkRules& rules, Out& out) {
    const model::Workbook& wb = ctx.host->workbook();
    // A sheet that is gone holds no cells: every read would be Empty.
    if (area.sheet >= wb.sheets.size()) return;
    const model::Sheet& sheet = wb.sheet(area.sheet);
    // The stored cells all lie inside the used range: that walk needs no
    // clipping, the cell-by-cell one does. The plain evaluation reads every
    // cell of the area.
    if (!plain_evaluation(SpeedDevice::SubtotalStoredWalk) &&
        !ctx.host->may_read_unstored(area.sheet, area.range()) &&
        collect_stored(ctx, sheet, area, rules, out))
        return;
    collect_cell_by_cell(
        ctx, sheet,
        plain_evaluation(SpeedDevice::SubtotalUsedClip) ? area : clipped_to_used(ctx, area), rules,
        out);
}

// A large area read by the rectangles that hold its values (value_reaches,
// band by band): each walked as any area is, its values then put into the
// area's own order, so that a sum adds as a read of the area whole does.
void collect_in_read_order(EvalState& ctx, const Area& area, const AreaList& reaches,
                           const WalkRules& rules, functions::stats::GatheredValues& out) {
    std::uint64_t cells = 0;
    for (const Area& reach : reaches) cells += reach.cells();
    std::vector<PlacedValue> placed;
    placed.reserve(
        std::min<std::uint64_t>(cells, ctx.host->workbook().sheet(area.sheet).cells().len()));
    Place place(placed, area);
    for (const Area& reach : reaches) collect_area(ctx, reach, rules, place);
    put_in_read_order(placed);
    for (const PlacedValue& p : placed) out.add(p.value);
}

// An area clipped to the used range that is counted by the cells holding
// its values once the budget is passed: one whole column's worth.
constexpr std::uint64_t kLargeSubtotalArea = 1'048'576;

// The data arguments from `first` to `end` evaluated and counted against the
// budget before any cell is read; then their values collected in argument
// order, and the operation applied. Areas are counted as written while that
// stays within the budget (clipping can only make them smaller), and clipped
// to the used range from the point where it would not, so the used range is
// only worked out when the answer depends on it; an area still large once
// clipped counts, and is walked by, the rectangles that hold its values
// (value_reaches), its values put back into its own order.

// A data argument. Once clipping has begun, a reference's areas are
// clipped, and `reaches` holds, area by area, the rectangles that a large
// area is read by (none for an area read whole); before, it is empty.
struct DataArg {
    Operand operand;
    std::vector<AreaList> reaches;
};

Operand aggregate_data(EvalState& ctx, formula::Node call, std::uint32_t first, std::uint32_t end,
                       const WalkRules& rules, const std::optional<Value>& k) {
    const model::Workbook& wb = ctx.host->workbook();
    std::vector<DataArg> data;
    data.reserve(end - first);
    std::uint64_t counted = 0;
    bool clipping = false;
    // A reference's areas (clipped once clipping has begun), an array's
    // elements, any other value 1.
    const auto cells_of = [&](DataArg& arg) {
        const Operand& op = arg.operand;
        if (!op.is_ref())
            return op.value().is_array() ? std::uint64_t{op.value().as_array().full_rows()} *
                                               op.value().as_array().full_cols()
                                         : 1;
        std::uint64_t cells = 0;
        if (!clipping) {
            for (const Area& area : op.areas()) cells += area.cells();
            return cells;
        }
        AreaList clipped;
        std::vector<AreaList> reaches;
        for (const Area& area : op.areas()) {
            Area cut = area.sheet < wb.sheets.size() ? clipped_to_used(ctx, area) : area;
            std::optional<AreaList> parts;
            // A large area counts the cells that hold its values, what the
            // walk reads: the others add nothing.
            if (cut.cells() > kLargeSubtotalArea) parts = value_reaches(ctx, area);
            if (parts && parts->size() == 1) {
                cut = parts->front();  // a read of it whole
                parts.reset();
            }
            if (parts) {
                for (const Area& reach : *parts) cells += reach.cells();
                reaches.push_back(std::move(*parts));
            } else {
                cells += cut.cells();
                reaches.emplace_back();
            }
            clipped.push_back(cut);
        }
        arg.operand.areas() = std::move(clipped);
        arg.reaches = std::move(reaches);
        return cells;
    };
    for (std::uint32_t i = first; i < end; ++i) {
        DataArg arg{eval_expr(ctx, call.arg(i)), {}};
        if (arg.operand.is_lambda()) return Operand::error(ErrorKind::Value);
        counted += cells_of(arg);
        data.push_back(std::move(arg));
        if (counted > kMaxSubtotalCells && !clipping) {
            // Count everything so far again, clipped.
            clipping = true;
            counted = 0;
            for (DataArg& d : data) counted += cells_of(d);
        }
        if (counted > kMaxSubtotalCells) return Operand::error(ErrorKind::Num);
    }

    functions::stats::GatheredValues values;
    Gather gather(values);
    for (const DataArg& arg : data) {
        if (arg.operand.is_ref()) {
            const AreaList& areas = arg.operand.areas();
            for (std::size_t i = 0; i < areas.size(); ++i) {
                if (i < arg.reaches.size() && !arg.reaches[i].empty())
                    collect_in_read_order(ctx, areas[i], arg.reaches[i], rules, values);
                else
                    collect_area(ctx, areas[i], rules, gather);
            }
        } else if (const Value& v = arg.operand.value(); v.is_array()) {
            // The elements of an array that stands for a larger one in the
            // order of the whole's rows, a rest once for each element it
            // stands for (the budget above has counted them); an error left
            // out is left out wherever it stands.
            (void)functions::for_each_in_order(
                v.as_array(),
                [&](const Value& e, std::uint64_t n) {
                    if (!(rules.drop_errors && e.is_error()))
                        for (std::uint64_t i = 0; i < n; ++i) values.add(e);
                    return true;
                },
                [](const Value&) { return true; });
        } else {
            values.add(v);  // a scalar goes in as it is, an error too
        }
    }
    return functions::stats::aggregate_gathered(rules.operation, values, k);
}

}  // namespace

Operand eval_subtotal(EvalState& ctx, formula::Node call) {
    const calvix::Expected<std::uint32_t, ErrorKind> number = whole_arg(ctx, call, 0);
    if (!number) return Operand::error(number.error());
    const std::uint32_t operation = *number >= 101 ? *number - 100 : *number;
    if (operation < 1 || operation > 11) return Operand::error(ErrorKind::Value);
    WalkRules rules;
    rules.operation = operation;
    rules.skip_hidden = *number >= 101;
    rules.skip_filtered = !rules.skip_hidden;
    rules.skip_subtotals = true;
    return aggregate_data(ctx, call, 1, call.arg_count(), rules, std::nullopt);
}

Operand eval_aggregate(EvalState& ctx, formula::Node call) {
    const calvix::Expected<std::uint32_t, ErrorKind> number = whole_arg(ctx, call, 0);
    if (!number) return Operand::error(number.error());
    const calvix::Expected<std::uint32_t, ErrorKind> options_arg = whole_arg(ctx, call, 1);
    if (!options_arg) return Operand::error(options_arg.error());
    if (*number < 1 || *number > 19) return Operand::error(ErrorKind::Value);
    // Options beyond 7 leave nothing out, as 4 does.
    const std::uint32_t options = *options_arg > 7 ? 4 : *options_arg;
    WalkRules rules;
    rules.operation = *number;
    rules.skip_hidden = options % 2 == 1;
    rules.skip_subtotals = options < 4;
    rules.drop_errors = options == 2 || options == 3 || options == 6 || options == 7;

    std::uint32_t end = call.arg_count();
    std::optional<Value> k;
    if (*number >= 14 && end - 2 >= 2) {
        k = eval_value(ctx, call.arg(3));
        end = 3;  // only the first data argument is data
    }
    return aggregate_data(ctx, call, 2, end, rules, k);
}

}  // namespace calvix::calc
