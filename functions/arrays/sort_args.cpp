// functions/arrays/sort_args.cpp — working_array and the option readers.
#include "functions/arrays/sort_args.h"

#include <cmath>

#include "functions/criteria/array_shape.h"
#include "functions/limits.h"
#include "functions/lookup/lookup_args.h"

namespace calvix::functions {

// Turns raw arguments into checked inputs, handing each failure back as an error kind for the
// caller to return. The ragged test comes before the array is lent because array_row cuts spans by
// row number and width without checking that the data reaches that far.
calvix::Expected<ArrayView, ErrorKind> working_array(Args args, std::size_t pos) {
    if (pos < args.size() && is_ragged(args[pos].value)) return std::unexpected(ErrorKind::Value);
    return table_arg(args, pos);
}

calvix::Expected<bool, ErrorKind> logical_option(Args args, std::size_t pos) {
    // Tests only whether the position exists, unlike optional_whole, which asks arg_omitted; a
    // position that is present goes through to_bool.
    if (pos >= args.size()) return false;
    return args[pos].value.to_scalar().to_bool();
}

calvix::Expected<std::optional<std::int64_t>, ErrorKind> optional_whole(Args args,
                                                                        std::size_t pos) {
    if (arg_omitted(args, pos)) return std::optional<std::int64_t>();
    const calvix::Expected<double, ErrorKind> x = arg_number(args, pos);
    if (!x) return std::unexpected(x.error());
    if (!std::isfinite(*x) || std::fabs(*x) > kMaxShapeCount)
        return std::unexpected(ErrorKind::Num);
    return std::optional<std::int64_t>(static_cast<std::int64_t>(std::trunc(*x)));
}

}  // namespace calvix::functions
