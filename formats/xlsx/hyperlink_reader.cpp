// formats/xlsx/hyperlink_reader.cpp — hyperlink elements into the sheet's links.
#include "formats/xlsx/hyperlink_reader.h"

#include <optional>
#include <string>

#include "core/cell_ref.h"
#include "formats/xlsx/import_ops.h"
#include "model/objects/hyperlink.h"

namespace calvix::xlsx {

namespace {

// The relationship's target as written, when the id names one with a
// non-empty target.
std::optional<std::string_view> relationship_target(const XmlElement& link,
                                                    std::span<const PartRelationship> rels) {
    const auto id = link.attr("id");
    if (!id) return std::nullopt;
    const PartRelationship* rel = find_relationship_by_id(rels, *id);
    // An empty target counts as no relationship: read_link then uses the location alone and leaves
    // the link not external.
    if (!rel || rel->written_target.empty()) return std::nullopt;
    return rel->written_target;
}

// The link of one hyperlink element; none when it has no target.
std::optional<model::Hyperlink> read_link(const XmlElement& element,
                                          std::span<const PartRelationship> rels) {
    model::Hyperlink link;
    const auto address = relationship_target(element, rels);
    if (address) link.target = std::string(*address);
    if (const auto location = element.attr("location"); location && !location->empty()) {
        if (link.target.empty()) {
            // Without a relationship the location becomes the target: "#Data!A1" is stored as
            // "Data!A1". A location of nothing but "#" leaves the target empty, so the link is
            // refused below.
            const std::size_t first = location->find_first_not_of('#');
            if (first != std::string_view::npos) link.target = location->substr(first);
        } else {
            // Target "book.xlsx" with location "Data!A1" gives "book.xlsx#Data!A1".
            link.target += '#';
            link.target += *location;
        }
    }
    if (link.target.empty()) return std::nullopt;
    if (const auto tooltip = element.attr("tooltip")) link.tooltip = std::string(*tooltip);
    // Set from the relationship, not from the look of the text, so a link made of a location alone
    // is not external.
    link.external = address.has_value();
    return link;
}

}  // namespace

void read_hyperlinks(XlsxReadContext& ctx, std::string_view sheet_name, const XmlElement& element,
                     std::span<const PartRelationship> rels, model::Sheet& sheet,
                     HyperlinkBudget& budget) {
    const std::string quoted = "sheet \"" + std::string(sheet_name) + "\": ";
    for (const XmlElement& child : element.children) {
        if (budget.stopped) return;
        if (child.name != "hyperlink") continue;
        const auto ref = child.attr("ref");
        const auto range = ref ? parse_range_ref(*ref) : std::nullopt;
        if (!range) continue;
        const auto link = read_link(child, rels);
        if (!link) continue;
        // Charged once per cell, since each cell gets its own copy: 40 bytes of target and tooltip
        // over a ref of 3 cells use 120 bytes.
        const std::uint64_t size =
            link->target.size() + (link->tooltip ? link->tooltip->size() : 0);
        // The breaks below leave only the column loop; testing stopped here ends the row loop too,
        // so the note is not repeated for each remaining row.
        for (std::uint32_t row = range->start.row; row <= range->end.row && !budget.stopped;
             ++row) {
            for (std::uint32_t col = range->start.col; col <= range->end.col; ++col) {
                // Tested before the write, so exactly kMaxHyperlinkCells cells can be filled and
                // the note comes only when one more is asked for.
                if (budget.cells >= kMaxHyperlinkCells) {
                    ctx.note(quoted + "hyperlinks past the first " +
                             std::to_string(kMaxHyperlinkCells) + " cells were dropped");
                    budget.stopped = true;
                    break;
                }
                if (budget.bytes + size > kMaxHyperlinkBytes) {
                    ctx.note(quoted + "hyperlink targets past " +
                             std::to_string(kMaxHyperlinkBytes) + " bytes were dropped");
                    budget.stopped = true;
                    break;
                }
                budget.bytes += size;
                // A later hyperlink on the same cell replaces the earlier one, yet both count
                // against the budget.
                sheet.hyperlinks.write()[CellRef{row, col}] = *link;
                ++budget.cells;
            }
        }
    }
}

}  // namespace calvix::xlsx
