// apps/calvix/glfw_input.h — GlfwInput: turns the window system's callbacks
// (pointer, keys, text, wheel, focus, dropped files, close button) into the
// toolkit's input events for the next frame.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/input.h"

struct GLFWwindow;

namespace calvix::app {

class GlfwInput {
  public:
    // Installs the callbacks on `window` (its user pointer is taken).
    void attach(GLFWwindow* window);

    // Moves out what arrived since the last call.
    std::vector<ui::toolkit::InputEvent> take_events();
    std::vector<std::string> take_dropped_files();
    bool has_pending() const noexcept { return !events_.empty() || !dropped_.empty(); }
    // Whether the user pressed a key or a pointer button in the window since
    // the last call (only the window system's own input counts).
    bool take_user_acted() noexcept { return std::exchange(user_acted_, false); }

    // The user asked to close the window (the close button, or a signal).
    bool close_pending = false;
    // The window's size or content changed: a new frame is needed.
    bool refresh_pending = false;

  private:
    static GlfwInput& of(GLFWwindow* window);

    std::vector<ui::toolkit::InputEvent> events_;
    std::vector<std::string> dropped_;
    ui::toolkit::Modifiers modifiers_;
    float pointer_x_ = 0, pointer_y_ = 0;
    bool user_acted_ = false;
};

// Takes the window system's waiting events into the windows' queues
// (glfwPollEvents), or waits for one first (glfwWaitEvents, at most
// `timeout_seconds` when given). Presses are stamped with when they can have
// happened: while the program waits, the moment they arrive; otherwise any
// time since the previous look, since they waited behind a frame.
void poll_input();
void wait_input(std::optional<double> timeout_seconds);

// The toolkit's modifiers for GLFW's modifier bits.
ui::toolkit::Modifiers modifiers_from_glfw(int mods) noexcept;

}  // namespace calvix::app
