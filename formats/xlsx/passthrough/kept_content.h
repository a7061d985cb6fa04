// formats/xlsx/passthrough/kept_content.h — KeptContent: what an opened package
// carries that the workbook model does not hold (controls and embedded
// objects, printer settings, header and footer pictures, custom XML,
// connections, external links, chart sheets …), kept unread for the next
// xlsx save.
//
// A record is filled while its sheet or the workbook is read; afterwards it
// is never changed and is shared by reference count, so copies of the
// workbook share it and the kept bytes are held once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "formats/shared/relationships.h"
#include "model/kept_parts.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// One kept part: its name as the relationship target resolved it (no
// leading '/'), its content type, its own relationships in document order
// and its bytes.
struct KeptPart {
    std::string name;
    std::string content_type;
    std::vector<Relationship> relationships;
    std::shared_ptr<const std::string> data;

    std::string_view bytes() const { return data ? std::string_view(*data) : std::string_view(); }
};

// A piece of the owner part's markup to put back: "controls", "oleObjects",
// "picture", "legacyDrawingHF" (worksheets), "externalReferences",
// "fileVersion", "ext" (the workbook). For "pageSetup" `xml` is not markup
// but the relationship id of the printer-settings part.
struct KeptElement {
    std::string name;
    std::string xml;
};

// A sheet of the opened package that the model does not hold (a chart
// sheet), written back in front of the model sheet at `position`.
struct KeptSheet {
    std::string name;
    std::string relationship_id;  // of the workbook relationship naming its part
    std::size_t position = 0;     // loaded worksheets before it; at or beyond the count: last
    std::uint32_t sheet_id = 0;   // as read; 0 when absent or not a number
    model::SheetVisibility visibility = model::SheetVisibility::Visible;
};

struct KeptContent final : model::KeptParts {
    // From the package itself (_rels/.rels); only the workbook's record.
    std::vector<Relationship> package_relationships;
    // From the owner part to kept parts, in the order added, one per id.
    std::vector<Relationship> relationships;
    std::vector<KeptPart> parts;
    std::vector<KeptElement> elements;
    // Chart sheets kept whole; only the workbook's record.
    std::vector<KeptSheet> sheets;
    // What the next save leaves out of the opened package and must say: in
    // the workbook's record one sentence per macro or dialog sheet the model
    // does not hold and one for a thumbnail; in a sheet's record those for
    // what its VML drawings draw that is not kept.
    std::vector<std::string> left_out;
    // The worksheet's legacy VML drawing, its note shapes removed; only
    // sheet records.
    std::optional<KeptPart> vml_drawing;

    bool empty() const {
        return package_relationships.empty() && relationships.empty() && parts.empty() &&
               elements.empty() && sheets.empty() && left_out.empty() && !vml_drawing;
    }
};

// The part keys of the parts already copied into the record being built.
using ClaimedParts = std::unordered_set<std::string>;

// The record a model sheet or workbook carries, or null when it holds none
// (or content of another format).
inline const KeptContent* kept_content_of(const std::shared_ptr<const model::KeptParts>& kept) {
    return dynamic_cast<const KeptContent*>(kept.get());
}

}  // namespace calvix::xlsx
