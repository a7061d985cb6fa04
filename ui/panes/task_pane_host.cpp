// ui/panes/task_pane_host.cpp — the task pane at the right of the grid: the
// per-frame choice of its body, the panel with its draggable width, the
// header with the close button, and the bodies by kind. The width a user
// drags is kept in the toolkit's memory under the panel's id, so it lasts
// while the pane is closed and opened again.
#include "ui/panes/task_pane_host.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "engine/workbook_ptr.h"
#include "model/objects/pivot_table.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/pane_context.h"
#include "ui/app_state/panes_state.h"
#include "ui/app_state/window_state.h"
#include "ui/panes/comments_pane.h"
#include "ui/panes/format_chart_pane.h"
#include "ui/panes/selection_pane.h"
#include "ui/panes/task_pane_controls.h"
#include "ui/panes/watch_window.h"
#include "ui/pivot_pane/pivot_fields_pane.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::panes {

namespace {

// Docks up to two panels at the right of the grid, drawn through the hook that install_task_panes
// sets. The task pane first settles its kind from the stored name and the engine's comments flag;
// the pivot pane first looks for a pivot table at the active cell. Both then go through
// side_panel, which places and sizes the panel, handles dragging and runs the body inside it.
// Dragged widths and the last pivot answer live in the context's memory, and the hook returns the
// summed width of the panels.
constexpr float kTitleSize = 15;
constexpr float kHostCloseSize = 22;
// The strip at the panel's left edge that drags its width.
constexpr float kGrip = 4;

// Scales 0–255 channels to the 0–1 range ImGui expects: 51 becomes 0.2.
ImVec4 to_imvec4(theme::Color c) {
    return ImVec4(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f);
}

void task_pane_header(const std::string& kind, const theme::Palette& palette,
                      const PaneContext& pane, toolkit::Context& context) {
    const float top = ImGui::GetCursorScreenPos().y;
    // Taken before the title moves the cursor, since the close button is placed from this edge.
    // kHostCloseSize has to equal the size pane_close_button draws, or the button would miss the
    // edge.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const TextFont font = family_font("ui-bold", kTitleSize);
    const std::string_view title = task_pane_title(kind);
    // Centres the title on the close button's height: a title 18 high starts 2 below the top.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x,
                                     top + (kHostCloseSize - text_size(font, title).y) / 2));
    text_label("task_pane_title", font, palette.text, title);
    ImGui::SetCursorScreenPos(ImVec2(right - kHostCloseSize, top));
    pane_close_button(context, palette.text_secondary, kind, pane.commands, pane.panes);
}

// The names must match those in task_pane_title. A kind that is in neither gives a header without
// a title above an empty body.
void task_pane_body(const std::string& kind, const PaneContext& pane, toolkit::Context& context) {
    if (kind == "watch") watch_window_body(pane, context);
    if (kind == "selection") selection_pane_body(pane, context);
    if (kind == "comments") comments_pane_body(pane, context);
    if (kind == "formatChart") format_chart_body(pane, context);
}

void task_pane_contents(const std::string& kind, const theme::Palette& palette,
                        const PaneContext& pane, toolkit::Context& context) {
    task_pane_header(kind, palette, pane, context);
    ImGui::Separator();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imvec4(palette.surface));
    // The body gets a child window of its own so that it can scroll while the header stays put;
    // the panel around it has scrolling turned off. Size 0 fills the space left below the
    // separator.
    ImGui::BeginChild("task_pane_body", ImVec2(0, 0), false);
    task_pane_body(kind, pane, context);
    ImGui::EndChild();
    ImGui::PopStyleColor();
}

// The last "pivot.fields" answer and what it was asked for. Holding the
// version keeps its identity unique while the answer is kept.
struct PivotFieldsCache {
    std::uint64_t document = 0;
    engine::WorkbookPtr version;
    std::string pivot;
    // Null until a query has succeeded, which show_pivot_pane reads as a reason to ask.
    Json result;
    // Counts queries started, failed ones included.
    std::uint64_t queries = 0;
};

// Gives the one cache held in this context's memory, creating it on first use.
std::shared_ptr<PivotFieldsCache> pivot_cache(toolkit::Context& context) {
    return context.memory().get_or_insert_shared<PivotFieldsCache>(
        toolkit::id_of("calvix.pivot_fields_cache"),
        [] { return std::make_shared<PivotFieldsCache>(); });
}

// A right-docked panel of `pane` points from the right end of the area at
// the cursor; its width is kept under `id` and dragged at its left edge.
template <class Contents>
float side_panel(toolkit::Context& context, const char* id, float area, float height, float min,
                 float max, float fallback, theme::Color fill, Contents contents) {
    const toolkit::Id width_id = toolkit::id_of(id);
    // The upper bound is raised to `min` when the area is too narrow, because std::clamp needs
    // ordered bounds: with min 96 and max 80 the panel is 96 wide. The clamped value is not
    // written back, so a stored 500 drawn as 400 in a small window returns to 500 when there is
    // room again.
    float pane = std::clamp(context.memory().get<float>(width_id).value_or(fallback), min,
                            std::max(min, max));
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(origin.x + area - pane, origin.y));
    // Begin takes up the padding, border and fill, so they are popped right after it and do not
    // reach child windows opened by the contents. The AlwaysUseWindowPadding flag is needed
    // because a child without a border otherwise ignores the padding.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPaneMargin, kPaneMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imvec4(fill));
    ImGui::BeginChild(id, ImVec2(pane, height), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_AlwaysUseWindowPadding);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    // The grip first, so the contents' own widgets win where they overlap.
    const ImVec2 panel = ImGui::GetWindowPos();
    // Remembers the padded start of the contents, since placing the grip moves the cursor to the
    // panel's corner.
    const ImVec2 resume = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(panel);
    // The grip lies in the margin, which the panel's clipping leaves out.
    ImGui::PushClipRect(panel, ImVec2(panel.x + kGrip, panel.y + height), false);
    ImGui::InvisibleButton("##grip", ImVec2(kGrip, height));
    ImGui::PopClipRect();
    if (ImGui::IsItemHovered() || ImGui::IsItemActive())
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    if (ImGui::IsItemActive() && ImGui::GetIO().MouseDelta.x != 0) {
        // The right edge is fixed, so moving left widens the panel: 300 with a mouse delta of -20
        // becomes 320. The child window has already begun with the old width, so a repaint is
        // requested to draw it with the new one.
        pane = std::clamp(pane - ImGui::GetIO().MouseDelta.x, min, std::max(min, max));
        context.memory().insert(width_id, pane);
        context.repaint().request();
    }
    ImGui::SetCursorScreenPos(resume);
    contents();
    ImGui::EndChild();
    return pane;
}

}  // namespace

std::string_view task_pane_title(std::string_view kind) noexcept {
    if (kind == "watch") return "Watch Window";
    if (kind == "comments") return "Comments";
    if (kind == "selection") return "Selection";
    if (kind == "formatChart") return "Format Chart Area";
    return {};
}

// An area of 1000 gives 500, while one of 400 gives the default 300 rather than 200. The result
// can exceed a very narrow area, so show_task_pane also caps it at the area's width.
float task_pane_max_width(float available) noexcept {
    return std::max(kTaskPaneDefaultWidth, available / 2);
}

std::optional<std::string> resolve_task_pane(const PaneContext& pane) {
    // The stored name is cleared in the same step that raises the flag, so the next frame does not
    // take this branch again. The other branch is an `else`, so one call does not switch the flag
    // both on and off.
    if (pane.panes.task_pane == std::optional<std::string>("comments")) {
        pane.panes.task_pane.reset();
        pane.commands.dispatch(engine::command_ids::kReviewShowComments, Json{{"on", true}});
    } else if (pane.panes.task_pane && engine::comments_pane_shown(pane.engine)) {
        pane.commands.dispatch(engine::command_ids::kReviewShowComments, Json{{"on", false}});
    }
    // A stored kind goes before the flag: with "watch" stored and comments shown, the flag is told
    // to go off and "watch" is returned.
    if (pane.panes.task_pane) return pane.panes.task_pane;
    if (engine::comments_pane_shown(pane.engine)) return std::string("comments");
    return std::nullopt;
}

float show_task_pane(const PaneContext& pane, toolkit::Context& context, float width,
                     float height) {
    // Resolving can dispatch commands and clear the stored name, so it runs once and the panel
    // uses its result.
    const std::optional<std::string> kind = resolve_task_pane(pane);
    if (!kind) return 0;
    const theme::Palette palette = theme::palette(context);
    // The contents run before side_panel returns, which is why the lambda may capture these locals
    // by reference.
    return side_panel(context, "task_pane", width, height, kTaskPaneMinWidth,
                      std::min(task_pane_max_width(width), width), kTaskPaneDefaultWidth,
                      palette.surface, [&] { task_pane_contents(*kind, palette, pane, context); });
}

std::optional<std::string> pivot_under_active_cell(const PaneContext& pane) {
    auto doc = engine::active_document(pane.engine);
    if (!doc) return std::nullopt;
    const model::Workbook& wb = (*doc)->workbook();
    // Guards the sheet lookup below against an index past the end, as in a workbook without
    // sheets.
    if ((*doc)->active_sheet() >= wb.sheets.size()) return std::nullopt;
    const CellRef at = (*doc)->selection.active;
    for (const model::PivotTable& pivot : *wb.sheet((*doc)->active_sheet()).pivots) {
        // Both corners belong to the range: for B3:D8, cells B3 and D8 are inside and E8 is not. A
        // pivot table without an output range can match only by its anchor. Where two match, the
        // first in the sheet's list is taken.
        const bool inside = pivot.last_range && pivot.last_range->start.row <= at.row &&
                            at.row <= pivot.last_range->end.row &&
                            pivot.last_range->start.col <= at.col &&
                            at.col <= pivot.last_range->end.col;
        if (inside || pivot.anchor == at) return pivot.name;
    }
    return std::nullopt;
}

float show_pivot_pane(const PaneContext& pane, toolkit::Context& context, float width,
                      float height) {
    const std::optional<std::string> pivot = pivot_under_active_cell(pane);
    if (!pivot) return 0;
    // The dereference relies on the lookup above, which gives a name only when there is an active
    // document.
    const engine::Document& doc = **engine::active_document(pane.engine);
    auto cache = pivot_cache(context);
    // The name alone would not do, as two documents may hold pivot tables of the same name, and an
    // edit can change the fields under an unchanged name. The null test covers the first use.
    if (cache->document != doc.id || !cache->version.same(doc.workbook_ptr()) ||
        cache->pivot != *pivot || cache->result.is_null()) {
        ++cache->queries;
        auto answer = engine::run_command_text(pane.engine, engine::command_ids::kPivotFields,
                                               Json{{"pivot", *pivot}});
        // A failure leaves the earlier answer and its key untouched, and the query is tried again
        // on the next call as long as the key does not match.
        if (!answer) return 0;
        // Key and answer are replaced together, only after a success, so the key describes the
        // answer held.
        cache->document = doc.id;
        cache->version = doc.workbook_ptr();
        cache->pivot = *pivot;
        cache->result = std::move(*answer);
    }
    const theme::Palette palette = theme::palette(context);
    const pivot_pane::PaneColors colors{palette.background, palette.surface,
                                        palette.text_secondary};
    // The answer is copied: a command of the pane replaces the cache.
    const Json result = cache->result;
    // The upper limit is the whole area here, unlike the task pane, which stops at about half.
    return side_panel(context, "pivot_pane", width, height, kTaskPaneMinWidth, width,
                      kPivotPaneDefaultWidth, palette.surface, [&] {
                          pivot_pane::pivot_fields_pane(pane, context, result, *pivot, colors);
                      });
}

std::uint64_t pivot_field_queries(toolkit::Context& context) {
    return pivot_cache(context)->queries;
}

void install_task_panes(AppAccess& app) {
    panels_of(app).side_panes = [](AppAccess& a, toolkit::Context& context, float width,
                                   float height) {
        const PaneContext pane = pane_context(a);
        // The first panel moves the cursor, so the start is kept and restored for the second. In
        // an area of 1000 with the pivot pane at 280, the task pane is laid out in the remaining
        // 720, where it can be dragged up to 360; at its default of 300 the hook returns 580.
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        const float pivot = show_pivot_pane(pane, context, width, height);
        ImGui::SetCursorScreenPos(origin);
        return pivot + show_task_pane(pane, context, width - pivot, height);
    };
}

}  // namespace calvix::ui::panes
