// core/background_release.h — large structures destroyed on a thread of
// their own, so that whoever lets go of one (closing a big workbook, opening
// a file in place of another) goes on at once instead of waiting while
// millions of small blocks are freed.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace calvix {

// Hands `held` to the release thread, which destroys it there (it is only
// a holder: it is never called). It is
// destroyed here instead when that thread cannot be had, when two earlier
// ones still wait (so no more than that is ever held back), or in a child
// process made by fork, which has no release thread.
void release_in_background(std::move_only_function<void()> held);

template <class T>
void release_value_in_background(T&& value) {
    static_assert(!std::is_lvalue_reference_v<T>, "hand over the value itself");
    release_in_background([held = std::move(value)] {});
}

// Waits until everything handed over so far is destroyed. Runs by itself as
// the process ends, so nothing is left half freed.
void wait_for_background_release();

}  // namespace calvix
