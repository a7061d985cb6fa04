// ui/dialogs/update_prompt.h — the start-up update prompt: a card centred on
// the window above a darkened backdrop that blocks everything behind it,
// offering a newer release (update and restart, or download, or later) and
// showing the install's progress and outcome; and the App's updater, which
// drives the updater library from the frame loop and draws that prompt.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <memory>
#include <string>

#include "ostrel-libs/update/app_identity.h"
#include "ostrel-libs/update/updater.h"
#include "ui/app_state/update_check.h"

namespace calvix::ui {
class AppAccess;
}

namespace calvix::ui::dialogs {

// Where the prompt's controls were drawn in the last frame (for tests and
// probes); an absent control has an empty rectangle.
struct PromptRects {
    ImRect card, close, link, primary, secondary;
};

// The application's identity for its updates: "calvix" on disk, Tessary to
// the user, with the build's publishing settings.
const ostrel::update::AppIdentity& tessary_identity();

// Black or white, whichever reads better on `accent` (white on a tie).
ostrel::update::Rgb on_accent_colour(ostrel::update::Rgb accent);

// Draws the prompt for one frame and reports what the user chose; "What's
// new" hands the release page to `open_link` and leaves the prompt open.
ostrel::update::PromptChoice draw_update_prompt(
    ostrel::update::UpdatePrompt& prompt, toolkit::Context& context,
    const std::function<void(const std::string&)>& open_link, PromptRects* rects = nullptr);

// The App's updater over the library: checks, the report for the message
// box, and the prompt.
class LibraryUpdater final : public Updater {
  public:
    LibraryUpdater(const ostrel::update::AppIdentity& app, std::string_view version,
                   ostrel::update::UpdaterWorkers workers,
                   std::function<void(const std::string&)> open_link);
    ~LibraryUpdater() override;

    void start_update_check(UpdaterState& state, toolkit::Context& context,
                            std::uint8_t kind) override;
    void updater_step(UpdaterState& state, toolkit::Context& context) override;
    UpdatePromptRequest update_prompt_ui(UpdaterState& state, toolkit::Context& context,
                                         bool all_work_saved) override;

    ostrel::update::Updater& library() { return updater_; }
    const PromptRects& last_rects() const { return rects_; }

  private:
    class Bridge;
    std::shared_ptr<Bridge> bridge_;
    ostrel::update::Updater updater_;
    std::function<void(const std::string&)> open_link_;
    PromptRects rects_;
};

// Gives the App an updater when the build names where releases are
// published, and turns the automatic check on; otherwise leaves updates
// disabled.
void install_updater(AppAccess& app);

}  // namespace calvix::ui::dialogs
