// ui/app/sliced_commands.cpp — commands carried out over frames: started
// after the interface's guards, advanced a slice per frame, and finished as
// the command road finishes any engine command.
#include <memory>
#include <optional>
#include <utility>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app_state/sliced_run.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// Once the command has ended: the road's own steps after any engine command,
// then what its caller wanted done.
void finish_sliced_command(App& app) {
    if (!app.editors.sliced_run || !app.editors.sliced_run->command->finished()) return;
    const std::shared_ptr<SlicedRun> run = std::move(app.editors.sliced_run);
    app.editors.sliced_run.reset();
    std::optional<engine::CommandResult> result = run->command->take_result();
    CommandOutcome outcome =
        result ? std::move(*result)
               : std::unexpected(engine::CommandError::message("the command left no result"));
    app.sync_window_state();
    app.drain_ui_requests();
    run->done(std::move(outcome));
}

}  // namespace

void App::execute_command_in_slices(const std::string& id, Json params,
                                    std::function<void(CommandOutcome)> done) {
    if (editors.sliced_run) {
        done(std::unexpected(
            engine::CommandError::not_available(id, "Finish or stop the macro first")));
        return;
    }
    if (std::optional<CommandOutcome> early = guard_command(params, dispatch_rows(id))) {
        done(std::move(*early));
        return;
    }
    auto run = std::make_shared<SlicedRun>();
    run->done = std::move(done);
    run->command = engine::SlicedCommand::start(
        *engine,
        [id, params = std::move(params)](engine::Engine& e) {
            return engine::run_command(e, id, params);
        },
        engine::SliceBudget{.ms = kSliceMs});
    editors.sliced_run = std::move(run);
    finish_sliced_command(*this);
}

void App::advance_sliced_command(toolkit::Context& context) {
    if (!editors.sliced_run) return;
    editors.sliced_run->command->resume(engine::SliceBudget{.ms = kSliceMs});
    finish_sliced_command(*this);
    if (editors.sliced_run) context.repaint().request();
}

}  // namespace calvix::ui
