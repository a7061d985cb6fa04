// apps/calvix/run_app.h — run_app: the program from its first line to the
// exit status: logging, the command line, the log file, the engine and the
// App, the settings, the files named, and the window on the chosen OpenGL
// back end with one retry on the other.
#pragma once

#include <span>
#include <string>

namespace calvix::app {

// The process's exit status: 0 after --version or a normal end, 1 when the
// window could not run, 2 for a refused command line or too little memory
// to start (each with "Error: …" on standard error).
int run_app(std::span<const std::string> args);

}  // namespace calvix::app
