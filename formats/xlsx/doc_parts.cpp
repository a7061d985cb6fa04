// formats/xlsx/doc_parts.cpp — persons, document properties and the VBA project.
#include "formats/xlsx/doc_parts.h"

#include <cstring>
#include <vector>

#include "formats/shared/content_types.h"
#include "formats/shared/part_name.h"
#include "formats/xlsx/import_ops.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// Finds each part through a relationship and copies what it holds into the context or the
// workbook. Persons and properties go through quiet_xml_part, so trouble with those parts leaves
// the targets untouched and unreported. The VBA project is checked more strictly: whenever one is
// referenced but not kept, a note is written and macros_dropped is set, and only an oversized part
// becomes an error.
std::string child_text(const XmlElement& e, std::string_view name) {
    const XmlElement* c = e.child(name);
    return c ? c->text : std::string();
}

// The part's tree; none when absent, unreadable or damaged (no note).
std::optional<XmlElement> quiet_xml_part(XlsxReadContext& ctx,
                                         std::span<const PartRelationship> rels,
                                         std::string_view kind) {
    const PartRelationship* rel = find_relationship(rels, kind);
    if (!rel) return std::nullopt;
    auto root = ctx.package.read_xml_part(rel->target);
    // The result has two layers, a read that may fail and a tree that may be absent. Both must be
    // tested before the double dereference below.
    if (!root || !*root) return std::nullopt;
    return std::move(**root);
}

constexpr std::string_view kVbaProjectType = "application/vnd.ms-office.vbaProject";
constexpr std::string_view kNotAProjectNote =
    "macros (VBA project) point at a part that is not a VBA project and were dropped";

}  // namespace

void read_persons(XlsxReadContext& ctx, std::span<const PartRelationship> workbook_rels) {
    const auto root = quiet_xml_part(ctx, workbook_rels, "person");
    if (!root) return;
    for (const XmlElement& p : root->children) {
        if (p.name != "person") continue;
        const auto id = p.attr("id");
        const auto name = p.attr("displayName");
        // Needs both attributes. A later person with the same id replaces the earlier name.
        if (id && name) ctx.persons[std::string(*id)] = std::string(*name);
    }
}

void read_document_properties(XlsxReadContext& ctx, std::span<const PartRelationship> package_rels,
                              model::Workbook& workbook) {
    if (const auto core = quiet_xml_part(ctx, package_rels, "core-properties")) {
        model::DocProps& props = workbook.props.write();
        // When the part exists, each field is overwritten, and a child that is absent makes its
        // field empty.
        props.title = child_text(*core, "title");
        props.subject = child_text(*core, "subject");
        props.author = child_text(*core, "creator");
        props.keywords = child_text(*core, "keywords");
        props.description = child_text(*core, "description");
    }
    if (const auto app = quiet_xml_part(ctx, package_rels, "extended-properties")) {
        workbook.props.write().company = child_text(*app, "Company");
    }
}

calvix::Expected<void, XlsxError> read_vba_project(XlsxReadContext& ctx, const ContentTypes& types,
                                                   std::span<const PartRelationship> workbook_rels,
                                                   model::Workbook& workbook) {
    const PartRelationship* rel = find_relationship(workbook_rels, "vbaProject");
    // A workbook without macros is the ordinary case, so there is no note and macros_dropped stays
    // as it was.
    if (!rel) return {};
    // Only a project is kept as the project: a relationship aimed at the
    // workbook part or any other would have the next save write that part's
    // bytes out as xl/vbaProject.bin. The package's content type tells; a
    // part it gives none must be a compound file, as every project is.
    const std::string* type = content_type_of(types, part_key(rel->target));
    // A part declared as some other type is turned away before its bytes are read. A null type
    // means the package declares none, and the decision waits for the signature test.
    if (type && *type != kVbaProjectType) {
        ctx.note(kNotAProjectNote);
        ctx.macros_dropped = true;
        return {};
    }
    auto bytes = ctx.package.read_part(rel->target, ctx.package.limits().max_part_bytes);
    if (!bytes) {
        // Only this error reaches the caller; other read failures cost the macros but not the
        // import.
        if (bytes.error().kind == XlsxError::Kind::TooLarge) {
            return std::unexpected(std::move(bytes.error()));
        }
        ctx.note("macros (VBA project) could not be read and were dropped: " +
                 bytes.error().display());
        ctx.macros_dropped = true;
        return {};
    }
    // The read succeeded but found no part, which is distinct from a part with zero bytes.
    if (!*bytes) {
        ctx.note("macros (VBA project) reference a missing part and were dropped");
        ctx.macros_dropped = true;
        return {};
    }
    const std::string& data = **bytes;
    // These four bytes begin a compound file's signature. Data shorter than that fails the test as
    // well. A part with the declared project type is not inspected.
    if (!type && !data.starts_with("\xD0\xCF\x11\xE0")) {
        ctx.note(kNotAProjectNote);
        ctx.macros_dropped = true;
        return {};
    }
    std::vector<std::uint8_t> copy(data.size());
    // An empty part of the declared type can get here, and memcpy must not be given the null
    // pointers that empty containers may return.
    if (!data.empty()) std::memcpy(copy.data(), data.data(), data.size());
    workbook.vba_project = model::SharedBytes(std::move(copy));
    ctx.note("macros (VBA project) were kept but not executed");
    return {};
}

}  // namespace calvix::xlsx
