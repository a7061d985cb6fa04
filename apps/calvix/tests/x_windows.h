// apps/calvix/tests/x_windows.h — what a test does to the program's OS
// windows on a virtual display, as a window manager or the user would:
// list them with xwininfo, close one (the close button's WM_DELETE_WINDOW
// message), bring one to the front (focus and raise, which a click does
// under a window manager; the virtual display has none) and read the pixels
// it shows.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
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
inline std::vector<XWindow> top_level_windows(const std::string& display,
                                              const std::string& authority) {
    const std::string command =
        "DISPLAY='" + display + "' XAUTHORITY='" + authority + "' xwininfo -root -tree 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    std::string out;
    if (pipe) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
            out.append(buffer, n);
    }
    // e.g.   0x20000d "Book1:2": ("Book1:2" "Book1:2")  1440x900+28+28  +28+28
    const std::regex line(
        R"re(^\s+(0x[0-9a-f]+) "([^"]*)":.*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)\s*$)re");
    std::vector<XWindow> windows;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string text = out.substr(start, end - start);
        start = end + 1;
        std::smatch m;
        if (!std::regex_match(text, m, line)) continue;
        XWindow w;
        w.id = std::stoul(m[1], nullptr, 16);
        w.name = m[2];
        w.width = std::stoi(m[3]);
        w.height = std::stoi(m[4]);
        w.x = std::stoi(m[7]);  // absolute upper-left corner
        w.y = std::stoi(m[8]);
        windows.push_back(w);
    }
    return windows;
}

class XDisplay {
  public:
    // The authority file is the display's cookie; Xlib reads it from the
    // environment.
    XDisplay(const std::string& name, const std::string& authority)
        : display_((::setenv("XAUTHORITY", authority.c_str(), 1), XOpenDisplay(name.c_str()))) {}
    ~XDisplay() { close(); }
    // Xlib ends the process when its server goes away: close the connection
    // before the program (and with it the virtual display) ends.
    void close() {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    bool open() const noexcept { return display_ != nullptr; }

    // The close button: WM_DELETE_WINDOW through WM_PROTOCOLS.
    void request_close(unsigned long window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }
    void bring_to_front(unsigned long window) {
        XRaiseWindow(display_, window);
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XFlush(display_);
    }

    // What the window shows now, as RGBA rows from its top-left corner;
    // empty when it cannot be read (a window must lie wholly on the screen).
    ui::control::testing::DecodedPng capture(unsigned long window) {
        ui::control::testing::DecodedPng shot;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes)) return shot;
        XImage* image = XGetImage(display_, window, 0, 0, attributes.width, attributes.height,
                                  AllPlanes, ZPixmap);
        if (!image) return shot;
        shot.width = static_cast<std::uint32_t>(attributes.width);
        shot.height = static_cast<std::uint32_t>(attributes.height);
        shot.rgba.reserve(std::size_t{shot.width} * shot.height * 4);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                shot.rgba.push_back(static_cast<std::uint8_t>(p >> 16 & 0xFF));
                shot.rgba.push_back(static_cast<std::uint8_t>(p >> 8 & 0xFF));
                shot.rgba.push_back(static_cast<std::uint8_t>(p & 0xFF));
                shot.rgba.push_back(0xFF);
            }
        XDestroyImage(image);
        return shot;
    }

  private:
    Display* display_;
};

}  // namespace calvix::app::testing
