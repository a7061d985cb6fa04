// apps/calvix/tests/x_calls.cpp — the one source of the tests that sees
// Xlib: the person at the virtual display (x_person.h), through the XTest
// extension, and the program's OS windows (x_windows.h), through Xlib and
// xwininfo.
#if CALVIX_TEST_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>

#include "apps/calvix/tests/x_person.h"
#include "apps/calvix/tests/x_windows.h"

namespace calvix::app::testing {
namespace {

Display* x_display(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

XPerson::XPerson(const std::string& display, const std::string& authority)
    : display_((::setenv("XAUTHORITY", authority.c_str(), 1), XOpenDisplay(display.c_str()))) {
    Display* d = x_display(display_);
    int event = 0, error = 0, major = 0, minor = 0;
    has_xtest_ = d && XTestQueryExtension(d, &event, &error, &major, &minor);
    // A key a journey holds while it waits for the program's frame would
    // repeat on a busy machine, typing "ww55" for "w5": a person's key press
    // is brief, so the display this journey owns repeats none.
    if (d) {
        XAutoRepeatOff(d);
        XSync(d, False);
    }
}

void XPerson::close() {
    if (display_) XCloseDisplay(x_display(display_));
    display_ = nullptr;
}

void XPerson::focus(unsigned long window) {
    Display* d = x_display(display_);
    XRaiseWindow(d, window);
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
}

bool XPerson::key_event(std::string_view name, bool pressed) {
    const KeySym sym = XStringToKeysym(std::string(name).c_str());
    return sym != NoSymbol && keysym_event(sym, pressed);
}

bool XPerson::keysym_event(Keysym sym, bool pressed) {
    Display* d = x_display(display_);
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) return false;
    XTestFakeKeyEvent(d, code, pressed ? True : False, CurrentTime);
    XSync(d, False);
    return true;
}

bool XPerson::needs_shift(Keysym sym) {
    Display* d = x_display(display_);
    const KeyCode code = XKeysymToKeycode(d, sym);
    return code != 0 && XkbKeycodeToKeysym(d, code, 0, 0) != sym &&
           XkbKeycodeToKeysym(d, code, 0, 1) == sym;
}

void XPerson::move_to(int x, int y) {
    Display* d = x_display(display_);
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
}

void XPerson::button_event(unsigned button, bool pressed) {
    Display* d = x_display(display_);
    XTestFakeButtonEvent(d, button, pressed ? True : False, CurrentTime);
    XSync(d, False);
}

std::vector<XWindow> top_level_windows(const std::string& display, const std::string& authority) {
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

XDisplay::XDisplay(const std::string& name, const std::string& authority)
    : display_((::setenv("XAUTHORITY", authority.c_str(), 1), XOpenDisplay(name.c_str()))) {}

void XDisplay::close() {
    if (display_) XCloseDisplay(x_display(display_));
    display_ = nullptr;
}

void XDisplay::request_close(unsigned long window) {
    Display* d = x_display(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

void XDisplay::bring_to_front(unsigned long window) {
    Display* d = x_display(display_);
    XRaiseWindow(d, window);
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    // Done by the server before this returns: the server takes its clients'
    // requests in no fixed order, and a key the person's connection sends
    // next could otherwise reach the window that had the focus before.
    XSync(d, False);
}

unsigned long XDisplay::input_focus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_display(display_), &focus, &revert);
    return focus;
}

ui::control::testing::DecodedPng XDisplay::capture(unsigned long window) {
    Display* d = x_display(display_);
    ui::control::testing::DecodedPng shot;
    XWindowAttributes attributes{};
    // An unmapped window has no pixels to read: Xlib would end the process
    // over the server's error.
    if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable)
        return shot;
    XImage* image =
        XGetImage(d, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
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

unsigned long XDisplay::root_window() {
    return DefaultRootWindow(x_display(display_));
}

unsigned long XDisplay::cover(int x, int y, int width, int height, unsigned rgb) {
    Display* d = x_display(display_);
    XSetWindowAttributes attributes{};
    // The display has no window manager; this one takes no part in one.
    attributes.override_redirect = True;
    attributes.background_pixel = rgb;
    const Window window =
        XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, window);
    XSync(d, False);
    return window;
}

void XDisplay::remove_cover(unsigned long cover) {
    Display* d = x_display(display_);
    XDestroyWindow(d, cover);
    XSync(d, False);
}

}  // namespace calvix::app::testing
#endif
