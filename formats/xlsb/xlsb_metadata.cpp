// formats/xlsb/xlsb_metadata.cpp — content types and relationships of XLSB
// packages.
#include "formats/xlsb/xlsb_metadata.h"

#include <array>
#include <unordered_set>

#include "core/unicode.h"
#include "formats/shared/part_name.h"
#include "formats/shared/xml/ns_xml_reader.h"
#include "formats/xlsb/xlsb_records.h"

namespace calvix::xlsx {

namespace {

constexpr std::string_view kContentTypesNs =
    "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr std::string_view kRelationshipsNs =
    "http://schemas.openxmlformats.org/package/2006/relationships";
// Each prefix ends in a slash, so what remains after removal is the bare kind, such as "worksheet"
// or "sharedStrings". The same kind written under different prefixes therefore compares equal in
// the callers.
constexpr std::array<std::string_view, 3> kTypePrefixes{
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/",
    "http://schemas.microsoft.com/office/2006/relationships/",
};

std::string short_type(std::string_view uri) {
    for (const std::string_view prefix : kTypePrefixes)
        if (uri.starts_with(prefix)) return std::string(uri.substr(prefix.size()));
    // The marker keeps an unknown URI from passing for a known kind: a Type that is just
    // "worksheet" becomes "unsupported:worksheet" and matches no comparison.
    return "unsupported:" + std::string(uri);
}

bool eq_ascii_nocase(std::string_view a, std::string_view b) {
    return ascii_lower(a) == ascii_lower(b);
}

}  // namespace

// The returned view points into this element's own string, so it must not outlive the element or a
// change to its attributes.
std::optional<std::string_view> MetadataElement::attr(std::string_view attr_name) const {
    for (const auto& [n, v] : attributes)
        if (n == attr_name) return std::string_view(v);
    return std::nullopt;
}

// Reads the XML as a flat list: the root is checked, its direct children in `ns` are kept with
// their attributes, and deeper elements and text inside the root are passed over. Any error
// discards the whole list.
calvix::Expected<std::vector<MetadataElement>, XlsxError> read_package_metadata(
    std::string_view bytes, std::string_view ns, std::string_view root) {
    NsXmlReader reader(bytes);
    std::vector<MetadataElement> elements;
    bool root_seen = false;
    while (true) {
        auto event = reader.next();
        if (!event) return std::unexpected(std::move(event.error()));
        switch (*event) {
            case NsXmlReader::Event::Start: {
                const std::size_t depth = reader.depth();  // this element included
                // Depth 1 can occur again after the root has closed, so `root_seen` is what
                // refuses a second root element.
                if (depth == 1) {
                    if (root_seen || reader.uri() != ns || reader.local() != root)
                        return std::unexpected(xlsb_error("invalid package metadata root"));
                    root_seen = true;
                } else if (depth == 2 && reader.uri() == ns) {
                    // Children from other namespaces are left out without an error, as are all
                    // elements below depth 2.
                    MetadataElement e;
                    e.name = std::string(reader.local());
                    // Dropping prefixed names means that an attribute such as "x:Id" cannot stand
                    // in for "Id". Namespace declarations written with a prefix go the same way.
                    for (const NsXmlReader::Attribute& a : reader.attributes())
                        if (a.qname.find(':') == std::string_view::npos)
                            e.attributes.emplace_back(std::string(a.qname), a.value);
                    elements.push_back(std::move(e));
                }
                // Applies to each start tag, including foreign and ignored elements, so content
                // that is not kept still counts towards the nesting limit.
                if (depth > kMaxXlsbMetadataDepth)
                    return std::unexpected(xlsb_error("package metadata is nested too deeply"));
                break;
            }
            case NsXmlReader::Event::End:
                break;
            case NsXmlReader::Event::UnmatchedEnd:
                return std::unexpected(xlsb_error("unexpected metadata end"));
            case NsXmlReader::Event::Text:
                // White space before and after the root is allowed; other text there is an error.
                if (reader.depth() == 0 && !trim_white_space(reader.text()).empty())
                    return std::unexpected(xlsb_error("text outside package metadata"));
                break;
            case NsXmlReader::Event::Doctype:
                return std::unexpected(xlsb_error("DOCTYPE in package metadata is unsupported"));
            // Both events end the input, and both are judged by the same test: the root must have
            // been seen and closed. Empty input therefore fails here, as does a part cut off
            // inside an element.
            case NsXmlReader::Event::NeedMore:
            case NsXmlReader::Event::Done:
                if (!root_seen || reader.depth() != 0)
                    return std::unexpected(xlsb_error("incomplete package metadata"));
                return elements;
        }
    }
}

calvix::Expected<std::vector<MetadataElement>, XlsxError> read_xlsb_content_types(
    Package& package) {
    // The result has two layers: an error when reading fails, and an empty optional inside a
    // success when the part is absent. Each needs its own test before `**bytes`.
    auto bytes = package.read_part("[Content_Types].xml", kMaxXlsbMetadataBytes);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (!*bytes) return std::unexpected(xlsb_error("missing content types"));
    return read_package_metadata(**bytes, kContentTypesNs, "Types");
}

// Derives the name of the relationships part from the source. "/xl/workbook.bin" loses its leading
// slash, splits into folder "xl" and file "workbook.bin", and gives "xl/_rels/workbook.bin.rels".
// An empty source has no folder and gives "_rels/.rels". A missing part is an error, not an empty
// list.
calvix::Expected<std::vector<XlsbRelationship>, XlsxError> read_xlsb_relationships(
    Package& package, std::string_view source) {
    std::string_view name = source;
    while (name.starts_with('/')) name.remove_prefix(1);
    const std::size_t slash = name.rfind('/');
    // No folder is kept apart from a named one, because the value is also the base for resolving
    // targets below. With leading slashes gone, a folder found here is never empty. It is a view
    // into `source`.
    const std::optional<std::string_view> folder =
        slash == std::string_view::npos ? std::nullopt : std::optional(name.substr(0, slash));
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::string rels = folder ? std::string(*folder) + "/_rels/" + std::string(file) + ".rels"
                                    : "_rels/" + std::string(file) + ".rels";
    auto bytes = package.read_part(rels, kMaxXlsbMetadataBytes);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (!*bytes)
        return std::unexpected(
            xlsb_error_owned("missing relationships for " + std::string(source)));
    auto elements = read_package_metadata(**bytes, kRelationshipsNs, "Relationships");
    if (!elements) return std::unexpected(std::move(elements.error()));
    std::vector<XlsbRelationship> out;
    // IDs are compared exactly, so "rId1" and "RID1" are two different ones. Refusing repeats lets
    // callers look up an ID and stop at the first hit.
    std::unordered_set<std::string> ids;
    for (const MetadataElement& e : *elements) {
        if (e.name != "Relationship") continue;
        XlsbRelationship r;
        const std::optional<std::string_view> id = e.attr("Id");
        if (!id || id->empty()) return std::unexpected(xlsb_error("relationship has no ID"));
        if (!ids.emplace(*id).second)
            return std::unexpected(xlsb_error("duplicate relationship ID"));
        r.id = std::string(*id);
        const std::optional<std::string_view> type = e.attr("Type");
        if (!type) return std::unexpected(xlsb_error("relationship has no type"));
        r.rel_type = short_type(*type);
        const std::optional<std::string_view> target = e.attr("Target");
        if (!target) return std::unexpected(xlsb_error("relationship has no target"));
        // Only the exact value "External" counts; an absent `TargetMode` or any other value means
        // internal.
        r.external = e.attr("TargetMode") == "External";
        // An external target is kept as written. An internal one is resolved against the source's
        // folder, so callers can pass it straight on as a part name.
        r.target = r.external ? std::string(*target) : resolve_part_target(folder, *target);
        out.push_back(std::move(r));
    }
    return out;
}

// Looks for an override naming the part, then for a default by extension. A matching override is
// final: if its type is wrong, the defaults are not tried.
calvix::Expected<void, XlsxError> check_content_type(const std::vector<MetadataElement>& types,
                                                     std::string_view part,
                                                     std::string_view expected) {
    const MetadataElement* chosen = nullptr;
    // Both names go through `part_key`, so they are compared in the same form and not as written.
    const std::string key = part_key(part);
    for (const MetadataElement& e : types) {
        if (e.name != "Override") continue;
        const std::optional<std::string_view> name = e.attr("PartName");
        if (name && part_key(*name) == key) {
            chosen = &e;
            break;
        }
    }
    if (!chosen) {
        // "xl/workbook.bin" gives "bin"; a name without a dot is used whole. The comparison below
        // ignores ASCII case, so a default for "BIN" also applies.
        const std::size_t dot = part.rfind('.');
        const std::string_view extension =
            dot == std::string_view::npos ? part : part.substr(dot + 1);
        for (const MetadataElement& e : types) {
            if (e.name != "Default") continue;
            const std::optional<std::string_view> ext = e.attr("Extension");
            if (ext && eq_ascii_nocase(*ext, extension)) {
                chosen = &e;
                break;
            }
        }
    }
    // No matching entry and an entry without `ContentType` both end up as no type, and so in the
    // same error.
    const std::optional<std::string_view> type =
        chosen ? chosen->attr("ContentType") : std::nullopt;
    // The macro-enabled type is accepted only when a workbook is expected; shared strings and
    // worksheets must match their type exactly.
    if (type &&
        (*type == expected || (expected == kXlsbWorkbookType &&
                               *type == "application/vnd.ms-excel.sheet.binary.macroEnabled.main")))
        return {};
    return std::unexpected(
        xlsb_error_owned("wrong or missing content type for " + std::string(part)));
}

// For parts the import cannot do without: absence becomes an error naming the part. The content is
// moved into a string that the caller owns.
calvix::Expected<std::string, XlsxError> read_required_part(Package& package,
                                                            std::string_view part) {
    auto bytes = package.read_part(part, kMaxPartBytes);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    if (!*bytes) return std::unexpected(xlsb_error_owned("missing part " + std::string(part)));
    return std::move(**bytes);
}

// Uses the same opening checks as `import_xlsb_workbook` but reads only the metadata, not the
// workbook part itself. A true result therefore does not promise that the import succeeds.
bool is_xlsb_package(std::string_view bytes) noexcept {
    try {
        auto package = Package::open(bytes);
        if (!package) return false;
        auto types = read_xlsb_content_types(*package);
        if (!types) return false;
        auto rels = read_xlsb_relationships(*package, "");
        if (!rels) return false;
        const XlsbRelationship* workbook = nullptr;
        for (const XlsbRelationship& r : *rels) {
            if (r.rel_type != "officeDocument") continue;
            // A second officeDocument relationship makes the answer false, matching the import's
            // rule of exactly one.
            if (workbook) return false;
            workbook = &r;
        }
        // The order matters: the pointer is tested before it is used, and an external target never
        // reaches the content type lookup.
        return workbook && !workbook->external &&
               check_content_type(*types, workbook->target, kXlsbWorkbookType).has_value();
    } catch (...) {
        // The function is `noexcept`, so an escaping exception, such as a failed allocation, would
        // end the program. Here it becomes a plain no.
        return false;
    }
}

}  // namespace calvix::xlsx
