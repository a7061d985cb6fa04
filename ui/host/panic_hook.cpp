// ui/host/panic_hook.cpp — reporting an uncaught exception before the
// process ends.
#include "ui/host/panic_hook.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "ui/host/log.h"

namespace calvix::ui {

namespace {

// Reports an exception that reaches std::terminate and then aborts the process. install_panic_hook
// registers the handler, which describes the current exception and passes the text to
// report_internal_error. That uses the logger if its filter admits errors for the target,
// otherwise standard error directly.
std::string current_exception_description() {
    const std::exception_ptr current = std::current_exception();
    if (!current) return "terminate called without an active exception";
    try {
        // Rethrowing is how a held exception's type can be examined; both outcomes are caught
        // here, so nothing escapes into the handler.
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return std::string("uncaught exception: ") + e.what();
    } catch (...) {
        return "uncaught exception of an unknown type";
    }
}

[[noreturn]] void terminate_handler() {
    report_internal_error(current_exception_description());
    std::abort();  // a terminate handler may not return
}

}  // namespace

std::string internal_error_fallback_line(std::string_view description) {
    return "tessary: internal error: " + std::string(description) + "\n";
}

void report_internal_error(std::string_view description) {
    Logger* logger = installed_logger();
    // Asked beforehand because log_record drops a filtered record without telling its caller.
    if (logger && log_enabled(*logger, LogLevel::Error, "Tessary")) {
        log_record(*logger, LogLevel::Error, "Tessary",
                   "internal error: " + std::string(description));
        return;
    }
    const std::string line = internal_error_fallback_line(description);
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

void install_panic_hook() {
    std::set_terminate(&terminate_handler);
}

}  // namespace calvix::ui
