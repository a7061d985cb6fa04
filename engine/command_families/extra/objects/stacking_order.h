// engine/command_families/extra/objects/stacking_order.h — moving a floating object within
// the list of its kind (charts, pictures or shapes), each list kept back to
// front: the first element is drawn first and lies behind the others.
//
// An object only ever moves within its own list, so objects of different
// kinds keep their order relative to each other.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace calvix::engine {

// Moves the element at `index` toward the front (the end of the list) when
// `forward`, else toward the back, by one place or, with `all_the_way`, to
// the very front or back. An index at or past the end changes nothing.
template <class T>
void move_in_stacking_order(std::vector<T>& list, std::size_t index, bool forward,
                            bool all_the_way) {
    if (index >= list.size()) return;
    T element = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    const std::size_t n = list.size();
    std::size_t place = 0;
    if (forward) {
        place = all_the_way ? n : std::min(index + 1, n);
    } else {
        place = all_the_way || index == 0 ? 0 : index - 1;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), std::move(element));
}

}  // namespace calvix::engine
