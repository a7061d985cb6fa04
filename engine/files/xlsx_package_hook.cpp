// engine/files/xlsx_package_hook.cpp — the registered xlsx package writer.
#include "engine/files/xlsx_package_hook.h"

#include <atomic>

namespace calvix::engine {

namespace {

// Constant-initialised: no constructor runs before main.
std::atomic<XlsxPackageWriter> registered_writer{nullptr};

}  // namespace

void set_xlsx_package_writer(XlsxPackageWriter writer) noexcept {
    registered_writer.store(writer, std::memory_order_release);
}

XlsxPackageWriter xlsx_package_writer() noexcept {
    return registered_writer.load(std::memory_order_acquire);
}

}  // namespace calvix::engine
