// engine/macros/debug/step_preview.cpp — the preview of a paused run's next
// step.
#include "engine/macros/debug/step_preview.h"

#include <nlohmann/json.hpp>

#include "engine/macros/recorder/step_templates.h"

namespace calvix::engine {

using Json = nlohmann::json;

// Looks only at the innermost frame, run.frames.back(), and never searches outer ones: no frames,
// no step list, or a position past the last step all give null. The position check has to come
// before the step is indexed.
Json step_preview(const interp::MacroRun& run, const model::Workbook& workbook) {
    if (run.frames.empty()) return nullptr;
    const interp::RunFrame& top = run.frames.back();
    if (!top.steps || top.position >= top.steps->size()) return nullptr;
    const model::Step& step = (*top.steps)[top.position];
    const StepContext context = interp::macro_ref_context(run, workbook);
    Json out = {{"step", interp::step_label(top.prefix, top.position)},
                {"breakpoint", step.breakpoint}};
    if (!step.note.empty()) out["note"] = step.note;
    // Each step kind fills its own keys, and a reference that fails to resolve never ends the
    // preview.
    std::visit(
        [&](const auto& kind) {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, model::StepKind::Command>) {
                out["kind"] = "command";
                out["command"] = kind.id;
                auto params = resolve_step_params(kind.params.get(), context);
                if (params) {
                    out["params"] = std::move(*params);
                } else {
                    // Failed parameters get a key of their own, so "params" holds resolved values
                    // whenever it is present. "over" and "cell" below instead carry the error text
                    // under the same key.
                    out["paramsError"] = params.error().message;
                }
            } else if constexpr (std::is_same_v<K, model::StepKind::Repeat>) {
                out["kind"] = "repeat";
                auto over = resolve_step_reference(kind.over, context);
                if (over) {
                    // The range is cut to the used range before it is written out, so the text can
                    // be smaller than the reference stored in the step.
                    over->range = interp::clip_to_used_range(workbook, over->sheet, over->range);
                    out["over"] = sheet_range_text(*over, context);
                } else {
                    out["over"] = over.error().message;
                }
                out["of"] = kind.of == model::RepeatOf::Columns ? "columns" : "rows";
            } else if constexpr (std::is_same_v<K, model::StepKind::If>) {
                out["kind"] = "if";
                auto cell = resolve_step_reference(kind.cell, context);
                out["cell"] = cell ? sheet_range_text(*cell, context) : cell.error().message;
            } else {
                out["kind"] = "stop";
                out["message"] = kind.message;
            }
        },
        step.kind.data);
    // Walks from the innermost frame outwards past Block frames to the nearest one that counts
    // passes. Since `iteration` starts at 0, a step inside an If in the third of ten passes has
    // iteration 2 and shows {"at": 3, "of": 10}. If all frames are blocks, the key is left out.
    for (auto frame = run.frames.rbegin(); frame != run.frames.rend(); ++frame) {
        if (frame->kind == interp::RunFrame::Kind::Block) continue;
        out["iteration"] = {{"at", frame->iteration + 1}, {"of", frame->count}};
        break;
    }
    return out;
}

}  // namespace calvix::engine
