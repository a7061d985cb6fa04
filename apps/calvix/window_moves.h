// apps/calvix/window_moves.h — the window requests of a frame that move or
// size the whole window: maximize or restore, and moving the window with the
// pointer after a drag on the program's own title bar (GLFW has no call that
// hands the move to the window manager, so the window follows the pointer
// itself while the primary button stays down).
#pragma once

#include "ui/toolkit/context.h"

struct GLFWwindow;

namespace calvix::app {

struct WindowMove {
    bool active = false;
    // The pointer on the screen and the window's position when it began.
    double pointer_x = 0, pointer_y = 0;
    int window_x = 0, window_y = 0;
};

// Carries out the frame's maximize, restore and start-of-move requests.
void apply_window_moves(GLFWwindow* window, const ui::toolkit::ViewportCommands& commands,
                        WindowMove& move);

// While a move is under way the window follows the pointer; the release of
// the primary button ends it.
void follow_window_move(GLFWwindow* window, WindowMove& move);

}  // namespace calvix::app
