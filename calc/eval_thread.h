// calc/eval_thread.h — run_on_eval_stack: runs work that evaluates formulas
// on a thread of its own with an explicit stack of kEvalThreadStackBytes.
//
// The stack guard of the expression walk counts bytes, not frames, and
// assumes the real stack is far larger than what it allows. A thread's
// default stack is whatever the platform chooses, so every thread the program
// creates to evaluate formulas is created through here.
#pragma once

#include <expected>
#include <functional>
#include <string>

namespace calvix::calc {

// Runs `work` to its end on a new thread with the evaluation stack and waits
// for it. Fails, saying why, when the thread cannot be created.
[[nodiscard]] std::expected<void, std::string> run_on_eval_stack(const std::function<void()>& work);

}  // namespace calvix::calc
