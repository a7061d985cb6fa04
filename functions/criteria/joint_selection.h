// functions/criteria/joint_selection.h — the selection of an ...IFS call
// whose ranges are all read in one joint walk (JointFilledCells).
//
// The ranges share one shape, so the cells of one row of positions come
// together: each row is decided as soon as the walk leaves it, a row of
// state at a time, and the rows the walk never meets (nothing filled in any
// range) are decided in bulk, as blank positions all alike; so are the
// positions of a wide row (the whole sheet's) that the walk never meets.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/criteria/criterion.h"
#include "functions/criteria/filled_cells.h"

namespace calvix::functions {

// The most criteria a joint selection takes (an ...IFS call has fewer).
inline constexpr std::size_t kMaxJointCriteria = 254;

// One criterion and the range (the joint walk's range number) it tests.
struct JointCriterion {
    std::uint32_t range;
    const Criterion* criterion;
};

// The positions where every criterion holds: how many, and (with a value
// range) the numbers there in row-major order.
struct JointSelection {
    std::size_t count = 0;
    std::vector<double> numbers;
};

// The selection over rows x cols positions; with `value_range`, the first
// error among the selected cells of that range ends it. #VALUE! for more than
// kMaxJointCriteria criteria.
[[nodiscard]] calvix::Expected<JointSelection, ErrorKind> joint_selection(
    std::span<const JointCriterion> criteria, std::optional<std::uint32_t> value_range,
    std::size_t rows, std::size_t cols, const JointFilledCells& cells);

}  // namespace calvix::functions
