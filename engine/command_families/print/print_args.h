// engine/command_families/print/print_args.h — parse_print_args: the arguments the print
// commands share (sheets, range, fitToPage).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "core/expected.h"
#include "engine/command_families/print/print_layout.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

// Defaults for parameters that are not an object; an invalid `sheets` or
// `range` is an invalid-parameters error whose subject is `command`.
calvix::Expected<PrintArgs, CommandError> parse_print_args(const nlohmann::json& params,
                                                           std::string_view command);

}  // namespace calvix::engine
