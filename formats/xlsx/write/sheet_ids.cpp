// formats/xlsx/write/sheet_ids.cpp — sheetIds and kept sheet entries.
#include "formats/xlsx/write/sheet_ids.h"

#include <limits>

#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/name_matching.h"
#include "model/workbook.h"

namespace calvix::xlsx {

// Gives each sheet entry of a save its sheetId and writes the entries of kept sheets. The
// constructor gathers the non-zero ids of model and kept sheets into `reserved_`, so that `assign`
// can give fresh numbers without taking one that a later entry was read with.
// `write_kept_sheet_entries` calls `assign` for each entry it writes, so one SheetIds has to serve
// the whole save, and the order of calls decides which of two equal ids is kept.
SheetIds::SheetIds(const model::Workbook& workbook, std::span<const KeptSheet> kept) {
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const std::uint32_t id = workbook.sheet(i).read_sheet_id;
        if (id != 0) reserved_.insert(id);
    }
    for (const KeptSheet& k : kept)
        if (k.sheet_id != 0) reserved_.insert(k.sheet_id);
}

std::uint32_t SheetIds::assign(std::uint32_t read_id) {
    // The insert fails when an earlier call gave the same id. With 1 and 3 reserved, two sheets
    // read with 3 get 3 and then 2.
    if (read_id != 0 && given_.insert(read_id).second) return read_id;
    while (reserved_.contains(counter_) || given_.contains(counter_)) {
        // More ids than a 32-bit number holds cannot be given: a workbook
        // never has that many sheets.
        if (counter_ == std::numeric_limits<std::uint32_t>::max()) break;
        ++counter_;
    }
    // The counter stays on this number; the entry in `given_` makes the next search step past it.
    const std::uint32_t id = counter_;
    given_.insert(id);
    return id;
}

std::string_view sheet_state_attr(model::SheetVisibility visibility) {
    switch (visibility) {
        case model::SheetVisibility::Hidden:
            return " state=\"hidden\"";
        case model::SheetVisibility::VeryHidden:
            return " state=\"veryHidden\"";
        case model::SheetVisibility::Visible:
            break;
    }
    return "";
}

std::string write_kept_sheet_entries(std::span<const KeptSheet> kept, std::size_t position,
                                     bool and_later, SheetIds& ids) {
    std::string out;
    for (const KeptSheet& k : kept) {
        if (and_later ? k.position < position : k.position != position) continue;
        out += "<sheet name=\"";
        // The cut to 31 comes before the escaping, so it cannot split an entity such as &amp;.
        out += escape_xml_attr(first_chars(k.name, 31));
        out += "\" sheetId=\"";
        push_decimal(out, ids.assign(k.sheet_id));
        out += '"';
        out += sheet_state_attr(k.visibility);
        out += " r:id=\"";
        out += escape_xml_attr(k.relationship_id);
        out += "\"/>";
    }
    return out;
}

}  // namespace calvix::xlsx
