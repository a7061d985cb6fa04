// formats/xlsx/comments_reader.h — a worksheet's annotations into the sheet's comment
// map: notes from the legacy comments part, threaded comments with their
// replies and dates, and the placement and visibility of notes from the
// note shapes of the VML drawing.
#pragma once

#include <cstddef>
#include <span>

#include "core/expected.h"
#include "formats/shared/limits.h"
#include "formats/shared/relationships.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The notes of a comments part's root; each replaces what its cell held.
void read_comments_part(const XmlElement& root, model::Sheet& sheet);

// The threaded comments of a threadedComments part's root, authors named
// through the context's persons; each replaces what its cell held. Replies
// join their parent wherever they stand in the part.
void read_threaded_comments(const XlsxReadContext& ctx, const XmlElement& root,
                            model::Sheet& sheet);

// Walks a VML drawing from `element` (depth 0 for the root) and applies each
// note shape to the comment of its cell: Visible shows a note, Anchor sets
// or clears its box.
void read_vml_note_anchors(const XmlElement& element, model::Sheet& sheet, std::size_t depth = 0);

// The comment parts the worksheet's relationships name: every comments part,
// then every threadedComment part, then, when the sheet holds a comment,
// every vmlDrawing part. A missing or unreadable comments part is skipped
// with its note, a VML part silently; only a part over the size limits is an
// error.
[[nodiscard]] calvix::Expected<void, XlsxError> read_sheet_comments(
    XlsxReadContext& ctx, std::span<const PartRelationship> rels, model::Sheet& sheet);

}  // namespace calvix::xlsx
