// formats/xlsx/pivot/write/pivot_table_writer.h — the pivot table definition parts,
// written late in the save from each registered pivot's model definition
// and the cache fields built for it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/function_ref.h"
#include "formats/xlsx/pivot/write/pivot_cache_writer.h"
#include "formats/xlsx/write/package_parts.h"
#include "model/objects/pivot_table.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// The numFmtId the styles part of this save lists a number-format code
// under; none when it lists none.
using PivotNumberFormatLookup = FunctionRef<std::optional<std::uint32_t>(std::string_view)>;

// The value fields that name a cache field: a source field first, else a
// calculated one, by name ignoring case.
std::vector<std::pair<std::size_t, const model::PivotValue*>> resolve_pivot_data_fields(
    std::span<const model::PivotValue> values, std::span<const CacheField> fields);

// The cache fields of the present axis-map entries: the rows among the first
// `row_count` entries, the columns after them.
std::vector<std::size_t> axis_cache_fields(std::span<const std::optional<std::size_t>> axis_map,
                                           std::size_t row_count, bool rows);

// Per item text: hidden when no selected text equals it ignoring case; none
// hidden when that would hide every item.
std::vector<bool> hidden_item_flags(std::span<const std::string> items,
                                    std::span<const std::string> selected);

// The item texts of a cache field: its shared items' texts, or its group
// items.
std::vector<std::string> cache_field_item_texts(const CacheField& field);

// The text of one pivot table part.
std::string pivot_table_part_xml(const PendingPivotTable& pending, const model::PivotTable& pivot,
                                 PivotNumberFormatLookup number_format);

// Writes the part of each pending table whose sheet and pivot still exist.
void write_pivot_table_part(std::span<const PendingPivotTable> pending,
                            const model::Workbook& workbook, PackageParts& package,
                            PivotNumberFormatLookup number_format);

}  // namespace calvix::xlsx
