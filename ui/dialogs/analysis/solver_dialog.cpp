// ui/dialogs/analysis/solver_dialog.cpp — the Solver Parameters body. It
// only edits the dialog's typed SolverSetup; on Solve every value travels to
// "data.solver" as the setup and the values hold it, the model options
// copied from a saved model included.
#include "ui/dialogs/analysis/solver_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/solver/solver_model.h"
#include "engine/engine.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/typed_state.h"
#include "ui/dialogs/window.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::ui::dialogs {

namespace {

// Builds the Solver Parameters record and draws its body. The record starts as JSON defaults with
// a saved model laid over them; solver_setup turns those values into the typed setup that the body
// edits in place. After each edit of a member the code calls hold for its key, while the two
// combos report their picks through the dialog's set_field. Solve only sets the confirm outcome,
// and solver_after_success later opens the results dialog.
constexpr float kListWidth = 420;
constexpr float kListMinHeight = 90;
constexpr float kListMaxHeight = 110;

// Text of blanks alone gives an empty string; without the npos check, substr would throw for it.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    // For "  A1 " the first kept character is at 2 and the last at 3, so the length is 3 - 2 + 1 =
    // 2 and the result is "A1".
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "int" and "bin" say what kind of number a cell holds, so they have no right-hand side; every
// other operator is taken to need one.
bool takes_value(std::string_view op) {
    return op != "int" && op != "bin";
}

// A text box over `text`; an edit makes the field of `key` hold its value.
void text_box(SolverSetup& setup, SolverSetup::Key key, std::string& text, float width,
              const char* name, const char* id_key, std::uint8_t lang) {
    ImGui::SetNextItemWidth(width);
    // The leading "##" hides the label but leaves it in the ID. The id_key at the end keeps two
    // boxes apart even if their translated names are equal.
    const std::string id = "##" + std::string(tr(name, lang)) + "##" + id_key;
    if (ImGui::InputText(id.c_str(), &text)) setup.hold(key);
}

void constraint_rows(Dialog& d, const std::vector<std::string>& list) {
    // The padding of 6 above and below accounts for the 12 added to the outer height: 102 - 12
    // leaves 90 for the rows.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 6));
    ImGui::BeginChild("solver_constraints", ImVec2(kListWidth, kListMinHeight + 12), true);
    // The inner child does the scrolling, so the outer border and padding stay still. The smaller
    // of 110 and 90 applies, so the height is 90.
    ImGui::BeginChild("solver_constraint_rows",
                      ImVec2(0, std::min(kListMaxHeight, kListMinHeight)));
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Nothing stops the same constraint from being added twice, so the index keeps equal rows
        // apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(list[i].c_str(), d.selected == i)) d.selected = i;
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

// Runs after the rows are drawn, so an added or deleted constraint shows in the list on the next
// frame.
void constraint_editor(BodyFrame& frame, SolverSetup& setup, std::uint8_t lang) {
    Dialog& d = frame.dialog;
    using Key = SolverSetup::Key;
    text_box(setup, Key::NewLhs, setup.new_lhs, 110, "Constraint Cell Reference", "newLhs", lang);
    ImGui::SameLine();
    const SetField set = [&d](std::string_view key, const Json& value) {
        d.set_field(std::string(key), value);
    };
    ImGui::SetNextItemWidth(60);
    solver_operator_combo(frame.context, setup.new_op, set);
    // Hiding the box leaves its text in new_rhs, and constraint_to_add ignores it while the
    // operator takes no value.
    if (takes_value(setup.new_op)) {
        ImGui::SameLine();
        text_box(setup, Key::NewRhs, setup.new_rhs, 110, "Constraint Value", "newRhs", lang);
    }
    ImGui::SameLine();
    if (ImGui::Button("Add")) {
        // A blank cell reference yields nothing, and the boxes then keep their text. After an add
        // both boxes are cleared but the operator stays for the next constraint.
        if (auto added = constraint_to_add(setup)) {
            setup.constraints.push_back(*added);
            setup.new_lhs.clear();
            setup.new_rhs.clear();
            for (Key key : {Key::Constraints, Key::NewLhs, Key::NewRhs}) setup.hold(key);
        }
    }
    ImGui::SameLine();
    // The index is left alone after a delete, so the following constraint becomes the selected
    // one. If the last of three goes, index 2 is no longer below size 2 and Delete is disabled
    // until another row is picked or added.
    const bool can_delete = d.selected < setup.constraints.size();
    ImGui::BeginDisabled(!can_delete);
    if (ImGui::Button("Delete") && can_delete) {
        setup.constraints.erase(setup.constraints.begin() +
                                static_cast<std::ptrdiff_t>(d.selected));
        setup.hold(Key::Constraints);
    }
    ImGui::EndDisabled();
}

}  // namespace

SolverSetup& solver_setup(Dialog& d) {
    return typed_state_of<SolverSetup>(d, *d.values);
}

Dialog solver_dialog_record(const SharedValues& shared) {
    Json values{{"objective", shared.sheet ? shared.active_cell_text : std::string()},
                {"goal", "max"},
                {"value", "0"},
                {"variables", ""},
                {"constraints", Json::array()},
                {"nonNegative", true},
                {"method", "grg"}};
    // Saved keys replace the defaults and extra ones are kept as well. The "value" box edits text,
    // so a saved number 25 is turned into "25".
    if (shared.workbook && shared.sheet)
        if (auto saved = engine::load_solver_model(*shared.workbook, shared.sheet_index);
            saved && saved->is_object())
            for (auto& [key, v] : saved->items())
                values[key] = key == "value" && !v.is_string() ? Json(v.dump()) : v;
    // Set after the saved model is laid over, so the editor opens with this operator whatever the
    // model holds.
    values["newOp"] = "<=";
    Dialog d = Dialog::make(DialogId::Solver, "Solver Parameters", std::move(values));
    d.ok_command = engine::command_ids::kDataSolver;
    return d;
}

// Joins the parts with single spaces: " A1 ", "<=" and "10" give "A1 <= 10", while "int" gives "A1
// int". Only the cell reference is checked for being blank.
std::optional<std::string> constraint_to_add(const SolverSetup& setup) {
    const std::string lhs = trimmed(setup.new_lhs);
    if (lhs.empty()) return std::nullopt;
    std::string text = lhs + " " + setup.new_op;
    if (takes_value(setup.new_op)) text += " " + trimmed(setup.new_rhs);
    return text;
}

// Any name other than the two tested gets the GRG text, which matches the default method "grg".
// The views point at string literals, so they stay valid.
std::string_view solver_method_description(std::string_view method) noexcept {
    if (method == "simplex")
        return "Simplex LP: for linear models; integer and binary constraints by branch and "
               "bound.";
    if (method == "evolutionary")
        return "Evolutionary: a genetic search for models that aren't smooth; every variable cell "
               "needs bounds.";
    return "GRG Nonlinear: a local optimum of a smooth model, from the current values.";
}

void solver_after_success(CommandEntry& commands, const Dialog& solved, const Json& result) {
    if (dialog_is(solved, DialogId::Solver)) commands.open_dialog(DialogId::SolverResults, result);
}

void solver_dialog(BodyFrame& frame) {
    using Key = SolverSetup::Key;
    Dialog& d = frame.dialog;
    SolverSetup& setup = solver_setup(d);
    const std::uint8_t lang = frame.host.settings.language;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Set Objective:");
    ImGui::SameLine();
    text_box(setup, Key::Objective, setup.objective, 200, "Set Objective:", "objective", lang);

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("To:");
    for (auto [label, goal] : {std::pair{"Max", SolverGoal::Max},
                               {"Min", SolverGoal::Min},
                               {"Value Of:", SolverGoal::Value}}) {
        ImGui::SameLine();
        // Compared with the typed goal, so one button at a time is lit.
        if (ImGui::RadioButton(label, setup.goal == goal)) {
            setup.goal = goal;
            setup.hold(Key::Goal);
        }
    }
    ImGui::SameLine();
    // The box stays editable under every goal, and typing in it does not switch the goal to Value
    // Of.
    text_box(setup, Key::Value, setup.value, 80, "Value Of:", "value", lang);

    ImGui::TextUnformatted("By Changing Variable Cells:");
    text_box(setup, Key::Variables, setup.variables, 420,
             "By Changing Variable Cells:", "variables", lang);

    ImGui::TextUnformatted("Subject to the Constraints:");
    constraint_rows(d, setup.constraints);
    constraint_editor(frame, setup, lang);

    if (ImGui::Checkbox("Make Unconstrained Variables Non-Negative", &setup.non_negative))
        setup.hold(Key::NonNegative);

    // The method box shows its own caption, "Select a Solving Method:".
    const std::string_view method = solver_method_key(setup.method);
    // The method was read before this call, so after a new pick the description below follows on
    // the next frame.
    solver_method_combo(frame.context, method, [&d](std::string_view key, const Json& value) {
        d.set_field(std::string(key), value);
    });
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(std::string(solver_method_description(method)).c_str());
    ImGui::PopTextWrapPos();

    ImGui::Dummy(ImVec2(0, 8));
    const theme::Palette palette = theme::palette(frame.context);
    auto vec = [](theme::Color c) {
        // ImGui wants channels from 0 to 1, so 51 becomes 0.2 and 255 becomes 1.
        return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
    };
    ImGui::PushStyleColor(ImGuiCol_Button, vec(palette.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, vec(palette.accent_strong));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, vec(palette.accent_strong));
    ImGui::PushStyleColor(ImGuiCol_Text, vec(palette.white));
    const bool solve = ImGui::Button("  Solve  ");
    // The count must equal the four pushes above; popping here gives Close the normal button
    // colours.
    ImGui::PopStyleColor(4);
    ImGui::SameLine();
    if (ImGui::Button(" Close ")) frame.outcome.keep_open = false;
    // Checked after all the boxes are drawn, so edits of this frame count. With a blank objective
    // Solve does nothing and the dialog stays open.
    if (solve && !trimmed(setup.objective).empty()) frame.outcome.confirm = true;
}

}  // namespace calvix::ui::dialogs
