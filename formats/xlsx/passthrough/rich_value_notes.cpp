// formats/xlsx/passthrough/rich_value_notes.cpp — naming the rich-value parts
// a save leaves out.
#include "formats/xlsx/passthrough/rich_value_notes.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "formats/shared/part_name.h"
#include "formats/xlsx/passthrough/relationship_kinds.h"

namespace calvix::xlsx {

namespace {

// The relationship kinds of the rich-value parts.
constexpr std::array<std::string_view, 9> kRichValueKinds = {
    "rdArray",
    "rdRichValue",
    "rdRichValueStructure",
    "rdRichValueTypes",
    "rdRichValueWebImage",
    "rdSupportingPropertyBag",
    "rdSupportingPropertyBagStructure",
    "richStyles",
    "richValueRel",
};

// The parts whose relationships lead on to rich-value parts: the reader
// looks there as well as in the workbook part's own.
constexpr std::array<std::string_view, 2> kLeadingKinds = {"sheetMetadata", "rdRichValue"};

// At most this many parts' relationships are read on the way.
constexpr std::size_t kMostLeadingParts = 8;

bool kind_in(const Relationship& r, std::span<const std::string_view> kinds) {
    return std::ranges::any_of(kinds, [&](std::string_view k) { return has_type(r, {k}); });
}

// The internal relationships of the workbook part, then those of each part
// that leads on (each read once), in the order found.
std::vector<Relationship> rich_value_relationships(Package& package,
                                                   std::span<const Relationship> workbook_rels) {
    std::vector<Relationship> found(workbook_rels.begin(), workbook_rels.end());
    std::set<std::string> read;
    for (std::size_t i = 0; i < found.size() && read.size() < kMostLeadingParts; ++i) {
        if (found[i].external || !kind_in(found[i], kLeadingKinds)) continue;
        if (!read.insert(part_key(found[i].target)).second) continue;
        auto more = read_kept_relationships(package, found[i].target);
        if (more) found.insert(found.end(), more->begin(), more->end());
    }
    return found;
}

}  // namespace

std::vector<std::string> unkept_rich_value_notes(XlsxReadContext& ctx,
                                                 std::span<const Relationship> workbook_rels) {
    // With a picture in a cell the save writes these anew (and the cell
    // metadata with them); the other rich values in them are named by the
    // count of rich values saved as plain values.
    constexpr std::array<std::string_view, 3> kRewritten = {"rdRichValue", "rdRichValueStructure",
                                                            "richValueRel"};
    const bool pictures = ctx.placed_cell_pictures > 0;
    std::vector<std::string> notes;
    std::set<std::string> named;
    for (const Relationship& r : rich_value_relationships(ctx.package, workbook_rels)) {
        if (r.external || !ctx.package.has_part(r.target)) continue;
        if (has_type(r, {"sheetMetadata"})) {
            if (pictures || !ctx.rich_value_metadata || !named.insert(part_key(r.target)).second)
                continue;
            notes.push_back("the rich values of the cell metadata part " + r.target +
                            " were not saved; this version keeps only pictures in cells");
            continue;
        }
        if (!kind_in(r, kRichValueKinds) || (pictures && kind_in(r, kRewritten))) continue;
        if (!named.insert(part_key(r.target)).second) continue;
        notes.push_back("the rich-value part " + r.target +
                        " was not saved; this version keeps only pictures in cells");
    }
    return notes;
}

}  // namespace calvix::xlsx
