// ui/host/panic_hook.h — what the process does with an internal error that
// nothing caught: it is logged as "internal error: …" (or written to
// standard error when the logger would drop it) before the process ends.
#pragma once

#include <string>
#include <string_view>

namespace calvix::ui {

// Reports an internal error: an error line for target "Tessary" when the
// installed logger lets it through, else "tessary: internal error: …" on
// standard error.
void report_internal_error(std::string_view description);

// The line written to standard error when the logger would drop the report.
std::string internal_error_fallback_line(std::string_view description);

// Installs the terminate handler that reports an uncaught exception before
// the process ends.
void install_panic_hook();

}  // namespace calvix::ui
