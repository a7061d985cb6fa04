// ui/ribbon/menus/formula_menus.cpp — the Formulas tab's AutoSum, Use in
// Formula and Error Checking drop-downs: the totals AutoSum can write, the
// names a formula on the active sheet can use, and the error-checking
// dialog with the circular references.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/formulas/name_rules.h"
#include "engine/engine.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/ribbon/menus/circular_references.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::ui {

namespace {

// The names list with the key it was made for: names_in_scope runs only
// when the document, its edit counter or its active sheet changes.
struct NamesCache {
    bool has_document = false;
    std::uint64_t document = 0;
    std::uint64_t edit_count = 0;
    std::size_t active_sheet = 0;
    std::shared_ptr<const std::vector<std::string>> names;
};

std::shared_ptr<const std::vector<std::string>> names_for_menu(const RibbonContext& ribbon,
                                                               toolkit::Context& context) {
    const toolkit::Id id = toolkit::id_of("calvix.use_in_formula_names");
    NamesCache key;
    auto doc = ribbon.engine.active_document();
    if (doc) {
        key.has_document = true;
        key.document = (*doc)->id;
        key.edit_count = (*doc)->edit_count;
        key.active_sheet = (*doc)->active_sheet();
    }
    if (auto cached = context.memory().get<NamesCache>(id); cached && cached->names) {
        const bool same = cached->has_document == key.has_document &&
                          (!key.has_document || (cached->document == key.document &&
                                                 cached->edit_count == key.edit_count &&
                                                 cached->active_sheet == key.active_sheet));
        if (same) return cached->names;
    }
    auto names = std::make_shared<std::vector<std::string>>();
    if (doc)
        for (engine::ScopedName& n : engine::names_in_scope((*doc)->workbook()))
            names->push_back(std::move(n.name));
    key.names = names;
    context.memory().insert(id, key);
    return names;
}

// The totals the AutoSum drop-down offers, top to bottom. The entries show
// the function names themselves, the same in every language.
constexpr std::array<std::string_view, 5> kAutoSumFunctions = {"SUM", "AVERAGE", "COUNT", "MAX",
                                                               "MIN"};

}  // namespace

void autosum_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // No entry carries a keytip badge: the drop-down answers clicks only.
    for (const std::string_view name : kAutoSumFunctions)
        if (menu_entry_button(context, name).clicked)
            ribbon.commands.dispatch(engine::command_ids::kFormulasAutoSum,
                                     Json{{"function", std::string(name)}});
    ImGui::Separator();
    if (menu_entry_button(context, "More Functions…").clicked)
        ribbon.commands.open_dialog(DialogId::InsertFunction, Json::object());
}

void use_in_formula_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const auto names = names_for_menu(ribbon, context);
    for (const std::string& name : *names)
        if (menu_entry_button(context, name).clicked) {
            ribbon.commands.dispatch(engine::command_ids::kFormulasUseInFormula,
                                     Json{{"name", name}});
            ImGui::CloseCurrentPopup();
        }
    if (!names->empty()) ImGui::Separator();
    if (menu_entry_button(context, tr("Paste Names…", ribbon.settings.language)).clicked) {
        ribbon.commands.open_dialog(DialogId::PasteName, Json::object());
        ImGui::CloseCurrentPopup();
    }
}

void error_checking_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::uint8_t language = ribbon.settings.language;
    const std::string check = std::string(tr("Error Checking", language)) + "…";
    if (menu_entry_button(context, check).clicked) {
        ribbon.commands.open_dialog(DialogId::ErrorChecking, Json::object());
        ImGui::CloseCurrentPopup();
    }
    const std::vector<CircularReference> cells = circular_reference_list(ribbon);
    const std::string title(tr("Circular References", language));
    // Greyed and closed while there is nothing to list.
    const bool open = ImGui::BeginMenu(title.c_str(), !cells.empty());
    Response r;
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    note_menu_entry(title, r);
    if (!open) return;
    // The list's scroll area takes the menu's width, which this sets.
    ImGui::Dummy(ImVec2(240, 0));
    // A chosen cell is selected and scrolled into view.
    circular_references_frame(cells, ribbon);
    ImGui::EndMenu();
}

}  // namespace calvix::ui
