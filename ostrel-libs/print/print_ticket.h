// ostrel-libs/print/print_ticket.h — the job's ticket: the job's requests
// merged by the printer's PrintTicket provider into an empty ticket (a
// request the printer cannot honour silently becomes its default), then
// read back and refused when a request did not survive, so that nothing is
// sent that the printer would print differently from what was asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "ostrel-libs/print/capability_probes.h"
#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

struct MergedTicket {
    std::string ticket;             // the merged PrintTicket as the provider wrote it
    std::uint32_t paper_width = 0;  // microns, as the merged ticket has them
    std::uint32_t paper_height = 0;
};

// Points to microns, halves away from zero.
std::uint32_t points_to_microns(double points);
std::uint32_t expected_copies(std::uint32_t copies);

calvix::Expected<MergedTicket, std::string> merge_print_ticket(Spooler& spooler,
                                                               const std::string& printer,
                                                               const JobSettings& settings,
                                                               double paper_width,
                                                               double paper_height, bool landscape);
// Paper, orientation and scaling of a merged ticket: its paper in microns.
calvix::Expected<std::pair<std::uint32_t, std::uint32_t>, std::string> confirm_media_size(
    std::string_view ticket, std::optional<std::pair<std::uint32_t, std::uint32_t>> expected,
    bool landscape);
// Copies, collation, sides and grayscale of a merged ticket.
calvix::Expected<void, std::string> verify_ticket(std::string_view ticket,
                                                  const JobSettings& settings, std::size_t pages,
                                                  const CapabilityFlags& flags);

}  // namespace ostrel::print
