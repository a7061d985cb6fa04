// formats/xlsx/import_ops.h — small operations the importers share: finding a
// relationship, reading an optional part with the standard notes, naming
// imported sheets, reading print areas and titles, and finding the
// rich-value binding of a metadata block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "formats/shared/relationships.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// The first relationship of that kind (exact, case-sensitive), or none.
const PartRelationship* find_relationship(std::span<const PartRelationship> rels,
                                          std::string_view kind);

// The first relationship with exactly that Id, or none.
const PartRelationship* find_relationship_by_id(std::span<const PartRelationship> rels,
                                                std::string_view id);

// The part's root; none with a note when the part is absent ("missing part
// {}") or unreadable ("skipped {}: {}"); a size error is passed up.
[[nodiscard]] calvix::Expected<std::optional<XmlElement>, XlsxError> read_optional_xml_part(
    XlsxReadContext& ctx, std::string_view name);

// A sheet name not yet used in `workbook` (ignoring ASCII case), made from
// outside text; `position` is the sheet's place among the source's entries.
std::string make_unique_sheet_name(const model::Workbook& workbook, std::string_view name,
                                   std::size_t position);

// A copy of the text with every '$' removed.
std::string strip_dollar_signs(std::string_view text);

// The first area of a print-area formula text.
std::optional<RangeRef> parse_print_area_text(std::string_view text);

struct PrintTitles {
    std::optional<std::pair<std::uint32_t, std::uint32_t>> rows;  // 0-based first, last
    std::optional<std::pair<std::uint32_t, std::uint32_t>> cols;

    friend bool operator==(const PrintTitles&, const PrintTitles&) = default;
};

// The title rows and columns of a print-titles formula text.
PrintTitles parse_print_titles_text(std::string_view text);

// For each bk element: the rich-value index its extension binds, or none.
std::vector<std::optional<std::uint32_t>> rich_value_binding_index(
    std::span<const XmlElement* const> blocks);

}  // namespace calvix::xlsx
