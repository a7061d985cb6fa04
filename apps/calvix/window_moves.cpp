// apps/calvix/window_moves.cpp — maximizing and moving a window on request.
#include "apps/calvix/window_moves.h"

#include <GLFW/glfw3.h>

#include <cmath>

namespace calvix::app {

namespace {

// The pointer in screen coordinates.
void screen_pointer(GLFWwindow* window, double& x, double& y) {
    int wx = 0, wy = 0;
    glfwGetWindowPos(window, &wx, &wy);
    glfwGetCursorPos(window, &x, &y);
    x += wx;
    y += wy;
}

}  // namespace

void apply_window_moves(GLFWwindow* window, const ui::toolkit::ViewportCommands& commands,
                        WindowMove& move) {
    if (commands.maximized) {
        if (*commands.maximized)
            glfwMaximizeWindow(window);
        else
            glfwRestoreWindow(window);
    }
    if (commands.start_drag && glfwGetWindowAttrib(window, GLFW_MAXIMIZED) != GLFW_TRUE) {
        move.active = true;
        screen_pointer(window, move.pointer_x, move.pointer_y);
        glfwGetWindowPos(window, &move.window_x, &move.window_y);
    }
}

void follow_window_move(GLFWwindow* window, WindowMove& move) {
    if (!move.active) return;
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) != GLFW_PRESS) {
        move.active = false;
        return;
    }
    double x = 0, y = 0;
    screen_pointer(window, x, y);
    glfwSetWindowPos(window, move.window_x + static_cast<int>(std::lround(x - move.pointer_x)),
                     move.window_y + static_cast<int>(std::lround(y - move.pointer_y)));
}

}  // namespace calvix::app
