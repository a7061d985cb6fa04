// ui/dialogs/analysis/solver_dialog.cpp — the Solver Parameters body. It
// only edits the dialog's values; every value travels to "data.solver" as it
// stands, the model options copied from a saved model included.
#include "ui/dialogs/analysis/solver_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "engine/cmd/command_ids.h"
#include "engine/cmd/solver/solver_model.h"
#include "engine/engine.h"
#include "ui/app/app_access.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::ui::dialogs {

namespace {

constexpr float kListWidth = 420;
constexpr float kListMinHeight = 90;
constexpr float kListMaxHeight = 110;

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool takes_value(std::string_view op) {
    return op != "int" && op != "bin";
}

void value_text_box(Dialog& dialog, const char* key, float width, const char* name,
                    std::uint8_t lang) {
    std::string text = value_text(dialog.values, key);
    ImGui::SetNextItemWidth(width);
    const std::string id = "##" + std::string(tr(name, lang)) + "##" + key;
    if (ImGui::InputText(id.c_str(), &text)) dialog.values[key] = text;
}

std::vector<std::string> constraint_list(const Json& values) {
    std::vector<std::string> list;
    auto it = values.find("constraints");
    if (it == values.end() || !it->is_array()) return list;
    for (const Json& c : *it) list.push_back(c.is_string() ? c.get<std::string>() : c.dump());
    return list;
}

void constraint_rows(Dialog& d, const std::vector<std::string>& list) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 6));
    ImGui::BeginChild("solver_constraints", ImVec2(kListWidth, kListMinHeight + 12), true);
    ImGui::BeginChild("solver_constraint_rows",
                      ImVec2(0, std::min(kListMaxHeight, kListMinHeight)));
    for (std::size_t i = 0; i < list.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(list[i].c_str(), d.selected == i)) d.selected = i;
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

void constraint_editor(BodyFrame& frame, std::vector<std::string> list, std::uint8_t lang) {
    Dialog& d = frame.dialog;
    value_text_box(d, "newLhs", 110, "Constraint Cell Reference", lang);
    ImGui::SameLine();
    const SetField set = [&d](std::string_view key, const Json& value) {
        d.set_field(std::string(key), value);
    };
    ImGui::SetNextItemWidth(60);
    solver_operator_combo(frame.context, value_text(d.values, "newOp"), set);
    if (takes_value(value_text(d.values, "newOp"))) {
        ImGui::SameLine();
        value_text_box(d, "newRhs", 110, "Constraint Value", lang);
    }
    ImGui::SameLine();
    if (ImGui::Button("Add")) {
        if (auto added = constraint_to_add(d.values)) {
            list.push_back(*added);
            d.values["constraints"] = list;
            d.values["newLhs"] = "";
            d.values["newRhs"] = "";
        }
    }
    ImGui::SameLine();
    const bool can_delete = d.selected < list.size();
    ImGui::BeginDisabled(!can_delete);
    if (ImGui::Button("Delete") && can_delete) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(d.selected));
        d.values["constraints"] = list;
    }
    ImGui::EndDisabled();
}

}  // namespace

std::string value_text(const Json& values, const char* key) {
    auto it = values.find(key);
    if (it == values.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

Dialog solver_dialog_record(const App& app) {
    const SharedValues shared = shared_values(app);
    Json values{{"objective", shared.sheet ? shared.active_cell_text : std::string()},
                {"goal", "max"},
                {"value", "0"},
                {"variables", ""},
                {"constraints", Json::array()},
                {"nonNegative", true},
                {"method", "grg"}};
    if (auto doc = engine_of(app).active_document())
        if (auto saved = engine::load_solver_model((*doc)->workbook(), (*doc)->active_sheet());
            saved && saved->is_object())
            for (auto& [key, v] : saved->items())
                values[key] = key == "value" && !v.is_string() ? Json(v.dump()) : v;
    values["newOp"] = "<=";
    Dialog d = Dialog::make("solver", "Solver Parameters", std::move(values));
    d.ok_command = engine::command_ids::kDataSolver;
    return d;
}

std::optional<std::string> constraint_to_add(const Json& values) {
    const std::string lhs = trimmed(value_text(values, "newLhs"));
    if (lhs.empty()) return std::nullopt;
    const std::string op = value_text(values, "newOp");
    std::string text = lhs + " " + op;
    if (takes_value(op)) text += " " + trimmed(value_text(values, "newRhs"));
    return text;
}

std::string_view solver_method_description(std::string_view method) noexcept {
    if (method == "simplex")
        return "Simplex LP: for linear models; integer and binary constraints by branch and "
               "bound.";
    if (method == "evolutionary")
        return "Evolutionary: a genetic search for models that aren't smooth; every variable cell "
               "needs bounds.";
    return "GRG Nonlinear: a local optimum of a smooth model, from the current values.";
}

void solver_after_success(App& app, const Dialog& solved, const Json& result) {
    if (dialog_is(solved, DialogId::Solver)) open_dialog_by_name(app, "solverResults", result);
}

void solver_dialog(BodyFrame& frame) {
    Dialog& d = frame.dialog;
    const std::uint8_t lang = ui_state_of(frame.app).language;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Set Objective:");
    ImGui::SameLine();
    value_text_box(d, "objective", 200, "Set Objective:", lang);

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("To:");
    const std::string goal = value_text(d.values, "goal");
    for (auto [label, value] : {std::pair{"Max", "max"}, {"Min", "min"}, {"Value Of:", "value"}}) {
        ImGui::SameLine();
        if (ImGui::RadioButton(label, goal == value)) d.values["goal"] = value;
    }
    ImGui::SameLine();
    value_text_box(d, "value", 80, "Value Of:", lang);

    ImGui::TextUnformatted("By Changing Variable Cells:");
    value_text_box(d, "variables", 420, "By Changing Variable Cells:", lang);

    ImGui::TextUnformatted("Subject to the Constraints:");
    const std::vector<std::string> list = constraint_list(d.values);
    constraint_rows(d, list);
    constraint_editor(frame, list, lang);

    auto non_negative = d.values.find("nonNegative");
    bool on =
        non_negative == d.values.end() || !non_negative->is_boolean() || non_negative->get<bool>();
    if (ImGui::Checkbox("Make Unconstrained Variables Non-Negative", &on))
        d.values["nonNegative"] = on;

    // The method box shows its own caption, "Select a Solving Method:".
    const std::string method = value_text(d.values, "method");
    solver_method_combo(frame.context, method, [&d](std::string_view key, const Json& value) {
        d.set_field(std::string(key), value);
    });
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(std::string(solver_method_description(method)).c_str());
    ImGui::PopTextWrapPos();

    ImGui::Dummy(ImVec2(0, 8));
    const theme::Palette palette = theme::palette(frame.context);
    auto vec = [](theme::Color c) {
        return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    };
    ImGui::PushStyleColor(ImGuiCol_Button, vec(palette.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, vec(palette.accent_strong));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, vec(palette.accent_strong));
    ImGui::PushStyleColor(ImGuiCol_Text, vec(palette.white));
    const bool solve = ImGui::Button("  Solve  ");
    ImGui::PopStyleColor(4);
    ImGui::SameLine();
    if (ImGui::Button(" Close ")) frame.outcome.keep_open = false;
    if (solve && !trimmed(value_text(d.values, "objective")).empty()) frame.outcome.confirm = true;
}

}  // namespace calvix::ui::dialogs
