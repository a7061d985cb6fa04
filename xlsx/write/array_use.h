// xlsx/write/array_use.h — analyze_array_use: whether a formula may yield
// more than one value, and whether it takes a multi-valued operand element
// by element where no array is expected — the two things programs without
// dynamic arrays only compute the same way inside an array formula.
//
// The walk never evaluates anything and never changes the workbook. It
// resolves defined names (from their kept trees), LET bindings, table
// references and INDIRECT texts, and answers conservatively (multi-valued)
// when it cannot tell. Depth and the number of nodes visited are bounded,
// and chains of binary operators are walked without recursion, so names
// that refer to each other or long chains cannot make the writer slow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formula/expr.h"
#include "model/workbook.h"

namespace calvix::xlsx {

struct ArrayUse {
    bool multi_valued = false;
    bool lifted = false;
};

struct ArrayUseContext {
    struct Binding {
        std::string name;
        ArrayUse use;
    };
    const model::Workbook& workbook;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::vector<Binding> bindings;
    std::uint64_t visit_budget = 16384;
};

inline constexpr std::uint64_t kArrayUseDepthLimit = 64;
inline constexpr std::uint64_t kArrayUseVisitBudget = 16384;

ArrayUse analyze_array_use(ArrayUseContext& context, formula::Node node, std::uint64_t sheet,
                           bool array_context, std::uint64_t depth);

// Shortens the bindings back to `length`.
void truncate_bindings(ArrayUseContext& context, std::size_t length);

}  // namespace calvix::xlsx
