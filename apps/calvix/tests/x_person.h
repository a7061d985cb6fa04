// apps/calvix/tests/x_person.h — a person at the virtual display: keys and
// pointer buttons delivered through the X server with the XTest extension,
// exactly as a keyboard and a mouse deliver them, one event at a time.
//
// Every event is followed by XSync, so once a call returns the X server has
// handed the event to the program's connection; `Journey` then waits for a
// frame of the program that has seen it (see journey.h). Coordinates are
// the screen's pixels.
//
// Xlib's macros (None, Bool, Status, True) would change how any source that
// shares a unity batch with this header reads, so only x_calls.cpp sees
// them: the journeys then compile in batches like any other test.
#pragma once

#include <string>
#include <string_view>

namespace calvix::app::testing {

class XPerson {
  public:
    // Xlib's KeySym: an X keyboard symbol.
    using Keysym = unsigned long;

    // The authority file is the display's cookie; Xlib reads it from the
    // environment.
    XPerson(const std::string& display, const std::string& authority);
    ~XPerson() { close(); }
    XPerson(const XPerson&) = delete;
    XPerson& operator=(const XPerson&) = delete;
    // Xlib ends the process when its server goes away: close the connection
    // before the program (and with it the virtual display) ends.
    void close();
    bool ready() const noexcept { return display_ && has_xtest_; }

    // The keyboard focus to `window`, as a click on its frame gives it under
    // a window manager (the virtual display has none).
    void focus(unsigned long window);

    // A key by its X name ("Return", "BackSpace", "F5", "a"), pressed or
    // released; false when the keyboard has no such key.
    bool key_event(std::string_view name, bool pressed);
    bool keysym_event(Keysym sym, bool pressed);
    // Whether the character's key needs Shift on this keyboard map.
    bool needs_shift(Keysym sym);
    // The keysym that types a printable ASCII character (Latin-1 keysyms
    // are the characters' codes).
    static Keysym keysym_of(char c) { return static_cast<Keysym>(static_cast<unsigned char>(c)); }

    void move_to(int x, int y);
    // Button 1 is the primary, 3 the secondary.
    void button_event(unsigned button, bool pressed);

  private:
    // Xlib's Display, whose type only x_calls.cpp knows.
    void* display_ = nullptr;
    bool has_xtest_ = false;
};

}  // namespace calvix::app::testing
