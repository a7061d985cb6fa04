// formats/xlsx/hyperlink_reader.h — the hyperlinks element of a worksheet into the
// sheet's hyperlink map. Targets are text: nothing is followed or opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/shared/limits.h"
#include "formats/shared/relationships.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// What one sheet's hyperlinks have used so far. A sheet may hold several
// hyperlinks elements; they share one budget, and once a limit is met no
// further hyperlink of the sheet is read.
struct HyperlinkBudget {
    std::size_t cells = 0;
    std::uint64_t bytes = 0;
    bool stopped = false;
};

// Each hyperlink child gives every cell of its ref the link: the target of
// its relationship (`r:id`), joined to its location by "#", or the location
// alone without its leading "#"s. A hyperlink without a target is left out.
void read_hyperlinks(XlsxReadContext& ctx, std::string_view sheet_name, const XmlElement& element,
                     std::span<const PartRelationship> rels, model::Sheet& sheet,
                     HyperlinkBudget& budget);

}  // namespace calvix::xlsx
