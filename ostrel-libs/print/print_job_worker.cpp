// ostrel-libs/print/print_job_worker.cpp — the job on a worker thread of its
// own while the calling thread relays progress through a one-message
// channel; the worker is always joined, and a crash of it becomes a text.
#include <pthread.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "ostrel-libs/print/print_job.h"

namespace ostrel::print {

namespace {

// Room for exactly one message: a send waits while the last one is untaken.
struct ProgressChannel {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> message;
    bool closed = false;

    void send(std::uint64_t done, std::uint64_t total) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !message; });
        message = std::pair{done, total};
        changed.notify_all();
    }
    void close() {
        std::lock_guard lock(mutex);
        closed = true;
        changed.notify_all();
    }
    std::optional<std::pair<std::uint64_t, std::uint64_t>> receive() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return message || closed; });
        auto m = message;
        message.reset();
        changed.notify_all();
        return m;
    }
};

}  // namespace

calvix::Expected<PrintOutcome, std::string> run_print_job(Spooler& spooler, const PrintJob& job,
                                                          const PrintProgress& on_progress) {
    ProgressChannel channel;
    std::optional<calvix::Expected<PrintOutcome, std::string>> result;
    bool crashed = false;
    std::thread worker;
    try {
        worker = std::thread([&] {
            pthread_setname_np(pthread_self(), "print job");
            try {
                result = write_print_job(
                    spooler, job, [&](std::uint64_t d, std::uint64_t t) { channel.send(d, t); });
            } catch (...) {
                crashed = true;
            }
            channel.close();
        });
    } catch (const std::system_error& e) {
        return std::unexpected(std::string("the print job could not be started: ") + e.what());
    }
    // A callback that throws still lets the worker finish: the rest of its
    // messages are taken unseen and the exception goes on after the join.
    std::exception_ptr callback_error;
    while (auto message = channel.receive()) {
        if (callback_error || !on_progress) continue;
        try {
            on_progress(message->first, message->second);
        } catch (...) {
            callback_error = std::current_exception();
        }
    }
    worker.join();
    if (callback_error) std::rethrow_exception(callback_error);
    if (crashed || !result)
        return std::unexpected(std::string(
            "the print job stopped unexpectedly; check the printer's queue before printing again"));
    return std::move(*result);
}

}  // namespace ostrel::print
