// ui/app_state/update_check.cpp — the update check steps: the pending request is
// taken once, the automatic check starts once per run, a finished check
// becomes one message box, and the updater's close request is carried out
// only while every open workbook is saved.
#include "ui/app_state/update_check.h"

#include <utility>

#include "engine/engine_access.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/window_state.h"
#include "ui/host/host_hooks.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/fill_slot.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

void update_check_step(AppAccess& app, toolkit::Context& context) {
    UpdateDriver& updates = updates_of(app);
    if (!updates.updater) return;
    UpdaterState& state = updates.state;
    const std::uint8_t request = std::exchange(updates.pending_request, 0);
    if (request != 0) {
        state.started = true;
        updates.updater->start_update_check(state, context, request);
    } else if (updates.automatic_check && !state.started) {
        state.started = true;
        updates.updater->start_update_check(state, context, 0);
    }
    updates.updater->updater_step(state, context);

    using Outcome = UpdaterState::Outcome;
    if (state.outcome == Outcome::None || state.outcome == Outcome::Checking) return;
    const std::uint8_t lang = ui_state_of(app).language;
    std::string text =
        state.outcome == Outcome::UpToDate
            ? fill_slot(std::string(tr("Tessary {version} is up to date.", lang)), "{version}",
                        kUpdateVersion)
            : fill_slot(std::string(tr("Could not check for updates: {error}", lang)), "{error}",
                        state.error);
    state.report = false;
    state.outcome = Outcome::None;
    state.error.clear();
    window_of(app).message_box = MessageBox{"Tessary", std::move(text)};
}

void update_prompt_step(AppAccess& app, toolkit::Context& context) {
    UpdateDriver& updates = updates_of(app);
    if (!updates.updater) return;
    const bool all_saved = !engine::any_document_edited(engine_of(app));
    UpdatePromptRequest asked =
        updates.updater->update_prompt_ui(updates.state, context, all_saved);
    switch (asked.kind) {
        case UpdatePromptRequest::Kind::Nothing:
            break;
        case UpdatePromptRequest::Kind::OpenLink:
            if (hooks_of(app).open_link) hooks_of(app).open_link(asked.link);
            break;
        case UpdatePromptRequest::Kind::Close:
            // The updater asks only while all work is saved; checked again
            // here so an unsaved workbook can never be closed by it.
            if (all_saved) context.commands().close = true;
            break;
    }
}

}  // namespace calvix::ui
