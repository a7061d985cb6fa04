// engine/macros/run/overwrite_check.cpp — the overwrite check after a step:
// untouched sheets are the same shared version and cost nothing; changed
// bands come from CellStore::diff and each changed cell is looked up once per
// version.
#include "engine/macros/run/overwrite_check.h"

#include <algorithm>

#include "engine/macros/run/macro_dry_run.h"
#include "model/cells/cell_store.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Weighs one step's writes using three versions of the workbook: the one the run began with, the
// one before the step and the one after it. The work is first narrowed to the cells that changed
// between before and after; each of those is then held against the version from the run's start.
// The record's slots tie current sheets to sheets of that first version, and each call rewrites
// them for the after workbook, so the next call's before must have the same sheet order.
bool in_inputs(const std::vector<ResolvedInput>& inputs, std::size_t sheet, CellRef cell) {
    for (const ResolvedInput& input : inputs)
        if (input.range.sheet == sheet && input.range.range.contains(cell)) return true;
    return false;
}

template <class Object>
std::uint64_t removed_objects(const std::vector<Object>& before, const std::vector<Object>& after,
                              const std::vector<Object>& reference) {
    auto has = [](const std::vector<Object>& list, std::uint32_t id) {
        return std::any_of(list.begin(), list.end(), [&](const Object& o) { return o.id == id; });
    };
    std::uint64_t count = 0;
    // An object counts only when this step removed it and the run began with it. With ids 1 and 2
    // before, 1 after and 1 in the reference, the count is 0, because 2 was made during the run.
    for (const Object& was : before)
        if (!has(after, was.id) && has(reference, was.id)) ++count;
    return count;
}

}  // namespace

MacroCheckRecord new_check_record(const WorkbookPtr& workbook) {
    MacroCheckRecord record;
    record.reference = workbook;
    for (std::size_t i = 0; i < workbook->sheets.size(); ++i) record.slots.push_back(i);
    return record;
}

bool cell_has_content(model::CellPtr cell) {
    if (!cell) return false;
    if (cell->has_formula()) return true;
    return !cell->value.is_empty() && !(cell->value.is_text() && cell->value.as_text().empty());
}

bool cell_content_differs(model::CellPtr reference, model::CellPtr after) {
    if (!reference) return false;
    // A cell that is gone counts as cleared: losing the text "x" is a difference, losing an empty
    // text is not.
    if (!after) {
        if (reference->has_formula()) return true;
        const Value& v = reference->value;
        if (v.is_empty()) return false;
        return !(v.is_text() && v.as_text().empty());
    }
    // Formulas are compared by their text, so a new result of the same formula is no difference,
    // while replacing a formula with its own current value is one.
    if (reference->has_formula() || after->has_formula()) {
        if (reference->has_formula() != after->has_formula()) return true;
        return reference->input_text() != after->input_text();
    }
    if (reference->value.kind() != after->value.kind()) return true;
    return !reference->value.eq(after->value);
}

bool only_recalculated(model::CellPtr before, model::CellPtr after) {
    return before && after && before->has_formula() && after->has_formula() &&
           before->style == after->style && before->input_text() == after->input_text();
}

std::string unforeseen_overwrites(MacroCheckRecord& record, const model::Workbook& before,
                                  const model::Workbook& after,
                                  const std::vector<ResolvedInput>& inputs) {
    const model::Workbook& reference = *record.reference;
    const auto pairs = pair_sheets(before, after);
    // Entries that no earlier sheet pairs with stay empty, so a sheet added by a step has no
    // counterpart and its later changes or removal are passed over.
    std::vector<std::optional<std::size_t>> slots(after.sheets.size());
    std::vector<std::string> texts;
    std::uint64_t objects = 0;
    for (std::size_t i = 0; i < before.sheets.size() && i < record.slots.size(); ++i) {
        if (!record.slots[i] || *record.slots[i] >= reference.sheets.size()) continue;
        const model::Sheet& kept = reference.sheet(*record.slots[i]);
        if (!pairs[i]) {
            texts.push_back("the sheet " + kept.name);
            continue;
        }
        const std::size_t at = *pairs[i];
        // Must be set before the shared-sheet shortcut below, or an untouched sheet would lose its
        // counterpart for the following steps.
        slots[at] = record.slots[i];
        const model::Sheet& was = before.sheet(i);
        const model::Sheet& now = after.sheet(at);
        if (&was == &now) continue;
        std::vector<CellRef> hit;
        for (const CellRef cell : model::CellStore::diff(was.cells(), now.cells())) {
            // The inputs are matched by the sheet's index in the after workbook, so their ranges
            // must already be carried over to it.
            if (in_inputs(inputs, at, cell)) continue;
            model::CellPtr now_cell = now.cells().get(cell.row, cell.col);
            if (only_recalculated(was.cells().get(cell.row, cell.col), now_cell)) continue;
            model::CellPtr ref_cell = kept.cells().get(cell.row, cell.col);
            // Judged against the run's start, not the previous step: if a cell began as 5 and now
            // holds 7, a step that writes 5 back is not reported.
            if (cell_has_content(ref_cell) && cell_content_differs(ref_cell, now_cell))
                hit.push_back(cell);
        }
        if (!hit.empty()) {
            const std::vector<std::string> ranges = cells_to_range_texts(hit);
            std::string listed;
            // At most three ranges are named; a fourth or later one shows only as the ellipsis.
            for (std::size_t k = 0; k < ranges.size() && k < 3; ++k)
                listed += (k ? ", " : "") + ranges[k];
            if (ranges.size() > 3) listed += ", \u2026";
            texts.push_back(listed + " on " + now.name);
        }
        objects += removed_objects(was.charts.get(), now.charts.get(), kept.charts.get());
        objects += removed_objects(was.images.get(), now.images.get(), kept.images.get());
        objects += removed_objects(was.shapes.get(), now.shapes.get(), kept.shapes.get());
    }
    if (objects > 0)
        texts.push_back(std::to_string(objects) + (objects == 1 ? " object" : " objects"));
    record.slots = std::move(slots);
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "; " : "") + texts[i];
    return out;
}

}  // namespace calvix::engine
