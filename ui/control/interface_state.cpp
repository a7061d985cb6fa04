// ui/control/interface_state.cpp — the interface state description for agents.
#include "ui/control/interface_state.h"

#include <imgui.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "core/cell_ref.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "engine/helpers/reply_text_bound.h"
#include "engine/input_mode.h"
#include "engine/limits.h"
#include "engine/window_json.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/frame_times.h"
#include "ui/app_state/names.h"
#include "ui/app_state/ui_state_json.h"
#include "ui/app_state/window_state.h"
#include "ui/grid/view_state.h"
#include "ui/host/ui_state.h"
#include "ui/status_bar/status_bar_rows.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/input.h"

namespace calvix::ui::control {

namespace {

// A float as a JSON number; one that is not finite as null.
Json number_or_null(double v) {
    return std::isfinite(v) ? Json(v) : Json();
}

// Corners are reported on a grid of 1/32 point.
float on_report_grid(float v) {
    return std::round(v * 32.0f) / 32.0f;
}

Json window_size(const toolkit::Context& context) {
    context.make_current();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    const float x0 = on_report_grid(0), y0 = on_report_grid(0);
    const float x1 = on_report_grid(size.x), y1 = on_report_grid(size.y);
    return Json::array({number_or_null(x1 - x0), number_or_null(y1 - y0)});
}

// The edit text is held as the cell queries hold a cell's texts, with their
// note when it was cut: the editor may hold a text of any length.
Json editor_object(const WindowUiState& window) {
    if (!window.cell_edit) return Json();
    const CellEditor& e = *window.cell_edit;
    const CellRef cell{e.row, e.col};
    engine::ReplyTextBound bound(engine::kMaxSheetReadTextBytes);
    Json out{{"cell", cell.to_a1()},
             {"text", bound.kept(e.text, cell)},
             {"formulaBar", e.in_formula_bar},
             {"point", accepts_reference(e, window.status_mode == engine::InputMode::Point)}};
    if (auto note = bound.note()) out["textsTruncated"] = std::move(*note);
    return out;
}

Json dialog_object(const WindowUiState& window) {
    const HeldOptional<Dialog>& dialog = window.dialog;
    if (!dialog) return Json();
    // Dialogs opened before the framework knew them carry no title.
    const std::string& title = dialog->title.empty() ? dialog->name : dialog->title;
    return Json{{"name", dialog->name},
                {"title", title},
                {"values", dialog->shown_values()},
                {"tab", dialog->tab}};
}

// The named widgets of the last complete frame, where they were drawn.
Json widgets_array(const toolkit::Context& context) {
    Json out = Json::array();
    for (const toolkit::WidgetPlace& w : context.widgets().last_frame())
        out.push_back(
            Json{{"name", w.name},
                 {"rect", Json::array({on_report_grid(w.x), on_report_grid(w.y),
                                       on_report_grid(w.width), on_report_grid(w.height)})}});
    return out;
}

// The notes the status bar shows after the mode word (the paste hint of
// copy mode among them), as their texts.
Json status_notes_array(const ControlServices& services) {
    Json out = Json::array();
    for (const StatusNote& note : services.status_notes()) out.push_back(note.text);
    return out;
}

Json documents_array(const engine::Engine& engine) {
    Json out = Json::array();
    for (const engine::Document& doc : engine.documents) {
        out.push_back(Json{{"title", doc.display_name()}, {"dirty", doc.edited()}});
    }
    return out;
}

}  // namespace

Json ui_state_object(const UiState& settings) {
    auto state = ui_state_to_json(settings);
    return state ? std::move(*state) : Json();
}

Json inspect_ui_state(const ControlContext& control, const toolkit::Context& context) {
    const engine::Engine& engine = control.engine;
    const WindowUiState& window = control.window;
    // The grid of the active window, in whichever OS window it was drawn.
    std::optional<toolkit::Rect> grid = control.grid_rect;
    if (const auto active = engine::active_window(engine))
        if (const auto drawn = grid::drawn_grid(context, *active)) {
            const grid::ScreenRect& r = drawn->grid_rect;
            grid = toolkit::Rect{r.x0, r.y0, r.width(), r.height()};
        }
    const auto [scroll_x, scroll_y] = scroll_offset(engine, control.documents);
    Json out = Json::object();
    out["ui"] = ui_state_object(control.settings);
    out["window"] = window_size(context);
    out["grid"] = grid ? Json::array({number_or_null(grid->x), number_or_null(grid->y),
                                      number_or_null(grid->width), number_or_null(grid->height)})
                       : Json();
    out["scroll"] = Json::array({number_or_null(scroll_x), number_or_null(scroll_y)});
    out["editor"] = editor_object(window);
    out["dialog"] = dialog_object(window);
    out["backstage"] =
        window.backstage ? Json(std::string(backstage_page_name(window.backstage->page))) : Json();
    out["message"] = window.message_box ? Json{{"title", window.message_box->title},
                                               {"text", window.message_box->text}}
                                        : Json();
    out["selectedChart"] = window.selected_chart ? Json(*window.selected_chart) : Json();
    out["mode"] = std::string(model::enum_text(window.status_mode));
    out["statusNotes"] = status_notes_array(control.services);
    out["documents"] = documents_array(engine);
    out["activeDocument"] = engine.has_active_document() ? Json(engine.active_doc) : Json();
    out["windows"] = Json(engine::window_list_json(engine));
    out["activeWindow"] = engine.active_window ? Json(*engine.active_window) : Json();
    out["widgets"] = widgets_array(context);
    out["frame"] = context.frame_number();
    const FrameTimes& times = control.frame_times;
    out["perf"] = Json{{"frameMs", number_or_null(times.last_frame_ms)},
                       {"gridMs", number_or_null(times.last_grid_ms)},
                       {"fps", number_or_null(times.frame_rate)}};
    return out;
}

}  // namespace calvix::ui::control
