// formats/xlsx/array_use/array_use.h — analyze_array_use: whether a formula may yield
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

#include "formats/shared/limits.h"
#include "formula/expr.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

struct ArrayUse {
    bool multi_valued = false;
    bool lifted = false;
    // Multi-valued only through array constants (directly, or through
    // operations and lifted calls over them): a program without dynamic
    // arrays computes those whole, so no implied @ belongs on such a node.
    bool constant = false;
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
    std::uint64_t visit_budget = kArrayUseVisitBudget;
};

ArrayUse analyze_array_use(ArrayUseContext& context, formula::Node node, std::uint64_t sheet,
                           bool array_context, std::uint64_t depth);

// Shortens the bindings back to `length`.
void truncate_bindings(ArrayUseContext& context, std::size_t length);

// Whether an INDEX position argument selects one row or column: a number of
// at least 1, or a MATCH or XMATCH that is single-valued (`multi` 0; 1 is
// multi-valued, 2 not analysed).
bool is_single_position(formula::Node argument, std::uint8_t multi) noexcept;

// The nodes of `root`'s tree at which a program without dynamic arrays
// intersects implicitly: an operand or argument that may be multi-valued
// where one value is taken, and the formula itself when it may yield
// several. An argument its function takes whole (by the catalogue's kinds)
// is not marked; operations inside it are judged on their own, except at
// the positions such a program evaluates as arrays (LOOKUP's vectors,
// MATCH's and SUMPRODUCT's arrays, the criteria ranges), where nothing is. What is
// multi-valued only through array constants is never marked below the root,
// as such a program computes it whole. `marks` is indexed by node id
// and sized to the tree. False when the walk could not tell (too deep, too
// many nodes), and then nothing is marked.
bool mark_implied_intersections(ArrayUseContext& context, formula::Node root, std::uint64_t sheet,
                                std::vector<std::uint8_t>& marks);

}  // namespace calvix::xlsx
