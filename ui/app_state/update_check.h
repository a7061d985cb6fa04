// ui/app_state/update_check.h — the App's side of the update check: the updater's
// state record and operations as the App sees them, and the two per-frame
// steps that start a check, report its outcome in the message box, and carry
// out what the updater's start-up prompt asks for.
//
// The updater itself is a separate library; until the program installs one
// (`App::updates.updater` stays empty) neither step runs and "Check for
// Updates" keeps saying that updates are disabled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace calvix::ui {

namespace toolkit {
class Context;
}
class AppAccess;

// What the updater knows of the checks of this run of the program.
struct UpdaterState {
    enum class Outcome : std::uint8_t { None, Checking, UpToDate, Failed };
    // A check has been started in this run.
    bool started = false;
    Outcome outcome = Outcome::None;
    // The failed check's reason.
    std::string error;
    // The running check's outcome is to be shown to the user.
    bool report = false;
    // An installed update waits for the program to close.
    bool close_wanted = false;
};

// What the updater's prompt asks the application to do in this frame.
struct UpdatePromptRequest {
    enum class Kind : std::uint8_t { Nothing, OpenLink, Close };
    Kind kind = Kind::Nothing;
    std::string link;
};

// The updater's operations (a fake in tests).
class Updater {
  public:
    virtual ~Updater() = default;
    // Starts a check of `kind` (0: the automatic one, else asked by the user).
    virtual void start_update_check(UpdaterState& state, toolkit::Context& context,
                                    std::uint8_t kind) = 0;
    // Collects what the updater's threads finished.
    virtual void updater_step(UpdaterState& state, toolkit::Context& context) = 0;
    // Draws the start-up prompt; asks to close only while all work is saved.
    virtual UpdatePromptRequest update_prompt_ui(UpdaterState& state, toolkit::Context& context,
                                                 bool all_work_saved) = 0;
};

// The App's fields for update checks.
struct UpdateDriver {
    std::shared_ptr<Updater> updater;
    UpdaterState state;
    // One check starts by itself in a run while this is on.
    bool automatic_check = false;
    // A check the user asked for (0: none); handed to the updater as its kind.
    std::uint8_t pending_request = 0;
};

// This build's version as the update messages name it.
inline constexpr char kUpdateVersion[] = "10.1.0";

// Once per frame, from the App's logic: starts a requested or the automatic
// check, advances the updater, and turns a finished check into a message.
void update_check_step(AppAccess& app, toolkit::Context& context);
// Once per frame and window: the updater's prompt and what it asks for.
void update_prompt_step(AppAccess& app, toolkit::Context& context);

}  // namespace calvix::ui
