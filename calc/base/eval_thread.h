// calc/base/eval_thread.h — run_on_eval_stack: runs work that evaluates formulas
// on a thread of its own with an explicit stack of kEvalThreadStackBytes.
//
// The stack guard of the expression walk counts bytes, not frames, and
// assumes the real stack is far larger than what it allows. A thread's
// default stack is whatever the platform chooses, so every thread the program
// creates to evaluate formulas is created through here.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/expected.h"

namespace calvix::calc {

// Runs `work` to its end on a new thread with the evaluation stack and waits
// for it. Fails, saying why, when the thread cannot be created.
[[nodiscard]] calvix::Expected<void, std::string> run_on_eval_stack(
    const std::function<void()>& work);

// Calls work(i) once for every i below `count`: work(0) on the calling
// thread, the others on threads of their own with the evaluation stack, all
// at once; returns when every call has ended. An index whose thread cannot
// be started runs on the calling thread after work(0). What a call threw is
// thrown again here (the first, by index) after all have ended.
void run_on_eval_stacks(std::size_t count, const std::function<void(std::size_t)>& work);

// A thread with the evaluation stack that runs beside its starter until it
// is joined (the destructor joins a thread still running).
class EvalThread {
  public:
    EvalThread() = default;
    EvalThread(const EvalThread&) = delete;
    EvalThread& operator=(const EvalThread&) = delete;
    ~EvalThread();

    // Starts `work`; fails, saying why, when the thread cannot be created
    // (then nothing runs). A thread already started is joined first.
    [[nodiscard]] calvix::Expected<void, std::string> start(std::function<void()> work);
    // Waits for the work to end; nothing when no thread runs.
    void join();

  private:
    std::unique_ptr<std::function<void()>> work_;
    pthread_t thread_{};
    bool running_ = false;
};

}  // namespace calvix::calc
