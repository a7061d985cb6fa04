// ui/app/logic.cpp — the part of every frame that draws nothing: fonts,
// theme and scale follow the settings, the control channel is served, the
// close button is guarded by the save prompt, the active xlsx workbook saves
// itself, the title stays current and a workbook is always open.
#include <algorithm>
#include <cmath>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "ui/app/app.h"
#include "ui/app_state/names.h"
#include "ui/app_state/visuals.h"
#include "ui/grid_cell/picture_texture.h"
#include "ui/grid_cell/text_measure.h"
#include "ui/i18n/tables.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/toolkit_state.h"

namespace calvix::ui {

namespace {

constexpr double kAutosaveGapMs = 2000;

bool autosave_candidate(const engine::Engine& engine) {
    auto doc = engine.active_document();
    if (!doc || !(*doc)->edited() || !(*doc)->path) return false;
    return (*doc)->path->ends_with(".xlsx");
}

}  // namespace

void App::logic(toolkit::Context& context) {
    // 1. The engine measures text (AutoFit, row heights) in the interface's fonts.
    if (!engine->text_measurer) {
        ImGuiContext* imgui = context.imgui();
        engine->text_measurer = std::make_shared<const engine::TextMeasurer>(
            [imgui](std::string_view text, const model::Style& style, bool exact) {
                return grid::measure_text_with_fonts(imgui, text, style, exact);
            });
    }
    ui_state.menu_to_open.reset();

    // 2. Pictures of closed documents leave the shared cache.
    {
        std::vector<std::uint64_t> open;
        open.reserve(engine->documents.size());
        for (const engine::Document& doc : engine->documents) open.push_back(doc.id);
        grid::prune_picture_cache(context, open);
    }

    // 3. Fonts: installed in one frame, in force from the next.
    const bool non_japanese = ui_state.language != kJapanese;
    if (control.queued_input.empty() && !control.queued_input_active &&
        appearance.fonts_lang_non_japanese && *appearance.fonts_lang_non_japanese != non_japanese) {
        appearance.fonts_installed = false;
        appearance.fonts_pending = false;
    }
    if (!appearance.fonts_installed) {
        if (appearance.fonts_pending) {
            appearance.fonts_installed = true;
        } else {
            context.install_fonts(theme::setup_fonts(ui_state.language));
            apply_interface_visuals(context, ui_state.dark);
            appearance.fonts_pending = true;
            appearance.fonts_lang_non_japanese = non_japanese;
            context.repaint().request();
        }
    }

    // 3b. The characters of the interface language's texts join the atlas
    // (it holds Latin alone by default): asked once per language, they are
    // baked with the next font build.
    if (appearance.glyphs_language != ui_state.language) {
        appearance.glyphs_language = ui_state.language;
        const Language language = language_from_index(ui_state.language);
        for (std::size_t i = 0; i < table_size(language); ++i)
            context.need_glyphs(table_entry(language, i).text);
    }

    // 4. Theme.
    if (const DesktopTheme reported = drain_theme_channel(appearance.desktop_theme);
        reported != DesktopTheme::Unknown)
        appearance.desktop_dark = reported;
    const std::optional<toolkit::Theme> system = context.system_theme();
    toolkit::ThemePreference preference;
    if (!ui_state.system_theme || (!system && appearance.desktop_dark == DesktopTheme::Unknown)) {
        preference = ui_state.system_theme ? toolkit::ThemePreference::System
                     : ui_state.dark       ? toolkit::ThemePreference::Dark
                                           : toolkit::ThemePreference::Light;
    } else if (system) {
        preference = *system == toolkit::Theme::Dark ? toolkit::ThemePreference::Dark
                                                     : toolkit::ThemePreference::Light;
    } else {
        preference = appearance.desktop_dark == DesktopTheme::Dark
                         ? toolkit::ThemePreference::Dark
                         : toolkit::ThemePreference::Light;
    }
    if (context.theme_preference() != preference) {
        context.set_theme_preference(preference);
        context.repaint().request();
    }
    appearance.dark_effective = context.theme() == toolkit::Theme::Dark;

    // 5. The program's own shortcuts handle zoom.
    if (context.keyboard_zoom()) context.set_keyboard_zoom(false);

    // 6. Interface scale.
    const float zoom =
        static_cast<float>(std::clamp<int>(ui_state.interface_scale, 75, 200)) / 100.0f;
    if (std::fabs(context.zoom_factor() - zoom) > 0.001f) {
        context.set_zoom_factor(zoom);
        context.repaint().request();
    }

    // 7. Viewport.
    const ViewportSnapshot snapshot = control.viewport_from_input && control.viewport_override
                                          ? *control.viewport_override
                                          : viewport_snapshot(context);
    viewport_generation(snapshot);

    // 7b. A command running over frames goes on for one more slice.
    advance_sliced_command(context);

    // 8. Control channel and printing.
    if (control.hooks.take_screenshot) control.hooks.take_screenshot(*this, context);
    if (control.hooks.control_poll) control.hooks.control_poll(*this, context);
    poll_print_status(context);

    // 9. The main window's close button.
    if (!quitting && context.close_requested()) {
        if (!finish_cell_edit(0, 0, false, false)) {
            context.commands().cancel_close = true;
        } else if (editors.macro_editor_hooks.ask_close &&
                   editors.macro_editor_hooks.ask_close(*this, true, nullptr)) {
            // The editor's own close flow runs first, then closes the window.
            context.commands().cancel_close = true;
        } else if (engine::any_document_edited(*engine)) {
            context.commands().cancel_close = true;
            if (dialog_is(dialog, DialogId::SaveChanges))
                (*dialog->values)["quit"] = true;
            else
                prompt_save_or_quit(context);
        }
    }

    // 10. Update checks (only once an updater is installed).
    update_check_step(*this, context);

    // 11. Automatic save.
    const double now = toolkit::monotonic_ms();
    if (ui_state.autosave && !editors.sliced_run && autosave_candidate(*engine)) {
        if (!cell_edit && !text_box_edit && now - last_autosave_ms > kAutosaveGapMs) {
            last_autosave_ms = now;
            store_view_state();
            // A failed automatic save shows nothing: the title still says
            // the document is edited, and the next attempt comes 2 s later.
            (void)engine::run_command_text(*engine, engine::command_ids::kFileSave, Json::object());
        } else {
            context.repaint().request_after(kAutosaveGapMs);
        }
    }

    // 12. Window title.
    if (auto doc = engine->active_document()) {
        std::string title = (*doc)->display_name();
        if ((*doc)->edited()) title += " \u2014 Edited";
        if (window_title != title) {
            context.commands().title = title;
            window_title = std::move(title);
        }
    }

    // 13. Keep frames coming while the control channel waits for them.
    const bool screenshot_open = control.hooks.screenshot_open
                                     ? control.hooks.screenshot_open(*this)
                                     : !control.pending_screenshots.empty();
    if (screenshot_open || control.queued_input_active || !control.queued_input.empty()) {
        context.commands().paint_while_hidden = true;
        context.repaint().request();
    }

    // 14. Always a workbook.
    if (!engine->has_active_document() && !editors.sliced_run) engine::new_blank_workbook(*engine);

    // 15.
    sync_window_state();
}

}  // namespace calvix::ui
