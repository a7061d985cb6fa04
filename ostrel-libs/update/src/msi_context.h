// ostrel-libs/update/src/msi_context.h — the runner for short-lived helper
// processes with a time limit, which the installer-context lookup of
// registered installations uses. Registered installations do not arise on
// this platform, so only the runner itself is built here.
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "core/expected.h"

namespace ostrel::update {

// Runs `argv` (program first) with standard input on the null device; gives
// its standard output, or an error text naming the job by `label`. A child
// still running at `limit` is killed.
calvix::Expected<std::string, std::string> run_with_time_limit(std::span<const std::string> argv,
                                                               std::string_view label,
                                                               std::chrono::nanoseconds limit);

}  // namespace ostrel::update
