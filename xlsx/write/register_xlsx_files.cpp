// xlsx/write/register_xlsx_files.cpp — the engine's view of the package writer.
#include "xlsx/write/register_xlsx_files.h"

#include "engine/files/xlsx_package_hook.h"
#include "xlsx/write/xlsx_package_writer.h"

namespace calvix::xlsx {

namespace {

// Adapts write_xlsx_package to the form the engine takes: an error is reduced to its display text,
// and the bytes and the left-out list are moved into the engine's own result type.
// register_xlsx_files hands the adapter's address to the engine.
std::expected<engine::WrittenPackage, std::string> write_for_engine(const model::Workbook& workbook,
                                                                    engine::WorkbookFlavor flavor,
                                                                    std::string_view file_name) {
    auto written = write_xlsx_package(workbook, flavor, file_name);
    if (!written) return std::unexpected(written.error().display());
    return engine::WrittenPackage{std::move(written->bytes), std::move(written->left_out)};
}

}  // namespace

void register_xlsx_files() noexcept {
    engine::set_xlsx_package_writer(&write_for_engine);
}

}  // namespace calvix::xlsx
