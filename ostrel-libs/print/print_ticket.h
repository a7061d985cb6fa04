// ostrel-libs/print/print_ticket.h — the job's ticket: its requests merged
// onto the printer's defaults the way a driver does (a request the printer
// cannot honour silently becomes the default), then read back and refused
// when a request did not survive, so that nothing is sent that the printer
// would print differently from what was asked.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

struct MergedTicket {
    SpoolTicket ticket;
    std::uint32_t paper_width = 0;  // microns, as the merged ticket has them
    std::uint32_t paper_height = 0;
};

struct CapabilityFlags {
    TriState duplex = TriState::Undetermined;
    TriState colour = TriState::Undetermined;
    TriState collate = TriState::Undetermined;
};

// Points to microns, halves away from zero.
std::uint32_t points_to_microns(double points);
std::uint32_t expected_copies(std::uint32_t copies);

std::expected<MergedTicket, std::string> merge_print_ticket(
    const std::string& printer, const std::optional<PrinterCapabilities>& capabilities,
    const JobSettings& settings, double paper_width, double paper_height, bool landscape);
// Paper, orientation and scaling of a merged ticket: its paper in microns.
std::expected<std::pair<std::uint32_t, std::uint32_t>, std::string> confirm_media_size(
    const SpoolTicket& ticket, std::optional<std::pair<std::uint32_t, std::uint32_t>> expected,
    bool landscape, bool printer_scales);
// Copies, collation, sides and grayscale of a merged ticket.
std::expected<void, std::string> verify_ticket(const SpoolTicket& ticket,
                                               const JobSettings& settings, std::size_t pages,
                                               const CapabilityFlags& flags);
SheetSides read_ticket_sides(const SpoolTicket& ticket);
CapabilityFlags printer_capability_flags(const std::optional<PrinterCapabilities>& capabilities);
DuplexSupport printer_duplex_support(const std::optional<PrinterCapabilities>& capabilities);
// The widest imageable margin of the ticket's paper, in points; 0 unknown.
double printable_margin_points(const SpoolTicket& ticket);

}  // namespace ostrel::print
