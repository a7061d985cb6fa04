// formats/xlsx/passthrough/workbook_passthrough.h — the workbook-level content the
// model does not hold, kept for the next save: custom document properties,
// add-in task panes, custom XML, connections, XML maps, chart sheets in their
// place among the worksheets, links to external workbooks (carried, never
// followed), the fileVersion element and the calculation-features extension.
// A Strict workbook keeps none of it and gets notes instead.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/shared/content_types.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/passthrough/kept_content.h"
#include "formats/xlsx/read_context.h"
#include "formats/xlsx/workbook_settings.h"

namespace calvix::xlsx {

// The workbook's kept content, or null when nothing is kept.
std::shared_ptr<const KeptContent> read_workbook_extras(ContentTypes& types, XlsxReadContext& ctx,
                                                        std::string_view workbook_part,
                                                        const XmlElement& root,
                                                        const SheetPositionMap& positions);

// (position among the loaded worksheets, sheet element) of each sheet entry
// whose relationship is a chart sheet, in document order.
std::vector<std::pair<std::size_t, const XmlElement*>> find_chart_sheets(
    const XmlElement& root, std::span<const Relationship> relationships,
    const SheetPositionMap& positions);

// The id of each externalReference child that has one, in document order.
std::vector<std::string> external_reference_ids(const XmlElement& references);

// For each id, the externalLink relationship with that id; none when an id
// has none.
std::optional<std::vector<Relationship>> external_link_relationships(
    std::span<const Relationship> relationships, std::span<const std::string> ids);

}  // namespace calvix::xlsx
