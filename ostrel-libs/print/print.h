// ostrel-libs/print/print.h — the print library's two entry points. Both
// block (they are meant for threads of their own) and report every failure
// in their result, never by throwing.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ostrel::print {

enum class Duplex : std::uint8_t { PrinterDefault = 255, Off = 0, LongEdge = 1, ShortEdge = 2 };

struct PrinterInfo {
    std::string name;
    std::string description;
    bool is_default = false;

    friend bool operator==(const PrinterInfo&, const PrinterInfo&) = default;
};

struct PrintJobOptions {
    std::string document_name;
    std::string printer;
    std::uint32_t copies = 1;
    Duplex duplex = Duplex::PrinterDefault;
    bool grayscale = false;
    // Fit every page to the printer's paper; rotate pages to its orientation.
    bool fit_to_paper = true;
    bool auto_rotate = true;
    // Page ranges to print (first and last page, 1-based); empty: all pages.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> page_ranges;
};

// A progress report: pages sent so far and the page count.
using PrintProgress = std::function<void(std::uint32_t sent, std::uint32_t total)>;

// The printers of the system, sorted by name; empty when enumeration fails.
std::vector<PrinterInfo> discover_printers();

// Prints the PDF with the options: a receipt text, or why not.
[[nodiscard]] std::expected<std::string, std::string> submit_print_job(
    std::span<const std::uint8_t> pdf, const PrintJobOptions& options,
    const PrintProgress& progress);

}  // namespace ostrel::print
