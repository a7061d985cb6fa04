// formats/xlsx/write/kept_sheet_content.h — a worksheet's kept content put back when
// the sheet is written: the kept parts under fresh names, the kept
// relationships under fresh ids, the kept elements with every id rewritten,
// and the kept legacy VML drawing (alone, or with the notes drawn anew
// merged into it).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/xlsx/write/kept_parts_writer.h"
#include "formats/xlsx/write/package_parts.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The state of one sheet's kept content while the sheet is written.
struct SheetKeptState {
    KeptPartNames part_names;
    KeptRelationshipIds relationship_ids;
    const KeptContent* kept = nullptr;  // shared with the sheet; none without
};

// Copies the sheet's kept parts into the package and adds its kept
// relationships to the sheet's list.
SheetKeptState sheet_kept_state(const model::Sheet& sheet, RelationshipList& sheet_rels,
                                PackageParts& package);

// The new id of the kept printer-settings relationship, for pageSetup.
std::optional<std::string> kept_page_setup_rel_id(const SheetKeptState& state);

// The kept legacyDrawingHF, picture, oleObjects and controls elements, in
// that order, with their ids rewritten; an element that no longer rewrites
// is left out.
std::string kept_sheet_elements_xml(const SheetKeptState& state);

// Adds the relationships part of the part named `part_name` holding the kept
// relationships (nothing when there are none).
void write_kept_relationships(const SheetKeptState& state,
                              std::span<const Relationship> relationships,
                              std::string_view part_name, PackageParts& package);

// Writes the kept VML drawing as a part of its own and adds its vmlDrawing
// relationship to the sheet's list; the new id, or none when nothing was
// kept. For a sheet whose notes get a drawing of their own, merge_kept_vml
// takes its place.
std::optional<std::string> write_kept_vml_drawing(const SheetKeptState& state,
                                                  RelationshipList& sheet_rels,
                                                  PackageParts& package);

// The VML text to write for the sheet's notes drawing `notes_part_name`: the
// generated text alone without a kept drawing, else the kept drawing with
// the generated note shapes merged in (its relationships go with it).
std::string merge_kept_vml(const SheetKeptState& state, std::string_view generated,
                           std::string_view notes_part_name, PackageParts& package);

// The root text and the normal components of an absolute path read by
// Windows path rules ("." skipped, ".." removing the last component); none
// for a path that is not absolute.
std::optional<std::pair<std::string, std::vector<std::string>>> absolute_path_parts(
    std::string_view path);

}  // namespace calvix::xlsx
