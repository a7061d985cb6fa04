// model/cells/count_touch.h — reading the reference counts of shared texts
// ahead of the copies or drops of many cells (private to model/cells).
//
// Copying or dropping a value changes its text's or array's count with a
// locked instruction, which waits for the count's cache line and for every
// load before it: a prefetch does not help it, and counts lying all over the
// heap miss one after the other. Read together, a block ahead of the block
// being copied or dropped, they miss together. A value has no prefetch of
// its count; reading the count stands in for one.
#pragma once

#include <cstddef>

#include "core/value.h"

namespace calvix::model::detail {

// How many cells' counts are read at once.
inline constexpr std::size_t kCountBlock = 16;

inline void touch_count(const Value& value) noexcept {
    if (value.is_text() || value.is_array()) (void)value.use_count();
}

}  // namespace calvix::model::detail
