// ostrel-libs/print/print_ticket.cpp — merging the job's requests through
// the printer's PrintTicket provider: the printer's own paper for the page,
// the delta ticket with that paper and the printer's own no-scaling option,
// the merge into an empty ticket, and the paper the driver confirmed.
#include "ostrel-libs/print/print_ticket.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ostrel-libs/print/paper_match.h"
#include "ostrel-libs/print/print_filters.h"
#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/src/print_ticket_provider.h"
#include "ostrel-libs/print/ticket_delta.h"
#include "ostrel-libs/print/utf8_check.h"

namespace ostrel::print {

namespace {

// Points as inches with two decimals for messages: 612 gives 8.50.
std::string inches(double points) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", points / 72.0);
    return text;
}

// Everything the job does not ask for comes from the printer's defaults.
std::string empty_ticket() {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<psf:PrintTicket version=\"1\" "
               "xmlns:psf=\"") +
           std::string(schema::kPsfNamespace) + "\" xmlns:xsi=\"" +
           std::string(schema::kXsiNamespace) + "\" xmlns:xsd=\"" +
           std::string(schema::kXsdNamespace) + "\" xmlns:psk=\"" +
           std::string(schema::kPskNamespace) + "\"/>";
}

}  // namespace

// Zero, negative and NaN inputs give 0, and large ones stop at the 32-bit maximum, because
// converting a double out of range to an integer is undefined. For example, 612 points are 215,900
// microns.
std::uint32_t points_to_microns(double points) {
    const double microns = std::round(points * 25400.0 / 72.0);
    if (!(microns > 0)) return 0;
    return microns >= 4'294'967'295.0 ? 4'294'967'295u : static_cast<std::uint32_t>(microns);
}

// Keeps the count within 1 to 999: 0 becomes 1 and 1500 becomes 999.
std::uint32_t expected_copies(std::uint32_t copies) {
    return std::clamp<std::uint32_t>(copies, 1, 999);
}

// Reads the printer's capabilities, builds a delta ticket from the settings, paper and scaling,
// and has the provider merge it. Width and height are in points. Only paper, orientation and
// scaling are confirmed here; the caller must still pass the result to verify_ticket for copies,
// collation, sides and grayscale.
calvix::Expected<MergedTicket, std::string> merge_print_ticket(
    Spooler& spooler, const std::string& printer, const JobSettings& settings, double paper_width,
    double paper_height, bool landscape) {
    auto provider = PrintTicketProvider::open(spooler, printer);
    if (!provider) return std::unexpected(std::string("Failed to open print ticket provider"));
    const auto capabilities_text = provider->print_capabilities(std::nullopt);
    if (!capabilities_text) return std::unexpected(std::string("Cannot get print capabilities"));
    const auto capabilities =
        schema::read_schema_document(*capabilities_text, schema::DocumentKind::PrintCapabilities);
    if (!capabilities) return std::unexpected(std::string("Failed to parse print capabilities"));
    // The provider is released once the capabilities are parsed and opened anew for the merge, so
    // nothing in between may use it.
    provider.reset();

    // The paper: the printer's own option of the page's size, when it has one.
    std::vector<MediaOption> options = collect_media_options(*capabilities);
    // The index found below is applied to options, so entries must keep the same order and length.
    const std::vector<MediaEntry> entries = describe_media_options(options);
    const auto index = match_paper_size(entries, paper_width, paper_height);
    // Without a matching paper the job fails unless pages may be fitted; then no paper is
    // requested and the pages are later scaled to the one in the merged ticket. A 612 × 792 point
    // page is named as 8.50 × 11.00 in the error.
    if (!index && !settings.fit_to_paper)
        return std::unexpected(
            printer + " has no " + inches(paper_width) + " × " + inches(paper_height) +
            " inch paper; choose a paper size it has, or add this one in its driver");

    auto delta = schema::read_schema_document(delta_ticket_xml(settings, landscape),
                                              schema::DocumentKind::PrintTicket);
    if (!delta) return std::unexpected(delta.error());
    // Stays empty when no paper was matched, which leaves the confirmation below without a size to
    // compare with.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> expected;
    if (index) {
        expected = media_option_size(options[*index]);
        auto paper = schema::read_schema_document(media_size_ticket_xml(options[*index]),
                                                  schema::DocumentKind::PrintTicket);
        if (!paper) return std::unexpected(paper.error());
        // Features and parameter initialisers are both carried over, since an option can refer to
        // a parameter whose value is held in an initialiser.
        for (schema::Feature& f : paper->features) delta->features.push_back(std::move(f));
        for (schema::ParameterInit& i : paper->parameter_inits)
            delta->parameter_inits.push_back(std::move(i));
    }
    // The printer's own option replaces any page scaling in the delta; the old entries go first so
    // that the feature is not requested twice. If the printer offers none, the delta keeps what it
    // had.
    if (const schema::Option* none = find_no_scaling_option(*capabilities)) {
        drop_page_scaling(delta->features);
        delta->features.push_back({schema::psk_name("PageScaling"), {}, {*none}, {}});
    }

    provider = PrintTicketProvider::open(spooler, printer);
    if (!provider) return std::unexpected(std::string("Failed to open print ticket provider"));
    auto merged =
        provider->merge_and_validate(empty_ticket(), schema::write_schema_document(*delta));
    if (!merged) return std::unexpected(std::string("Failed to merge print tickets"));
    // The encoding is checked before the ticket is read, so that bad bytes are reported as such.
    if (const auto bad = utf8_error(*merged)) return std::unexpected(*bad);
    // The size returned comes from the merged ticket, as the driver may have settled on another
    // paper than the one requested; the pages are fitted to this size.
    const auto paper = confirm_media_size(*merged, expected, landscape);
    if (!paper) return std::unexpected(paper.error());
    return MergedTicket{std::move(*merged), paper->first, paper->second};
}

}  // namespace ostrel::print
