// ui/app/document_windows.h — every visible engine window as an OS window
// of its own. The window layer (the program's GLFW windows, or a test's
// headless stand-in) implements WindowSurface; the App keeps the window
// list in line with the engine, draws each window's interface inside its
// own toolkit context, carries out close requests through "window.close"
// and decides which window the engine treats as active.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ostrel-libs/window/list.h"

namespace calvix::engine {
class Engine;
}

namespace calvix::ui {

class App;
namespace toolkit {
class Context;
struct RawInput;
}  // namespace toolkit

// What the window layer knows of one OS window after its frame.
struct ViewportReport {
    bool focused = false;
    // The user pressed a key or a pointer button in the window since its
    // last report.
    bool user_acted = false;
    std::optional<ostrel::window::WindowRect> inner;
    std::optional<ostrel::window::WindowRect> outer;
    // The monitor the window is on; absent when the platform does not say.
    std::optional<ostrel::window::Size> monitor_size;
    bool close_requested = false;
};

// The body of a window that is not the root: `prepare` runs before the
// window's frame begins (its context follows the root's theme and scale),
// `draw` inside the frame with the files dropped on the window since its
// last frame, in drop order.
struct ViewportBody {
    std::function<void(toolkit::Context&)> prepare;
    // Sees the window's input before its frame begins and drops what the
    // window must not take (while a file picker is up).
    std::function<void(toolkit::RawInput&)> hold_input;
    std::function<void(toolkit::Context&, std::vector<std::string> dropped)> draw;
};

class WindowSurface {
  public:
    virtual ~WindowSurface() = default;
    // The root viewport's context (its frame runs while the list is drawn);
    // title, inner size, focus, close and a refused close go through its
    // commands.
    virtual toolkit::Context& root() = 0;
    // The files dropped on the root window for this frame.
    virtual std::vector<std::string> take_root_dropped() = 0;
    // The root window as it stands now.
    virtual ViewportReport root_report() = 0;
    virtual void move_root(ostrel::window::Point outer_position) = 0;
    virtual void show_root(bool visible) = 0;
    // Shows the OS window of `viewport` (made with `builder` when it is new;
    // its title follows the builder's) and runs `body` in it at once. A
    // viewport not shown in a frame is closed when the frame ends.
    virtual ViewportReport show_viewport(std::uint64_t viewport,
                                         const ostrel::window::ViewportBuilder& builder,
                                         const ViewportBody& body) = 0;
    virtual void focus_viewport(std::uint64_t viewport) = 0;
    // Moves and sizes an OS window, its frame included, to `outer` in screen
    // points: the main window without `viewport`, else that viewport's.
    virtual void place_window(std::optional<std::uint64_t> viewport,
                              ostrel::window::WindowRect outer) = 0;
};

// Brings the list in line with the engine's visible windows.
void sync_window_list(ostrel::window::WindowList& list, App& app, WindowSurface& surface);

// The engine's title of the window, with " — Edited" while its document has
// unsaved changes.
std::string document_window_title(const engine::Engine& engine, std::uint64_t window);

// The dropped paths worth opening: empty ones and those that are not valid
// UTF-8 are left out; the order is kept.
std::vector<std::string> dropped_file_paths(const std::vector<std::string>& dropped);

// What a window that is not the root takes from the root's context before
// its frame: both visuals, the theme in force and the zoom.
void follow_root_context(const toolkit::Context& root, toolkit::Context& window);

}  // namespace calvix::ui
