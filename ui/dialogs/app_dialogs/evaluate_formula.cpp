// ui/dialogs/app_dialogs/evaluate_formula.cpp — Evaluate Formula: the
// steps the engine worked out when the dialog opened, shown as far as the
// person has stepped with Evaluate.
#include "ui/dialogs/app_dialogs/evaluate_formula.h"

#include <imgui.h>

#include <algorithm>

#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/json_reads.h"
#include "ui/dialogs/named_labels.h"
#include "ui/dialogs/shown_value.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"

namespace calvix::ui::dialogs {

namespace {

// Reads the payload once into an evaluation, then draws its steps from a single counter of how
// many values are revealed. Evaluate raises the counter, Restart sets it back to zero, and the
// table, the result line and the disabled buttons all follow from it. The buttons come after the
// table, so a click shows in the table on the next frame. Nothing is computed here: every value
// was already in the payload.
constexpr float kStepsHeight = 260;

struct EvaluateState final : DialogBodyState {
    bool made = false;
    std::optional<Evaluation> evaluation;
    // How many steps have had their value revealed.
    std::size_t evaluated = 0;
    // The count the steps area last scrolled to, so that it follows
    // Evaluate but leaves the person's own scrolling alone in between.
    std::size_t followed = 0;
};

// Draws the revealed steps with their values, then the next step in the accent colour with its
// value cell left empty.
void step_rows(const Evaluation& evaluation, std::size_t evaluated, bool follow,
               const theme::Color& accent) {
    // With three steps and one evaluated, min(3, 2) gives two rows: one with its value, one
    // highlighted. With all three evaluated, min(3, 4) gives three rows and no highlight.
    const std::size_t shown = std::min(evaluation.steps.size(), evaluated + 1);
    // As tall as the header and the rows shown, up to the area's limit.
    const float row = ImGui::GetTextLineHeight() + 2 * ImGui::GetStyle().CellPadding.y;
    // The added 1 is the header row. At 20 pixels a row, two steps take 20 * 3 + 2 = 62; thirteen
    // would take 282, so the table stops at 260 and scrolls.
    const float height = std::min(kStepsHeight, row * static_cast<float>(shown + 1) + 2);
    // ImGui wants EndTable only when BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("evaluation", 2,
                           ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                               ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_BordersInnerV,
                           ImVec2(0, height)))
        return;
    // Keeps the header in view while the steps scroll; it has to be set before the first row.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Expression", ImGuiTableColumnFlags_WidthStretch, 3);
    ImGui::TableSetupColumn("Value", ImGuiTableColumnFlags_WidthStretch, 2);
    ImGui::TableHeadersRow();
    for (std::size_t i = 0; i < shown; ++i) {
        const EvaluationStep& step = evaluation.steps[i];
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        const std::string expression =
            fit_to_width(step.expression, ImGui::GetContentRegionAvail().x);
        if (i == evaluated) {
            // The step Evaluate works out next.
            ImGui::PushStyleColor(
                ImGuiCol_Text, ImVec4(accent.r / 255.f, accent.g / 255.f, accent.b / 255.f, 1.f));
            shown_label(expression);
            ImGui::PopStyleColor();
        } else {
            shown_label(expression);
            ImGui::TableNextColumn();
            shown_label(fit_to_width(step.value, ImGui::GetContentRegionAvail().x));
        }
        // Aligns the last shown row with the bottom of the area; it must run while that row is the
        // current one.
        if (follow && i + 1 == shown) ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndTable();
}

}  // namespace

std::optional<Evaluation> read_evaluation(const nlohmann::json* payload) {
    if (!payload || !payload->is_object()) return std::nullopt;
    const auto formula = payload->find("formula");
    // Only the formula is required. Without "steps" the list stays empty, and without "result" the
    // result text does.
    if (formula == payload->end() || !formula->is_string()) return std::nullopt;
    Evaluation out{formula->get<std::string>(), {}, {}};
    if (const auto steps = payload->find("steps"); steps != payload->end() && steps->is_array())
        for (const nlohmann::json& step : *steps) {
            // A step that is no object, or has no "value", still gets a row, with an empty value.
            const auto value = step.is_object() ? step.find("value") : step.end();
            out.steps.push_back({json_text(step, "expression"),
                                 value != step.end() ? shown_value_text(*value) : std::string()});
        }
    if (const auto result = payload->find("result"); result != payload->end())
        out.result = shown_value_text(*result);
    return out;
}

void evaluate_formula_body(BodyFrame& frame) {
    const std::uint8_t language = frame.host.settings.language;
    EvaluateState& state = body_state<EvaluateState>(frame.dialog);
    if (!state.made) {
        state.evaluation = read_evaluation(frame.dialog.payload ? &*frame.dialog.payload : nullptr);
        state.made = true;
    }
    if (!state.evaluation) {
        shown_wrapped_label("The active cell has no formula to evaluate.");
        ImGui::Dummy(ImVec2(0, 8));
        if (translated_button("Close", language, 1)) frame.outcome.keep_open = false;
        return;
    }
    const Evaluation& evaluation = *state.evaluation;
    ImGui::TextUnformatted(std::string(tr("Formula:", language)).c_str());
    shown_wrapped_label(evaluation.formula);
    ImGui::Dummy(ImVec2(0, 4));
    // A formula without steps is done at once (0 >= 0): no table, the result shown, and both
    // Evaluate and Restart disabled.
    const bool done = state.evaluated >= evaluation.steps.size();
    if (!evaluation.steps.empty())
        step_rows(evaluation, state.evaluated, state.followed != state.evaluated,
                  theme::palette(frame.context).accent);
    // Set after the table is drawn and before the buttons change the count, so a click makes the
    // two differ for exactly one frame, which scrolls once.
    state.followed = state.evaluated;
    ImGui::Dummy(ImVec2(0, 4));
    if (done) {
        ImGui::TextUnformatted("Result:");
        ImGui::SameLine();
        shown_label(evaluation.result);
    } else {
        ImGui::TextDisabled("Evaluate works out the highlighted part.");
    }
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::BeginDisabled(done);
    // The count rises only while steps remain, so it never passes the number of steps.
    if (named_button("Evaluate") && !done) ++state.evaluated;
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(state.evaluated == 0);
    if (named_button("Restart")) state.evaluated = 0;
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (translated_button("Close", language, 1)) frame.outcome.keep_open = false;
}

}  // namespace calvix::ui::dialogs
