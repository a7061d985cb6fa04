// formula/same_but_placed.h — whether two trees differ only in where their
// references lie: a formula filled along a column is one tree moved cell by
// cell, and what follows from its shape alone holds for every copy.
#pragma once

#include "formula/expr.h"

namespace calvix::formula {

// True when the two trees are one block byte for byte but for where their
// references lie, each reference spanning as many rows and columns in both:
// as a tree and its offset_copy are. Trees made apart that hold text
// literals never are (each holds its own). A flat pass over the two blocks,
// without a walk; false when either is empty.
bool same_but_placed(const Expr& a, const Expr& b) noexcept;

// True when the tree's references span as many rows and columns wherever it
// is moved: none has one end fixed and the other moving along an axis. Every
// copy of such a tree moved from one source is then same_but_placed as any
// other. False when the tree is empty.
bool spans_stay_when_moved(const Expr& tree) noexcept;

}  // namespace calvix::formula
