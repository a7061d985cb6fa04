// formats/xlsx/drawing/drawing_reader.h — read_drawing_part: a worksheet's drawing
// part (xdr:wsDr) into the sheet's pictures, shapes and charts.
//
// What the model cannot hold is skipped with an import note and the rest is
// still read; only errors of the package itself (a picture part or the
// drawing's relationships that cannot be read, a part over the size limits)
// end the read. Objects take their ids from the context's running counter,
// shared by every sheet and object kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The anchor's content: its children in order, each AlternateContent replaced
// by the children of its Choice when that holds a graphicFrame, else by those
// of its Fallback (nothing without one).
std::vector<const XmlElement*> anchor_content(const XmlElement& anchor);

// For every child named `name` (a paragraph `p`), the texts of the first `t`
// of each of its `r` children, concatenated.
std::vector<std::string> paragraph_texts(const std::vector<XmlElement>& elements,
                                         std::string_view name);

// How a drawing is read. A part whose archive entry declares at least
// `side_by_side_from` bytes, with more than one thread, is inflated whole and
// its anchors scanned and read in slices of about `slice_bytes` on up to
// `threads` threads ahead of the parse; any other streams through the parse
// as it inflates. The sheet, the notes and the errors are the same either way.
struct DrawingReadPlan {
    unsigned threads = 1;
    std::uint64_t side_by_side_from = std::uint64_t{1} << 20;
    std::size_t slice_bytes = std::size_t{256} << 10;
};

// Reads `part_name` (resolved, as xl/drawings/drawing1.xml) into `sheet`, on
// the threads the process may use.
[[nodiscard]] calvix::Expected<void, XlsxError> read_drawing_part(XlsxReadContext& ctx,
                                                                  std::string_view part_name,
                                                                  model::Sheet& sheet);
[[nodiscard]] calvix::Expected<void, XlsxError> read_drawing_part(XlsxReadContext& ctx,
                                                                  std::string_view part_name,
                                                                  model::Sheet& sheet,
                                                                  const DrawingReadPlan& plan);

}  // namespace calvix::xlsx
