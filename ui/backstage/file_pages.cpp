// ui/backstage/file_pages.cpp — Home, New, Open, Save As and Export.
#include "ui/backstage/file_pages.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "ui/app_state/backstage_context.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/typed_path.h"
#include "ui/app_state/window_state.h"
#include "ui/backstage/recent_list.h"
#include "ui/backstage/tiles.h"
#include "ui/host/host_hooks.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/combo_instances.h"
#include "ui/widgets/icon_painter.h"

namespace calvix::ui::backstage {

namespace {

// Draws the pages that start, open, save and copy workbooks, rebuilding each one every frame and
// acting on the clicks its widgets report. No page closes the view or switches pages itself: it
// sets `f.request`, which is applied after drawing. New and Home share one row of tiles, and Home
// and Open share the recent list. Save As and Export meet in `export_copy`, which goes from a kind
// to its command, a suggested name, a picker and the write. For a plain xlsx save, Save As opens
// the dialog instead and compares the workbook before and after it.
constexpr std::uint8_t kIconOpen = 118, kIconPdf = 97, kIconCsv = 83, kIconHtml = 68;

// The spacing pushed here, 18 across and 14 down, holds until the pop at the end, so every path
// through the function has to reach that pop.
void new_workbook_tiles(PageFrame& f) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(18, 14));
    if (new_workbook_tile(f, tr("Blank workbook", f.language), std::nullopt).clicked) {
        f.view.commands.dispatch(engine::command_ids::kFileNew, Json::object());
        f.request.close = true;
    }
    // Samples are told apart by their place in `kSampleWorkbooks`, from 0 for "budget" to 2 for
    // "grades". The blank tile passes no index at all, since 0 is already a sample.
    int index = 0;
    for (const SampleWorkbook& s : kSampleWorkbooks) {
        ImGui::SameLine();
        if (new_workbook_tile(f, s.label, index).clicked) {
            f.view.commands.dispatch(engine::command_ids::kFileNew,
                                     Json{{"sample", std::string(s.sample)}});
            f.request.close = true;
        }
        ++index;
    }
    ImGui::PopStyleVar();
}

// `open_page` calls this before and after its dialog, so "no workbook" has to be a value that
// compares unequal to every id.
std::optional<std::uint64_t> active_document_id(const BackstageContext& view) {
    if (auto doc = view.engine.active_document()) return (*doc)->id;
    return std::nullopt;
}

// A text link: the label in the accent colour, underlined while hovered.
bool text_link(PageFrame& f, std::string_view label) {
    const TextFont font = family_font("ui", 12.5f);
    const ImVec2 size = text_size(font, label);
    // The clickable box is exactly the measured text, so the underline below spans the label from
    // edge to edge.
    const Response r = interact(label, size);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    paint_text(painter, font, r.min, f.colors.accent, label);
    announce(f, label, r);
    if (r.hovered)
        painter.AddLine(ImVec2(r.min.x, r.max.y), ImVec2(r.max.x, r.max.y),
                        f.colors.accent.packed());
    return r.clicked;
}

// One 56-point row of the Export page.
bool export_option_row(PageFrame& f, std::uint8_t icon, std::string_view title,
                       std::string_view description) {
    // The row fills the page up to the cap: 900 points available give 760, and 500 give 500.
    const float width = std::min(ImGui::GetContentRegionAvail().x, kPageMaxWidth);
    // Every row uses the same inner id, "export_row", so the title is pushed to keep the rows
    // apart. It is the untranslated title, which leaves the id the same in each language.
    ImGui::PushID(title.data(), title.data() + title.size());
    const Response r = interact("export_row", ImVec2(width, 56));
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    if (r.hovered) painter.AddRectFilled(r.min, r.max, f.colors.hover.packed(), 4);
    // Icon and texts are placed around the middle of the row. With the top at 0 the middle is 28:
    // the 24-point icon spans 16 to 40, the title is centred on 19 and the description on 38.
    // Subtracting half the text height turns each centre into the top edge that painting takes.
    const float mid = (r.min.y + r.max.y) * 0.5f;
    paint_icon(painter, ImVec2(r.min.x + 12, mid - 12), ImVec2(r.min.x + 36, mid + 12), icon,
               f.colors.text, f.palette);
    const TextFont bold = family_font("ui-bold", 13.5f);
    const TextFont plain = family_font("ui", 12);
    const std::string_view t = tr(title, f.language);
    const std::string_view d = tr(description, f.language);
    paint_text(painter, bold, ImVec2(r.min.x + 52, mid - 9 - text_size(bold, t).y / 2),
               f.colors.text, t);
    paint_text(painter, plain, ImVec2(r.min.x + 52, mid + 10 - text_size(plain, d).y / 2),
               f.colors.text_secondary, d);
    announce(f, t, r);
    return r.clicked;
}

}  // namespace

// The comparison is exact and lower case. "xlsx" gives none, as it is no export kind.
std::optional<std::string_view> export_command(std::string_view kind) noexcept {
    if (kind == "pdf") return engine::command_ids::kFileExportPdf;
    if (kind == "csv") return engine::command_ids::kFileExportCsv;
    if (kind == "html") return engine::command_ids::kFileExportHtml;
    return std::nullopt;
}

std::string export_default_name(std::optional<std::string_view> display_name,
                                std::string_view kind) {
    std::string stem;
    // Only the last extension is dropped: "Report.v2.xlsx" with the kind "csv" suggests
    // "Report.v2.csv".
    if (display_name) stem = std::filesystem::path(*display_name).stem().string();
    if (stem.empty()) stem = "Book1";
    return stem + "." + std::string(kind);
}

// True comes only from the last line, after a picker that answers at once. Asking an asynchronous
// picker or falling back to a typed path returns false even though a copy may still follow, so
// callers that close on true stay open in those cases.
bool export_copy(const BackstageContext& view, std::string_view kind) {
    if (!view.services.finish_cell_edit()) return false;
    const std::optional<std::string_view> command = export_command(kind);
    if (!command) return false;
    std::optional<std::string> display;
    if (auto doc = view.engine.active_document()) display = (*doc)->display_name();
    const std::string suggested = export_default_name(display, kind);
    const HostHooks& hooks = view.hooks;
    // Either picker is enough. When a host sets both, the asynchronous one is used, and the
    // blocking call below runs only without it.
    if (!hooks.pick_save_path && !hooks.pick_save_path_async) {
        view.window.message_box =
            MessageBox{"Tessary", "Exporting needs a file picker, which this window doesn't have."};
        return false;
    }
    if (hooks.pick_save_path_async) {
        // The copy is written once the picker answered, or once the user
        // typed the path of a picker that could not be shown.
        view.services.ask_for_path(export_request(*command, kind), suggested);
        return false;
    }
    const std::optional<std::string> chosen = hooks.pick_save_path(suggested);
    if (!chosen) {
        // The copy is then written once the user has typed the path.
        (void)view.services.offer_typed_path(export_request(*command, kind));
        return false;
    }
    // The kind decides the extension whatever was picked: "report.txt" for "csv" is written as
    // "report.csv".
    return view.services.export_to_path(std::string(*command), with_extension(*chosen, kind));
}

void new_page(PageFrame& f) {
    new_workbook_tiles(f);
}

void home_page(PageFrame& f) {
    backstage_heading(f, "New");
    new_workbook_tiles(f);
    ImGui::Dummy(ImVec2(0, 22));
    backstage_heading(f, "Recent");
    recent_list(f, kHomeRecentRows);
    // The link appears from the ninth recent workbook on. With exactly 8 the list is already
    // complete.
    if (f.view.settings.recent.size() > kHomeRecentRows) {
        ImGui::Dummy(ImVec2(0, 6));
        // Asks for another page without closing, since a close asked in the same frame would win
        // over the page.
        if (text_link(f, tr("More workbooks", f.language))) f.request.page = BackstagePage::Open;
    }
}

void open_page(PageFrame& f) {
    if (backstage_tile(f, kIconOpen, tr("Browse\u2026", f.language)).clicked) {
        // The dialog call's result is not used here. A different active id afterwards shows that a
        // workbook was opened, and an unchanged one, as after a cancel, keeps the view open.
        const std::optional<std::uint64_t> before = active_document_id(f.view);
        f.view.commands.open_dialog(DialogId::Open, Json::object());
        if (active_document_id(f.view) != before) f.request.close = true;
    }
    ImGui::Dummy(ImVec2(0, 22));
    backstage_heading(f, "Recent");
    recent_list(f, std::nullopt);
}

void save_as_page(PageFrame& f) {
    ui_text_label(f, "Save the workbook under another name or in another folder.");
    ImGui::Dummy(ImVec2(0, 14));
    // The box carries its own caption, "Save as type".
    save_type_combo(f.context, f.state.save_as_type, f.language);
    announce_last_item(f, tr("Save as type", f.language));
    ImGui::Dummy(ImVec2(0, 14));
    // The tile is tested first, so a cell edit is finished only in the frame of the click and not
    // on every draw.
    if (backstage_tile(f, kIconOpen, tr("Browse\u2026", f.language)).clicked &&
        f.view.services.finish_cell_edit()) {
        // A type without an export command also takes the dialog, so `export_copy` is reached only
        // with a kind it knows.
        if (f.state.save_as_type == "xlsx" || !export_command(f.state.save_as_type)) {
            auto doc = f.view.engine.active_document();
            // Path and edited mark are copied before the dialog, and the document is fetched again
            // after it. A first save shows in the path, from none to a file; saving changes to the
            // same file shows in the edited mark, from true to false.
            const std::optional<std::string> path_before = doc ? (*doc)->path : std::nullopt;
            const bool edited_before = doc && (*doc)->edited();
            f.view.commands.open_dialog(DialogId::SaveAs, Json::object());
            doc = f.view.engine.active_document();
            const std::optional<std::string> path_after = doc ? (*doc)->path : std::nullopt;
            const bool edited_after = doc && (*doc)->edited();
            // Unchanged means the picker was cancelled: the view stays.
            if (path_after != path_before || edited_after != edited_before) f.request.close = true;
        } else if (export_copy(f.view, f.state.save_as_type)) {
            f.request.close = true;
        }
    }
    ImGui::Dummy(ImVec2(0, 18));
    ui_text_label(f, "A CSV file, web page or PDF is a copy: the workbook keeps its own file.");
}

void export_page(PageFrame& f) {
    // `&&` runs the export only in the frame of the click, and the close follows only if the PDF
    // was written within that call.
    if (export_option_row(f, kIconPdf, "Create PDF",
                          "Save the sheet as a PDF document that keeps its page layout.") &&
        export_copy(f.view, "pdf"))
        f.request.close = true;
    ImGui::Dummy(ImVec2(0, 14));
    backstage_heading(f, "Change File Type");
    // The file-type copies leave the view open for another copy.
    if (export_option_row(f, kIconCsv, "CSV (Comma delimited)",
                          "Save the active sheet as comma-separated text."))
        (void)export_copy(f.view, "csv");
    if (export_option_row(f, kIconHtml, "Web Page (.html)", "Save the workbook as a web page."))
        (void)export_copy(f.view, "html");
}

}  // namespace calvix::ui::backstage
