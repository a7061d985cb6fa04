// ui/dialogs/analysis/toolpak.cpp — the Analysis ToolPak body: two pages in
// one dialog, the tool list and the chosen tool's form, whose OK runs
// "data.analysisToolPak" through the dialog window.
#include "ui/dialogs/analysis/toolpak.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <array>

#include "engine/cmd/command_ids.h"
#include "ui/app/command_entry.h"
#include "ui/app/dialogs_context.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"

namespace calvix::ui::dialogs {

namespace {

using Kind = DialogField::Kind;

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
DialogField grouped() {
    return {Kind::Choice, "groupedBy", "Grouped By:", {{"columns", "Columns"}, {"rows", "Rows"}}};
}
DialogField first_row_labels_field() {
    return tool_check_field("labels", "Labels in first row");
}

std::string string_of(const Json& values, const char* key) {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void overwrite_question(BodyFrame& frame) {
    Json& values = frame.dialog.values;
    ImGui::TextUnformatted("The output range already holds data. Replace it with the report?");
    if (ImGui::Button("Replace")) {
        values.erase("askOverwrite");
        values["overwrite"] = true;
        frame.outcome.confirm = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) values.erase("askOverwrite");
}

void output_options(Json& values) {
    ImGui::Separator();
    ImGui::TextUnformatted("Output options");
    std::string to = string_of(values, "outputTo");
    if (!values.contains("outputTo") || !values["outputTo"].is_string()) to = "newSheet";
    for (auto [option, label, key] : {std::tuple{"range", "Output Range:", "output"},
                                      std::tuple{"newSheet", "New Worksheet Ply:", "newSheet"}}) {
        ImGui::PushID(option);
        if (ImGui::RadioButton(label, to == option)) values["outputTo"] = option;
        ImGui::SameLine();
        std::string box = string_of(values, key);
        ImGui::SetNextItemWidth(kOutputBoxWidth);
        if (ImGui::InputText("##box", &box)) {
            values[key] = box;
            values["outputTo"] = option;
        }
        ImGui::PopID();
    }
}

void tool_list(BodyFrame& frame) {
    Dialog& d = frame.dialog;
    ImGui::TextUnformatted("Analysis Tools");
    bool chosen = false;
    const std::string pick = string_of(d.values, "pick");
    ImGui::BeginChild(
        "toolpak_tools",
        ImVec2(0, std::min(kToolListHeight, ImGui::GetTextLineHeightWithSpacing() * kTools.size() +
                                                ImGui::GetStyle().WindowPadding.y * 2)),
        true);
    for (const ToolpakTool& tool : kTools) {
        if (ImGui::Selectable(std::string(tool.title).c_str(), pick == tool.key,
                              ImGuiSelectableFlags_AllowDoubleClick)) {
            d.values["pick"] = std::string(tool.key);
            if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) chosen = true;
        }
    }
    ImGui::EndChild();
    FormOutcome own;
    dialog_button_row(frame.context, frame.host.settings.language, own, frame.take_keys);
    frame.outcome.keep_open = own.keep_open;
    const std::string picked = string_of(d.values, "pick");
    if ((own.confirm || chosen) && find_toolpak_tool(picked))
        d.values = toolpak_default_values(shared_values(frame.host.engine).selection_text, picked);
}

}  // namespace

std::span<const ToolpakTool> toolpak_tools() noexcept {
    return kTools;
}

const ToolpakTool* find_toolpak_tool(std::string_view key) noexcept {
    for (const ToolpakTool& tool : kTools)
        if (tool.key == key) return &tool;
    return nullptr;
}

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
    Dialog d = Dialog::make("analysisToolPak", "Data Analysis", Json{{"tool", ""}, {"pick", tool}});
    d.ok_command = engine::command_ids::kDataAnalysisToolPak;
    if (find_toolpak_tool(tool)) d.values = toolpak_default_values(selection, tool);
    return d;
}

bool toolpak_after_run(Dialog& dialog, const CommandOutcome& outcome) {
    if (!dialog_is(dialog, DialogId::AnalysisToolPak)) return false;
    dialog.values.erase("overwrite");
    if (outcome || outcome.error().kind() != engine::CommandError::Kind::Occupied) return false;
    dialog.values["askOverwrite"] = true;
    return true;
}

void analysis_toolpak_dialog(BodyFrame& frame) {
    Dialog& d = frame.dialog;
    if (auto ask = d.values.find("askOverwrite");
        ask != d.values.end() && ask->is_boolean() && ask->get<bool>()) {
        overwrite_question(frame);
        return;
    }
    const ToolpakTool* tool = find_toolpak_tool(string_of(d.values, "tool"));
    if (!tool) {
        tool_list(frame);
        return;
    }
    d.title = std::string(tool->title);
    d.form = toolpak_form(tool->key);
    form_rows(d, frame.host.settings.language);
    output_options(d.values);
    dialog_button_row(frame.context, frame.host.settings.language, frame.outcome, frame.take_keys);
}

}  // namespace calvix::ui::dialogs
