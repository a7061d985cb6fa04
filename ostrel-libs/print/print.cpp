// ostrel-libs/print/print.cpp — this version's print library: no print
// system is reached, so nothing is ever reported as printed.
#include "ostrel-libs/print/print.h"

namespace ostrel::print {

std::vector<PrinterInfo> discover_printers() {
    return {};
}

std::expected<std::string, std::string> submit_print_job(std::span<const std::uint8_t>,
                                                         const PrintJobOptions&,
                                                         const PrintProgress&) {
    return std::unexpected(std::string("printing is not available in this version yet"));
}

}  // namespace ostrel::print
