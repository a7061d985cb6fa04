// formats/xlsx/pivot/read/pivot_table_reader.h — the pivot table definitions of one
// sheet into the model's pivot tables: source from the cache, location,
// layout flags, row, column, page and data fields, item filters, collapsed
// items and calculated fields.
//
// A table the model cannot represent is dropped with a note, its output
// cells staying on the sheet as ordinary cells; what it can simplify
// (unknown functions, show-as modes, numeric groups) it keeps with a note.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/pivot/read/pivot_cache_reader.h"
#include "formats/xlsx/read_context.h"
#include "model/objects/pivot_table.h"

namespace calvix::xlsx {

// The item children (by name) that are data items: no t, or t "data".
std::vector<const XmlElement*> pivot_data_items(const XmlElement& items, std::string_view name);

// The source column and date unit a table field at `index` stands for.
std::optional<std::pair<std::string, model::DateGroup>> resolve_pivot_source_field(
    ImportNotes& notes, std::span<const CacheFieldInfo> fields, std::int64_t index);

std::optional<model::PivotFunc> parse_subtotal_function(std::string_view text);

// The texts of the data items whose `x` indexes an item text, in the order
// the items are listed.
std::vector<std::string> listed_item_texts(std::span<const XmlElement* const> items,
                                           std::span<const std::string> texts);
// The texts of the data items left visible (h not true), and of those shown
// collapsed (sd false), where their x indexes an item text.
std::vector<std::string> visible_item_texts(std::span<const XmlElement* const> items,
                                            std::span<const std::string> texts);
std::vector<std::string> collapsed_item_texts(std::span<const XmlElement* const> items,
                                              std::span<const std::string> texts);

// The readable x values of a rowFields or colFields element's children.
std::vector<std::int64_t> axis_field_indexes(const XmlElement& element);

struct AxisFields {
    std::vector<model::PivotField> fields;
    bool values_on_axis = false;  // the values pseudo-field (-2) was met
    std::size_t values_position = 0;
};

// The fields of one axis; item filters of its fields join `filters` (one per
// field name).
AxisFields read_axis_fields(const PivotCacheInfo& cache,
                            std::span<const XmlElement* const> pivot_fields, ImportNotes& notes,
                            std::span<const std::int64_t> indexes,
                            std::vector<model::PivotFilter>& filters);

// One table from its definition and cache; none (with its note) when it has
// no valid location. Takes no id.
std::optional<model::PivotTable> read_pivot_table_definition(XlsxReadContext& ctx,
                                                             const XmlElement& root,
                                                             const PivotCacheInfo& cache,
                                                             std::uint32_t id);

// The pivot tables of the sheet part, in the order of its relationships.
// Errors are size limits and damaged relationship parts; the caller keeps the
// sheet without pivot tables (with a note) or, on a size limit, fails.
[[nodiscard]] calvix::Expected<std::vector<model::PivotTable>, XlsxError> read_pivot_parts(
    XlsxReadContext& ctx, PivotCacheIndex& index, std::string_view sheet_part,
    std::string_view sheet_name);

}  // namespace calvix::xlsx
