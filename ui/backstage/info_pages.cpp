// ui/backstage/info_pages.cpp — the Info and Account pages.
#include "ui/backstage/info_pages.h"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/doc_props.h"
#include "model/workbook.h"
#include "ui/app_state/backstage_context.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/maker_links.h"
#include "ui/app_state/workbook_protection.h"
#include "ui/backstage/tiles.h"
#include "ui/i18n/tr.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/icon_painter.h"

namespace calvix::ui::backstage {

namespace {

// The web site tile shows the link icon: the open folder is the file
// tiles' (Open's and Save As's Browse…).
constexpr std::uint8_t kIconBook = 107, kIconLock = 88, kIconSite = 68;

// The order has to match `kPropertyRows`, because the grid uses one index for the row, this value
// and the edit buffer: index 2 is the author in each. A property added in one place must be added
// at the same position in the others.
std::array<std::string, 6> property_values(const model::DocProps& p) {
    return {p.title, p.subject, p.author, p.company, p.keywords, p.description};
}

// The book icon is painted beside the texts, not allocated: only the 38
// points of space move the row, so the text column sets its height.
void info_header(const PageFrame& f, const std::string& title,
                 const std::optional<std::string>& path) {
    // The position is read before the space is reserved, as the dummy item moves the cursor. The
    // 28-point icon in 38 points of space leaves 10 before the text.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    paint_icon(*ImGui::GetWindowDrawList(), at, ImVec2(at.x + 28, at.y + 28), kIconBook,
               f.colors.text, f.palette);
    ImGui::Dummy(ImVec2(38, 0));
    ImGui::SameLine(0, 0);
    // The group keeps both lines at the text column's left edge. Without it the second label would
    // go back to the window's left edge, under the icon.
    ImGui::BeginGroup();
    ui_label("ui-bold", 16, f.colors.text, title);
    if (path)
        ui_plain_label(f, *path);
    else
        ui_text_label(f, "Not saved yet");
    ImGui::EndGroup();
}

void info_protect_text(const PageFrame& f, bool locked) {
    ImGui::BeginGroup();
    // The 14 points lower the text beside the tile, which `info_page` puts on the same line.
    ImGui::Dummy(ImVec2(0, 14));
    ui_label("ui-bold", 13.5f, f.colors.text, tr("Protect Workbook", f.language));
    // `ui_text_label` translates its text itself, while `ui_label` above shows what it is given
    // and so needs `tr`.
    ui_text_label(f, locked
                         ? "Sheet structure is locked: sheets can't be added, moved, renamed or "
                           "deleted."
                         : "Lock the sheet structure so sheets can't be added, moved, renamed or "
                           "deleted.");
    ImGui::EndGroup();
}

// Fills the first column and stops in the second, so the caller must draw exactly the value next.
// The next call then wraps to a new row. The frame padding lines the label up with the input
// boxes.
void grid_label(const PageFrame& f, std::string_view text) {
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ui_label("ui", 13, f.colors.text_secondary, tr(text, f.language));
    ImGui::TableNextColumn();
}

}  // namespace

void document_properties_rows(PageFrame& f, const std::optional<std::string>& path,
                              std::size_t sheet_count, const std::array<std::string, 6>& current) {
    grid_label(f, "Location");
    ImGui::AlignTextToFramePadding();
    // A real path is shown as it stands; only the placeholder is translated.
    if (path)
        ui_label("ui", 13, f.colors.text, *path);
    else
        ui_label("ui", 13, f.colors.text, tr("Not saved yet", f.language));
    grid_label(f, "Sheets");
    ImGui::AlignTextToFramePadding();
    ui_label("ui", 13, f.colors.text, std::to_string(sheet_count));
    for (std::size_t i = 0; i < std::size(kPropertyRows); ++i) {
        const PropertyRow& row = kPropertyRows[i];
        grid_label(f, row.label);
        // A reference into the state, so text being typed survives from one frame to the next
        // until the field is left.
        std::string& pending = f.state.property_edits[i];
        // The "##" hides the id from the display, and the key makes it different for each row.
        const std::string id = "##backstage_prop_" + std::string(row.key);
        // Unfocused, a field shows what the workbook holds. A field that lost
        // the focus in this frame to one drawn before it keeps its text until
        // it has reported the change.
        const ImGuiID field = ImGui::GetID(id.c_str());
        // This has to run before `InputText`, which edits `pending` in place. While "Plan" is
        // being changed to "Plan B", the field is active and the reset is skipped; once it is left
        // and reported, later frames copy the workbook's value again, which also picks up changes
        // made elsewhere, such as an undo.
        if (ImGui::GetActiveID() != field && GImGui->ActiveIdPreviousFrame != field)
            pending = current[i];
        ImGui::SetNextItemWidth(360);
        ImGui::InputText(id.c_str(), &pending);
        announce_last_item(f, tr(row.label, f.language));
        // Leaving a field with its old text sends nothing. Escape also ends here without a
        // command, since ImGui puts back the text the field was entered with.
        if (ImGui::IsItemDeactivated() && pending != current[i])
            f.view.commands.dispatch(engine::command_ids::kFileProperties,
                                     Json{{std::string(row.key), pending}});
    }
}

void info_page(PageFrame& f) {
    auto doc = f.view.engine.active_document();
    // Everything below reads the document, so the page ends here without one.
    if (!doc) {
        ui_text_label(f, "No workbook is open.");
        return;
    }
    const engine::Document& d = **doc;
    const model::Workbook& wb = d.workbook();
    const std::optional<std::string> path = d.path;
    info_header(f, d.display_name(), path);
    ImGui::Dummy(ImVec2(0, 18));
    if (backstage_tile(f, kIconLock, tr("Protect Workbook", f.language)).clicked)
        toggle_workbook_protection(f.view.engine, f.view.commands);
    ImGui::SameLine(0, 12);
    info_protect_text(f, wb.protected_structure);
    ImGui::Dummy(ImVec2(0, 22));
    backstage_heading(f, "Properties");
    // Values and sheet count are copied before the grid is drawn, so all rows compare against the
    // same state even if one row's command changes the workbook midway.
    const std::array<std::string, 6> current = property_values(*wb.props);
    const std::size_t sheets = wb.sheets.size();
    // Padding applies on both sides of a cell, so 9 gives 18 points between the columns. The pop
    // stands outside the `if` because the style is pushed even when `BeginTable` returns false,
    // whereas `EndTable` may follow only a true result.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 4));
    if (ImGui::BeginTable("backstage_props", 2, ImGuiTableFlags_SizingFixedFit)) {
        document_properties_rows(f, path, sheets, current);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// Reads nothing from the workbook, so it draws the same with none open.
void account_page(PageFrame& f) {
    backstage_heading(f, "Product Information");
    ui_label("ui-bold", 16, f.colors.text, "Tessary");
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(9, 4));
    if (ImGui::BeginTable("backstage_account", 2, ImGuiTableFlags_SizingFixedFit)) {
        grid_label(f, "Version");
        ImGui::AlignTextToFramePadding();
        ui_label("ui", 13, f.colors.text, kProductVersion);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    ImGui::Dummy(ImVec2(0, 18));
    // The label is passed untranslated, with its line break written in.
    if (backstage_tile(f, kIconSite, "Morvane\nWebsite").clicked)
        f.view.services.open_maker_link(maker_website());
}

}  // namespace calvix::ui::backstage
