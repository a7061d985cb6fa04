// calc/eval_thread.cpp — threads with the evaluation stack (POSIX threads:
// std::thread cannot be given a stack size).
#include "calc/eval_thread.h"

#include <pthread.h>

#include <cstring>

#include "calc/limits.h"

namespace calvix::calc {

namespace {

void* run_work(void* arg) {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
}

// The pthread calls return their error number instead of setting errno, so it is passed in as
// `code`.
std::unexpected<std::string> failure(const char* what, int code) {
    return std::unexpected(std::string(what) + ": " + std::strerror(code));
}

}  // namespace

std::expected<void, std::string> run_on_eval_stack(const std::function<void()>& work) {
    pthread_attr_t attr;
    if (const int rc = pthread_attr_init(&attr); rc != 0)
        return failure("cannot set up the evaluation thread", rc);
    if (const int rc = pthread_attr_setstacksize(&attr, kEvalThreadStackBytes); rc != 0) {
        pthread_attr_destroy(&attr);
        return failure("cannot give the evaluation thread its stack", rc);
    }
    pthread_t thread;
    // The thread gets the address of the caller's `work`, not a copy; the const_cast only fits the
    // void* parameter, and run_work casts back to const.
    const int rc =
        pthread_create(&thread, &attr, run_work, const_cast<std::function<void()>*>(&work));
    // Creation has already read the attributes, so one destroy here serves success and failure.
    pthread_attr_destroy(&attr);
    if (rc != 0) return failure("cannot start the evaluation thread", rc);
    // Joining keeps `work` alive for as long as the thread uses it.
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace calvix::calc
