// ui/app/draw.cpp — App::ui: the interface of the main window for one frame,
// in a fixed order behind the fonts gate.
#include <imgui.h>

#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/frame_widgets.h"
#include "ui/app_state/backstage_state.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/sliced_run.h"
#include "ui/grid/text_box_edit.h"
#include "ui/i18n/tr.h"
#include "ui/ribbon/ribbon_tabs.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/toolkit_state.h"

namespace calvix::ui {

namespace {

// Draws the grid and keeps how long that took on the App's monotonic clock
// ("gridMs"): the wall clock gives negative times when it is set back.
void draw_grid_timed(App& app, toolkit::Context& context) {
    const double start = app.now_ms();
    app.panels.grid_view(app, context);
    app.frame_times.last_grid_ms = app.now_ms() - start;
}

// The main window's background panel: the title bar, then the File view or
// the ribbon, the notice bar and the panels the layers above install.
void main_panel(App& app, toolkit::Context& context, const theme::Palette& palette) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, palette.background.packed());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus;
    ImGui::Begin("calvix.main", nullptr, kFlags);
    // The title bar lies flush with the window's top; the sides and the foot
    // keep the window's padding. The panels below fill the rest exactly, so
    // that the window never has anything to scroll: a scroll of the padding's
    // height, which bringing the sheet tab into view once made, left the
    // first frame drawn that much lower than the next.
    ImGui::SetCursorPosY(0.0f);
    if (app.panels.title_bar) app.panels.title_bar(app, context);
    if (app.backstage && app.panels.backstage) {
        app.panels.backstage(app, context);
    } else if (app.backstage) {
        // The File view replaces the sheet while it is open; without its
        // library installed it says so and offers the way back.
        ImGui::TextUnformatted(std::string(tr("The File view is not available in this version yet.",
                                              app.ui_state.language))
                                   .c_str());
        if (ImGui::Button(std::string(tr("Back", app.ui_state.language)).c_str()) ||
            context.consume_key(toolkit::Key::Escape))
            app.close_backstage();
    } else {
        if (app.panels.ribbon)
            app.panels.ribbon(app, context);
        else
            ribbon_panel(app, context, palette);
        app.notice_bar(context);
        // The formula bar shows while the engine's option is on.
        if (app.panels.formula_bar_panel && app.engine->prefs.formula_bar)
            app.panels.formula_bar_panel(app, context);
        if (app.panels.status_bar && app.ui_state.status_bar) app.panels.status_bar(app, context);
        if (app.panels.sheet_tabs_panel) app.panels.sheet_tabs_panel(app, context);
        if (app.panels.grid_view) draw_grid_timed(app, context);
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

}  // namespace

void App::ui(toolkit::Context& context) {
    // 1. Nothing is drawn until the fonts are in force.
    if (!appearance.fonts_installed) {
        context.repaint().request();
        return;
    }
    const double start = now_ms();
    update_prompt_step(*this, context);

    // 3.
    sync_window_state();
    take_path_pick(*this);
    finish_text_box_edit(*this, context);
    if (panels.keytip_step) panels.keytip_step(*this, context);
    cell_edit_keys(*this, context);

    // 4. An edit of another document or window is entered first.
    if (cell_edit) {
        auto doc = engine->active_document();
        const bool other_document = !doc || (*doc)->id != cell_edit->document;
        const bool other_window =
            cell_edit->window &&
            (!engine->active_window || *engine->active_window != *cell_edit->window);
        if (other_document || other_window) finish_cell_edit(0, 0, false, false);
    }

    // 5.
    set_current_language(context, ui_state.language);
    const theme::Palette palette = theme::palette(context);

    // 7–8. Title bar and body.
    frame_times.last_grid_ms = 0;
    main_panel(*this, context, palette);

    // 9–11.
    if (panels.dialog_window)
        panels.dialog_window(*this, context);
    else
        dialog_renderer(*this, context);
    show_message_box(context);
    if (panels.macro_question) panels.macro_question(*this, context);
    show_toast(*this, context);

    // 12.
    if (control.hooks.capture_screenshot) control.hooks.capture_screenshot(*this, context);

    // 13. Frame statistics.
    const double end = now_ms();
    frame_times.last_frame_ms = end - start;
    if (frame_times.last_frame_end_ms > 0 && end - frame_times.last_frame_end_ms > 0)
        frame_times.frame_rate =
            frame_times.frame_rate * 0.9 + 100.0 / (end - frame_times.last_frame_end_ms);
    frame_times.last_frame_end_ms = end;

    // A command running over frames needs the next frame for its next slice.
    if (editors.sliced_run) context.repaint().request();

    // 14. The batch fed into this frame is done.
    if (control.queued_input_active) {
        if (!control.queued_input.empty()) control.queued_input.pop_front();
        control.queued_input_active = false;
        control.queued_input_frame.reset();
    }
}

void App::feed_raw_input(toolkit::Context& context, toolkit::RawInput& input) {
    control.viewport_override = viewport_snapshot_from_input(input, context);
    viewport_generation(*control.viewport_override);
    control.viewport_from_input = true;
    // While a file picker is up the window's own input is dropped and the
    // agent's queued input waits for its answer.
    if (picker_waiting(*this)) {
        hold_input_for_picker(*this, input);
        return;
    }
    // Agent input queued meanwhile waits for the command's end.
    if (editors.sliced_run) {
        hold_input_for_sliced_run(*editors.sliced_run, input);
        return;
    }
    feed_queued_input(context, input);
    // A paste key waits for the clipboard here, before the frame reads it.
    read_for_paste_keys(paste_read, hooks, input, context.pending_input() > 0);
    if (paste_read.paste_due && !paste_read.waiting) {
        paste_read.paste_due = false;
        paste();
    }
}

void App::feed_queued_input(toolkit::Context& context, toolkit::RawInput& input) {
    // The toolkit numbers the frame this input starts as the next one.
    const std::uint64_t frame = context.frame_number() + 1;
    if (control.queued_input_active &&
        (!control.queued_input_frame || frame <= *control.queued_input_frame))
        return;
    if (control.queued_input.empty()) return;
    for (const toolkit::InputEvent& event : control.queued_input.front())
        input.events.push_back(event);
    control.queued_input_active = true;
    control.queued_input_frame = frame;
}

}  // namespace calvix::ui
