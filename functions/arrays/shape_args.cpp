// functions/arrays/shape_args.cpp — read_shape, read_count, read_pad.
#include "functions/arrays/shape_args.h"

#include <cmath>

#include "core/limits.h"
#include "functions/limits.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// The truncated number at `pos`, or 1 when the position is absent or omitted.
[[nodiscard]] calvix::Expected<double, ErrorKind> size_at(Args args, std::size_t pos) {
    if (arg_omitted(args, pos)) return 1.0;
    const calvix::Expected<double, ErrorKind> x = arg_number(args, pos);
    if (!x) return x;
    return std::trunc(*x);
}

// Sizes arrive already truncated, so -0.5 has become negative zero, which is not below 0 and
// passes here; read_shape then answers #CALC!, while -1 is refused with #VALUE!.
bool refused(double size) noexcept {
    return !std::isfinite(size) || size < 0;
}

}  // namespace

calvix::Expected<Shape, ErrorKind> read_shape(Args args) {
    const calvix::Expected<double, ErrorKind> rows = size_at(args, 0);
    if (!rows) return std::unexpected(rows.error());
    const calvix::Expected<double, ErrorKind> cols = size_at(args, 1);
    if (!cols) return std::unexpected(cols.error());
    // Both sizes are tested here before either is tested for zero, so 0 rows with -1 columns gives
    // #VALUE!, not #CALC!.
    if (refused(*rows) || refused(*cols)) return std::unexpected(ErrorKind::Value);
    if (*rows == 0 || *cols == 0) return std::unexpected(ErrorKind::Calc);
    // The limits are applied while the sizes are still doubles, because converting a double too
    // large for size_t is undefined.
    if (*rows > kMaxRows || *cols > kMaxCols) return std::unexpected(ErrorKind::Num);
    const Shape shape{static_cast<std::size_t>(*rows), static_cast<std::size_t>(*cols)};
    if (!result_cells(shape.rows, shape.cols)) return std::unexpected(ErrorKind::Num);
    return shape;
}

calvix::Expected<std::optional<std::int64_t>, ErrorKind> read_count(Args args, std::size_t pos) {
    if (arg_omitted(args, pos)) return std::nullopt;
    const calvix::Expected<double, ErrorKind> x = arg_number(args, pos);
    if (!x) return std::unexpected(x.error());
    // The bound applies before truncation and keeps the conversion within int64_t. NaN needs the
    // isfinite test, since it compares false with the bound. A count of -2.7 becomes -2.
    if (!std::isfinite(*x) || std::fabs(*x) > kMaxShapeCount)
        return std::unexpected(ErrorKind::Num);
    return static_cast<std::int64_t>(std::trunc(*x));
}

Value read_pad(Args args, std::size_t pos) {
    if (arg_omitted(args, pos)) return Value::error(ErrorKind::NA);
    return args[pos].value.to_scalar();
}

}  // namespace calvix::functions
