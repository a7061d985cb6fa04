// engine/macros/run/tracked_ranges.cpp — tracking goes through the reference
// text: "Sheet!A1:B2" carried through each edit of its sheet by the same
// rewriting the structural commands give cell formulas, then resolved again.
#include "engine/macros/run/tracked_ranges.h"

#include "core/sheet_name.h"
#include "engine/command_families/sheet/structure_edits.h"
#include "engine/macros/recorder/step_templates.h"
#include "engine/macros/run/macro_dry_run.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Keeps the ranges a run holds pointing at the same cells after a step has moved cells or sheets.
// The run's inputs, output anchor and Repeat frames go one by one through the same remapping,
// which gives the new range or a message saying why there is none. The first message ends the
// pass, with the ranges handled before it already replaced in the run.
StepContext bare_context(const model::Workbook& workbook) {
    StepContext context;
    context.workbook = &workbook;
    context.context_sheet = workbook.sheets.size();  // no active sheet
    return context;
}

// Names are compared by position, so a rename or a reorder counts as a change even when no cells
// moved.
bool same_sheets(const model::Workbook& a, const model::Workbook& b) {
    if (a.sheets.size() != b.sheets.size()) return false;
    for (std::size_t i = 0; i < a.sheets.size(); ++i)
        if (a.sheet(i).name != b.sheet(i).name) return false;
    return true;
}

}  // namespace

calvix::Expected<SheetRange, std::string> remap_tracked_range(
    const model::Workbook& before, const model::Workbook& after,
    const std::vector<std::optional<std::size_t>>& pairs, const std::vector<StructureEdit>& edits,
    const std::string& name, const SheetRange& range) {
    const std::string deleted = "It deleted the cells of " + name + ".";
    if (range.sheet >= pairs.size() || !pairs[range.sheet] ||
        *pairs[range.sheet] >= after.sheets.size())
        return std::unexpected(deleted);
    const StepContext context = bare_context(after);
    // The text starts with the sheet's name in the after workbook, because every lookup below is
    // made there.
    std::string current = after.sheet(*pairs[range.sheet]).name;
    const std::string old = before.sheet(range.sheet).name;
    std::string text = quote_sheet_name(current) + "!" + range.range.to_a1();
    for (const StructureEdit& entry : edits) {
        // A step can both edit and rename a sheet, so an edit filed under either name is applied;
        // edits of other sheets are skipped.
        if (entry.sheet_name != current && entry.sheet_name != old) continue;
        const auto* edit = static_cast<const formula::SheetEdit*>(entry.edit.get());
        if (!edit) continue;
        // Each edit works on the result of the one before, so their order matters: A5:B6 becomes
        // A6:B7 after one row is inserted above it, and A7:B8 after a second.
        text = rewrite_text_for_edit(text, current, entry.sheet_name, *edit);
        if (text.find("#REF!") != std::string::npos) return std::unexpected(deleted);
        auto resolved = resolve_step_reference(text, context);
        if (!resolved) return std::unexpected(deleted);
        current = after.sheet(resolved->sheet).name;
    }
    std::erase(text, '$');
    // Needed even when no edit applied: a sheet that only moved from index 0 to 2 gets its new
    // index here.
    auto moved = resolve_step_reference(text, context);
    if (!moved) return std::unexpected(deleted);
    return *moved;
}

std::optional<std::string> track_ranges_after_step(interp::MacroRun& run,
                                                   const model::Workbook& before,
                                                   const model::Workbook& after,
                                                   const std::vector<StructureEdit>& edits) {
    if (edits.empty() && same_sheets(before, after)) return std::nullopt;
    const auto pairs = pair_sheets(before, after);
    for (ResolvedInput& input : run.inputs) {
        auto moved = remap_tracked_range(before, after, pairs, edits, input.name, input.range);
        if (!moved) return moved.error();
        input.range = *moved;
    }
    if (run.output_anchor) {
        auto moved = remap_tracked_range(before, after, pairs, edits, "the output anchor",
                                         *run.output_anchor);
        if (!moved) return moved.error();
        run.output_anchor = *moved;
    }
    for (interp::RunFrame& frame : run.frames) {
        // Block frames have no range to carry along.
        if (frame.kind == interp::RunFrame::Kind::Block) continue;
        const std::string name = "the range Repeat " + frame.prefix + " goes over";
        auto moved = remap_tracked_range(before, after, pairs, edits, name, frame.range);
        if (!moved) return moved.error();
        const RangeRef& was = frame.range.range;
        const RangeRef& now = moved->range;
        // The size is compared before the frame takes the new range, since was refers into the
        // frame. Rows 2 to 5 moved to 3 to 6 keep a difference of 3 and pass; a row deleted inside
        // leaves 2 and stops the run. Inputs have no such test and may grow or shrink.
        if (now.end.row - now.start.row != was.end.row - was.start.row ||
            now.end.col - now.start.col != was.end.col - was.start.col)
            return "It changed the size of the range Repeat " + frame.prefix + " goes over.";
        frame.range = *moved;
    }
    return std::nullopt;
}

}  // namespace calvix::engine
