// ui/ribbon/menus/conditional_formatting_menu.cpp — the Home tab's
// Conditional Formatting drop-down: the preset rules as one-click entries,
// the quick rule dialog for those that need a value, and the entries that
// start, clear and manage rules. The highlight, bar, scale and icon set
// entries and the submenu titles stay in English; the Top/Bottom and Clear
// Rules entries are command menu entries, translated and with badges.
#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

namespace {

// Sends conditional formatting rules as JSON objects, or opens a dialog when a rule needs more
// input. The main menu draws its groups through submenu(), which runs a body while the group is
// open and closes the whole drop-down after a click. Groups with plain buttons send their rule
// through send_rule, while Top/Bottom and Clear Rules build MenuItem lists whose parameters have
// to be complete beforehand. This id is shared by both ways of sending a rule.
constexpr std::string_view kRule = engine::command_ids::kHomeConditionalFormat;

// Puts the rule under the "rule" key, so callers pass only the inner object: {"type": "duplicate"}
// goes out as {"rule": {"type": "duplicate"}}. The rule is taken by value and moved, which spares
// a copy of a temporary.
void send_rule(const RibbonContext& ribbon, Json rule) {
    ribbon.commands.dispatch(std::string(kRule), Json{{"rule", std::move(rule)}});
}

// Most entries here still lack a value, so they open the quick dialog with the rule's type filled
// in and send no rule themselves. For the four comparisons the type is "cellIs" and the operator
// tells them apart.
void highlight_cells_rules_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kCellIs = {{
        {"Greater Than…", "greater"},
        {"Less Than…", "less"},
        {"Between…", "between"},
        {"Equal To…", "equal"},
    }};
    // These pass their label, with its ellipsis, as the dialog's title.
    for (const auto& [label, op] : kCellIs)
        if (menu_entry_button(context, label).clicked)
            ribbon.commands.open_dialog(
                DialogId::CfQuick, Json{{"type", "cellIs"}, {"operator", op}, {"title", label}});
    // The title is written out separately here, without the ellipsis of the label.
    if (menu_entry_button(context, "Text that Contains…").clicked)
        ribbon.commands.open_dialog(
            DialogId::CfQuick, Json{{"type", "containsText"}, {"title", "Text that Contains"}});
    if (menu_entry_button(context, "A Date Occurring…").clicked)
        ribbon.commands.open_dialog(DialogId::CfQuick,
                                    Json{{"type", "timePeriod"}, {"title", "A Date Occurring"}});
    // Applied at once, although its label ends in an ellipsis.
    if (menu_entry_button(context, "Duplicate Values…").clicked)
        send_rule(ribbon, Json{{"type", "duplicate"}});
}

void top_bottom_rules_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // Adds the outer "rule" key itself, since these entries do not pass through send_rule. A flag
    // is written only when true: top10(true, true) gives rank 10 with both "bottom" and "percent",
    // top10(false, false) only the type and the rank.
    const auto top10 = [](bool bottom, bool percent) {
        Json rule{{"type", "top10"}, {"rank", 10}};
        if (bottom) rule["bottom"] = true;
        if (percent) rule["percent"] = true;
        return Json{{"rule", std::move(rule)}};
    };
    // Both average entries use the type "aboveAverage"; "below": true turns the second one round.
    const std::array<MenuItem, 6> items = {{
        {"Top 10 Items", kRule, top10(false, false)},
        {"Top 10%", kRule, top10(false, true)},
        {"Bottom 10 Items", kRule, top10(true, false)},
        {"Bottom 10%", kRule, top10(true, true)},
        {"Above Average", kRule, Json{{"rule", {{"type", "aboveAverage"}}}}},
        {"Below Average", kRule, Json{{"rule", {{"type", "aboveAverage"}, {"below", true}}}}},
    }};
    menu_command_item(ribbon, context, items);
}

// The label is only shown; the rule carries the hex colour beside it, so "Green" sends "#63BE7B".
void data_bars_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kBars = {{
        {"Blue", "#638EC6"},
        {"Green", "#63BE7B"},
        {"Red", "#F8696B"},
        {"Orange", "#FFB628"},
        {"Light Blue", "#008AEF"},
        {"Purple", "#D6007B"},
    }};
    for (const auto& [label, colour] : kBars)
        if (menu_entry_button(context, label).clicked)
            send_rule(ribbon, Json{{"type", "dataBar"}, {"color", colour}});
}

void color_scales_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    struct Scale {
        std::string_view label;
        // In the order of the label, which is also the order they are sent in.
        std::array<std::string_view, 3> colors;
        // How many of the three slots are in use. The two-colour scales leave the last one empty.
        std::size_t count;
    };
    constexpr std::array<Scale, 6> kScales = {{
        {"Green - Yellow - Red", {"#63BE7B", "#FFEB84", "#F8696B"}, 3},
        {"Red - Yellow - Green", {"#F8696B", "#FFEB84", "#63BE7B"}, 3},
        {"Green - White - Red", {"#63BE7B", "#FCFCFF", "#F8696B"}, 3},
        {"Blue - White - Red", {"#5A8AC6", "#FCFCFF", "#F8696B"}, 3},
        {"White - Green", {"#FCFCFF", "#63BE7B", ""}, 2},
        {"White - Red", {"#FCFCFF", "#F8696B", ""}, 2},
    }};
    for (const Scale& scale : kScales) {
        if (!menu_entry_button(context, scale.label).clicked) continue;
        Json colors = Json::array();
        // Stops at the scale's own count, so the unused slot is not sent: "White - Green" gives
        // ["#FCFCFF", "#63BE7B"].
        for (std::size_t i = 0; i < scale.count; ++i) colors.push_back(scale.colors[i]);
        send_rule(ribbon, Json{{"type", "colorScale"}, {"colors", std::move(colors)}});
    }
}

void icon_sets_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // The sets go by their file-format names ("4Rating" is singular).
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSets = {{
        {"3 Arrows", "3Arrows"},
        {"3 Traffic Lights", "3TrafficLights1"},
        {"3 Symbols", "3Symbols"},
        {"4 Ratings", "4Rating"},
        {"5 Arrows", "5Arrows"},
        {"5 Quarters", "5Quarters"},
    }};
    for (const auto& [label, set] : kSets)
        if (menu_entry_button(context, label).clicked)
            send_rule(ribbon, Json{{"type", "iconSet"}, {"set", set}});
}

// Both entries run the same command; {"sheet": true} is what widens it from the selection to the
// sheet.
void clear_rules_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 2> items = {{
        {"Clear Rules from Selected Cells", engine::command_ids::kHomeClearRules},
        {"Clear Rules from Entire Sheet", engine::command_ids::kHomeClearRules,
         Json{{"sheet", true}}},
    }};
    menu_command_item(ribbon, context, items);
}

// A nested menu beside this one; its entries close the whole drop-down.
template <typename Body>
void submenu(const char* title, Body&& body) {
    // The title is also the ImGui id, so titles have to differ within one menu.
    const bool open = ImGui::BeginMenu(title);
    Response r;
    // Read before the body runs, because the entries it draws would become ImGui's last item in
    // place of this title.
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    r.hovered = ImGui::IsItemHovered();
    // Noted on every frame, whether or not the nested menu is open.
    note_menu_entry(title, r);
    // EndMenu may be called only when BeginMenu returned true, so a closed menu leaves here.
    if (!open) return;
    body();
    // Tested after the body, so the entry under the pointer has handled the click before the menu
    // goes. The test covers the window, not single entries, so a release between two entries
    // closes the drop-down too. EndMenu is still needed after the close.
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows))
        ImGui::CloseCurrentPopup();
    ImGui::EndMenu();
}

}  // namespace

// The nested groups are closed by submenu(). New Rule and Manage Rules sit directly in this menu
// and close it themselves.
void conditional_formatting_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // An item without height that holds the drop-down to at least 220 wide, however short the
    // titles are.
    ImGui::Dummy(ImVec2(220, 0));
    // The lambdas capture by reference, which holds because submenu() runs them before it returns.
    submenu("Highlight Cells Rules", [&] { highlight_cells_rules_menu(ribbon, context); });
    submenu("Top/Bottom Rules", [&] { top_bottom_rules_menu(ribbon, context); });
    submenu("Data Bars", [&] { data_bars_menu(ribbon, context); });
    submenu("Color Scales", [&] { color_scales_menu(ribbon, context); });
    submenu("Icon Sets", [&] { icon_sets_menu(ribbon, context); });
    ImGui::Separator();
    if (menu_entry_button(context, "New Rule…").clicked) {
        ribbon.commands.open_dialog(DialogId::CfQuick,
                                    Json{{"type", "expression"}, {"title", "New Formatting Rule"}});
        ImGui::CloseCurrentPopup();
    }
    submenu("Clear Rules", [&] { clear_rules_menu(ribbon, context); });
    if (menu_entry_button(context, "Manage Rules…").clicked) {
        ribbon.commands.open_dialog(DialogId::ManageRules, Json::object());
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace calvix::ui
