// calc/eval/stepped_rest.cpp — the plain evaluation's operator over the
// elements of a whole past its stored block (stepped_rest.h).
#include "calc/eval/stepped_rest.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace calvix::calc {

Value broadcast_each_with_rest(const WholeShape& shape, const WholeReader& lr,
                               const WholeReader& rr, PairStep step, PairStep again) {
    std::vector<Value> out;
    out.reserve(shape.rows * shape.cols);
    for (std::size_t r = 0; r < shape.rows; ++r)
        for (std::size_t c = 0; c < shape.cols; ++c) out.push_back(step(lr.at(r, c), rr.at(r, c)));
    return with_stepped_rest(
        Value::from_array(Array{shape.rows, shape.cols, std::move(out)}), shape, RestForm::Uniform,
        [&](std::size_t r, std::size_t c) { return step(lr.at(r, c), rr.at(r, c)); },
        [&](std::size_t r, std::size_t c) { return again(lr.at(r, c), rr.at(r, c)); });
}

}  // namespace calvix::calc
