// ostrel-libs/print/print.h — the print library's two entry points and the
// records that cross its border. Both calls block (they are meant for
// threads of their own) and report every failure in their result, never by
// throwing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/expected.h"

namespace ostrel::print {

// Sides wanted; PrinterDefault asks for nothing about sides.
enum class Duplex : std::uint8_t { PrinterDefault = 255, Off = 0, LongEdge = 1, ShortEdge = 2 };

// Whether a printer offers two-sided printing at all.
enum class DuplexSupport : std::uint8_t { None = 0, Offered = 1, Undetermined = 2 };

// How the pages of a validated ticket land on sheets.
enum class SheetSides : std::uint8_t { Simplex = 0, Duplex = 1, Undetermined = 2 };

struct PrinterInfo {
    std::string name;
    std::string description;  // the print system's display name, when it has one
    bool is_default = false;
    DuplexSupport duplex_support = DuplexSupport::Undetermined;

    friend bool operator==(const PrinterInfo&, const PrinterInfo&) = default;
};

// One job request; the library reads it for the whole job and never changes it.
struct JobSettings {
    std::string document_name;
    std::optional<std::string> printer;  // none: the system's default printer
    std::uint32_t copies = 1;            // 0 is read as 1, above 999 as 999
    bool collate = true;
    // Pages may be shrunk and centred on the printer's paper instead of
    // requiring paper of the PDF's own size.
    bool fit_to_paper = true;
    bool grayscale = false;
    Duplex duplex = Duplex::PrinterDefault;
};

// Pages done and pages in all, over every job of one submission.
using PrintProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The printers of the print system, sorted by name, each once; empty when
// they cannot be listed.
std::vector<PrinterInfo> discover_printers();

// Prints the PDF: a line saying what was sent, or why nothing was.
[[nodiscard]] calvix::Expected<std::string, std::string> submit_print_job(
    std::span<const std::uint8_t> pdf, const JobSettings& settings,
    const PrintProgress& on_progress);

}  // namespace ostrel::print
