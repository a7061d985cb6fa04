// functions/arrays/row_key.h — the key text of a tuple of values: two rows
// are the same row for UNIQUE, and two records the same group for GROUPBY
// and PIVOTBY, exactly when their key texts are equal.
//
// Each value contributes one length-prefixed piece, so no tuple's key text
// is another tuple's and no separator needs escaping:
//   number  n + the decimal of its 64-bit pattern (-0 made +0): numbers
//           match only when bit-identical;
//   text    t + its full Unicode lowercase form: letter case is ignored;
//   logical b + true / false;  error x + its ERROR.TYPE code;  blank e.
// An array stands for its first element (repeatedly), an empty one for a
// blank. The tuple (1, "Ab", blank, TRUE) has the key text
// 20:n46071824188000174083:tab1:e5:btrue.
#pragma once

#include <span>
#include <string>

#include "core/value.h"

namespace calvix::functions {

// Appends the piece of one value to `key`.
void append_row_key(std::string& key, const Value& value);

// The key text of a whole tuple.
std::string row_key(std::span<const Value> values);

}  // namespace calvix::functions
