// engine/json_format/formula_trees.h — the parsed trees of the formulas of a
// freshly read cell store.
//
// A file holds formula texts only; the trees that calculation works on are
// parsed from them once the store is read. The parses are independent, so
// they are shared out among worker threads; the result is the same as
// parsing one formula after another.
#pragma once

#include "model/cells/cell_store.h"

namespace calvix::engine {

// Gives every formula of `cells` that has no tree the tree of its text (a
// text that does not parse stays without one). `threads` 0 picks as many as
// the process may run at once; small stores are parsed on the calling thread.
void build_formula_trees(model::CellStore& cells, unsigned threads = 0);

}  // namespace calvix::engine
