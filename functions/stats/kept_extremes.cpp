// functions/stats/kept_extremes.cpp — extremes of a shared array from its
// kept bounds (functions/stats/kept_extremes.h).
#include "functions/stats/kept_extremes.h"

#include "functions/limits.h"
#include "functions/number_bounds.h"

namespace calvix::functions::stats {

std::optional<double> kept_extreme(const Value& value, EvalContext& context, bool largest) {
    if (!value.is_array()) return std::nullopt;
    const Array& array = value.as_array();
    // Below this the walk costs less than asking the pass for the bounds.
    if (array.data.size() < kMinSharedBoundsCells) return std::nullopt;
    const std::optional<NumberBounds> bounds = shared_number_bounds(context, array);
    if (!bounds || !bounds->clean) return std::nullopt;
    return largest ? bounds->highest : bounds->lowest;
}

}  // namespace calvix::functions::stats
