// functions/lookup/rest_vector.cpp — rest_vector.
#include "functions/lookup/rest_vector.h"

namespace calvix::functions {

// Copies one line of the stored block and appends a single copy of the rest, so 3 stored and 5
// further elements give a compact line of 4 and a total of 8.
std::optional<RestVector> rest_vector(const Array& a, bool down, std::size_t index) {
    const std::size_t stored = down ? a.rows : a.cols;
    const std::size_t more = down ? a.more_rows : a.more_cols;
    // A block whose data does not fill rows x cols is refused too; search_rest and match then
    // write the whole out instead.
    if (more == 0 || index >= (down ? a.cols : a.rows) || a.data.size() != a.rows * a.cols)
        return std::nullopt;
    RestVector line;
    line.total = stored + more;
    line.compact.reserve(stored + 1);
    for (std::size_t i = 0; i < stored; ++i)
        line.compact.push_back(down ? a.element(i, index) : a.element(index, i));
    line.compact.push_back(a.rest());
    return line;
}

}  // namespace calvix::functions
