// ostrel-libs/print/ticket_delta.cpp — the delta template and the paper
// ticket. Every value put into the template is a keyword or a decimal
// number, so nothing in it needs escaping.
#include "ostrel-libs/print/ticket_delta.h"

#include "ostrel-libs/print/print_ticket.h"
#include "ostrel-libs/print/schema/print_schema_lookup.h"

namespace ostrel::print {

namespace {

// Turns the job's settings into ticket text and the chosen paper into a second ticket, and looks
// up the printer's no-scaling option. The text is put together in a fixed order, with a feature
// line left out where the settings ask for nothing. The paper goes through the schema writer
// instead, since its names and values come from the printer. Here the line break leads the line,
// so whatever is appended before must not end in one.
std::string feature_line(const char* feature, const char* option) {
    return std::string("\n <psf:Feature name=\"psk:") + feature +
           "\"><psf:Option name=\"psk:" + option + "\"/></psf:Feature>";
}

}  // namespace

// The strings are literals, so the pointer stays valid. A caller must test for null before using
// the keyword.
const char* sides_option(Duplex duplex) {
    switch (duplex) {
        case Duplex::Off:
            return "OneSided";
        case Duplex::LongEdge:
            return "TwoSidedLongEdge";
        case Duplex::ShortEdge:
            return "TwoSidedShortEdge";
        default:
            return nullptr;  // the printer's default stays
    }
}

// The root declares all four namespaces because the lines below use their prefixes; without one of
// them the ticket would not be well-formed with namespaces.
std::string delta_ticket_xml(const JobSettings& settings, bool landscape) {
    std::string x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<psf:PrintTicket version=\"1\" xmlns:psf=\"";
    x += schema::kPsfNamespace;
    x += "\" xmlns:psk=\"";
    x += schema::kPskNamespace;
    x += "\" xmlns:xsi=\"";
    x += schema::kXsiNamespace;
    x += "\" xmlns:xsd=\"";
    x += schema::kXsdNamespace;
    x += "\">\n <psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
         "xsi:type=\"xsd:integer\">";
    // The bounded count, not the raw one: 0 becomes 1 and 1000 becomes 999.
    x += std::to_string(expected_copies(settings.copies));
    x += "</psf:Value></psf:ParameterInit>";
    x += feature_line("DocumentCollate", settings.collate ? "Collated" : "Uncollated");
    if (const char* sides = sides_option(settings.duplex))
        x += feature_line("JobDuplexAllDocumentsContiguously", sides);
    if (settings.grayscale) x += feature_line("PageOutputColor", "Monochrome");
    x += feature_line("PageScaling", "None");
    x += feature_line("PageOrientation", landscape ? "Landscape" : "Portrait");
    x += "\n</psf:PrintTicket>";
    return x;
}

std::string media_size_ticket_xml(MediaOption option) {
    schema::SchemaDocument ticket;
    ticket.kind = schema::DocumentKind::PrintTicket;
    // The option's properties may refer to parameters by name, so its initialisers go into the
    // same ticket; otherwise such a reference would have no value.
    ticket.features.push_back(
        {schema::psk_name("PageMediaSize"), {}, {std::move(option.option)}, {}});
    ticket.parameter_inits = std::move(option.inits);
    return schema::write_schema_document(ticket);
}

// The result points into capabilities and is valid as long as that document is kept unchanged.
const schema::Option* find_no_scaling_option(const schema::SchemaDocument& capabilities) {
    for (const schema::Feature& f : capabilities.features) {
        // Goes on past a PageScaling feature that has no None, since a later one may have it.
        if (!f.name.is(schema::kPskNamespace, "PageScaling")) continue;
        for (const schema::Option& o : f.options)
            if (o.name && o.name->local == "None") return &o;
    }
    return nullptr;
}

}  // namespace ostrel::print
