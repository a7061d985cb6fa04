// ostrel-libs/print/src/print_ticket_provider.h — stands in for a printer's
// PrintTicket provider, over what the print system reports of the printer:
// its capabilities as a PrintCapabilities document, a delta merged into a
// base ticket and validated the way a driver does it (a request the printer
// cannot honour becomes its default, anything not asked is filled in with
// the defaults), and a validated ticket turned into the print system's own
// job options. The job side only ever sees Print Schema documents.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/print/schema/print_schema_document.h"
#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

// The namespace of the option names that are the print system's own
// keywords rather than Print Schema ones.
inline constexpr std::string_view kPrintSystemNamespace = "urn:ostrel:print:cups";

// One setting of the printer as a feature: each of the print system's
// choices as an option, and which one the printer takes by default.
struct PrinterFeature {
    schema::QName name;
    std::vector<std::pair<std::string, schema::Option>> choices;  // print system's value, option
    std::size_t default_choice = 0;
};

// The printer's settings as features, in the order its capabilities list
// them; the paper comes first.
std::vector<PrinterFeature> printer_features(const PrinterCapabilities& capabilities);
// The capabilities document; its imageable area is that of `paper` (the
// print system's paper name), or of the default paper.
schema::SchemaDocument capabilities_document(const PrinterCapabilities& capabilities,
                                             const std::optional<std::string>& paper);

class PrintTicketProvider {
  public:
    // None when the print system cannot say what the printer offers.
    static std::optional<PrintTicketProvider> open(Spooler& spooler, const std::string& printer);
    explicit PrintTicketProvider(PrinterCapabilities capabilities);

    // The printer's defaults, or the configuration the ticket selects.
    calvix::Expected<std::string, std::string> print_capabilities(
        const std::optional<std::string_view>& ticket) const;
    // The delta merged into the base at job scope, then validated.
    calvix::Expected<std::string, std::string> merge_and_validate(std::string_view base,
                                                                  std::string_view delta) const;
    // The print system's options for a validated ticket.
    calvix::Expected<SpoolTicket, std::string> spool_ticket(std::string_view ticket) const;

  private:
    PrinterCapabilities capabilities_;
    std::vector<PrinterFeature> features_;
};

}  // namespace ostrel::print
