// calc/eval/extreme_walk.cpp — MIN and MAX folded over stored cells.
#include "calc/eval/extreme_walk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "calc/base/limits.h"
#include "calc/eval/evaluator.h"
#include "core/small_vector.h"

namespace calvix::calc {

namespace {

// The fold of the implementation over the numbers of references: the first
// error met stays the answer, every later cell is still read.
class Extreme {
  public:
    explicit Extreme(bool highest) noexcept
        : highest_(highest),
          best_(highest ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity()) {}

    void add(const Value& v) noexcept {
        if (error_) return;
        if (v.is_number()) {
            const double x = v.as_number();
            best_ = highest_ ? std::max(best_, x) : std::min(best_, x);
            any_ = true;
        } else if (v.is_error()) {
            error_ = v.as_error();
        }
    }

    Value result() const {
        if (error_) return Value::error(*error_);
        if (!any_) return Value::number(0.0);
        if (!std::isfinite(best_)) return Value::error(ErrorKind::Num);
        return Value::number(best_ == 0.0 ? 0.0 : best_);  // no -0
    }

  private:
    bool highest_;
    double best_;
    bool any_ = false;
    std::optional<ErrorKind> error_;
};

}  // namespace

std::optional<Operand> extreme_walk_call(EvalState& ctx, functions::ExtremeWalk walk,
                                         const ArgExprs& exprs) {
    if (walk == functions::ExtremeWalk::None || exprs.size() == 0) return std::nullopt;
    // Every argument first: a call the walk does not make reads nothing.
    SmallVector<Area, 4> areas;
    for (std::uint32_t j = 0; j < exprs.size(); ++j) {
        const std::optional<Area> area = own_sheet_area(ctx, exprs[j]);
        if (!area || area->cells() >= kMinSharedRangeCells) return std::nullopt;
        areas.push_back(*area);
    }
    Extreme extreme(walk == functions::ExtremeWalk::Max);
    for (const Area& area : areas) {
        if (area.is_cell()) {
            extreme.add(ctx.host->read_cell(area.sheet, area.start_row, area.start_col));
            continue;
        }
        // What a declined walk handed over is dropped with the fold: the
        // general call reads every argument afresh (the formula cells it
        // evaluated keep their values).
        const bool walked = ctx.host->visit_range_batches(area.sheet, area.range(),
                                                          [&](std::span<const Value* const> batch) {
                                                              for (const Value* v : batch)
                                                                  extreme.add(*v);
                                                              return true;
                                                          });
        if (!walked) return std::nullopt;
    }
    return Operand(extreme.result());
}

}  // namespace calvix::calc
