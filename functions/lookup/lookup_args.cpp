// functions/lookup/lookup_args.cpp — lookup_value_arg, table_arg.
#include "functions/lookup/lookup_args.h"

namespace calvix::functions {

calvix::Expected<Value, ErrorKind> lookup_value_arg(Args args, std::size_t pos) {
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    // Reduced to a scalar before the error test, so an error in an array's first element also ends
    // the call.
    Value v = args[pos].value.to_scalar();
    if (v.is_error()) return std::unexpected(v.as_error());
    return v;
}

calvix::Expected<ArrayView, ErrorKind> table_arg(Args args, std::size_t pos) {
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    const Value& v = args[pos].value;
    // Only an argument that is itself an error stops here; error elements inside an array stay in
    // the table.
    if (v.is_error()) return std::unexpected(v.as_error());
    return value_as_array(v);
}

}  // namespace calvix::functions
