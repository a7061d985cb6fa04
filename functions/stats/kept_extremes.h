// functions/stats/kept_extremes.h — the smallest and the largest number of
// an array the pass shares, read from the bounds kept with it instead of a
// walk over its elements.
//
// ROW(A:A) is a million numbers kept once a pass: 300 MAX(ROW(A:A)) would
// walk them 300 times. The bounds a pass keeps with a shared array
// (functions/number_bounds.h), made once, hold its smallest and largest
// number, so MAX, MIN, LARGE(…, 1) and SMALL(…, 1) over such an array alone
// read their result there, when the array holds no error and no number that
// is not finite (where the walk's first error, or #NUM!, would be the
// result). Any other call walks as before. A result of -0 is 0 either way.
#pragma once

#include <optional>

#include "core/value.h"
#include "functions/eval_context.h"

namespace calvix::functions::stats {

// The largest (smallest, unless `largest`) number of `value`; minus (plus)
// infinity when it holds no number. None when `value` is no array the pass
// shares with at least kMinSharedBoundsCells stored elements, or holds an
// error or a number that is not finite: walk it.
std::optional<double> kept_extreme(const Value& value, EvalContext& context, bool largest);

}  // namespace calvix::functions::stats
