// ui/dialogs/analysis/toolpak.cpp — the Analysis ToolPak body: two pages in
// one dialog, the tool list and the chosen tool's form, whose OK runs
// "data.analysisToolPak" through the dialog window.
#include "ui/dialogs/analysis/toolpak.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/analysis/toolpak_state.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::dialogs {

namespace {

using Kind = DialogField::Kind;

// Draws the dialog's pages and moves between them according to ToolpakState. An empty or unknown
// tool key shows the list, and OK or a double click there fills in fresh values for the pick, so
// the next frame finds a known tool and draws its form. OK on the form confirms to the dialog
// window, which runs the command and hands the outcome to toolpak_after_run. If the output range
// was occupied, that sets the asking flag, and the question replaces the form until it is
// answered. The keys in this table tie the list, the default values and the form rows together, so
// they must be spelled alike in all three.
constexpr std::array<ToolpakTool, 13> kTools{{
    {"anovaSingle", "Anova: Single Factor"},
    {"correlation", "Correlation"},
    {"covariance", "Covariance"},
    {"descriptive", "Descriptive Statistics"},
    {"exponentialSmoothing", "Exponential Smoothing"},
    {"fTest", "F-Test Two-Sample for Variances"},
    {"histogram", "Histogram"},
    {"movingAverage", "Moving Average"},
    {"rankPercentile", "Rank and Percentile"},
    {"regression", "Regression"},
    {"tTestPaired", "t-Test: Paired Two Sample for Means"},
    {"tTestEqual", "t-Test: Two-Sample Assuming Equal Variances"},
    {"tTestUnequal", "t-Test: Two-Sample Assuming Unequal Variances"},
}};

constexpr float kToolListHeight = 260;
constexpr float kOutputBoxWidth = 160;

DialogField tool_text_field(const char* key, const char* label) {
    return {Kind::Text, key, label};
}
DialogField tool_check_field(const char* key, const char* label) {
    return {Kind::Check, key, label};
}
// The option keys are what the values hold, so "columns" in toolpak_default_values picks the first
// of them in a fresh form.
DialogField grouped() {
    return {Kind::Choice, "groupedBy", "Grouped By:", {{"columns", "Columns"}, {"rows", "Rows"}}};
}
DialogField first_row_labels_field() {
    return tool_check_field("labels", "Labels in first row");
}

// The question's buttons are named as the window's own are, so that tests
// and agents find them.
void overwrite_question(BodyFrame& frame, ToolpakState& state) {
    ImGui::TextUnformatted("The output range already holds data. Replace it with the report?");
    if (ImGui::Button("Replace")) {
        // The flag is cleared first, so the form is back on the next frame whether or not the run
        // succeeds.
        state.asking().clear();
        state.overwrite().set(true);
        // Confirming here stands for a second OK: the command runs again, now with "overwrite" set
        // in the state. toolpak_after_run then withdraws that leave.
        frame.outcome.confirm = true;
    }
    toolkit::note_item("button:Replace");
    ImGui::SameLine();
    // Cancel drops the question only; the tool and its form stay in the state, so the person
    // returns to what was typed and can choose another range.
    if (ImGui::Button("Cancel")) state.asking().clear();
    toolkit::note_item("button:Cancel");
}

void output_options(ToolpakState& state) {
    ImGui::Separator();
    strong_label("Output options");
    KeptText& to = state.text(ToolpakState::OutputTo);
    // A value that is no text counts as the new sheet for drawing, but it is left in place until
    // an option is clicked or a box is edited.
    const std::string_view chosen = to.is_text() ? std::string_view(to.text()) : "newSheet";
    // The option clicked or typed for this frame, set once both are drawn.
    std::string_view picked;
    for (auto [option, label, field] :
         {std::tuple{"range", "Output Range:", ToolpakState::Output},
          std::tuple{"newSheet", "New Worksheet Ply:", ToolpakState::NewSheet}}) {
        // Both boxes carry the label "##box", so the option's name on the ID stack is what keeps
        // their ImGui identities apart.
        ImGui::PushID(option);
        if (ImGui::RadioButton(label, chosen == option)) picked = option;
        ImGui::SameLine();
        KeptText& text = state.text(field);
        // ImGui edits this copy, and it is written back only when InputText reports a change.
        // Merely drawing the box therefore never replaces a value that an agent set.
        std::string box = text.text();
        ImGui::SetNextItemWidth(kOutputBoxWidth);
        if (ImGui::InputText("##box", &box)) {
            text.set(box);
            // Typing in a box also chooses its option: a sheet name typed while "range" is chosen
            // switches the choice to "newSheet".
            picked = option;
        }
        ImGui::PopID();
    }
    // `chosen` is a view of the text that this call replaces, so the change has to wait until the
    // loop has finished comparing with it. Empty means that neither option was touched this frame.
    if (!picked.empty()) to.set(picked);
}

void tool_list(BodyFrame& frame, ToolpakState& state) {
    Dialog& d = frame.dialog;
    strong_label("Analysis Tools");
    bool chosen = false;
    KeptText& pick = state.text(ToolpakState::Pick);
    // The list is as tall as its rows plus padding, up to the limit: with rows of 17 and padding
    // of 8 it takes 13 * 17 + 16 = 237, while rows of 20 would need 276 and are cut to 260 with
    // scrolling.
    ImGui::BeginChild(
        "toolpak_tools",
        ImVec2(0, std::min(kToolListHeight, ImGui::GetTextLineHeightWithSpacing() * kTools.size() +
                                                ImGui::GetStyle().WindowPadding.y * 2)),
        true);
    for (const ToolpakTool& tool : kTools) {
        // Selectable needs a terminated C string, hence the copy of the view. The double-click
        // flag makes it return true on the second click as well, which the test inside relies on.
        if (ImGui::Selectable(std::string(tool.title).c_str(), pick.text() == tool.key,
                              ImGuiSelectableFlags_AllowDoubleClick)) {
            pick.set(tool.key);
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) chosen = true;
        }
    }
    ImGui::EndChild();
    // The list's buttons report to an outcome of their own, because OK here means going on to the
    // form. Passing its confirm to frame.outcome would ask the window to run the command before
    // any tool's form was filled in; only keep_open is handed on.
    FormOutcome own;
    dialog_button_row(frame.context, frame.host.settings.language, own, frame.take_keys);
    frame.outcome.keep_open = own.keep_open;
    // With nothing picked, or a pick that is no tool's key, OK has no effect and the list stays.
    if ((own.confirm || chosen) && find_toolpak_tool(pick.text())) {
        // A pick starts from fresh values: what was typed or set before goes.
        d.values =
            toolpak_default_values(shared_values(frame.host.engine).selection_text, pick.text());
        // The state must be read again from the new values, since the page is chosen from its Tool
        // text and not from d.values. This also drops any form made earlier, so the next frame
        // makes a new one.
        state.reopen(*d.values);
    }
}

// The chosen tool's form, made when the tool changed since the last frame
// that drew one. It starts from the values as they stand then, edits and
// agents' values included, so that nothing set under the former tool goes.
FormState& tool_form(Dialog& d, ToolpakState& state, const ToolpakTool& tool) {
    // On most frames the form exists already and is returned as it is; making it again would lose
    // the cursor's place in the edits held by the rows.
    if (FormState* form = state.form_of(tool.key)) return *form;
    // The current values have to be gathered before make_form replaces the former form, since
    // edits in its rows live in that form's state. A key both tools use, such as "alpha", thus
    // keeps what was typed.
    d.values = d.current_values();
    d.title = std::string(tool.title);
    d.form = toolpak_form(tool.key);
    return state.make_form(tool.key, d.form, *d.values);
}

}  // namespace

std::span<const ToolpakTool> toolpak_tools() noexcept {
    return kTools;
}

// The pointer leads into the constant table, so it stays valid for the whole run and need not be
// freed. Null is an ordinary answer here: the dialog body takes it as the sign to draw the list.
const ToolpakTool* find_toolpak_tool(std::string_view key) noexcept {
    for (const ToolpakTool& tool : kTools)
        if (tool.key == key) return &tool;
    return nullptr;
}

// One set of values serves all the tools, and each form shows just the keys it has rows for. For
// "B2:B20", regression gets that address as "inputY" and a confidence of "95"; descriptive gets
// both blank and reads "range" instead. Numbers are given as strings because their rows are text
// boxes.
Json toolpak_default_values(const std::string& selection, std::string_view tool) {
    const bool regression = tool == "regression";
    return Json{{"tool", std::string(tool)},
                {"range", selection},
                {"inputY", regression ? selection : std::string()},
                {"inputX", ""},
                {"range1", selection},
                {"range2", ""},
                {"bins", ""},
                {"groupedBy", "columns"},
                {"labels", false},
                {"summary", true},
                {"confidence", regression ? "95" : ""},
                {"kthLargest", ""},
                {"kthSmallest", ""},
                {"interval", "3"},
                {"damping", "0.3"},
                {"alpha", "0.05"},
                {"hypothesizedDifference", "0"},
                {"outputTo", "newSheet"},
                {"output", ""},
                {"newSheet", ""}};
}

// Rows that mean the same share one key across tools, which is what lets a value carry over when
// the tool changes. The keys also have to match those in toolpak_default_values, or a row will not
// find its starting value.
std::vector<DialogField> toolpak_form(std::string_view tool) {
    const DialogField input = tool_text_field("range", "Input Range:");
    const DialogField alpha = tool_text_field("alpha", "Alpha:");
    const DialogField var1 = tool_text_field("range1", "Variable 1 Range:");
    const DialogField var2 = tool_text_field("range2", "Variable 2 Range:");
    if (tool == "anovaSingle") return {input, grouped(), first_row_labels_field(), alpha};
    if (tool == "correlation" || tool == "covariance" || tool == "rankPercentile")
        return {input, grouped(), first_row_labels_field()};
    if (tool == "descriptive")
        return {input,
                grouped(),
                first_row_labels_field(),
                tool_check_field("summary", "Summary statistics"),
                tool_text_field("confidence", "Confidence Level for Mean (%), blank for none:"),
                tool_text_field("kthLargest", "Kth Largest (blank for none):"),
                tool_text_field("kthSmallest", "Kth Smallest (blank for none):")};
    if (tool == "exponentialSmoothing")
        return {input, first_row_labels_field(), tool_text_field("damping", "Damping factor:"),
                tool_check_field("standardErrors", "Standard Errors")};
    if (tool == "movingAverage")
        return {input, first_row_labels_field(), tool_text_field("interval", "Interval:"),
                tool_check_field("standardErrors", "Standard Errors")};
    if (tool == "fTest") return {var1, var2, first_row_labels_field(), alpha};
    if (tool == "histogram")
        return {input, tool_text_field("bins", "Bin Range (blank for automatic bins):"),
                first_row_labels_field(), tool_check_field("pareto", "Pareto (sorted histogram)"),
                tool_check_field("cumulative", "Cumulative Percentage")};
    if (tool == "regression")
        return {tool_text_field("inputY", "Input Y Range:"),
                tool_text_field("inputX", "Input X Range:"),
                first_row_labels_field(),
                tool_check_field("constantZero", "Constant is Zero"),
                tool_text_field("confidence", "Confidence Level (%):"),
                tool_check_field("residuals", "Residuals"),
                tool_check_field("standardizedResiduals", "Standardized Residuals"),
                tool_check_field("normalProbability", "Normal Probability")};
    if (tool == "tTestPaired" || tool == "tTestEqual" || tool == "tTestUnequal")
        return {var1, var2,
                tool_text_field("hypothesizedDifference", "Hypothesized Mean Difference:"),
                first_row_labels_field(), alpha};
    return {};
}

Dialog toolpak_dialog_record(const std::string& selection, const Json& params) {
    std::string tool;
    if (params.is_object())
        if (auto it = params.find("tool"); it != params.end() && it->is_string())
            tool = it->get<std::string>();
    // The key goes into "pick" while "tool" stays empty, so an unknown key opens the list and not
    // a form.
    Dialog d = Dialog::make(DialogId::AnalysisToolPak, "Data Analysis",
                            Json{{"tool", ""}, {"pick", tool}});
    d.ok_command = engine::command_ids::kDataAnalysisToolPak;
    if (find_toolpak_tool(tool)) d.values = toolpak_default_values(selection, tool);
    // This has to follow the choice of values above: the state is read from them once, and a state
    // made earlier would still show the list for a known tool.
    d.typed_state = std::make_shared<ToolpakState>(*d.values);
    return d;
}

bool toolpak_after_run(Dialog& dialog, const CommandOutcome& outcome) {
    if (!dialog_is(dialog, DialogId::AnalysisToolPak)) return false;
    ToolpakState& state = toolpak_state(dialog);
    // The leave is withdrawn before the outcome is looked at, so it ends after success and after
    // any kind of failure alike.
    state.overwrite().clear();
    // The error is read only once `outcome` is known to have failed. False leaves success and
    // other failures to the caller.
    if (outcome || outcome.error().kind() != engine::CommandError::Kind::Occupied) return false;
    state.asking().set(true);
    return true;
}

void analysis_toolpak_dialog(BodyFrame& frame) {
    Dialog& d = frame.dialog;
    ToolpakState& state = toolpak_state(d);
    // The question is tested before the tool, because the tool is still chosen while it is asked.
    // Returning here also keeps the form's own button row from being drawn beside Replace and
    // Cancel.
    if (state.asking().on()) {
        overwrite_question(frame, state);
        return;
    }
    const ToolpakTool* tool = find_toolpak_tool(state.text(ToolpakState::Tool).text());
    if (!tool) {
        tool_list(frame, state);
        return;
    }
    // tool_form may replace d.values, d.form and the title, and it returns the form that the rows
    // then edit in place.
    form_rows(d, tool_form(d, state, *tool), frame.host.settings.language);
    output_options(state);
    dialog_button_row(frame.context, frame.host.settings.language, frame.outcome, frame.take_keys);
}

}  // namespace calvix::ui::dialogs
