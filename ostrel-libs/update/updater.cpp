// ostrel-libs/update/updater.cpp — the updater's state machine, its worker
// bodies and the start-up prompt's handling of the user's answer.
#include "ostrel-libs/update/updater.h"

#include <pthread.h>

#include <system_error>
#include <thread>

#include "ostrel-libs/update/checksums.h"
#include "ostrel-libs/update/locations.h"
#include "ostrel-libs/update/src/fill.h"
#include "ostrel-libs/update/update_log.h"

namespace ostrel::update {
namespace {

// Runs the check and the install on detached threads and brings each result back through a OneShot
// channel, which updater_step() polls without blocking. A check's outcome becomes a report or a
// prompt; update_prompt_ui() turns Accept into start_self_update(), whose result ends as a message
// on the prompt. The thread bodies work on captured copies and leave the Updater's own fields
// alone, but they do use the AppIdentity through a pointer. The thread's name is also held as a
// pointer, so it should be a literal.
calvix::Expected<void, std::string> start_detached_thread(const char* name,
                                                          std::function<void()> body) {
    try {
        std::thread t([name, body = std::move(body)] {
            ::pthread_setname_np(::pthread_self(), name);
            body();
        });
        t.detach();
        return {};
    } catch (const std::system_error& e) {
        return std::unexpected(e.code().message());
    }
}

std::string user_agent(const AppIdentity& app) {
    return fill("{}/Update", app.display_name);
}

// The handle may be null, in which case nobody is woken and the result waits for the next step.
void repaint_now(const RepaintHandle& ctx) {
    if (ctx) ctx->request_repaint(std::chrono::milliseconds(0));
}

}  // namespace

std::string installed_message(const AppIdentity& app) {
    return fill("The update is installed. Close {} to finish; it restarts by itself.",
                app.display_name);
}

UpdaterWorkers UpdaterWorkers::real() {
    // The values are positional: check, install, detect, then the thread starter.
    return UpdaterWorkers{run_update_check, perform_self_update,
                          [](const AppIdentity& app) { return detect_install_kind(app); },
                          start_detached_thread};
}

CheckOutcome run_update_check(const AppIdentity& app, const std::string& current_version) {
    HttpClient client = make_http_client(user_agent(app));
    return check_for_release(app, client, current_version);
}

InstallOutcome perform_self_update(const AppIdentity& app, const InstallKind& kind,
                                   const Release& offered, const std::string& current_version) {
    HttpClient client = make_http_client(user_agent(app));
    Release release = offered;
    // An offer without assets is looked up again, since there would be nothing to download. A
    // failed lookup ends the update here; if it finds no newer release, the offered one goes on
    // unchanged.
    if (release.assets.empty()) {
        CheckOutcome again = check_for_release(app, client, current_version);
        if (auto* failed = std::get_if<CheckFailed>(&again))
            return std::unexpected(fill("could not fetch release assets: {}", failed->text));
        if (auto* found = std::get_if<CheckFound>(&again)) release = std::move(found->release);
    }
    auto locations = update_locations(app.display_name);
    if (!locations) return std::unexpected(fill("could not find paths: {}", locations.error()));
    DownloadControl control{0};
    // Progress reports are dropped and the callback after them always agrees. The empty values at
    // the end are the places where the whole-update test passes its own helper path, parent
    // process and lookup.
    UpdatePlan plan{app,
                    kind,
                    release,
                    TargetOs::Linux,
                    TargetArch::X86_64,
                    client,
                    *locations,
                    control,
                    [](const DownloadProgress&) {},
                    []() -> calvix::Expected<void, std::string> { return {}; },
                    current_version,
                    {},
                    0,
                    {}};
    return run_update_plan(plan);
}

// Only the address of the identity is kept, so it must outlive the Updater and any worker thread
// still running.
Updater::Updater(const AppIdentity& identity, std::string_view version, UpdaterWorkers workers)
    : current_version(version), app(&identity), workers_(std::move(workers)) {
    // The effective version may differ from the one passed in. If there is none, the text given by
    // the caller stays.
    if (auto v = effective_current_version(identity.id, version)) current_version = v->text();
}

UpdatePrompt Updater::make_prompt(Release release) const {
    UpdatePrompt p;
    p.release = std::move(release);
    p.current_version = current_version;
    p.app = app;
    // Without a detect worker, or when it finds no install kind, the prompt doesn't offer to
    // install by itself.
    p.can_self_update = workers_.detect && workers_.detect(*app).has_value();
    return p;
}

void Updater::start_update_check(const RepaintHandle& ctx, bool manual) {
    // With an install running or finished, another check would have nothing to add, so even a
    // manual request is ignored.
    if (install || update_installed) return;
    if (manual) {
        // Set before the test for a running check. A user who asks while a silent check is under
        // way starts no second one, but that check's outcome is then reported as a manual one.
        manual_check = true;
        report = CheckReport{CheckReport::Kind::Checking, {}};
    }
    if (check) return;
    auto [sender, receiver] = OneShot<CheckOutcome>::make();
    // A std::function needs a body that can be copied, so the sender is shared by pointer instead
    // of being moved into the lambda.
    auto shared_sender = std::make_shared<OneShot<CheckOutcome>::Sender>(std::move(sender));
    auto started = workers_.start_thread(
        "update-check", [sender = shared_sender, version = current_version, identity = app, ctx,
                         run = workers_.check]() mutable {
            CheckOutcome outcome = CheckFailed{"the update check failed unexpectedly"};
            // An exception that left a thread's body would end the whole program, so it becomes an
            // ordinary failure.
            try {
                outcome = run(*identity, version);
            } catch (...) {
                outcome = CheckFailed{"the update check failed unexpectedly"};
            }
            // Sent before the repaint is requested, so the frame it wakes finds the result
            // waiting.
            sender->send(std::move(outcome));
            sender.reset();
            repaint_now(ctx);
        });
    if (started) {
        // The receiver is stored only when the thread has started. Otherwise the failure goes
        // straight to the handler, as a failed check would.
        check.emplace(std::move(receiver));
        return;
    }
    handle_check_outcome(
        CheckFailed{fill("couldn't start the update check ({})", started.error())});
}

void Updater::handle_check_outcome(CheckOutcome outcome) {
    // Reading the flag also clears it, so the next background check is silent again.
    const bool was_manual = std::exchange(manual_check, false);
    if (auto* failed = std::get_if<CheckFailed>(&outcome)) {
        log_line(LogLevel::Warn, updater_log_target,
                 fill("{} update check failed: {}", app->display_name, failed->text));
        // A silent check that fails leaves a line in the log but shows the user nothing.
        report = was_manual ? CheckReport{CheckReport::Kind::Failed, std::move(failed->text)}
                            : CheckReport{};
        return;
    }
    if (std::holds_alternative<CheckNoUpdate>(outcome)) {
        report =
            CheckReport{was_manual ? CheckReport::Kind::UpToDate : CheckReport::Kind::None, {}};
        return;
    }
    report = CheckReport{};
    // A prompt already on show is kept, and the newly found release is dropped.
    if (!prompt && !install && !update_installed)
        prompt = make_prompt(std::move(std::get<CheckFound>(outcome).release));
}

void Updater::updater_step(const RepaintHandle& ctx) {
    if (check) {
        std::optional<CheckOutcome> got;
        switch (check->try_receive(got)) {
            case OneShot<CheckOutcome>::Receiver::Poll::Empty:
                // Nothing has arrived yet, so another frame is asked for in 100 ms to look again.
                if (ctx) ctx->request_repaint(std::chrono::milliseconds(100));
                break;
            case OneShot<CheckOutcome>::Receiver::Poll::Closed:
                // Closed means the sender went away without sending. The channel is dropped before
                // the outcome is handled, so a new check can start afterwards.
                check.reset();
                handle_check_outcome(CheckFailed{"the update check stopped unexpectedly"});
                break;
            case OneShot<CheckOutcome>::Receiver::Poll::Ready:
                check.reset();
                handle_check_outcome(std::move(*got));
                break;
        }
    }
    if (!install) return;
    std::optional<InstallOutcome> got;
    switch (install->channel.try_receive(got)) {
        case OneShot<InstallOutcome>::Receiver::Poll::Empty:
            if (ctx) ctx->request_repaint(std::chrono::milliseconds(100));
            return;
        case OneShot<InstallOutcome>::Receiver::Poll::Closed:
            got = std::unexpected(std::string("the update stopped unexpectedly"));
            break;
        case OneShot<InstallOutcome>::Receiver::Poll::Ready:
            break;
    }
    // Taken out before reset() destroys the job, because a failure may need it to rebuild the
    // prompt.
    Release release = std::move(install->release);
    install.reset();
    // got holds the install's own result, so this asks whether the install succeeded, not whether
    // a message came.
    if (*got) {
        close_after_update = true;
        update_installed = true;
        // The prompt may be gone by now. The flags above are set regardless, so the close request
        // still goes out.
        if (prompt) {
            prompt->installing = false;
            prompt->message = installed_message(*app);
        }
        return;
    }
    log_line(LogLevel::Warn, updater_log_target,
             fill("{} self-update failed: {}", app->display_name, got->error()));
    // If the prompt was dismissed during the install, it comes back with the same release so that
    // the error can be seen.
    if (!prompt) prompt = make_prompt(std::move(release));
    prompt->installing = false;
    prompt->message = std::move(got->error());
}

// Needs a prompt: its release is copied once for the worker and once for the job. On failure the
// install field is left as it was, and the caller shows the error.
calvix::Expected<void, std::string> Updater::start_self_update(const RepaintHandle& ctx,
                                                               const InstallKind& kind) {
    auto [sender, receiver] = OneShot<InstallOutcome>::make();
    auto shared_sender = std::make_shared<OneShot<InstallOutcome>::Sender>(std::move(sender));
    auto started =
        workers_.start_thread("self-update", [sender = shared_sender, ctx, identity = app, kind,
                                              release = prompt->release, version = current_version,
                                              run = workers_.install]() mutable {
            InstallOutcome outcome = std::unexpected(std::string("the update failed unexpectedly"));
            try {
                outcome = run(*identity, kind, release, version);
            } catch (...) {
                outcome = std::unexpected(std::string("the update failed unexpectedly"));
            }
            // As with the check, the result goes out before the repaint, and a caught exception
            // has already become an error text.
            sender->send(std::move(outcome));
            sender.reset();
            repaint_now(ctx);
        });
    if (!started) return std::unexpected(fill("couldn't start the update ({})", started.error()));
    install.reset();
    install.emplace(InstallJob{std::move(receiver), prompt->release});
    return {};
}

PromptAction update_prompt_ui(Updater& updater, const RepaintHandle& ctx, bool no_unsaved_work,
                              const std::function<PromptChoice(UpdatePrompt&)>& draw) {
    // Comes before the prompt is looked at, so the app can close even without one. The flag is
    // cleared and the request is made once; with unsaved work it stays set for a later call.
    if (no_unsaved_work && updater.close_after_update) {
        updater.close_after_update = false;
        return PromptAction{PromptAction::Kind::CloseApp, {}};
    }
    if (!updater.prompt) return {};
    const PromptChoice choice = draw(*updater.prompt);
    switch (choice) {
        case PromptChoice::None:
            return {};
        case PromptChoice::Dismiss:
            updater.prompt.reset();
            return {};
        case PromptChoice::Download: {
            // Copied first, because resetting the prompt destroys the release that holds it.
            std::string url = updater.prompt->release.html_url;
            updater.prompt.reset();
            return PromptAction{PromptAction::Kind::OpenUrl, std::move(url)};
        }
        case PromptChoice::Accept:
            break;
    }
    UpdatePrompt& p = *updater.prompt;
    // Accepting with open work changes only the message. The prompt stays, so the user can save
    // and accept again.
    if (!no_unsaved_work) {
        p.message = "Save or close your open work first; the update restarts the app.";
        return {};
    }
    if (updater.update_installed) {
        p.message = installed_message(*updater.app);
        return {};
    }
    const auto& detect = updater.workers().detect;
    // Detection runs again at this point instead of relying on can_self_update, which was worked
    // out when the prompt was made.
    std::optional<InstallKind> kind = detect ? detect(*updater.app) : std::nullopt;
    if (!kind) {
        p.message = "Cannot auto-update this installation type. Please download manually.";
        p.installing = false;
        return {};
    }
    // Set before the worker starts and taken back if it can't. Clearing the message removes the
    // error of an earlier try.
    p.installing = true;
    p.message.reset();
    if (auto started = updater.start_self_update(ctx, *kind); !started) {
        p.installing = false;
        p.message = std::move(started.error());
    }
    return {};
}

}  // namespace ostrel::update
