// engine/command_kit/sliced_command.h — SlicedCommand: a command carried out a
// slice at a time, so the interface can draw and take Esc while a long
// macro run goes on.
//
// The command runs on a thread of its own (with the evaluation stack), but
// never beside the interface: the two hand the engine to each other, and
// exactly one of them touches it at any moment. The command gives it back
// only between two macro steps, once its slice is spent; while it waits
// there (`Engine::command_parked`), run_command refuses every other command,
// so nothing can slip into the middle of it. Its outcome, its journal entry,
// its undo step and what the recorder gets are those of the same command run
// straight through.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "calc/base/eval_thread.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// How long a slice may go on: it ends at the first step boundary after
// either is spent.
struct SliceBudget {
    double ms = std::numeric_limits<double>::infinity();
    std::uint64_t steps = std::numeric_limits<std::uint64_t>::max();
};

class SlicedCommand {
  public:
    using Body = std::function<CommandResult(Engine&)>;

    // Starts `body` (one top-level command on `engine`) and gives it the
    // engine for its first slice before returning. When no thread can be
    // had, the body runs to its end here.
    static std::unique_ptr<SlicedCommand> start(Engine& engine, Body body, SliceBudget first);

    SlicedCommand(const SlicedCommand&) = delete;
    SlicedCommand& operator=(const SlicedCommand&) = delete;
    // A command still parked is stopped and carried to its end first, so the
    // engine is never left with half a command.
    ~SlicedCommand();

    bool finished() const;
    // Gives the engine to the command for one more slice; nothing once it
    // has finished.
    void resume(SliceBudget budget);
    // The run ends at its next step boundary with the stopped-by-user error
    // (and so is taken back whole). Safe to call at any time.
    void request_stop();
    // The outcome, once finished (taken only once).
    std::optional<CommandResult> take_result();

  private:
    enum class Turn : std::uint8_t { Interface, Command, Done };

    SlicedCommand(Engine& engine, Body body);
    // On the command's thread, before each macro step.
    bool between_steps();
    // Hands the engine to the command and waits until it gives it back.
    void hand_over(SliceBudget budget);
    void finish_here();

    Engine& engine_;
    Body body_;
    mutable std::mutex mutex_;
    std::condition_variable turn_changed_;
    Turn turn_ = Turn::Interface;
    bool stop_ = false;
    SliceBudget budget_;
    std::chrono::steady_clock::time_point slice_start_;
    std::uint64_t slice_steps_ = 0;
    std::optional<CommandResult> result_;
    calc::EvalThread thread_;
};

}  // namespace calvix::engine
