// apps/calvix/run_app.cpp — start-up in its fixed order.
#include "apps/calvix/run_app.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

#include "apps/calvix/close_signals.h"
#include "apps/calvix/picture_picker.h"
#include "apps/calvix/startup_memory.h"
#include "apps/calvix/startup_options.h"
#include "apps/calvix/window_wrapper.h"
#include "core/out_of_memory.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "mcp/control_auth.h"
#include "ui/app/app.h"
#include "ui/app_state/theme_channel.h"
#include "ui/backstage/backstage_view.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/update_prompt.h"
#include "ui/grid/main_area.h"
#include "ui/host/data_dir.h"
#include "ui/host/file_pickers.h"
#include "ui/host/graphics_choice.h"
#include "ui/host/host_hooks.h"
#include "ui/host/log.h"
#include "ui/host/panic_hook.h"
#include "ui/host/settings_files.h"
#include "ui/keytips/interface_row_uses.h"
#include "ui/macro_editor/editor_open.h"
#include "ui/macro_editor/run_actions.h"
#include "ui/panes/task_pane_host.h"
#include "ui/printing/print_threads.h"
#include "ui/ribbon/ribbon_frame.h"
#include "ui/title_bar/title_bar.h"

namespace calvix::app {

namespace {

void open_log(const ui::SettingsPlace& place) {
    ui::Logger* logger = ui::installed_logger();
    if (!logger) return;
    if (!place.folder || place.disabled) {
        ui::discard_pending_lines(*logger);
        return;
    }
    auto opened = ui::open_log_file(*logger, *place.folder / "logs");
    if (opened) {
        ui::log_info("Tessary", std::string(kVersionLine) + ", log file " + opened->string());
    } else {
        ui::log_warn("Tessary", "no log file: " + opened.error());
    }
}

std::unique_ptr<engine::Engine> start_engine(const StartupOptions& options) {
    auto engine = std::make_unique<engine::Engine>();
    if (options.sample) {
        auto made = engine::run_command(*engine, engine::command_ids::kFileNew,
                                        {{"sample", *options.sample}});
        if (!made)
            ui::log_warn("Tessary", "sample " + *options.sample + ": " + made.error().text());
    }
    if (engine->documents.empty()) engine::new_blank_workbook(*engine);
    return engine;
}

int start_and_run(std::span<const std::string> args) {
    ui::init_logging();
    ui::install_panic_hook();
    if (asks_for_version(args)) {
        std::cout << kVersionLine << '\n' << std::flush;
        return 0;
    }
    StartupOptions options = parse_startup_options(args, std::getenv(kControlPortEnvVar), nullptr);
    if (const auto refused = command_line_token_refusal(options)) {
        std::cerr << "Error: " << *refused << '\n' << std::flush;
        return 2;
    }
    // Before any other thread starts: they inherit the blocked signals.
    watch_close_signals(&request_window_close);
    // The variable's token leaves the environment, so no program started
    // later sees it.
    options.control_token = mcp::choose_control_token(std::move(options.control_token));

    const ui::SettingsPlace place = ui::SettingsPlace::from_environment();
    open_log(place);

    // Every file picker runs on a thread of its own, so the window keeps
    // drawing (and its control channel answering) while the desktop's
    // dialog is up.
    ui::HostHooks hooks = ui::desktop_host_hooks(&request_window_repaint);
    hooks.pick_picture_async = [](std::shared_ptr<ui::PictureSlot> slot) {
        pick_picture_on_thread(
            std::move(slot),
            [] { return ui::run_picker(ui::zenity_open_arguments(ui::picture_filters())); },
            &request_window_repaint);
    };
    auto app = std::make_unique<ui::App>(start_engine(options), std::move(hooks));
    ui::install_title_bar(*app);
    ui::grid::install_main_panels(*app);
    ui::dialogs::install_dialogs(*app);
    ui::dialogs::install_updater(*app);
    ui::install_macro_editor(*app);
    ui::install_macro_editor_run_actions(*app);
    ui::panes::install_task_panes(*app);
    ui::install_ribbon(*app);
    // A keytip naming an id no interface row has would do nothing; the
    // tests refuse such a table, a build that slipped by says so here.
    if (auto checked = ui::keytips::check_interface_rows_in_use(ui::dialogs::catalogue_names());
        !checked)
        ui::log_error("Tessary", "interface rows: " + checked.error());
    ui::backstage::install_backstage(*app);
    app->panes.print_hooks = ui::printing::shell_print_hooks();
    app->appearance.desktop_theme.reset();
    app->appearance.desktop_theme = ui::spawn_desktop_theme_watcher();
    app->drain_ui_requests();

    ui::load_settings(app->ui_state, app->engine->prefs, place);
    for (const std::string& file : options.files) app->open_file(file);

    CreatorCaptures captures;
    captures.app = &app;
    captures.control_port = options.control_port;
    captures.control_token = std::move(options.control_token);
    captures.place = place;

    // The renderer crashes where it runs out of memory while the window is
    // made: too little room for it is refused first.
    if (const auto refused = window_memory_refusal()) {
        std::cerr << "Error: " << *refused << '\n' << std::flush;
        return 2;
    }
    const ui::GraphicsChoice choice =
        ui::choose_backends(ui::parse_graphics_override(std::getenv(ui::kGraphicsEnvVar)));
    auto result = run_window(choice.backend, captures);
    if (!result) {
        const RunFailure& failure = result.error();
        const auto retry = ui::retry_backend(
            choice, {failure.kind == RunFailureKind::Renderer, failure.app_created || !app});
        if (retry) {
            ui::log_error("Tessary", "graphics: the renderer didn't start on " +
                                         std::string(ui::backend_description(choice.backend)) +
                                         " (" + failure.text + "); trying " +
                                         std::string(ui::backend_description(*retry)));
            result = run_window(*retry, captures);
        }
    }
    if (!result) {
        std::cerr << "Error: " << result.error().text << '\n' << std::flush;
        return 1;
    }
    return 0;
}

}  // namespace

int run_app(std::span<const std::string> args) {
    // Memory running out before the window loop (whose frames drop alone)
    // ends the start with its message; nothing was opened for the user yet.
    try {
        return start_and_run(args);
    } catch (...) {
        if (!out_of_memory_in_flight()) throw;
    }
    std::fputs("Error: ", stderr);
    std::fwrite(kStartOutOfMemoryText.data(), 1, kStartOutOfMemoryText.size(), stderr);
    std::fputs("\n", stderr);
    return 2;
}

}  // namespace calvix::app
