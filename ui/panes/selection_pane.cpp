// ui/panes/selection_pane.cpp — the Selection pane's body. The engine lists
// the objects back to front; the pane shows the front first, as the
// stacking reads from above.
#include "ui/panes/selection_pane.h"

#include <imgui.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/object_selection.h"
#include "ui/app_state/pane_context.h"
#include "ui/app_state/window_state.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/widget_map.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui::panes {

namespace {

// Queries the engine for the sheet's objects on each call and turns the entries in view into rows.
// Nothing is kept between frames here: the highlight comes from the window state, and the arrows
// and the delete button dispatch commands naming the object by kind and id. A new stacking order
// therefore shows once the list is queried again.
constexpr float kDeleteSize = 18;

struct ListedObject {
    std::string kind;
    std::uint32_t id = 0;
    std::string name;
};

// Reads one entry leniently: a missing or wrongly typed field keeps its default, so a malformed
// entry still gives a row, with empty text or id 0.
ListedObject listed_object(const Json& element) {
    ListedObject o;
    if (!element.is_object()) return o;
    auto text = [&](const char* key) {
        auto it = element.find(key);
        return it != element.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    o.kind = text("kind");
    o.name = text("name");
    // The range test comes before the narrowing cast, which would otherwise wrap: 4294967297 would
    // become 1 and name another object. Negative, fractional and text ids also leave 0.
    if (auto it = element.find("id");
        it != element.end() && it->is_number_unsigned() && it->get<std::uint64_t>() <= UINT32_MAX)
        o.id = static_cast<std::uint32_t>(it->get<std::uint64_t>());
    return o;
}

bool arrow_button(const char* id, ImGuiDir dir, toolkit::Context& context, const char* tip) {
    // The hover test refers to the last item submitted, so it has to follow the button directly.
    const bool clicked = ImGui::ArrowButton(id, dir);
    if (ImGui::IsItemHovered()) show_tooltip(context, tip);
    return clicked;
}

void selection_pane_row(const PaneContext& pane, const ListedObject& object,
                        toolkit::Context& context, theme::Color cross) {
    const Json params{{"kind", object.kind}, {"id", object.id}};
    const bool selected = pane.window.selected_object && *pane.window.selected_object == object.id;
    ImGui::AlignTextToFramePadding();
    // Room kept for two square arrow buttons, the delete button and the three gaps before them.
    // With a frame height of 19 and a spacing of 8 that is 38 + 18 + 24 = 80, so a 300 wide row
    // leaves 220 for the name.
    const float buttons =
        ImGui::GetFrameHeight() * 2 + kDeleteSize + ImGui::GetStyle().ItemSpacing.x * 3;
    // The "##name" suffix is not displayed but keeps the ImGui id non-empty for an object without
    // a name. The width stays at 1 or more because 0 would make the Selectable take all the
    // remaining width.
    if (ImGui::Selectable((object.name + "##name").c_str(), selected, 0,
                          ImVec2(std::max(1.0f, ImGui::GetContentRegionAvail().x - buttons), 0)))
        select_object(pane.window, pane.engine, object.id);
    toolkit::note_item("item:object=" + object.name);
    ImGui::SameLine();
    if (arrow_button("##forward", ImGuiDir_Up, context, "Bring Forward"))
        pane.commands.dispatch(engine::command_ids::kArrangeBringForward, params);
    ImGui::SameLine();
    if (arrow_button("##backward", ImGuiDir_Down, context, "Send Backward"))
        pane.commands.dispatch(engine::command_ids::kArrangeSendBackward, params);
    ImGui::SameLine();
    if (icon_button(context, Icon::Close, cross, "Delete", kDeleteSize, kDeleteSize).clicked)
        pane.commands.dispatch(engine::command_ids::kObjectDelete, params);
}

}  // namespace

void selection_pane_body(const PaneContext& pane, toolkit::Context& context) {
    auto listed = engine::run_command_text(pane.engine, engine::command_ids::kArrangeSelectionPane,
                                           Json::object());
    // A failed query, an answer that is no array and an empty list all end in the same hint.
    if (!listed || !listed->is_array() || listed->empty()) {
        ImGui::TextDisabled("There are no shapes, pictures or charts on this sheet.");
        return;
    }
    const theme::Color cross = theme::palette(context).text_secondary;
    // Frontmost first; only the rows in view are laid out.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(listed->size()));
    while (clipper.Step())
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            // Mirrors the row number into the back-to-front list: of 5 objects, row 0 shows entry
            // 4 and row 4 shows entry 0.
            const std::size_t i = listed->size() - 1 - static_cast<std::size_t>(row);
            // The rows reuse the same button ids, so the entry's index has to tell them apart.
            ImGui::PushID(static_cast<int>(i));
            selection_pane_row(pane, listed_object((*listed)[i]), context, cross);
            ImGui::PopID();
        }
}

}  // namespace calvix::ui::panes
