// calc/eval/lambda_rest.h — applying a LAMBDA over the repeated rest of an
// array that stands for a larger one (a whole column read from a sheet): once
// for the whole run of equal elements, where that is exactly what applying it
// to each of them would give.
//
// An application sees nothing but its parameters, its captured scope and the
// workbook, none of which changes from one element of the run to the next;
// only a random draw does. So a LAMBDA whose body (and every LAMBDA it
// calls) can reach no volatile function gives every element of the run what
// it gives the first, and the rest of the run costs no applications — only
// its share of the budgets, charged as if the applications had run. Where the
// budgets would run out inside the run, or the body might draw, each element
// is applied as ever.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/eval/eval_state.h"
#include "calc/eval/lambda_value.h"

namespace calvix::calc {

// The stored block of a result over arrays that stand for larger ones, past
// which every element is one run.
struct RestBlock {
    std::size_t rows = 0;
    std::size_t cols = 0;
};

// Whether every application of `fn` to the same arguments gives the same
// result: its body calls no volatile function, names no defined name (whose
// formula is not looked into) and calls only LAMBDA values that pass the
// same test. Gives false, never a wrong true, when the walk is too large or
// nested too deep.
bool same_result_for_same_arguments(const EvalState& ctx, const LambdaValue& fn);

// The budgets an application took, measured around it: made just before it,
// asked just after.
class ApplicationCost {
  public:
    explicit ApplicationCost(const EvalState& ctx) noexcept
        : budget_(ctx.lambda_budget), text_bytes_(ctx.array_text_bytes) {}

    // Charges `count` more applications that each take what the measured one
    // took, and answers true, when they would all have run without the
    // budgets running out (so each would have met the same budgets as the
    // measured one); otherwise charges nothing and answers false.
    bool charge_repeats(EvalState& ctx, std::uint64_t count) const noexcept;

  private:
    std::uint64_t budget_;
    std::uint64_t text_bytes_;
};

}  // namespace calvix::calc
