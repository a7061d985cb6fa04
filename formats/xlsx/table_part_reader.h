// formats/xlsx/table_part_reader.h — table parts into the model's tables: the table
// element with its columns (totals, calculated columns, XML mappings), style
// flags and own filter, and the worksheet's tableParts element that names
// the parts through the sheet's relationships.
#pragma once

#include <optional>
#include <span>

#include "core/expected.h"
#include "formats/shared/relationships.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// One table from a table part's root element (its name is not checked);
// none when `ref` is missing or not a range. The id is the part's own; the
// worksheet reader numbers the tables of the workbook itself.
std::optional<model::Table> read_table_part(XlsxReadContext& ctx, const XmlElement& table);

// One tableColumn element.
model::TableColumn read_table_column(const XmlElement& column);

// Each tablePart of the element whose r:id names a relationship: the part is
// read (a missing or unreadable one with its note), its table numbered from
// the context's counter and appended to the sheet's tables. Only a part
// over the size limits is an error.
[[nodiscard]] calvix::Expected<void, XlsxError> read_table_parts(
    XlsxReadContext& ctx, const XmlElement& element, std::span<const PartRelationship> rels,
    model::Sheet& sheet);

}  // namespace calvix::xlsx
