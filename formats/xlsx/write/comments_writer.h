// formats/xlsx/write/comments_writer.h — a sheet's comments as the parts that hang off
// its worksheet: the legacy comments part (every comment as a note), the
// threaded comments part (threads with replies, authors and dates) and the
// VML drawing that gives every note its box.
//
// Invented ids come from counters (thread ids by sheet and position, person
// ids by list position), so saving twice gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "formats/xlsx/write/kept_sheet_content.h"
#include "formats/xlsx/write/package_parts.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The thread ids of each threaded comment: the comment's first, then one per
// reply.
using ThreadIds = std::map<CellRef, std::vector<std::string>>;

ThreadIds thread_ids(const model::Sheet& sheet, std::size_t sheet_index);
std::string write_comments_part(const model::Sheet& sheet, const ThreadIds& ids);
// Appends the authors not yet in `persons`.
std::string write_threaded_comments_part(const model::Sheet& sheet, const ThreadIds& ids,
                                         std::vector<std::string>& persons);
std::string write_vml_notes_drawing(const model::Sheet& sheet, std::uint32_t shape_block);

// Adds the sheet's comment parts (merging a kept VML drawing's shapes into the
// notes drawing) and their relationships; gives the `<legacyDrawing …/>`
// element, or none for a sheet without comments.
std::optional<std::string> write_sheet_comments(const model::Sheet& sheet, std::size_t sheet_index,
                                                const SheetKeptState& kept,
                                                RelationshipList& sheet_rels,
                                                PackageParts& package);

}  // namespace calvix::xlsx
