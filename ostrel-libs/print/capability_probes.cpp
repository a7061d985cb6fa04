// ostrel-libs/print/capability_probes.cpp — the two probes over a
// printer's default PrintCapabilities; every failure to get or read the
// document is an undetermined answer, never an error.
#include "ostrel-libs/print/capability_probes.h"

#include "ostrel-libs/print/schema/print_schema_document.h"
#include "ostrel-libs/print/schema/print_schema_lookup.h"
#include "ostrel-libs/print/src/print_ticket_provider.h"
#include "ostrel-libs/print/utf8_check.h"

namespace ostrel::print {

namespace {

using namespace schema;

TriState yes_if(bool b) {
    return b ? TriState::Yes : TriState::No;
}

// The printer's default capabilities as UTF-8 text, or none.
std::optional<std::string> default_capabilities(Spooler& spooler, const std::string& printer) {
    const auto provider = PrintTicketProvider::open(spooler, printer);
    if (!provider) return std::nullopt;
    auto text = provider->print_capabilities(std::nullopt);
    if (!text || utf8_error(*text)) return std::nullopt;
    return std::move(*text);
}

bool blank(std::string_view s) {
    for (const char c : s)
        if (!(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'))
            return false;
    return true;
}

}  // namespace

CapabilityFlags read_capability_flags(std::string_view capabilities) {
    const auto tree = XmlTree::parse(capabilities);
    if (!tree || !is_psf_element(*tree, tree->root(), "PrintCapabilities")) return {};
    CapabilityFlags flags;
    flags.duplex =
        yes_if(FeatureOptions(*tree, "JobDuplexAllDocumentsContiguously").next().has_value() ||
               FeatureOptions(*tree, "DocumentDuplex").next().has_value());
    flags.colour = TriState::No;
    FeatureOptions colours(*tree, "PageOutputColor");
    while (const auto o = colours.next())
        if (!has_keyword_name(*tree, *o, "Monochrome") &&
            !has_keyword_name(*tree, *o, "Grayscale")) {
            flags.colour = TriState::Yes;
            break;
        }
    flags.collate = TriState::No;
    FeatureOptions collation(*tree, "DocumentCollate");
    while (const auto o = collation.next())
        if (has_keyword_name(*tree, *o, "Collated")) {
            flags.collate = TriState::Yes;
            break;
        }
    return flags;
}

CapabilityFlags printer_capability_flags(Spooler& spooler, const std::string& printer) {
    const auto text = default_capabilities(spooler, printer);
    return text ? read_capability_flags(*text) : CapabilityFlags{};
}

DuplexSupport read_duplex_support(std::string_view capabilities) {
    const auto document = read_schema_document(capabilities, DocumentKind::PrintCapabilities);
    if (!document) return DuplexSupport::Undetermined;
    for (const Feature& f : document->features) {
        if (!f.name.is(kPskNamespace, "JobDuplexAllDocumentsContiguously")) continue;
        for (const Option& o : f.options)
            if (o.name && o.name->local.starts_with("TwoSided")) return DuplexSupport::Offered;
    }
    return DuplexSupport::None;
}

DuplexSupport printer_duplex_support(Spooler& spooler, const std::string& printer) {
    const auto provider = PrintTicketProvider::open(spooler, printer);
    if (!provider) return DuplexSupport::Undetermined;
    const auto text = provider->print_capabilities(std::nullopt);
    return text ? read_duplex_support(*text) : DuplexSupport::Undetermined;
}

std::optional<PrinterDuplexEntry> PrinterDuplexCursor::next_printer_duplex_entry() {
    while (at_ < records_.size()) {
        const std::size_t record = at_++;
        const PrinterRecord& r = records_[record];
        if (blank(r.name)) continue;
        return PrinterDuplexEntry{r.name, printer_duplex_support(spooler_, r.name), record};
    }
    return std::nullopt;
}

std::vector<PrinterDuplexEntry> collect_printer_duplex_entries(
    Spooler& spooler, std::span<const PrinterRecord> records) {
    std::vector<PrinterDuplexEntry> out;
    PrinterDuplexCursor cursor(spooler, records);
    while (auto entry = cursor.next_printer_duplex_entry()) out.push_back(std::move(*entry));
    return out;
}

}  // namespace ostrel::print
