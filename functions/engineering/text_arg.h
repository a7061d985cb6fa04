// functions/engineering/text_arg.h — reading a text argument without copying
// it (private to the engineering functions).
#pragma once

#include <string>
#include <string_view>

#include "core/expected.h"
#include "functions/args.h"

namespace calvix::functions {

// The argument as arg_text reads it, but a Text value (the usual case) is
// lent in place rather than copied, which matters when a long text is read
// once per element of a lifted call. Other values are converted into
// `storage`, which must outlive the view.
[[nodiscard]] inline calvix::Expected<std::string_view, ErrorKind> arg_text_view(
    Args args, std::size_t pos, std::string& storage) {
    if (pos < args.size() && args[pos].value.is_text()) return args[pos].value.as_text();
    calvix::Expected<std::string, ErrorKind> text = arg_text(args, pos);
    if (!text) return std::unexpected(text.error());
    storage = std::move(*text);
    return std::string_view(storage);
}

}  // namespace calvix::functions
