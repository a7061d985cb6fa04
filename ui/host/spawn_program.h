// ui/host/spawn_program.h — starting a desktop helper program (zenity,
// xdg-open) without a shell: the arguments go to the program as they are,
// and the control token variable is left out of its environment. The program
// starts with no signal blocked and every signal at its default action,
// whatever this process blocks or ignores.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"

namespace calvix::ui {

// Starts arguments[0] (looked up on PATH) and does not wait for it. The
// failure is the system's error text.
[[nodiscard]] calvix::Expected<void, std::string> spawn_detached(
    const std::vector<std::string>& arguments);

// Starts arguments[0], waits for it and gives what it wrote to standard
// output (at most `max_output` bytes kept) and its exit status; standard
// input is /dev/null.
struct ProgramOutput {
    std::string out;
    int exit_status = -1;  // -1: ended by a signal
};
[[nodiscard]] calvix::Expected<ProgramOutput, std::string> run_and_capture(
    const std::vector<std::string>& arguments, std::size_t max_output = 1 << 16);

// The environment a started program gets: the process's, less the variables
// that carry the control channel's secret.
std::vector<std::string> child_environment();

}  // namespace calvix::ui
