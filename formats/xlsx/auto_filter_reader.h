// formats/xlsx/auto_filter_reader.h — the autoFilter element of a worksheet or a
// table part into the model's AutoFilter: its range and one criterion per
// readable filterColumn, in document order.
#pragma once

#include <optional>

#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/objects/auto_filter.h"

namespace calvix::xlsx {

// The comparison of one customFilter element: the operator attribute as a
// sign ("<", "<>", ">", "<=", ">="; "=" for equal, anything else or none) and
// the val attribute as written (empty when absent).
model::FilterCriterion::Condition read_custom_filter(const XmlElement& element);

// None when `ref` is missing or not a range. Columns that cannot be read are
// left out; a date or period filter adds a note. Colour filters take their
// colour from the context's differential formats.
std::optional<model::AutoFilter> read_auto_filter(XlsxReadContext& ctx, const XmlElement& element);

}  // namespace calvix::xlsx
