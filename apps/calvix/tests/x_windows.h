// apps/calvix/tests/x_windows.h — what a test does to the program's OS
// windows on a virtual display, as a window manager or the user would:
// list them with xwininfo, close one (the close button's WM_DELETE_WINDOW
// message), bring one to the front (focus and raise, which a click does
// under a window manager; the virtual display has none) and read the pixels
// it shows.
//
// Only x_calls.cpp sees Xlib's headers, whose macros would change how the
// sources sharing a unity batch with this one read.
#pragma once

#include <string>
#include <vector>

#include "ui/control/tests/png_decode.h"

namespace calvix::app::testing {

struct XWindow {
    unsigned long id = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// The top-level windows with a name, from `xwininfo -root -tree`.
std::vector<XWindow> top_level_windows(const std::string& display, const std::string& authority);

class XDisplay {
  public:
    // The authority file is the display's cookie; Xlib reads it from the
    // environment.
    XDisplay(const std::string& name, const std::string& authority);
    ~XDisplay() { close(); }
    // Xlib ends the process when its server goes away: close the connection
    // before the program (and with it the virtual display) ends.
    void close();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    bool open() const noexcept { return display_ != nullptr; }

    // The close button: WM_DELETE_WINDOW through WM_PROTOCOLS.
    void request_close(unsigned long window);
    // Raises the window and gives it the keyboard focus, both done by the
    // server when this returns.
    void bring_to_front(unsigned long window);
    // The window that has the keyboard focus.
    unsigned long input_focus();

    // What the window shows now, as RGBA rows from its top-left corner;
    // empty when it cannot be read (a window must be mapped and lie wholly
    // on the screen).
    ui::control::testing::DecodedPng capture(unsigned long window);
    // The screen's own window: captured, it gives what the person sees,
    // another window lying over the program's included.
    unsigned long root_window();

    // A window of this client's own, filled with `rgb`, laid over the screen
    // rectangle as a menu or another program's window would lie over the
    // program's: taking it away again exposes what it covered.
    unsigned long cover(int x, int y, int width, int height, unsigned rgb);
    void remove_cover(unsigned long cover);

  private:
    // Xlib's Display, whose type only x_calls.cpp knows.
    void* display_ = nullptr;
};

}  // namespace calvix::app::testing
