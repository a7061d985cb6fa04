// formats/xlsx/cond_format_reader.h — a worksheet's conditionalFormatting elements:
// one CondFormat per readable cfRule, each with its own copy of the
// element's ranges. Rules that carry an extension id are listed in the
// context so that the worksheet's extension list can refine them.
#pragma once

#include <cstdint>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/rules/conditional_format.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// One cfvo threshold; the extension form's f child stands in for a missing
// val attribute.
model::CfValueKind read_cfvo(const XmlElement& element);

// Appends the rules of one conditionalFormatting element to the sheet.
void read_conditional_formats(XlsxReadContext& ctx, const XmlElement& element, model::Sheet& sheet);

}  // namespace calvix::xlsx
