// engine/files/xlsx_package_hook.cpp — the registered xlsx package reader and
// writer.
#include "engine/files/xlsx_package_hook.h"

#include <atomic>

namespace calvix::engine {

namespace {

// Constant-initialised: no constructor runs before main.
std::atomic<XlsxPackageWriter> registered_writer{nullptr};
std::atomic<XlsxPackageReader> registered_reader{nullptr};

}  // namespace

void set_xlsx_package_writer(XlsxPackageWriter writer) noexcept {
    registered_writer.store(writer, std::memory_order_release);
}

XlsxPackageWriter xlsx_package_writer() noexcept {
    return registered_writer.load(std::memory_order_acquire);
}

void set_xlsx_package_reader(XlsxPackageReader reader) noexcept {
    registered_reader.store(reader, std::memory_order_release);
}

XlsxPackageReader xlsx_package_reader() noexcept {
    return registered_reader.load(std::memory_order_acquire);
}

}  // namespace calvix::engine
