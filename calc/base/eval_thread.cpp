// calc/base/eval_thread.cpp — threads with the evaluation stack (POSIX threads:
// std::thread cannot be given a stack size).
#include "calc/base/eval_thread.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include "calc/base/limits.h"

namespace calvix::calc {

namespace {

// Catches nothing, unlike run_indexed, so work given to EvalThread must deal with its own
// exceptions.
void* run_work(void* arg) {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}

// Takes the code as a pthread function returned it; those calls report errors that way and not
// through errno.
std::unexpected<std::string> failure(const char* what, int code) {
    return std::unexpected(std::string(what) + ": " + std::strerror(code));
}

// One call of run_on_eval_stacks on a thread of its own.
struct IndexedCall {
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t index = 0;
    // Written by the thread that runs the call and read only after it is joined, so it needs no
    // lock.
    std::exception_ptr failure;
};

void* run_indexed(void* arg) {
    auto* call = static_cast<IndexedCall*>(arg);
    try {
        (*call->work)(call->index);
    } catch (...) {
        call->failure = std::current_exception();
    }
    return nullptr;
}

}  // namespace

// Index 0 runs on the calling thread, so at most count - 1 threads are started. An index whose
// thread could not be started runs on the caller afterwards, so every index is still run.
void run_on_eval_stacks(std::size_t count, const std::function<void(std::size_t)>& work) {
    if (count == 0) return;
    // Sized once and not grown later, because the threads hold pointers to its elements.
    std::vector<IndexedCall> calls(count);
    std::vector<pthread_t> threads(count);
    std::vector<bool> started(count, false);
    pthread_attr_t attr;
    const bool attr_ok = pthread_attr_init(&attr) == 0;
    const bool stack_ok = attr_ok && pthread_attr_setstacksize(&attr, kEvalThreadStackBytes) == 0;
    for (std::size_t i = 0; i < count; ++i) {
        calls[i].work = &work;
        calls[i].index = i;
        if (i > 0 && stack_ok)
            started[i] = pthread_create(&threads[i], &attr, run_indexed, &calls[i]) == 0;
    }
    if (attr_ok) pthread_attr_destroy(&attr);
    (void)run_indexed(&calls[0]);
    for (std::size_t i = 1; i < count; ++i) {
        if (started[i]) {
            pthread_join(threads[i], nullptr);
        } else {
            (void)run_indexed(&calls[i]);
        }
    }
    // Rethrown only after every thread has been joined, since they use `calls` and `work`. If
    // several calls failed, the lowest index wins.
    for (const IndexedCall& call : calls)
        if (call.failure) std::rethrow_exception(call.failure);
}

calvix::Expected<void, std::string> run_on_eval_stack(const std::function<void()>& work) {
    EvalThread thread;
    // On an error the work has not run at all.
    if (auto started = thread.start(work); !started) return started;
    thread.join();
    return {};
}

EvalThread::~EvalThread() {
    join();
}

calvix::Expected<void, std::string> EvalThread::start(std::function<void()> work) {
    // The object holds one thread and one work at a time, so an earlier one is waited for first.
    join();
    pthread_attr_t attr;
    if (const int rc = pthread_attr_init(&attr); rc != 0)
        return failure("cannot set up the evaluation thread", rc);
    if (const int rc = pthread_attr_setstacksize(&attr, kEvalThreadStackBytes); rc != 0) {
        pthread_attr_destroy(&attr);
        return failure("cannot give the evaluation thread its stack", rc);
    }
    // Kept on the heap so that the new thread has a stable address to call through until join()
    // releases it.
    work_ = std::make_unique<std::function<void()>>(std::move(work));
    const int rc = pthread_create(&thread_, &attr, run_work, work_.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        work_.reset();
        return failure("cannot start the evaluation thread", rc);
    }
    running_ = true;
    return {};
}

void EvalThread::join() {
    if (!running_) return;
    pthread_join(thread_, nullptr);
    running_ = false;
    // Released only after the join, as the thread runs this very function object.
    work_.reset();
}

}  // namespace calvix::calc
