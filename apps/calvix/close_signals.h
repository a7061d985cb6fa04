// apps/calvix/close_signals.h — SIGINT and SIGTERM as close requests: the
// first asks the window to close (unsaved work still asks first), a second
// one ends the process at once.
#pragma once

#include <functional>

namespace calvix::app {

// Blocks both signals in the calling thread (threads started later inherit
// that) and starts the thread that waits for them. Call it on the main
// thread before any other thread starts. `on_first` runs on the signal
// thread and must be thread-safe.
void watch_close_signals(std::function<void()> on_first);

// Whether a close signal has arrived.
bool close_signal_received() noexcept;

}  // namespace calvix::app
