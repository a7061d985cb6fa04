// ui/pivot_pane/pivot_fields_pane.cpp — the PivotTable Fields pane's body.
// Tick boxes are drawn from the answer, not kept: a refused change shows
// the old state again on the next frame.
#include "ui/pivot_pane/pivot_fields_pane.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <span>

#include "engine/command_families/command_ids.h"
#include "ostrel-libs/ui/combo/combo.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/pane_context.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/pivot_pane/pivot_field_menu.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/combo_instances.h"
#include "ui/widgets/strong_label.h"

namespace calvix::ui::pivot_pane {

namespace {

// The order is the layout: area_boxes reads entry row * 2 + col, so filters and columns stand
// above rows and values. The keys also name the lists in the answer and the areas in the commands.
constexpr std::array<std::pair<const char*, const char*>, 4> kAreas{
    {{"filters", "Filters"}, {"columns", "Columns"}, {"rows", "Rows"}, {"values", "Values"}}};
// An upper limit: a shorter list takes only the height of its fields, a longer one scrolls.
constexpr float kFieldListHeight = 220;
constexpr float kAreaMinHeight = 60;
constexpr float kButtonHeight = 20;

ImVec4 to_vec(theme::Color c) {
    return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

// Points into `object`, so it is valid only as long as the answer is. Null stands for both a
// missing key and a value that is no object, which lets callers look things up without checking
// the shape first.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A missing member or one of another type reads as empty text; get<std::string>() alone would
// throw on a number or null.
std::string text_member(const nlohmann::json& object, const char* key) {
    const nlohmann::json* m = member(object, key);
    return m && m->is_string() ? m->get<std::string>() : std::string();
}

// An area's list: under "pivot" when that holds it, else at the top.
const nlohmann::json* area_list(const nlohmann::json& result, std::string_view area) {
    const std::string key(area);
    // A "pivot" object without an array for this area does not end the search; the top level is
    // tried next, separately for each area.
    if (const nlohmann::json* pivot = member(result, "pivot"))
        if (const nlohmann::json* list = member(*pivot, key.c_str()); list && list->is_array())
            return list;
    const nlohmann::json* list = member(result, key.c_str());
    return list && list->is_array() ? list : nullptr;
}

// Items without a usable name are dropped, so the result can be shorter than the list.
// area_box_names counts these names, not the raw items.
std::vector<std::string> named_items(const nlohmann::json* list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (const nlohmann::json& item : *list)
        if (auto name = pivot_area_item_name(item)) names.push_back(std::move(*name));
    return names;
}

void field_checklist(const PaneContext& pane, const nlohmann::json& result,
                     std::string_view pivot) {
    const nlohmann::json* fields = member(result, "fields");
    // With rows of 25 points, 3 fields give 3 * 25 + 4 = 79 points; 9 would give 229 and are held
    // at 220. EndChild must follow whatever BeginChild returns.
    ImGui::BeginChild(
        "pv_fields",
        ImVec2(0, std::min(kFieldListHeight,
                           ImGui::GetFrameHeightWithSpacing() *
                                   (fields && fields->is_array() ? fields->size() : 0) +
                               4)),
        false);
    if (fields && fields->is_array()) {
        int index = 0;
        for (const nlohmann::json& field : *fields) {
            // The index keeps the boxes apart for ImGui even when two fields have the same name or
            // none.
            ImGui::PushID(index++);
            const std::string name = text_member(field, "name");
            const nlohmann::json* areas = member(field, "areas");
            // A field counts as ticked when it is in at least one area; a missing or empty list
            // leaves it clear.
            bool ticked = areas && areas->is_array() && !areas->empty();
            const nlohmann::json* numeric = member(field, "numeric");
            const bool is_numeric = numeric && numeric->is_boolean() && numeric->get<bool>();
            // ImGui does not show the text from "##" on, but it keeps the label from being empty
            // for a field without a name.
            const bool changed = ImGui::Checkbox((name + "##field").c_str(), &ticked);
            if (ImGui::IsItemHovered()) {
                std::string samples;
                if (const nlohmann::json* s = member(field, "samples"); s && s->is_array())
                    for (const nlohmann::json& sample : *s) {
                        if (!sample.is_string()) continue;
                        if (!samples.empty()) samples += ", ";
                        samples += sample.get<std::string>();
                    }
                toolkit::tooltip(samples);
            }
            if (changed) {
                // Checkbox has already flipped `ticked`, so true here means the user wants the
                // field added. Removal names no area, unlike the menu's Remove Field. The command
                // goes through execute_command because its outcome is needed for the message
                // below.
                const CommandOutcome outcome =
                    ticked ? pane.commands.execute_command(
                                 engine::command_ids::kPivotAddField,
                                 nlohmann::json{{"pivot", pivot},
                                                {"field", name},
                                                {"area", area_for_new_field(is_numeric)}})
                           : pane.commands.execute_command(
                                 engine::command_ids::kPivotRemoveField,
                                 nlohmann::json{{"pivot", pivot}, {"field", name}});
                if (!outcome)
                    pane.window.message_box =
                        MessageBox{"PivotTable", strip_command_prefix(outcome.error().text())};
            }
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
}

void area_fields(const PaneContext& pane, toolkit::Context& context, const nlohmann::json& result,
                 std::string_view area, std::string_view pivot, const PaneColors& colors) {
    const TextFont font = family_font("ui", 12);
    const float width = ImGui::GetContentRegionAvail().x;
    int index = 0;
    for (const std::string& name : area_box_names(result, area)) {
        // Scopes both the button and its popup. OpenPopup and BeginPopup must run under the same
        // ID, or the menu would not open, and without the index all the fields would share one
        // "field_menu".
        ImGui::PushID(index++);
        ImGui::PushStyleColor(ImGuiCol_Button, to_vec(colors.surface));
        // Pushed only if the font was found; the pop below tests the same condition, so ImGui's
        // font stack stays balanced.
        if (font.font) ImGui::PushFont(font.font);
        const std::string label = field_button_label(name);
        // The triangle, and any letters of a field's name, are outside the
        // atlas's base set: without asking they draw as the missing glyph.
        context.need_glyphs(label);
        const bool clicked = ImGui::Button(label.c_str(), ImVec2(width, kButtonHeight));
        if (font.font) ImGui::PopFont();
        ImGui::PopStyleColor();
        if (clicked) ImGui::OpenPopup("field_menu");
        // Asked on every frame, not just after the click, since an open popup has to be submitted
        // each time. EndPopup belongs only to a BeginPopup that returned true.
        if (ImGui::BeginPopup("field_menu")) {
            // The pseudo-field is recognised by its text, the same constant that area_box_names
            // inserts.
            pivot_field_menu(pane, area, name, name == kSigmaValues, pivot);
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
}

void area_boxes(const PaneContext& pane, toolkit::Context& context, const nlohmann::json& result,
                std::string_view pivot, const PaneColors& colors) {
    // EndTable may be called only when BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("pv_areas", 2, ImGuiTableFlags_SizingStretchSame)) return;
    const std::uint8_t lang = pane.settings.language;
    for (std::size_t row = 0; row < 2; ++row) {
        ImGui::TableNextRow();
        for (std::size_t col = 0; col < 2; ++col) {
            const auto& [key, caption] = kAreas[row * 2 + col];
            ImGui::TableNextColumn();
            // All four children are called "box"; the area key makes their IDs differ.
            ImGui::PushID(key);
            strong_label(tr(caption, lang));
            // BeginChild reads the padding, rounding and background, so they are pushed before it.
            // The pops after EndChild must match: one colour and two variables.
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4, 4));
            ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 4);
            ImGui::PushStyleColor(ImGuiCol_ChildBg, to_vec(colors.panel));
            const std::size_t count = area_box_names(result, key).size();
            // The 8 covers the padding of 4 above and below. With an item spacing of 4, three
            // buttons need 3 * 24 + 8 = 80 points, while one needs 32 and gets the minimum of 60.
            const float height = std::max(
                kAreaMinHeight, count * (kButtonHeight + ImGui::GetStyle().ItemSpacing.y) + 8);
            ImGui::BeginChild("box", ImVec2(0, height), false,
                              ImGuiWindowFlags_AlwaysUseWindowPadding);
            area_fields(pane, context, result, key, pivot, colors);
            ImGui::EndChild();
            ImGui::PopStyleColor();
            ImGui::PopStyleVar(2);
            ImGui::PopID();
        }
    }
    ImGui::EndTable();
}

void pane_actions(const PaneContext& pane, toolkit::Context& context, std::string_view pivot) {
    const std::uint8_t lang = pane.settings.language;
    const ImGuiStyle& style = ImGui::GetStyle();
    const std::string refresh(tr("Refresh", lang));
    const std::string calculated(tr("Calculated Field\u2026", lang));
    const std::string_view layout = tr("Report Layout", lang);
    // Passes the end pointer because a string_view need not be null-terminated.
    const auto text_width = [](std::string_view text) {
        return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
    };
    // The combo box is as wide as its face's text and arrow, and never
    // narrower than the toolkit's least box width.
    const float layout_width = std::max(ostrel::ui::kDefaultComboWidth,
                                        text_width(layout) + style.FramePadding.x * 2 +
                                            style.ItemInnerSpacing.x + ostrel::ui::kIconWidth);
    // Same order as the controls are drawn below, because `breaks` is read by these indexes. A
    // button is as wide as its text plus the frame padding on both sides.
    const std::array<float, 3> widths{text_width(refresh) + style.FramePadding.x * 2,
                                      text_width(calculated) + style.FramePadding.x * 2,
                                      layout_width};
    const std::vector<bool> breaks =
        row_breaks(widths, ImGui::GetContentRegionAvail().x, style.ItemSpacing.x);
    if (ImGui::Button(refresh.c_str()))
        pane.commands.dispatch(engine::command_ids::kPivotRefresh,
                               nlohmann::json{{"pivot", pivot}});
    // ImGui starts a new line after each item by itself, so a break means leaving out SameLine.
    if (!breaks[1]) ImGui::SameLine();
    if (ImGui::Button(calculated.c_str()))
        pane.commands.dispatch(engine::command_ids::kPivotCalculatedField,
                               nlohmann::json{{"pivot", pivot}});
    if (!breaks[2]) ImGui::SameLine();
    report_layout_combo(context, pivot, lang,
                        [&pane](std::string_view command, const nlohmann::json& params) {
                            pane.commands.dispatch(std::string(command), params);
                        });
}

}  // namespace

// For display only: the commands and the menu get the plain name, without the triangle.
std::string field_button_label(std::string_view name) {
    return std::string(name) + " \u25be";
}

// Tells for each item whether it starts a new row. Widths 60, 120 and 130 with 200 available and a
// gap of 8: the second ends at 188 and stays, the third would end at 326, so it breaks and the new
// row begins with 130 used. The first item never breaks, even when it is too wide, and an exact
// fit stays on the row.
std::vector<bool> row_breaks(std::span<const float> widths, float available, float gap) {
    std::vector<bool> breaks(widths.size(), false);
    float used = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0 && used + gap + widths[i] > available) {
            breaks[i] = true;
            used = widths[i];
        } else {
            used += (i > 0 ? gap : 0) + widths[i];
        }
    }
    return breaks;
}

// An item is either the name itself or an object, where the first of the three keys holding a
// string wins: {"name": null, "field": "Region"} gives "Region". Anything else has no name, and
// named_items skips it.
std::optional<std::string> pivot_area_item_name(const nlohmann::json& item) {
    if (item.is_string()) return item.get<std::string>();
    if (!item.is_object()) return std::nullopt;
    for (const char* key : {"name", "field", "sourceCol"})
        if (const nlohmann::json* m = member(item, key); m && m->is_string())
            return m->get<std::string>();
    return std::nullopt;
}

// Gives the names a box shows, with the pseudo-field put in where it belongs. Two value fields,
// "columns" holding only "Year" and a "valuesPosition" of 0 give the pseudo-field, then "Year";
// without a position it comes last. Both the buttons and the height of the box come from this
// list, so they agree.
std::vector<std::string> area_box_names(const nlohmann::json& result, std::string_view area) {
    std::vector<std::string> names = named_items(area_list(result, area));
    const nlohmann::json* on_rows = member(result, "valuesOnRows");
    // Anything but a true "valuesOnRows" means columns, so exactly one area can host the
    // pseudo-field.
    const std::string_view host =
        on_rows && on_rows->is_boolean() && on_rows->get<bool>() ? "rows" : "columns";
    if (area != host) return names;
    // With fewer than two named value fields there is nothing to arrange, and the pseudo-field is
    // left out.
    if (named_items(area_list(result, "values")).size() < 2) return names;
    std::size_t at = names.size();
    // A position equal to the size is allowed and means the end. A negative, larger or non-integer
    // one keeps the default, also the end, so the insert below stays within the vector. The sign
    // is tested before the cast to unsigned.
    if (const nlohmann::json* p = member(result, "valuesPosition");
        p && p->is_number_integer() && p->get<std::int64_t>() >= 0 &&
        static_cast<std::uint64_t>(p->get<std::int64_t>()) <= names.size())
        at = static_cast<std::size_t>(p->get<std::int64_t>());
    names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), std::string(kSigmaValues));
    return names;
}

std::string_view area_for_new_field(bool numeric) noexcept {
    return numeric ? "values" : "rows";
}

// Draws the sections from top to bottom; `pivot` is passed on to each of them that sends commands,
// as the table the commands name.
void pivot_fields_pane(const PaneContext& pane, toolkit::Context& context,
                       const nlohmann::json& result, std::string_view pivot,
                       const PaneColors& colors) {
    const std::uint8_t lang = pane.settings.language;
    const TextFont title = family_font("ui-bold", 15);
    text_label("pv_title", title, theme::palette(context).text, tr("PivotTable Fields", lang));
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec(colors.secondary));
    // The text goes through "%s" so that a percent sign in a translation is not read as a format.
    ImGui::TextWrapped("%s", std::string(tr("Choose fields to add to report:", lang)).c_str());
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0, 4));
    field_checklist(pane, result, pivot);
    ImGui::Separator();
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec(colors.secondary));
    // Wrapped: a narrow pane or a longer translation would cut it at the edge.
    ImGui::TextWrapped(
        "%s", std::string(tr("Use a field's menu to move it between areas:", lang)).c_str());
    ImGui::PopStyleColor();
    area_boxes(pane, context, result, pivot, colors);
    ImGui::Separator();
    pane_actions(pane, context, pivot);
}

}  // namespace calvix::ui::pivot_pane
