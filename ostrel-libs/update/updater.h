// ostrel-libs/update/updater.h — the updater's state for one application,
// driven from the host's frame loop on the UI thread: checks and installs
// run on worker threads ("update-check", "self-update"), each answering once
// over a channel of its own; `updater_step` picks the answers up without
// ever waiting, and turns them into a report for the host or an offer in the
// start-up prompt. Nothing is kept between runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/expected.h"
#include "ostrel-libs/update/app_identity.h"
#include "ostrel-libs/update/install_kind.h"
#include "ostrel-libs/update/release_check.h"
#include "ostrel-libs/update/release_feed.h"

namespace ostrel::update {

// The GUI context as the workers see it: a repaint request from any thread.
class RepaintTarget {
  public:
    virtual ~RepaintTarget() = default;
    virtual void request_repaint(std::chrono::milliseconds after) = 0;
};
using RepaintHandle = std::shared_ptr<RepaintTarget>;

// A channel for one message. A receiver whose sender is gone without
// sending reads as closed, which tells a worker that ended without an answer
// from one that has not answered yet.
template <class T>
class OneShot {
    struct State {
        std::mutex mutex;
        std::optional<T> value;
        bool sender_gone = false;
    };

  public:
    class Sender {
      public:
        explicit Sender(std::shared_ptr<State> s) : state_(std::move(s)) {}
        Sender(Sender&&) noexcept = default;
        Sender& operator=(Sender&&) = delete;
        ~Sender() {
            if (!state_) return;
            std::lock_guard lock(state_->mutex);
            state_->sender_gone = true;
        }
        void send(T value) {
            std::lock_guard lock(state_->mutex);
            if (!state_->value && !state_->sender_gone) state_->value = std::move(value);
        }

      private:
        std::shared_ptr<State> state_;
    };
    class Receiver {
      public:
        enum class Poll : std::uint8_t { Empty, Closed, Ready };
        explicit Receiver(std::shared_ptr<State> s) : state_(std::move(s)) {}
        // Never waits for the worker beyond the lock it takes to look.
        Poll try_receive(std::optional<T>& out) {
            std::lock_guard lock(state_->mutex);
            if (state_->value) {
                out = std::move(state_->value);
                state_->value.reset();
                return Poll::Ready;
            }
            return state_->sender_gone ? Poll::Closed : Poll::Empty;
        }

      private:
        std::shared_ptr<State> state_;
    };
    static std::pair<Sender, Receiver> make() {
        auto s = std::make_shared<State>();
        return {Sender(s), Receiver(s)};
    }
};

using InstallOutcome = calvix::Expected<void, std::string>;

struct UpdatePrompt {
    Release release;
    std::string current_version;
    std::optional<std::string> message;
    const AppIdentity* app = nullptr;
    bool can_self_update = false;
    bool open = true;
    bool installing = false;
};

struct InstallJob {
    OneShot<InstallOutcome>::Receiver channel;
    Release release;
};

struct CheckReport {
    enum class Kind : std::uint8_t { None, Checking, UpToDate, Failed };
    Kind kind = Kind::None;
    std::string text;  // Failed: the error
};

// What the updater runs off the UI thread, and how it starts threads; the
// real ones by default, fakes in tests.
struct UpdaterWorkers {
    std::function<CheckOutcome(const AppIdentity&, const std::string& current_version)> check;
    std::function<InstallOutcome(const AppIdentity&, const InstallKind&, const Release&,
                                 const std::string& current_version)>
        install;
    std::function<std::optional<InstallKind>(const AppIdentity&)> detect;
    // Starts `body` on a detached thread named `name`, or says why not.
    std::function<calvix::Expected<void, std::string>(const char* name, std::function<void()> body)>
        start_thread;
    static UpdaterWorkers real();
};

inline constexpr std::string_view updater_log_target = "ostrel_update::updater";

class Updater {
  public:
    Updater(const AppIdentity& app, std::string_view current_version,
            UpdaterWorkers workers = UpdaterWorkers::real());

    std::optional<UpdatePrompt> prompt;
    std::optional<InstallJob> install;
    std::optional<OneShot<CheckOutcome>::Receiver> check;
    std::string current_version;
    CheckReport report;
    const AppIdentity* app;
    bool manual_check = false;
    bool check_started = false;  // the host's own
    bool close_after_update = false;
    bool update_installed = false;

    void start_update_check(const RepaintHandle& ctx, bool manual);
    // Once per frame; never blocks.
    void updater_step(const RepaintHandle& ctx);
    void handle_check_outcome(CheckOutcome outcome);
    UpdatePrompt make_prompt(Release release) const;
    // Starts the "self-update" worker for the prompt's release with `kind`.
    calvix::Expected<void, std::string> start_self_update(const RepaintHandle& ctx,
                                                          const InstallKind& kind);
    const UpdaterWorkers& workers() const { return workers_; }

  private:
    UpdaterWorkers workers_;
};

// The worker bodies, exposed for their tests.
CheckOutcome run_update_check(const AppIdentity& app, const std::string& current_version);
InstallOutcome perform_self_update(const AppIdentity& app, const InstallKind& kind,
                                   const Release& release, const std::string& current_version);

// The start-up prompt's side of the state: what the user chose in a frame
// and what the host is then to do.
enum class PromptChoice : std::uint8_t { None = 0, Accept = 1, Download = 2, Dismiss = 3 };
struct PromptAction {
    enum class Kind : std::uint8_t { Nothing, OpenUrl, CloseApp };
    Kind kind = Kind::Nothing;
    std::string url;
};
// Once per frame after `updater_step`: `draw` draws the prompt and reports
// the user's choice; it is called only while there is a prompt.
PromptAction update_prompt_ui(Updater& updater, const RepaintHandle& ctx, bool no_unsaved_work,
                              const std::function<PromptChoice(UpdatePrompt&)>& draw);

std::string installed_message(const AppIdentity& app);

}  // namespace ostrel::update
