// ostrel-libs/print/ticket_delta.h — what the job asks of the printer's
// driver: the job-level settings as a fixed PrintTicket text, the chosen
// paper as a second ticket carrying the printer's own option, and the
// printer's own name for "no scaling".
#pragma once

#include <string>

#include "ostrel-libs/print/paper_match.h"
#include "ostrel-libs/print/print.h"
#include "ostrel-libs/print/schema/print_schema_document.h"

namespace ostrel::print {

// The keyword of a sides request; none when it asks for nothing.
const char* sides_option(Duplex duplex);
std::string delta_ticket_xml(const JobSettings& settings, bool landscape);
std::string media_size_ticket_xml(MediaOption option);
// The first option named None (local part, any namespace) of the
// capabilities' PageScaling features, in document order.
const schema::Option* find_no_scaling_option(const schema::SchemaDocument& capabilities);

}  // namespace ostrel::print
