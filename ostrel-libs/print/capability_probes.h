// ostrel-libs/print/capability_probes.h — what a printer's default
// capabilities say it offers: whether it has a duplex setting, a colour
// option and a Collated option (for the ticket checks), and whether it can
// print two-sided (for the printer list).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

struct CapabilityFlags {
    TriState duplex = TriState::Undetermined;
    TriState colour = TriState::Undetermined;
    TriState collate = TriState::Undetermined;
};

CapabilityFlags read_capability_flags(std::string_view capabilities);
CapabilityFlags printer_capability_flags(Spooler& spooler, const std::string& printer);
// From the structured reading of the capabilities: a job-level duplex
// option whose local name starts with "TwoSided".
DuplexSupport read_duplex_support(std::string_view capabilities);
DuplexSupport printer_duplex_support(Spooler& spooler, const std::string& printer);

struct PrinterDuplexEntry {
    std::string name;
    DuplexSupport duplex_support = DuplexSupport::Undetermined;
    std::size_t record = 0;  // where its record is among those walked
};

// Walks printer records forward, passing over blank names.
class PrinterDuplexCursor {
  public:
    PrinterDuplexCursor(Spooler& spooler, std::span<const PrinterRecord> records)
        : spooler_(spooler), records_(records) {}
    std::optional<PrinterDuplexEntry> next_printer_duplex_entry();

  private:
    Spooler& spooler_;
    std::span<const PrinterRecord> records_;
    std::size_t at_ = 0;
};

std::vector<PrinterDuplexEntry> collect_printer_duplex_entries(
    Spooler& spooler, std::span<const PrinterRecord> records);

}  // namespace ostrel::print
