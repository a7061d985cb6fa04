// engine/command_kit/sliced_command.cpp — the hand-over of the engine between
// the interface and a command that runs a slice at a time.
#include "engine/command_kit/sliced_command.h"

#include <chrono>
#include <exception>

#include "core/out_of_memory.h"
#include "engine/engine.h"

namespace calvix::engine {

// Runs a command body on its own thread while the interface's thread waits, so that the two take
// turns with one engine. turn_, guarded by mutex_, says whose turn it is, and turn_changed_ wakes
// the other side. start gives the first slice; between_steps, called through the engine's
// between_macro_steps hook, parks the body when the slice is spent, and resume wakes it again.
// When the body returns, its result is stored and turn_ becomes Done, after which take_result
// yields the outcome.
SlicedCommand::SlicedCommand(Engine& engine, Body body) : engine_(engine), body_(std::move(body)) {}

std::unique_ptr<SlicedCommand> SlicedCommand::start(Engine& engine, Body body, SliceBudget first) {
    std::unique_ptr<SlicedCommand> command(new SlicedCommand(engine, std::move(body)));
    SlicedCommand* self = command.get();
    // The hook keeps a bare pointer to the command, which stays valid when the unique_ptr is
    // moved; it is cleared once the body has finished.
    engine.between_macro_steps = [self] { return self->between_steps(); };
    // The command's turn is set before its thread exists, so the thread
    // starts holding the engine and this side waits for it.
    {
        std::lock_guard lock(self->mutex_);
        self->turn_ = Turn::Command;
        self->budget_ = first;
        self->slice_start_ = std::chrono::steady_clock::now();
        self->slice_steps_ = 0;
    }
    auto started = self->thread_.start([self] {
        // Exceptions become error results here, so turn_ still reaches Done; otherwise the waiting
        // side would never wake.
        CommandResult result = [&]() -> CommandResult {
            try {
                return self->body_(self->engine_);
            } catch (const std::exception& e) {
                if (out_of_memory_in_flight())
                    return std::unexpected(CommandError::out_of_memory("sliced command"));
                return std::unexpected(CommandError::internal("sliced command", e.what()));
            } catch (...) {
                return std::unexpected(CommandError::internal("sliced command", "panic"));
            }
        }();
        std::lock_guard lock(self->mutex_);
        self->result_ = std::move(result);
        self->turn_ = Turn::Done;
        self->turn_changed_.notify_all();
    });
    if (!started) {
        self->finish_here();
        return command;
    }
    std::unique_lock lock(self->mutex_);
    self->turn_changed_.wait(lock, [self] { return self->turn_ != Turn::Command; });
    // finished() locks mutex_ itself, and a std::mutex can't be locked twice by one thread.
    lock.unlock();
    if (self->finished()) {
        self->thread_.join();
        engine.between_macro_steps = nullptr;
    }
    return command;
}

// Runs the body on the caller's thread. Parking in between_steps would wait forever here, as
// nobody would be left to hand the turn back.
void SlicedCommand::finish_here() {
    // No slices without a thread: the stop check alone stays.
    engine_.between_macro_steps = [this] {
        std::lock_guard lock(mutex_);
        return stop_;
    };
    CommandResult result = body_(engine_);
    engine_.between_macro_steps = nullptr;
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    turn_ = Turn::Done;
}

SlicedCommand::~SlicedCommand() {
    request_stop();
    while (!finished()) resume(SliceBudget{});
    thread_.join();
}

bool SlicedCommand::finished() const {
    std::lock_guard lock(mutex_);
    return turn_ == Turn::Done;
}

bool SlicedCommand::between_steps() {
    std::unique_lock lock(mutex_);
    if (stop_) return true;
    ++slice_steps_;
    const double spent =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - slice_start_)
            .count();
    // With steps = 3, a first slice counts 1, 2, 3 and parks at the fourth call, before that step
    // runs. The next slice starts at 1 for that step, so it too runs three.
    if (slice_steps_ <= budget_.steps && spent < budget_.ms) return false;
    // The engine goes to the interface until the next slice.
    engine_.command_parked = true;
    turn_ = Turn::Interface;
    turn_changed_.notify_all();
    // The wait releases mutex_, so request_stop can set stop_ while the command is parked; the
    // return below then reports it.
    turn_changed_.wait(lock, [this] { return turn_ == Turn::Command; });
    engine_.command_parked = false;
    return stop_;
}

void SlicedCommand::hand_over(SliceBudget budget) {
    std::unique_lock lock(mutex_);
    // Once Done, setting the turn back to Command would wait on a thread that has already ended.
    if (turn_ != Turn::Interface) return;
    budget_ = budget;
    slice_start_ = std::chrono::steady_clock::now();
    // The step that gave the engine back counted already.
    slice_steps_ = 1;
    turn_ = Turn::Command;
    turn_changed_.notify_all();
    turn_changed_.wait(lock, [this] { return turn_ != Turn::Command; });
}

void SlicedCommand::resume(SliceBudget budget) {
    hand_over(budget);
    if (finished()) {
        thread_.join();
        engine_.between_macro_steps = nullptr;
    }
}

void SlicedCommand::request_stop() {
    std::lock_guard lock(mutex_);
    stop_ = true;
}

std::optional<CommandResult> SlicedCommand::take_result() {
    std::lock_guard lock(mutex_);
    if (turn_ != Turn::Done) return std::nullopt;
    return std::exchange(result_, std::nullopt);
}

}  // namespace calvix::engine
