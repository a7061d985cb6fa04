// apps/calvix/close_signals.cpp — a sigwait thread instead of a handler, so
// the reaction may take locks and wake the window loop.
#include "apps/calvix/close_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "ui/host/log.h"

namespace calvix::app {

namespace {

std::atomic<bool> g_received{false};

}  // namespace

void watch_close_signals(std::function<void()> on_first) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, on_first = std::move(on_first)] {
        ui::set_log_thread_name("signals");
        while (true) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0) continue;
            if (g_received.exchange(true)) {
                ui::log_warn("Tessary", "second close signal: exiting without saving");
                std::_Exit(128 + sig);
            }
            ui::log_info("Tessary", sig == SIGINT ? "SIGINT: closing" : "SIGTERM: closing");
            if (on_first) on_first();
        }
    }).detach();
}

bool close_signal_received() noexcept {
    return g_received.load();
}

}  // namespace calvix::app
