// ostrel-libs/print/ticket_readers.h — two readings of printer documents
// the job writer needs: how a validated ticket puts pages on sheets, and
// the widest unprintable border of the printer's paper. Neither reports an
// error: what cannot be read gives the neutral answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print {

SheetSides read_ticket_sides(std::string_view ticket);
// Microns.
std::optional<std::uint32_t> read_imageable_margin(std::string_view capabilities);
// The margin of the paper the ticket selects, in points; 0 when unknown.
double printable_margin_points(Spooler& spooler, const std::string& printer,
                               std::string_view ticket);

}  // namespace ostrel::print
