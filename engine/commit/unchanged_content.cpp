// engine/commit/unchanged_content.cpp — comparing two workbook versions for
// an unchanged content, part by part, cheapest first.
#include "engine/commit/unchanged_content.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/cells/cell_store.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Past this many bands (of 64 rows) that the versions do not share, their
// cells are taken as different without being compared: the comparison never
// costs more than a small edit does. The bands both share are passed by
// identity, whole subtrees at a time, so a large sheet costs no more than a
// small one.
constexpr std::size_t kCompareBandsMax = 16;

// Past this many spilled values (or elements of kept blocks, or refused
// formulas), a sheet's spills that are not the very same maps are taken as
// different.
constexpr std::uint64_t kCompareSpilledMax = 1u << 16;

// The spills a recalculation placed anew, compared by what they show: a
// full recalculation rebuilds every map even where no result changed.
bool same_spills(const model::Sheet& a, const model::Sheet& b) {
    if (!a.spill_ranges.same(b.spill_ranges) && *a.spill_ranges != *b.spill_ranges) return false;
    // The formulas waiting for room, which the room a later edit frees goes
    // to.
    if (!a.refused_arrays.same(b.refused_arrays)) {
        const model::RefusedArrayList& ra = *a.refused_arrays;
        const model::RefusedArrayList& rb = *b.refused_arrays;
        if (ra.size() != rb.size() || ra.size() > kCompareSpilledMax || ra != rb) return false;
    }
    if (!a.spill_values.same(b.spill_values)) {
        const model::SpillValues& va = *a.spill_values;
        const model::SpillValues& vb = *b.spill_values;
        if (va.size() != vb.size() || va.size() > kCompareSpilledMax) return false;
        if (!std::equal(va.begin(), va.end(), vb.begin(), [](const auto& x, const auto& y) {
                return x.first == y.first && x.second.eq(y.second);
            }))
            return false;
    }
    if (!a.spill_blocks.same(b.spill_blocks)) {
        const model::SpillBlocks& ba = *a.spill_blocks;
        const model::SpillBlocks& bb = *b.spill_blocks;
        if (ba.size() != bb.size()) return false;
        std::uint64_t elements = 0;
        for (auto x = ba.begin(), y = bb.begin(); x != ba.end(); ++x, ++y) {
            if (!(x->first == y->first)) return false;
            if (x->second.array.same_storage(y->second.array)) continue;
            elements += x->second.array.as_array().data.size();
            if (elements > kCompareSpilledMax || !x->second.array.eq(y->second.array)) return false;
        }
    }
    return true;
}

bool same_sheet_content(const model::Sheet& a, const model::Sheet& b) {
    // Plain values first, then the shared parts by identity, the cells and
    // the spills last.
    const bool plain = a.name == b.name && a.default_col_width == b.default_col_width &&
                       a.default_row_height == b.default_row_height && a.freeze == b.freeze &&
                       a.tab_color == b.tab_color && a.visibility == b.visibility &&
                       a.show_gridlines == b.show_gridlines && a.show_headings == b.show_headings &&
                       a.show_formulas == b.show_formulas && a.show_zeros == b.show_zeros &&
                       a.show_outline_symbols == b.show_outline_symbols &&
                       a.summary_below == b.summary_below && a.summary_right == b.summary_right &&
                       a.right_to_left == b.right_to_left && a.zoom == b.zoom &&
                       a.view_active == b.view_active && a.view_top_left == b.view_top_left &&
                       a.view == b.view && a.read_sheet_id == b.read_sheet_id &&
                       a.kept_parts == b.kept_parts && a.runtime_id == b.runtime_id;
    if (!plain) return false;
    const bool shared =
        a.cell_pictures.same(b.cell_pictures) && a.cols.same(b.cols) && a.rows.same(b.rows) &&
        a.merges.same(b.merges) && a.cond_formats.same(b.cond_formats) &&
        a.validations.same(b.validations) && a.tables.same(b.tables) &&
        a.autofilter.same(b.autofilter) && a.comments.same(b.comments) &&
        a.hyperlinks.same(b.hyperlinks) && a.charts.same(b.charts) && a.images.same(b.images) &&
        a.shapes.same(b.shapes) && a.sparklines.same(b.sparklines) && a.slicers.same(b.slicers) &&
        a.pivots.same(b.pivots) && a.protection.same(b.protection) &&
        a.edit_ranges.same(b.edit_ranges) && a.print.same(b.print);
    return shared && model::CellStore::same_cells(a.cells(), b.cells(), kCompareBandsMax) &&
           same_spills(a, b);
}

}  // namespace

bool same_workbook_content(const model::Workbook& before, const model::Workbook& after) {
    const bool plain = before.date_system == after.date_system && before.calc == after.calc &&
                       before.show_objects == after.show_objects &&
                       before.active_sheet.get() == after.active_sheet.get() &&
                       before.protected_structure == after.protected_structure &&
                       before.structure_password == after.structure_password &&
                       before.vba_project == after.vba_project &&
                       before.csv_delimiter == after.csv_delimiter &&
                       before.pending_macros == after.pending_macros &&
                       before.pending_macros_dropped == after.pending_macros_dropped &&
                       before.kept_parts == after.kept_parts;
    if (!plain) return false;
    const bool shared =
        before.names.same(after.names) && before.styles.same(after.styles) &&
        before.theme.same(after.theme) && before.props.same(after.props) &&
        before.custom_lists.same(after.custom_lists) &&
        before.cell_styles.same(after.cell_styles) && before.phonetics.same(after.phonetics) &&
        before.macros.same(after.macros) && before.kept_macros.same(after.kept_macros);
    if (!shared || before.sheets.size() != after.sheets.size()) return false;
    for (std::size_t i = 0; i < before.sheets.size(); ++i) {
        if (before.sheets[i].same(after.sheets[i])) continue;
        if (!same_sheet_content(*before.sheets[i], *after.sheets[i])) return false;
    }
    return true;
}

}  // namespace calvix::engine
