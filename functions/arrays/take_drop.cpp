// functions/arrays/take_drop.cpp — TAKE and DROP: the rows and columns kept
// from (or removed at) the start or the end of an array.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "functions/arrays/shape_args.h"
#include "functions/arrays/shape_functions.h"
#include "functions/arrays/whole_args.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

enum class Keep { Take, Drop };

// A stretch of rows or columns: `count` of them from `first`.
struct Lines {
    std::size_t first = 0;
    std::size_t count = 0;
};

// The lines of `size` that a count keeps: none given keeps all; TAKE keeps
// the first t (the last -t when negative) and refuses 0; DROP removes the
// first t (the last -t) and refuses to remove everything.
[[nodiscard]] calvix::Expected<Lines, ErrorKind> kept_lines(std::optional<std::int64_t> t,
                                                            std::size_t size, Keep keep) {
    if (!t) return Lines{0, size};
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(
        *t < 0 ? 0 - static_cast<std::uint64_t>(*t) : static_cast<std::uint64_t>(*t), size));
    Lines lines;
    if (keep == Keep::Take) {
        if (*t == 0) return std::unexpected(ErrorKind::Calc);
        lines = *t > 0 ? Lines{0, n} : Lines{size - n, n};
    } else {
        lines = *t >= 0 ? Lines{n, size - n} : Lines{0, size - n};
    }
    if (lines.count == 0) return std::unexpected(ErrorKind::Calc);
    return lines;
}

[[nodiscard]] calvix::Expected<Lines, ErrorKind> read_lines(Args args, std::size_t pos,
                                                            std::size_t size, Keep keep) {
    const auto t = read_count(args, pos);
    if (!t) return std::unexpected(t.error());
    return kept_lines(*t, size, keep);
}

// Over an array that stands for a larger one (a whole column), the lines
// are the whole's and what is kept of its rest stays its rest.
FnResult take_or_drop(Args given, Keep keep) {
    const std::vector<FunctionArg> args = stored_whole_args(given, 0);
    const calvix::Expected<ArrayView, ErrorKind> array = table_arg(args, 0);
    if (!array) return array.error();
    const Array& a = array->array();
    const auto rows = read_lines(args, 1, a.full_rows(), keep);
    if (!rows) return rows.error();
    const auto cols = read_lines(args, 2, a.full_cols(), keep);
    if (!cols) return cols.error();
    return whole_part(a, rows->first, rows->count, cols->first, cols->count);
}

}  // namespace

Value fn_take(Args args, EvalContext&) {
    return finish_result(take_or_drop(args, Keep::Take));
}

Value fn_drop(Args args, EvalContext&) {
    return finish_result(take_or_drop(args, Keep::Drop));
}

}  // namespace calvix::functions
