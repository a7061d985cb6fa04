// functions/math/matrix.h — Matrix, the dense form of the matrix functions,
// and the bodies of MMULT, MUNIT, MDETERM and MINVERSE.
//
// Arguments become dense row-major matrices of doubles (every element must
// be a number); results go back through make_array, which caps their size.
// The work is bounded: MMULT by its multiply guard, MDETERM and MINVERSE by
// n <= 2,000.
#pragma once

#include <cstddef>
#include <vector>

#include "core/expected.h"
#include "functions/args.h"
#include "functions/eval_context.h"
#include "functions/results.h"

namespace calvix::functions {

struct Matrix {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<double> data;  // element (i, j) at i * cols + j

    double& at(std::size_t i, std::size_t j) noexcept { return data[i * cols + j]; }
    double at(std::size_t i, std::size_t j) const noexcept { return data[i * cols + j]; }
};

// A value as a matrix: a scalar is 1 x 1. The first element (row-major) that
// is an error gives its kind, any other non-number #VALUE!.
[[nodiscard]] calvix::Expected<Matrix, ErrorKind> matrix_from_value(const Value& value);

// A row-major list of numbers as an Array value (#NUM! beyond the cell cap).
FnResult matrix_to_value(std::size_t rows, std::size_t cols, const std::vector<double>& numbers);

FnResult mmult(Args args);
FnResult munit(Args args);
FnResult mdeterm(Args args);
FnResult minverse(Args args);

Value fn_mmult(Args args, EvalContext& context);
Value fn_munit(Args args, EvalContext& context);
Value fn_mdeterm(Args args, EvalContext& context);
Value fn_minverse(Args args, EvalContext& context);

}  // namespace calvix::functions
