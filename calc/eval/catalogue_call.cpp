// calc/eval/catalogue_call.cpp — evaluating the arguments of a
// catalogue call, the resized sum range, the side channels of the criteria
// area and of a LAMBDA, and the walk over stored cells; each as its row
// asks.
#include "calc/eval/catalogue_call.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/call_context.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/extreme_walk.h"
#include "calc/eval/far_ifs_call.h"
#include "calc/eval/ifs_walk_call.h"
#include "calc/eval/in_place_list.h"
#include "calc/eval/indirect_lift.h"
#include "calc/eval/joint_cut.h"
#include "calc/eval/lambda_apply.h"
#include "calc/eval/lookup_walk_call.h"
#include "calc/eval/value_bands.h"
#include "calc/eval/whole_read.h"
#include "core/limits.h"
#include "core/plain_evaluation.h"
#include "core/small_vector.h"
#include "functions/call.h"
#include "functions/math/sums.h"

namespace calvix::calc {

namespace {

constexpr std::uint64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// ---------------------------------------------------------------------------
// SUMIF and AVERAGEIF with three arguments: the sum range takes the shape of
// the criteria range, anchored at its own top-left cell.

struct CriteriaShape {
    std::uint64_t rows;
    std::uint64_t cols;
};

std::optional<CriteriaShape> criteria_shape(const Operand& operand) {
    if (operand.is_lambda()) return std::nullopt;
    if (operand.is_ref()) {
        if (operand.areas().size() != 1) return std::nullopt;
        const Area& a = operand.areas().front();
        return CriteriaShape{a.rows(), a.cols()};
    }
    if (operand.value().is_array()) {
        const Array& a = operand.value().as_array();
        return CriteriaShape{std::min<std::uint64_t>(a.rows, kMaxU32),
                             std::min<std::uint64_t>(a.cols, kMaxU32)};
    }
    return CriteriaShape{1, 1};
}

// start + (count - 1), the step stopping at 0, an overflow at the u32
// maximum, then capped at the grid's last line.
std::uint32_t grown_end(std::uint32_t start, std::uint64_t count, std::uint32_t last) noexcept {
    const std::uint64_t step = count == 0 ? 0 : count - 1;
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(start) + step, kMaxU32);
    return std::uint32_t(std::min<std::uint64_t>(end, last));
}

Area resized_sum_range(const Area& sum, const CriteriaShape& shape) {
    Area a = sum;
    a.end_row = grown_end(sum.start_row, shape.rows, kLastRow);
    a.end_col = grown_end(sum.start_col, shape.cols, kLastCol);
    if (a.start_row > a.end_row) std::swap(a.start_row, a.end_row);
    if (a.start_col > a.end_col) std::swap(a.start_col, a.end_col);
    return a;
}

// ---------------------------------------------------------------------------
// The general path.

using ArgList = InPlaceList<CallArg>;

// The range at position j when the function reads it as its values alone and
// its read passes the cell limit on its area (calc/eval/value_bands.h), or
// its blank cells count past it (counts_blanks_past_limit).
std::optional<Area> values_alone_area(EvalState& ctx, const functions::FunctionEntry& fn,
                                      std::uint32_t j, const CallOperands& operands) {
    if (!fn.reads_values_alone || fn.kind_at(j) != functions::ArgKind::Whole) return std::nullopt;
    const std::optional<Area> area = range_area(operands[j]);
    if (!area ||
        !(passes_read_limit(ctx, *area) || counts_blanks_past_limit(ctx, fn, *area, operands)))
        return std::nullopt;
    return area;
}

// A count over the values of ranges read as their values alone, the blank
// cells left out of the read (each met as one blank is) added as their
// number wherever a blank meets the criteria: at each element of a lifted
// criterion apart.
[[gnu::noinline]] Value with_blanks_counted(const functions::FunctionEntry& fn,
                                            std::span<const CallArg> args, CallContext& host,
                                            std::uint64_t blanks) {
    if (fn.implementation == nullptr) return Value::error(ErrorKind::Name);
    const auto count = [&](std::span<const CallArg> call, functions::EvalContext& context) {
        Value counted = fn.implementation(call, context);
        if (!counted.is_number() || !blank_meets_criteria(fn, call)) return counted;
        return Value::number(counted.as_number() + double(blanks));
    };
    return functions::call_function_by(fn, args, host, count);
}

// The call made with the arguments evaluated, in order, before any range
// is read (the ranges are read under one JointCut); the first ones may come
// evaluated already (`evaluated`), and are then taken as they are.
Operand general_call_of(EvalState& ctx, const functions::FunctionEntry& fn, const ArgExprs& exprs,
                        std::span<Operand> evaluated, bool takes_stack = false) {
    const std::uint32_t n = exprs.size();
    CallOperands operands(ctx, exprs, evaluated, &fn);
    if (fn.resizes_sum_range && n == 3)
        if (const std::optional<CriteriaShape> shape = criteria_shape(operands[0]);
            shape && operands[2].is_ref() && operands[2].areas().size() == 1)
            operands[2] = Operand(AreaList{resized_sum_range(operands[2].areas().front(), *shape)});

    ArgList args(n);
    std::optional<Area> criteria;
    LambdaPtr lambda;
    // The blank cells of the ranges read as their values alone, left
    // out of the read: a counted criterion that a blank meets counts
    // them too.
    std::uint64_t blanks_apart = 0;
    {
        const JointCut cut(ctx, operands, fn);
        if (fn.ifs_walk != functions::IfsWalk::None)
            if (std::optional<Operand> far = far_ifs_call(ctx, fn, operands))
                return std::move(*far);
        // The arguments' ranges (one area of several cells), kept for
        // read_whole_where_cut_matters; calls over single cells and values keep none.
        SmallVector<std::optional<Area>, 4> areas;
        CountedUnions unions;
        for (std::uint32_t j = 0; j < n; ++j) {
            Operand& operand = operands[j];
            if (j == fn.lambda_at && operand.is_lambda()) {
                lambda = operand.lambda();
                args.push_back(CallArg{Value(), false});
                continue;
            }
            const bool one_area = operand.is_ref() && operand.areas().size() == 1;
            if (j == fn.criteria_at && one_area) criteria = operand.areas().front();
            const bool whole = reads_whole_at(fn, j);
            const std::optional<Area> alone = values_alone_area(ctx, fn, j, operands);
            if (std::optional<Area> area = range_area(operand);
                area && !alone && !fn.reads_rest && !whole) {
                areas.resize(j);
                areas.push_back(area);
            }
            if (fn.counted_criteria != functions::CountedCriteria::None)
                note_counted_union(fn, j, operand, unions);
            const bool range = operand.is_ref() && !operand.areas().empty() &&
                               !(operand.areas().size() == 1 && operand.areas().front().is_cell());
            if (alone) {
                args.push_back(CallArg{read_values_alone(ctx, *alone, whole), true});
                const Value& row = args.view().back().value;
                if (!whole && row.is_array()) blanks_apart += alone->cells() - row.as_array().cols;
            } else {
                args.push_back(prepare_call_arg(ctx, std::move(operand), whole));
            }
            // A range whose cells could not be read (past the cell limit) is
            // the call's answer: a function that passes over errors, as COUNT
            // and COUNTA do, would otherwise count what it never saw.
            if (range && !args.view().back().value.is_array()) return args.view().back().value;
        }
        read_whole_where_cut_matters(ctx, fn, args.view(), areas.span());
        if (!unions.empty()) read_counted_unions_whole(ctx, fn, args.view(), unions);
        if (blanks_apart != 0 && !blank_meets_criteria(fn, args.view())) blanks_apart = 0;
    }
    CallContext host(ctx, criteria, std::move(lambda));
    host.set_takes_stack(takes_stack);
    if (blanks_apart == 0) return functions::call_function(fn, args.view(), host);
    return with_blanks_counted(fn, args.view(), host, blanks_apart);
}

Operand general_call(EvalState& ctx, const functions::FunctionEntry& fn, const ArgExprs& exprs,
                     bool takes_stack = false) {
    return general_call_of(ctx, fn, exprs, {}, takes_stack);
}

Operand general_call(EvalState& ctx, const functions::FunctionEntry& fn, const ArgExprs& exprs,
                     std::span<Operand> evaluated) {
    return general_call_of(ctx, fn, exprs, evaluated);
}

// ---------------------------------------------------------------------------
// The fast path of SUM, COUNT and AVERAGE.

class SumCountAccumulator {
  public:
    SumCountAccumulator(EvalState& ctx, const functions::FunctionCatalogue& catalogue,
                        functions::StoredCellWalk kind)
        : ctx_(ctx), catalogue_(catalogue), kind_(kind) {}

    // One argument's operand, area by area for a reference.
    void add_operand(Operand operand) {
        if (!operand.is_ref()) {
            add_value(Operand::to_value(ctx_, std::move(operand)), false);
            return;
        }
        for (const Area& area : operand.areas()) add_reference(area);
    }

    // One area of a reference.
    void add_reference(const Area& area) {
        if (area.is_cell()) {
            add_value(ctx_.host->read_cell(area.sheet, area.start_row, area.start_col), true);
        } else if (area.cells() >= kMinSharedRangeCells &&
                   (kind_ == functions::StoredCellWalk::Count || sum_ == 0.0)) {
            // What the area adds is the same for every call over it, so
            // the pass may work it out once: exactly so when the running
            // sum it starts from is zero, as the area's own sum starts.
            // A smaller area costs less to walk than its summary's key
            // and the array it is kept as.
            add_summary(area_summary(area));
        } else {
            add_area(area);
        }
    }

    Value result() const {
        if (stop_) return *stop_;
        switch (kind_) {
            case functions::StoredCellWalk::Count:
                return Value::number(double(count_));
            case functions::StoredCellWalk::Sum:
                return finite(sum_);
            case functions::StoredCellWalk::Average:
                if (count_ == 0) return Value::error(ErrorKind::Div0);
                return finite(sum_ / double(count_));
            case functions::StoredCellWalk::None:
                break;  // never walked
        }
        return Value::error(ErrorKind::Value);
    }

  private:
    static Value finite(double x) {
        if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
        return Value::number(x == 0.0 ? 0.0 : x);
    }

    void stop_with(Value error) {
        if (!stop_) stop_ = std::move(error);
    }

    void add_count(std::uint64_t n) noexcept {
        count_ = n > std::numeric_limits<std::uint64_t>::max() - count_
                     ? std::numeric_limits<std::uint64_t>::max()
                     : count_ + n;
    }

    // One value: its numbers added to the running sum one by one, in the
    // order SUM reads them (a sum of the value alone added after would
    // round otherwise), and counted through the catalogue's COUNT as a
    // one-argument call (looked up at the first value: a call over areas
    // alone needs it not).
    void add_value(Value value, bool from_reference) {
        if (count_fn_ == nullptr)
            count_fn_ = catalogue_.walk_entry(functions::StoredCellWalk::Count);
        if (count_fn_ == nullptr) {
            stop_with(Value::error(ErrorKind::Name));
            return;
        }
        const CallArg arg[1] = {CallArg{std::move(value), from_reference}};
        if (kind_ != functions::StoredCellWalk::Count) {
            const std::optional<std::vector<CallArg>> parts = functions::split_stacks(arg);
            if (const std::optional<ErrorKind> failed = functions::add_sum_numbers(
                    parts ? functions::Args(*parts) : functions::Args(arg), sum_)) {
                stop_with(Value::error(*failed));
                return;
            }
        }
        CallContext host(ctx_);
        if (kind_ != functions::StoredCellWalk::Sum) {
            Value c = functions::call_function(*count_fn_, arg, host);
            if (!c.is_number()) {
                stop_with(std::move(c));
                return;
            }
            add_count(whole_count(c.as_number()));
        }
    }

    static std::uint64_t whole_count(double x) noexcept {
        if (!(x > 0)) return 0;  // negatives and NaN
        if (x >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
        return std::uint64_t(x);
    }

    // A larger area, walked where it is stored when the host can walk it,
    // else read. Kept inline, with the walk, in the calls of every formula
    // over a few cells.
    [[gnu::always_inline]] void add_area(const Area& area) {
        if (visit_area(area)) return;
        if (area.cells() > kMaxRangeCells && passes_read_limit(ctx_, area)) {
            add_reaches(area);
            return;
        }
        Value read = read_area(area);
        // Cells that could not be read stop COUNT too: it would count none.
        if (read.is_error()) {
            stop_with(std::move(read));
            return;
        }
        add_value(std::move(read), true);
    }

    // An area whose read passes the cell limit on its area, by the values
    // its cells hold, in its own order (calc/eval/value_bands.h).
    [[gnu::noinline]] void add_reaches(const Area& area) {
        Value values = read_values_alone(ctx_, area, false);
        if (values.is_error()) {
            stop_with(std::move(values));
            return;
        }
        add_value(std::move(values), true);
    }

    // A larger area read as a value: where a kept spilled array's rest
    // fills its last rows, as the rows above with that rest standing for
    // the others (which SUM and COUNT count once for each), else in full.
    Value read_area(const Area& area) {
        const Area read = read_extent(ctx_, area);
        if (!read.is_cell() && read.cells() <= kMaxRangeCells)
            if (std::optional<Value> over = ctx_.host->range_over_block(read.sheet, read.range()))
                return std::move(*over);
        return materialise_area(ctx_, area);
    }

    // What one larger area adds as the host keeps it for the pass: a 1 x 3
    // array of the sum (from zero), the count and the value the walk stopped
    // with (Empty when none), made by an accumulator of the same kind that
    // reads the area alone.
    Value area_summary(const Area& area) {
        const functions::FunctionEntry* walk_fn = catalogue_.walk_entry(kind_);
        if (walk_fn == nullptr) return Value::error(ErrorKind::Name);
        // The walk of each kind has its own summary, named by the kind's
        // field in the kind's row of the catalogue (not the row itself,
        // which may name a summary of a whole call).
        const void* what = &walk_fn->stored_cell_walk;
        return ctx_.host->summary_of_range(area.sheet, area.range(), what, {}, [&] {
            SumCountAccumulator alone(*this);
            alone.sum_ = 0.0;
            alone.count_ = 0;
            alone.stop_.reset();
            alone.add_area(area);
            std::vector<Value> made{Value::number(alone.sum_), Value::number(double(alone.count_)),
                                    alone.stop_ ? *alone.stop_ : Value()};
            return Value::from_array(Array::row_of(std::move(made)));
        });
    }

    void add_summary(const Value& summary) {
        if (!summary.is_array() || summary.as_array().data.size() != 3) {
            stop_with(summary.is_error() ? summary : Value::error(ErrorKind::Value));
            return;
        }
        const std::vector<Value>& made = summary.as_array().data;
        if (kind_ != functions::StoredCellWalk::Count) sum_ = made[0].as_number();
        add_count(whole_count(made[1].as_number()));
        if (!made[2].is_empty()) stop_with(made[2]);
    }

    // The stored cells of a larger area, when the host can walk them; false
    // when it cannot (the caller materialises the area instead).
    [[gnu::always_inline]] bool visit_area(const Area& area) {
        // Added up apart and kept only when the walk is not declined, since
        // a declined walk may already have fed some cells.
        std::optional<Value> area_stop;
        const bool count_only = kind_ == functions::StoredCellWalk::Count;
        double sum = sum_;
        std::uint64_t numbers = 0;
        const bool walked = ctx_.host->visit_range_batches(
            area.sheet, area.range(), [&](std::span<const Value* const> batch) {
                // Locals, so the running sum stays in a register.
                double s = sum;
                std::uint64_t k = numbers;
                bool go_on = true;
                for (const Value* v : batch) {
                    if (v->is_number()) {
                        s += v->as_number();
                        ++k;
                    } else if (v->is_error() && !count_only) {
                        area_stop = *v;
                        go_on = false;
                        break;
                    }
                }
                sum = s;
                numbers = k;
                return go_on;
            });
        if (!walked) return false;
        sum_ = sum;
        add_count(numbers);
        if (area_stop) stop_with(std::move(*area_stop));
        return true;
    }

    EvalState& ctx_;
    const functions::FunctionCatalogue& catalogue_;
    functions::StoredCellWalk kind_;
    const functions::FunctionEntry* count_fn_ = nullptr;
    double sum_ = 0.0;
    std::uint64_t count_ = 0;
    std::optional<Value> stop_;
};

Operand walk_call(EvalState& ctx, const functions::FunctionCatalogue& catalogue,
                  functions::StoredCellWalk kind, const ArgExprs& exprs) {
    SumCountAccumulator acc(ctx, catalogue, kind);
    for (std::uint32_t j = 0; j < exprs.size(); ++j) {
        // A reference to the formula's own sheet is taken as its area.
        if (const std::optional<Area> area = own_sheet_area(ctx, exprs[j]))
            acc.add_reference(*area);
        else
            acc.add_operand(eval_arg_taking_stacks(ctx, true, exprs[j]));
    }
    return acc.result();
}

// A call a pass may summarise: a call over one range (COUNTIF(A:A,D1)),
// its first argument a reference written as such to one area of at least
// kMinSharedRangeCells cells (a smaller one costs less to walk again than
// the summary's key); or an ...IFS call, each range a reference written as
// such to one area of one sheet, the rectangle bounding them that large.
// Every other argument is taken as one value. The arguments are evaluated
// once, in order, and then handed to the call itself: a criterion written
// as an expression (">"&D1) is keyed by the value it gives.
constexpr std::uint32_t kMaxSummarisedArgs = 7;

class SummarisedCall {
  public:
    // Room for the `n` arguments of the call: a few in place, as a call
    // over one range takes, more (an ...IFS call's) on the heap.
    explicit SummarisedCall(std::uint32_t n) {
        if (n > kInPlace) more_.resize(n);
    }
    Operand& operator[](std::uint32_t j) noexcept {
        return more_.empty() ? in_place_[j] : more_[j];
    }
    // The arguments evaluated so far, the first `count` of the call's.
    std::span<Operand> taken() noexcept {
        return std::span(more_.empty() ? in_place_.data() : more_.data(), count);
    }

    std::uint32_t count = 0;
    // The areas of an ...IFS call's ranges (sheet, then the four bounds)
    // and the values of the other arguments, written out byte for byte
    // (kind, whether read from a reference, then the number's bits, the
    // logical or the text).
    std::string values;
    // The rectangle bounding the ranges.
    std::optional<Area> bounds;

  private:
    static constexpr std::uint32_t kInPlace = 3;
    std::array<Operand, kInPlace> in_place_;
    std::vector<Operand> more_;
};

// Whether the shape of the call lets a pass summarise it, before anything is
// evaluated.
bool may_summarise(const functions::FunctionEntry& fn, const ArgExprs& exprs) {
    const bool ifs = fn.ifs_walk != functions::IfsWalk::None;
    if ((!fn.summarises_one_range && !ifs) || exprs.size() == 0 ||
        exprs.size() > kMaxSummarisedArgs || !exprs[0].is(formula::ExprKind::Ref))
        return false;
    for (std::uint32_t j = 1; j < exprs.size(); ++j) {
        const functions::ArgKind kind = fn.kind_at(j);
        if (kind == functions::ArgKind::Whole && ifs) {
            if (!exprs[j].is(formula::ExprKind::Ref)) return false;
        } else if (kind != functions::ArgKind::Scalar) {
            return false;
        }
    }
    return true;
}

// The area a summary of a call over one range would be of: one area, large
// enough to pay for its key.
std::optional<Area> summarised_area(const Operand& range) {
    if (!range.is_ref() || range.areas().size() != 1 ||
        range.areas().front().cells() < kMinSharedRangeCells)
        return std::nullopt;
    return range.areas().front();
}

// The one value an evaluated argument at a position that takes one value
// gives: a value, or the value of one cell; none for anything else, and for
// an error (a cell cut off or met across a circular reference reads as one).
std::optional<Value> one_value(EvalState& ctx, const Operand& operand, bool& from_cell) {
    from_cell = operand.is_ref();
    if (operand.is_lambda()) return std::nullopt;
    Value v;
    if (from_cell) {
        if (operand.areas().size() != 1 || !operand.areas().front().is_cell()) return std::nullopt;
        const Area& at = operand.areas().front();
        v = ctx.host->read_cell(at.sheet, at.start_row, at.start_col);
    } else {
        v = operand.value();
    }
    if (v.is_error() || v.is_array()) return std::nullopt;
    return v;
}

void append_value_bytes(std::string& out, const Value& v, bool from_cell) {
    out.push_back(char(v.kind()));
    out.push_back(from_cell ? 1 : 0);
    if (v.is_number()) {
        const double x = v.as_number();
        out.append(reinterpret_cast<const char*>(&x), sizeof x);
    } else if (v.is_bool()) {
        out.push_back(v.as_bool() ? 1 : 0);
    } else if (v.is_text()) {
        const std::string_view text = v.as_text();
        const std::uint64_t size = text.size();
        out.append(reinterpret_cast<const char*>(&size), sizeof size);
        out.append(text);
    }
}

void append_area_bytes(std::string& out, const Area& a) {
    const std::uint32_t bounds[4] = {a.start_row, a.start_col, a.end_row, a.end_col};
    out.append(reinterpret_cast<const char*>(&a.sheet), sizeof a.sheet);
    out.append(reinterpret_cast<const char*>(bounds), sizeof bounds);
}

// Takes one range of an ...IFS call into its key and bounds; false when the
// range cannot be summarised (not one area, or on another sheet).
bool add_ifs_range(const Operand& range, SummarisedCall& call) {
    if (!range.is_ref() || range.areas().size() != 1) return false;
    const Area& a = range.areas().front();
    if (!call.bounds) {
        call.bounds = a;
    } else {
        if (call.bounds->sheet != a.sheet) return false;
        Area& b = *call.bounds;
        b.start_row = std::min(b.start_row, a.start_row);
        b.start_col = std::min(b.start_col, a.start_col);
        b.end_row = std::max(b.end_row, a.end_row);
        b.end_col = std::max(b.end_col, a.end_col);
    }
    append_area_bytes(call.values, a);
    return true;
}

// Evaluates the arguments of a call may_summarise accepted from the
// `call.count`-th on into `call`, in order, as far as needed to tell
// whether the pass may summarise it; true when it may (`call` then holds
// every argument, the key's values and the bounds).
bool summarised_call(EvalState& ctx, const functions::FunctionEntry& fn, const ArgExprs& exprs,
                     SummarisedCall& call) {
    const bool ifs = fn.ifs_walk != functions::IfsWalk::None;
    for (std::uint32_t j = call.count; j < exprs.size(); ++j) {
        if (j > 0) call[j] = eval_expr(ctx, exprs[j]);
        call.count = j + 1;
        if (ifs && fn.kind_at(j) == functions::ArgKind::Whole) {
            if (!add_ifs_range(call[j], call)) return false;
            continue;
        }
        bool from_cell = false;
        const std::optional<Value> v = one_value(ctx, call[j], from_cell);
        if (!v) return false;
        append_value_bytes(call.values, *v, from_cell);
    }
    return call.bounds && call.bounds->cells() >= kMinSharedRangeCells;
}

// The call through the pass's summary when it may be summarised; else made
// with the arguments evaluated so far.
Operand summarised(EvalState& ctx, const functions::FunctionEntry& fn, const ArgExprs& args) {
    const bool ifs = fn.ifs_walk != functions::IfsWalk::None;
    const auto made = [&](std::span<Operand> evaluated) {
        return ifs ? ifs_walk_call(ctx, fn, args, evaluated)
                   : general_call(ctx, fn, args, evaluated);
    };
    // The cheap test first: a call over one small range takes its range as
    // evaluated, and nothing more is made of it.
    Operand range = eval_expr(ctx, args[0]);
    std::optional<Area> bounds;
    if (!ifs) {
        bounds = summarised_area(range);
        // A range whose summaries this pass keeps no more makes its call
        // with no key written out.
        if (!bounds || ctx.host->summaries_closed(bounds->sheet, bounds->range(), &fn))
            return made(std::span(&range, 1));
    }
    SummarisedCall call(args.size());
    call.bounds = bounds;
    call[0] = std::move(range);
    call.count = ifs ? 0 : 1;  // an ...IFS call's first range joins the key below
    if (!summarised_call(ctx, fn, args, call)) return made(call.taken());
    return ctx.host->summary_of_range(call.bounds->sheet, call.bounds->range(), &fn, call.values,
                                      [&] { return Operand::to_value(ctx, made(call.taken())); });
}

// Whether an argument is a call of INDIRECT: the cheap test before the
// INDIRECT path.
bool any_indirect_argument(const ArgExprs& exprs) {
    for (std::uint32_t j = 0; j < exprs.size(); ++j)
        if (exprs[j].is(formula::ExprKind::Func) && exprs[j].name() == "INDIRECT") return true;
    return false;
}

}  // namespace

Operand call_unknown_function(EvalState& ctx, std::string_view name, formula::Node call) {
    Operand named = resolve_name(ctx, name);
    if (named.is_lambda()) {
        const LambdaPtr lambda = named.lambda();  // alive while its body runs
        return apply_lambda_to_exprs(ctx, *lambda, call);
    }
    if (named.is_error()) return named;
    return Operand::error(ErrorKind::Name);
}

Operand call_catalogue_entry(EvalState& ctx, const functions::FunctionCatalogue& catalogue,
                             const functions::FunctionEntry& fn, const ArgExprs& args,
                             bool takes_stack) {
    // A row the evaluator alone runs has nothing to call with values.
    if (fn.implementation == nullptr) return call_unknown_function(ctx, fn.name, args.call());
    if (args.size() < fn.min_args || args.size() > fn.max_args)
        return Operand::error(ErrorKind::Value);
    if (may_lift_indirect_texts(fn) && any_indirect_argument(args))
        if (std::optional<Operand> lifted = call_over_indirect_texts(ctx, catalogue, fn, args))
            return std::move(*lifted);
    if (plain_evaluation(SpeedDevice::CatalogueShortCall)) return general_call(ctx, fn, args);
    if (fn.stored_cell_walk != functions::StoredCellWalk::None)
        return walk_call(ctx, catalogue, fn.stored_cell_walk, args);
    if (fn.extreme_walk != functions::ExtremeWalk::None)
        if (std::optional<Operand> walked = extreme_walk_call(ctx, fn.extreme_walk, args))
            return std::move(*walked);
    if (may_summarise(fn, args)) return summarised(ctx, fn, args);
    if (fn.ifs_walk != functions::IfsWalk::None) return ifs_walk_call(ctx, fn, args);
    if (fn.lookup_walk != functions::LookupWalk::None) return lookup_walk_call(ctx, fn, args);
    return general_call(ctx, fn, args, takes_stack);
}

Operand call_catalogue_function(EvalState& ctx, const functions::FunctionCatalogue& catalogue,
                                std::string_view name, const ArgExprs& args) {
    const functions::FunctionEntry* fn = catalogue.find(name);
    if (fn == nullptr) return call_unknown_function(ctx, name, args.call());
    return call_catalogue_entry(ctx, catalogue, *fn, args);
}

Operand call_catalogue_function(EvalState& ctx, std::string_view name, const ArgExprs& args) {
    return call_catalogue_function(ctx, functions::function_catalogue_init(), name, args);
}

Operand call_catalogue_function(EvalState& ctx, formula::Node call) {
    return call_catalogue_function(ctx, call.name(), ArgExprs(call));
}

}  // namespace calvix::calc
