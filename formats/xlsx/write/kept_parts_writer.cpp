// formats/xlsx/write/kept_parts_writer.cpp — writing kept parts back.
#include "formats/xlsx/write/kept_parts_writer.h"

#include <algorithm>
#include <limits>

#include "core/name_compare.h"
#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/passthrough/relationship_ids.h"
#include "formats/xlsx/passthrough/vml_text.h"
#include "formats/xlsx/write/kept_part_names.h"
#include "formats/xlsx/write/kept_selections.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// Carries the parts, relationships and workbook elements kept from an opened package into the one
// being saved. write_kept_parts selects what can still be written, copies the parts, re-adds the
// relationships and then rewrites ids, in that order, because each step needs the map made before
// it: old part key to new name, then old relationship id to new id. The package's PartNames is
// shared state: it records claimed names, and max_kept_vml_shape_block leaves its result there.
constexpr std::string_view kVmlType = "application/vnd.openxmlformats-officedocument.vmlDrawing";

std::optional<std::string> mapped_id(const KeptRelationshipIds& ids, std::string_view id) {
    const auto it = ids.find(std::string(id));
    if (it == ids.end()) return std::nullopt;
    return it->second;
}

}  // namespace

KeptPartNames copy_kept_parts(PackageParts& package, std::span<const KeptPart> parts) {
    KeptPartNames names;
    // All names are claimed before any part is added, because a relationships part written in the
    // second loop may point at a part that comes later in the list. With a single loop such a
    // target would be missing from the map and its relationship dropped.
    for (const KeptPart& p : parts) {
        const std::string key = part_key(p.name);
        if (!names.contains(key)) names.emplace(key, claim_part_name(package.part_names, p.name));
    }
    std::unordered_set<std::string> written;
    for (const KeptPart& p : parts) {
        const std::string key = part_key(p.name);
        // A later part with the same key is skipped, so the package gets one part per key, with
        // the first one's bytes and relationships.
        if (!written.insert(key).second) continue;
        const std::string& name = names.at(key);
        package.add(name, std::string(p.bytes()),
                    p.content_type.empty() ? std::nullopt
                                           : std::optional<std::string_view>(p.content_type));
        if (!p.relationships.empty())
            package.add(rels_part_name(name), kept_relationships_xml(p.relationships, names));
    }
    return names;
}

std::optional<std::string> kept_target(const Relationship& r, const KeptPartNames& names) {
    if (r.external) return r.target;
    const auto it = names.find(part_key(r.target));
    if (it == names.end()) return std::nullopt;
    // The leading slash makes the target absolute, so it resolves the same way whichever folder
    // the referring part now lies in.
    return "/" + it->second;
}

std::string kept_relationships_xml(std::span<const Relationship> relationships,
                                   const KeptPartNames& names) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const Relationship& r : relationships) {
        const auto target = kept_target(r, names);
        if (!target) continue;
        // The old ids stay, since the part's own bytes are written unchanged and refer to them.
        // readd_kept_relationships differs: its list is shared with other relationships, so ids
        // there may change and a map is returned.
        out += "<Relationship Id=\"" + escape_xml_attr(r.id) + "\" Type=\"" +
               escape_xml_attr(r.type) + "\" Target=\"" + escape_xml_attr(*target) + "\"";
        if (r.external) out += " TargetMode=\"External\"";
        out += "/>";
    }
    out += "</Relationships>";
    return out;
}

KeptRelationshipIds readd_kept_relationships(RelationshipList& list,
                                             std::span<const Relationship> relationships,
                                             const KeptPartNames& names) {
    KeptRelationshipIds ids;
    for (const Relationship& r : relationships) {
        const auto target = kept_target(r, names);
        if (!target) continue;
        // When an old id occurs twice, both relationships are added and the map holds the new id
        // of the last.
        ids[r.id] = add_kept_relationship(list, r.type, *target, r.external);
    }
    return ids;
}

KeptWorkbookParts write_kept_parts(const model::Workbook& workbook, RelationshipList& workbook_rels,
                                   PackageParts& package) {
    KeptWorkbookParts out;
    const KeptContent* kept = kept_content_of(workbook.kept_parts);
    if (!kept) return out;
    // Kept chart sheets that clash with a model sheet's name or whose charts
    // name sheets no longer there are left out, with their relationships
    // and the parts only they reach.
    KeptChartSheets check(workbook, *kept);
    std::vector<KeptSheet> writable;
    std::unordered_set<std::string> excluded;
    for (const KeptSheet& s : kept->sheets) {
        if (check.writable(s))
            writable.push_back(s);
        else
            excluded.insert(s.relationship_id);
    }
    const std::vector<Relationship> relationships =
        relationships_without_ids(kept->relationships, excluded);
    std::vector<KeptPart> selected;
    // With no sheet excluded, every kept part is copied, including parts that no relationship
    // reaches; the walk is needed only when something has to go.
    if (excluded.empty()) {
        selected = kept->parts;
    } else {
        std::unordered_set<std::string> keep;
        // The parts to keep are found from the relationships that remain, not by removing what an
        // excluded sheet reaches. A chart part shared by an excluded and a writable chart sheet
        // therefore stays.
        for (const Relationship& r : relationships) keep.merge(reachable_kept_parts(*kept, r));
        // Parts the package itself points at stay too.
        for (const Relationship& r : kept->package_relationships)
            keep.merge(reachable_kept_parts(*kept, r));
        std::unordered_set<std::string> dropped;
        for (const KeptPart& p : kept->parts)
            if (!keep.contains(part_key(p.name))) dropped.insert(part_key(p.name));
        selected = kept_parts_not_present(kept->parts, dropped);
    }
    const KeptPartNames names = copy_kept_parts(package, selected);
    // Takes the filtered relationships, so the id of an excluded sheet has no entry in ids.
    const KeptRelationshipIds ids = readd_kept_relationships(workbook_rels, relationships, names);
    for (const Relationship& r : kept->package_relationships) {
        // The target is resolved here, while names is at hand; what is stored already points at
        // the new part.
        if (auto target = kept_target(r, names))
            package.kept_root_relationships.push_back(
                {r.id, r.type, std::move(*target), r.external});
    }
    const auto map = [&](std::string_view id) { return mapped_id(ids, id); };
    for (const KeptElement& e : kept->elements) {
        // Just this element is rewritten here; kept_workbook_xml returns elements as they were
        // read, with their old ids.
        if (e.name != "externalReferences") continue;
        if (auto xml = rewrite_relationship_ids(e.xml, map)) out.external_references += *xml;
    }
    out.sheets = kept_sheets_with_new_ids(writable, ids);
    return out;
}

std::string kept_workbook_xml(const model::Workbook& workbook, std::string_view name) {
    std::string out;
    if (const KeptContent* kept = kept_content_of(workbook.kept_parts)) {
        for (const KeptElement& e : kept->elements)
            if (e.name == name) out += e.xml;
    }
    return out;
}

std::uint32_t max_kept_vml_shape_block(const model::Workbook& workbook, PartNames& names) {
    std::uint64_t best = 0;
    const auto consider = [&](const KeptPart& p) {
        // Content types compare in any ASCII case.
        if (eq_ignore_ascii_case(p.content_type, kVmlType))
            best = std::max(best, max_vml_shape_block(p.bytes()));
    };
    // Looks at the parts kept for each sheet and at its separately held VML drawing, not at the
    // workbook's own kept parts.
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const KeptContent* kept = kept_content_of(workbook.sheet(i).kept_parts);
        if (!kept) continue;
        for (const KeptPart& p : kept->parts) consider(p);
        if (kept->vml_drawing) consider(*kept->vml_drawing);
    }
    // The maximum is taken in 64 bits and clamped, since a plain cast would turn a block of
    // 4294967296 into 0.
    const auto block = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(best, std::numeric_limits<std::uint32_t>::max()));
    names.max_vml_block = block;
    return block;
}

}  // namespace calvix::xlsx
