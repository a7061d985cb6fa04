// ui/ribbon/menus/insert_menus.cpp — the Insert tab's Shapes, Sparklines,
// Pictures, Icons and Symbol drop-downs. The shape, sparkline and picture
// labels are shown as written in every language; each entry sends one
// fixed parameter.
#include <imgui.h>

#include <array>

#include "engine/command_families/command_ids.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/icon_painter.h"

namespace calvix::ui {

namespace {

// Pairs the text an entry shows with the parameter it sends, and draws the Insert tab's drop-downs
// from such tables. Shapes and icons dispatch a command at once, while sparklines and pictures
// open a dialog that receives the choice. Whether a menu closes its own popup has to match its row
// in menu_bodies.cpp: the picture and icon bodies close themselves, the others leave that to the
// popup.
struct LabelValue {
    std::string_view label;
    std::string_view value;
};

constexpr std::array<LabelValue, 7> kShapes = {{
    {"Rectangle", "rectangle"},
    {"Rounded Rectangle", "roundedRectangle"},
    {"Oval", "ellipse"},
    {"Triangle", "triangle"},
    {"Line", "line"},
    {"Arrow", "arrow"},
    {"Text Box", "textBox"},
}};

constexpr std::array<LabelValue, 3> kSparklines = {{
    {"Line", "line"},
    {"Column", "column"},
    {"Win/Loss", "winLoss"},
}};

constexpr std::array<LabelValue, 2> kPictures = {{
    {"Place in Cell", "cell"},
    {"Place over Cells", "overCells"},
}};

}  // namespace

// There is no CloseCurrentPopup here because this popup's layout is OnAnyClick; the sparklines
// menu works the same way.
void shapes_menu(const RibbonContext& ribbon, toolkit::Context&) {
    for (const LabelValue& shape : kShapes)
        if (plain_menu_button(shape.label).clicked)
            ribbon.commands.dispatch(engine::command_ids::kInsertShape,
                                     Json{{"kind", shape.value}});
}

void sparklines_menu(const RibbonContext& ribbon, toolkit::Context&) {
    for (const LabelValue& kind : kSparklines)
        if (plain_menu_button(kind.label).clicked)
            ribbon.commands.open_dialog(DialogId::Sparkline, Json{{"type", kind.value}});
}

void pictures_menu(const RibbonContext& ribbon, toolkit::Context&) {
    for (const LabelValue& place : kPictures) {
        if (!plain_menu_button(place.label).clicked) continue;
        ribbon.commands.open_dialog(DialogId::InsertPicture, Json{{"placement", place.value}});
        // The row for this menu is ByBody, so without this call the popup would stay open behind
        // the dialog.
        ImGui::CloseCurrentPopup();
    }
}

void icon_gallery(const RibbonContext& ribbon, toolkit::Context& context) {
    const theme::Palette palette = theme::palette(context);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    int drawn = 0;
    for (const NamedIcon& entry : named_icons()) {
        // Each cell uses the same "##icon" label, so the name has to make the id unique. It is
        // passed as a begin and end pointer because a string_view need not end in a null.
        ImGui::PushID(entry.name.data(), entry.name.data() + entry.name.size());
        const Response r = interact("##icon", ImVec2(36, 36));
        ImGui::PopID();
        // Drawn before the icon so that the highlight lies beneath it.
        if (r.hovered) painter.AddRectFilled(r.min, r.max, palette.hover.packed(), 4);
        // An inset of 6 on each side leaves a 24 × 24 icon in the 36 × 36 cell.
        paint_icon(painter, ImVec2(r.min.x + 6, r.min.y + 6), ImVec2(r.max.x - 6, r.max.y - 6),
                   entry.icon, palette.text, palette);
        // The names are the command's own, shown untranslated.
        if (r.hovered) toolkit::tooltip(entry.name);
        note_menu_entry(entry.name, r);
        if (r.clicked) {
            ribbon.commands.dispatch(engine::command_ids::kInsertIcons, Json{{"name", entry.name}});
            ImGui::CloseCurrentPopup();
        }
        // Cells 1 to 5 keep the next one on their line and cell 6 does not, so the seventh starts
        // a new row. Six cells take 216 of the popup's 260 points, leaving 44 for the five gaps.
        if (++drawn % 6 != 0) ImGui::SameLine();
    }
}

void icons_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    icon_gallery(ribbon, context);
}

void symbols_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    symbol_palette(ribbon, context);
}

}  // namespace calvix::ui
