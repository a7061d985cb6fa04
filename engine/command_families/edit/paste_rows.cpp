// engine/command_families/edit/paste_rows.cpp — whole rows of plain cells pasted a band of
// rows at a time.
#include "engine/command_families/edit/paste_rows.h"

#include <algorithm>
#include <cstdint>

#include "core/limits.h"
#include "model/cells/band.h"
#include "model/cells/cell_store.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

// Whether some key of `map` (keyed by cell) lies inside `range`.
template <class Map>
bool any_inside(const Map& map, const RangeRef& range) {
    for (auto it = map.lower_bound(range.start); it != map.end() && it->first.row <= range.end.row;
         ++it)
        if (range.contains(it->first)) return true;
    return false;
}

// Calls fn(band number, first, last) for each band that rows first..last
// meet, with the rows of it they cover (sheet rows).
template <class F>
void for_each_band_of(std::uint32_t first, std::uint32_t last, F&& fn) {
    for (std::uint32_t n = model::Band::number_of(first); n <= model::Band::number_of(last); ++n) {
        const std::uint32_t base = model::Band::first_row(n);
        fn(n, std::max(first, base), std::min(last, base + model::Band::kRowMask));
    }
}

// Whether the stored cells of rows first..last of `cells` all hold no
// formula and lie in columns c0..c1, by the summaries of their leaves (a
// leaf whose columns reach past c0..c1 counts as failing).
bool plain_rows(const model::CellStore& cells, std::uint32_t first, std::uint32_t last,
                std::uint32_t c0, std::uint32_t c1) {
    bool plain = true;
    for_each_band_of(first, last, [&](std::uint32_t n, std::uint32_t lo, std::uint32_t hi) {
        const model::Band* band = cells.band(n);
        if (!band || !plain) return;
        const std::uint32_t base = model::Band::first_row(n);
        for (std::uint32_t l = 0; l < band->leaf_count() && plain; ++l) {
            const model::Band::Leaf& leaf = band->leaf(l);
            if (base + leaf.back_row() < lo || base + leaf.front_row() > hi) continue;
            plain = leaf.counts.formulas == 0 && leaf.min_col >= c0 && leaf.max_col <= c1;
        }
    });
    return plain;
}

bool empty_rows(const model::CellStore& cells, std::uint32_t first, std::uint32_t last) {
    bool empty = true;
    for_each_band_of(first, last, [&](std::uint32_t n, std::uint32_t lo, std::uint32_t hi) {
        const model::Band* band = cells.band(n);
        const std::uint32_t base = model::Band::first_row(n);
        if (band && band->count_rows(lo - base, hi - base) > 0) empty = false;
    });
    return empty;
}

}  // namespace

bool paste_plain_rows(const PasteRequest& req, const model::Sheet& source, model::Sheet& target) {
    const RangeRef& from = req.source;
    const std::uint32_t rows = from.end.row - from.start.row + 1;
    if (req.what != PasteWhat::All || req.link || req.operation != PasteOperation::None ||
        req.move_from || req.transpose || req.skip_blanks || req.tiles_down != 1 ||
        req.tiles_across != 1 || !req.same_document || req.anchor.col != from.start.col ||
        std::uint64_t(req.anchor.row) + rows - 1 > kLastRow)
        return false;
    // What the walk over the cells would carry besides them.
    if (!source.cell_pictures->empty() || !target.cell_pictures->empty() ||
        !source.validations->empty() || !target.validations->empty() ||
        any_inside(*source.comments, from) || any_inside(*source.hyperlinks, from))
        return false;
    const std::uint32_t first = req.anchor.row;
    const std::uint32_t last = first + rows - 1;
    if (!plain_rows(source.cells(), from.start.row, from.end.row, from.start.col, from.end.col) ||
        !empty_rows(target.cells(), first, last))
        return false;

    // Each band the block meets is built anew: its own rows before the
    // block, the copied rows (from one or two copied bands), its own rows
    // after it.
    const std::int64_t down = std::int64_t(first) - from.start.row;
    model::CellStore cells = target.cells();
    for_each_band_of(first, last, [&](std::uint32_t n, std::uint32_t lo, std::uint32_t hi) {
        const std::uint32_t base = model::Band::first_row(n);
        const model::Band* own = target.cells().band(n);
        model::Band band;
        if (own && lo > base) band.append_rows(*own, 0, lo - base - 1, 0);
        const auto copied_lo = static_cast<std::uint32_t>(lo - down);
        const auto copied_hi = static_cast<std::uint32_t>(hi - down);
        for_each_band_of(copied_lo, copied_hi,
                         [&](std::uint32_t m, std::uint32_t a, std::uint32_t b) {
                             const model::Band* copied = source.cells().band(m);
                             if (!copied) return;
                             const std::uint32_t copied_base = model::Band::first_row(m);
                             // Every copied row moves by the same rows within
                             // the band built.
                             const auto delta =
                                 static_cast<std::int32_t>(std::int64_t(copied_base) + down - base);
                             band.append_rows(*copied, a - copied_base, b - copied_base, delta);
                         });
        if (own && hi < base + model::Band::kRowMask)
            band.append_rows(*own, hi - base + 1, model::Band::kRowMask, 0);
        cells.replace_band(n, std::move(band));
    });
    target.replace_cells(std::move(cells));
    return true;
}

}  // namespace calvix::engine
