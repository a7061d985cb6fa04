// formats/xlsx/write/kept_parts_writer.h — the parts kept from an opened package,
// written back: each kept part under a name claimed in the new package, its
// relationships part pointing at the new names, and the workbook-level
// relationships, elements and chart sheets of the kept content.
//
// Kept bytes are written as they were read; only part names and
// relationship ids change, and every kept reference follows them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/xlsx/passthrough/kept_content.h"
#include "formats/xlsx/write/package_parts.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// Part key of a kept part's old name -> its name in the package written.
using KeptPartNames = std::unordered_map<std::string, std::string>;
// Relationship id read -> relationship id written.
using KeptRelationshipIds = std::unordered_map<std::string, std::string>;

// Adds the kept parts to the package under newly claimed names (one per
// distinct part key, the first part of a key deciding), each with its
// relationships part when it has relationships; the map of the new names.
KeptPartNames copy_kept_parts(PackageParts& package, std::span<const KeptPart> parts);

// The target a kept relationship is written with: an external target as it
// was, an internal one as the absolute name of the part it now points at;
// none when the part was not written.
std::optional<std::string> kept_target(const Relationship& r, const KeptPartNames& names);

// The text of a relationships part holding each kept relationship whose
// target can be placed, with the same id and type and its new target.
std::string kept_relationships_xml(std::span<const Relationship> relationships,
                                   const KeptPartNames& names);

// Adds each kept relationship whose target can be placed to `list`; the map
// from each old id to its new one.
KeptRelationshipIds readd_kept_relationships(RelationshipList& list,
                                             std::span<const Relationship> relationships,
                                             const KeptPartNames& names);

// What the workbook part needs of the workbook's kept content.
struct KeptWorkbookParts {
    std::string external_references;  // the kept externalReferences, ids rewritten
    std::vector<KeptSheet> sheets;    // kept chart sheets with their new ids
};

// Adds the workbook's kept parts to the package and their workbook-level
// relationships to `workbook_rels`, and stores the kept package-root
// relationships in the package. Nothing without kept content.
KeptWorkbookParts write_kept_parts(const model::Workbook& workbook, RelationshipList& workbook_rels,
                                   PackageParts& package);

// The kept elements of the opened workbook part with that name, in order.
std::string kept_workbook_xml(const model::Workbook& workbook, std::string_view name);

// The largest VML shape-id block that the kept legacy drawings of every
// sheet use (0 without any; the largest 32-bit value when larger), stored in
// the package's part names so that new drawings are numbered after it.
std::uint32_t max_kept_vml_shape_block(const model::Workbook& workbook, PartNames& names);

}  // namespace calvix::xlsx
