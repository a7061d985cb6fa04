// xlsx/shared_strings.h — reading the shared-strings part into the context's
// shared texts and phonetic readings. The part is streamed item by item, so
// the element tree never holds more than one string item.
#pragma once

#include <expected>
#include <span>

#include "xlsx/read_context.h"
#include "xlsx/relationships.h"

namespace calvix::xlsx {

// Fills ctx.shared_strings and ctx.phonetics from the part the workbook's
// sharedStrings relationship names. Fails only when the part's bytes cannot
// be read; damage inside the XML keeps the strings before it, with a note.
[[nodiscard]] std::expected<void, XlsxError> read_shared_strings(
    XlsxReadContext& ctx, std::span<const PartRelationship> workbook_rels);

}  // namespace calvix::xlsx
