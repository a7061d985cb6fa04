// formats/xlsx/shared_strings.h — reading the shared-strings part into the context's
// shared texts and phonetic readings. The part is streamed item by item, so
// the element tree never holds more than one string item.
#pragma once

#include <atomic>
#include <span>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formats/shared/relationships.h"
#include "formats/xlsx/read_context.h"
#include "model/phonetic.h"

namespace calvix::xlsx {

// Fills ctx.shared_strings and ctx.phonetics from the part the workbook's
// sharedStrings relationship names. Fails only when the part's bytes cannot
// be read; damage inside the XML keeps the strings before it, with a note.
[[nodiscard]] calvix::Expected<void, XlsxError> read_shared_strings(
    XlsxReadContext& ctx, std::span<const PartRelationship> workbook_rels);

// The same for the part `name`, known to be in `package`, with its own
// outputs: what ctx gets above comes into `table`, `notes` and `phonetics`,
// so that it may run apart from the rest of the read. Once `stop` is true
// the part is read no further (what was read is kept).
[[nodiscard]] calvix::Expected<void, XlsxError> read_shared_strings_part(
    Package& package, std::string_view name, SharedTexts& table, ImportNotes& notes,
    std::vector<model::PhoneticString>& phonetics, const std::atomic<bool>& stop);

}  // namespace calvix::xlsx
