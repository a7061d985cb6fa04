// formats/shared/xml/string_item.h — reading string items (the si elements of the
// shared strings and the is elements of inline-string cells): their plain
// text and their phonetic readings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "formats/shared/xml/xml_tree.h"
#include "model/phonetic.h"

namespace calvix::xlsx {

// The t child's text and the t texts of the r runs, in document order, with
// the _xHHHH_ escapes decoded over the whole (an escape may span two runs).
// Phonetic runs never contribute.
std::string string_item_text(const XmlElement& item);

// A shared string item (si) read from the bytes at its start tag, as an
// XmlStreamParser scanner: taken when it holds only t children of plain
// text, `text` then being string_item_text of its tree; declined otherwise
// (runs, phonetic readings, other children and every form the row scanner
// declines too). `text` views `bytes` or `raw`, a buffer kept from item to
// item, until the next scan.
RawScan scan_string_item(std::string_view bytes, const RawElementBounds& bounds, std::string& raw,
                         std::string_view& text);

struct PhoneticReading {
    std::vector<model::PhoneticRun> runs;
    std::optional<model::PhoneticProps> props;
};

// The rPh runs that fit the base text (positions in UTF-16 units, clipped to
// its length, empty readings dropped) and the phoneticPr properties.
PhoneticReading read_phonetic_runs(const XmlElement& item, std::string_view base_text);

}  // namespace calvix::xlsx
