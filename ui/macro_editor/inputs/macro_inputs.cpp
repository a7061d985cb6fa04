// ui/macro_editor/inputs/macro_inputs.cpp — the inputs pane's rules.
#include "ui/macro_editor/inputs/macro_inputs.h"

#include <algorithm>

#include "core/name_compare.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/grid/macro_overlay/macro_overlay.h"
#include "ui/panes/macro_editor_state.h"

namespace calvix::ui {

namespace {

// A "most" of 0 means no upper limit, so there is nothing to contradict. Otherwise the stored
// bounds tell which side was edited: stored {10, 20} edited to {10, 5} has an unchanged "least",
// which drops to give {5, 5}; stored {5, 5} edited to {8, 5} raises "most" to give {8, 8}. If both
// sides changed, "least" wins.
void keep_order(model::CountBounds& edited, const model::CountBounds& stored) {
    if (edited.most == 0 || edited.most >= edited.least) return;
    if (edited.least == stored.least)
        edited.least = edited.most;
    else
        edited.most = edited.least;
}

}  // namespace

std::string next_input_name(const model::Macro& macro) {
    // Each existing input can block only one number, so the loop ends after at most inputs.size()
    // + 1 tries.
    for (std::uint64_t n = 2;; ++n) {
        const std::string name = "Input" + std::to_string(n);
        if (std::ranges::none_of(macro.inputs, [&](const model::NamedInput& i) {
                return eq_ignore_ascii_case(i.name, name);
            }))
            return name;
    }
}

std::optional<std::size_t> add_macro_input(model::Macro& macro) {
    if (macro.inputs.size() >= kMaxMacroInputs) return std::nullopt;
    model::NamedInput input;
    input.name = next_input_name(macro);
    input.kind = model::InputKind::Range;
    input.rows = {1, 0};
    input.cols = {1, 0};
    macro.inputs.push_back(std::move(input));
    return macro.inputs.size() - 1;
}

std::optional<std::size_t> remove_macro_input(model::Macro& macro, std::size_t selected) {
    if (selected >= macro.inputs.size()) return std::nullopt;
    macro.inputs.erase(macro.inputs.begin() + static_cast<std::ptrdiff_t>(selected));
    // Erasing shifts later inputs down by one. The result is also 0 when the last remaining input
    // goes, so callers must still check for an empty list before indexing with it.
    return selected == 0 ? 0 : selected - 1;
}

model::NamedInput consistent_input(model::NamedInput edited, const model::NamedInput& stored) {
    if (edited.kind == model::InputKind::Range) {
        keep_order(edited.rows, stored.rows);
        keep_order(edited.cols, stored.cols);
        // Runs after keep_order so that the cut uses the settled upper bound. The test for 0
        // matters: without it an unlimited column count would resize the types to nothing.
        if (edited.cols.most != 0 && edited.colTypes.size() > edited.cols.most)
            edited.colTypes.resize(edited.cols.most);
        return edited;
    }
    edited.rows = {1, 1};
    edited.cols = {1, 1};
    edited.header = false;
    if (edited.colTypes.size() > 1) edited.colTypes.resize(1);
    return edited;
}

std::optional<std::uint32_t> example_column_count(std::string_view example) {
    std::vector<SheetRange> ranges;
    read_reference_list(example, "", ranges);
    if (ranges.empty()) return std::nullopt;
    // Both ends are inclusive, hence the + 1: A1:C10 gives 3.
    return ranges.front().range.end.col - ranges.front().range.start.col + 1;
}

void use_selection_as_example(const engine::Engine& engine, MacroEditorState& state) {
    if (!engine::active_window(engine)) return;
    auto doc = engine::active_document(engine);
    if (!doc) return;
    const engine::Selection& sel = (*doc)->selection;
    const RangeRef range =
        sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    const model::Workbook& wb = (*doc)->workbook();
    // All the early returns up to here come before the first write, so a missing window, document
    // or sheet leaves the state as it was.
    if ((*doc)->active_sheet() >= wb.sheets.size()) return;
    state.example = range.to_a1();
    if (state.macro.inputs.empty()) return;
    model::NamedInput& input = state.macro.inputs.front();
    const bool one_cell = range.start == range.end;
    const InferredColumns inferred = infer_columns(wb.sheet((*doc)->active_sheet()), range);
    input.kind = one_cell ? model::InputKind::Cell : model::InputKind::Range;
    input.header = inferred.header;
    input.colTypes = inferred.types;
    if (one_cell) {
        input.rows = {1, 1};
        input.cols = {1, 1};
        input.header = false;
        if (input.colTypes.size() > 1) input.colTypes.resize(1);
    } else {
        const std::uint32_t n = range.end.col - range.start.col + 1;
        input.rows = {1, 0};
        // The width is pinned while the rows stay open: B2:D9 gives cols {3, 3} and rows {1, 0}.
        input.cols = {n, n};
    }
    // Only an input that already has a default range follows the new example; one without a
    // default does not gain one here.
    if (input.defaultRef) input.defaultRef = state.example;
    state.modified = true;
}

}  // namespace calvix::ui
