// apps/calvix/glfw_input.cpp — GLFW callbacks to toolkit input events.
#include "apps/calvix/glfw_input.h"

#include <GLFW/glfw3.h>

#include <utility>

#include "core/unicode.h"
#include "ui/toolkit/keys.h"
#include "ui/toolkit/repaint.h"

namespace calvix::app {

namespace tk = ui::toolkit;

namespace {

// Queues what GLFW reports until a frame takes it. poll_input and wait_input let GLFW run the
// callbacks that attach installed; each finds its GlfwInput through the window's user pointer and
// appends events or sets flags there, and the take methods empty the queues. Timing state shared
// by all windows gives button events the span in which they can have happened.
double now_seconds() noexcept {
    return tk::monotonic_ms() / 1000.0;
}

// When the program last finished taking events, and whether it is waiting
// for one now: the span in which an event being taken can have happened.
double g_looked = 0;
bool g_waiting = false;

tk::EventTime event_time() noexcept {
    const double now = now_seconds();
    // If the last look ended at 10.0 s and a poll after a slow frame delivers a click at 10.3, the
    // span is 10.0 to 10.3; during a wait both ends are 10.3.
    return tk::EventTime{g_waiting ? now : g_looked, now};
}

}  // namespace

void poll_input() {
    glfwPollEvents();
    // Set after the poll, since the callbacks run inside it and need the end of the previous look.
    g_looked = now_seconds();
}

void wait_input(std::optional<double> timeout_seconds) {
    g_waiting = true;
    if (timeout_seconds)
        glfwWaitEventsTimeout(*timeout_seconds);
    else
        glfwWaitEvents();
    g_waiting = false;
    g_looked = now_seconds();
}

tk::Modifiers modifiers_from_glfw(int mods) noexcept {
    tk::Modifiers m;
    m.ctrl = (mods & GLFW_MOD_CONTROL) != 0;
    m.shift = (mods & GLFW_MOD_SHIFT) != 0;
    m.alt = (mods & GLFW_MOD_ALT) != 0;
    // The command modifier follows Ctrl; the Super bit is not read.
    m.command = m.ctrl;
    return m;
}

GlfwInput& GlfwInput::of(GLFWwindow* window) {
    return *static_cast<GlfwInput*>(glfwGetWindowUserPointer(window));
}

void GlfwInput::attach(GLFWwindow* window) {
    // GLFW keeps this bare pointer, so the object must stay at its address for as long as the
    // window can deliver callbacks.
    glfwSetWindowUserPointer(window, this);
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        GlfwInput& self = of(w);
        // GLFW's button callback carries no position, so the last one is kept for it.
        self.pointer_x_ = static_cast<float>(x);
        self.pointer_y_ = static_cast<float>(y);
        self.events_.push_back(tk::PointerMoved{self.pointer_x_, self.pointer_y_});
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int mods) {
        GlfwInput& self = of(w);
        // Set before the button is sorted out: a press of a side button counts as the user acting
        // though it queues no event.
        if (action == GLFW_PRESS) self.user_acted_ = true;
        tk::PointerButton b = tk::PointerButton::Primary;
        if (button == GLFW_MOUSE_BUTTON_RIGHT)
            b = tk::PointerButton::Secondary;
        else if (button == GLFW_MOUSE_BUTTON_MIDDLE)
            b = tk::PointerButton::Middle;
        else if (button != GLFW_MOUSE_BUTTON_LEFT)
            return;
        self.events_.push_back(tk::PointerButtonEvent{self.pointer_x_, self.pointer_y_, b,
                                                      action == GLFW_PRESS,
                                                      modifiers_from_glfw(mods), event_time()});
    });
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
        // A modifier alone is the user at the keyboard too.
        if (action == GLFW_PRESS) of(w).user_acted_ = true;
        const auto physical = tk::key_from_code(key);
        if (!physical) return;
        // The logical key follows the keyboard layout for letters and digits.
        std::optional<tk::Key> logical = physical;
        // Only one-byte names can change the key: on a French layout the key at the US Q position
        // is named "a", giving logical A and physical Q. Punctuation, multi-byte names and keys
        // without a name keep the physical key.
        if (const char* name = glfwGetKeyName(key, scancode); name && name[0] && !name[1]) {
            char c = name[0];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) logical = tk::key_from_code(c);
        }
        tk::KeyEvent e;
        e.key = logical.value_or(*physical);
        e.physical = physical;
        e.pressed = action != GLFW_RELEASE;
        e.repeat = action == GLFW_REPEAT;
        e.modifiers = modifiers_from_glfw(mods);
        of(w).events_.push_back(e);
    });
    glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int codepoint) {
        std::string text;
        append_utf8(text, static_cast<char32_t>(codepoint));
        of(w).events_.push_back(tk::TextEvent{std::move(text)});
    });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double dx, double dy) {
        of(w).events_.push_back(tk::WheelEvent{static_cast<float>(dx), static_cast<float>(dy), {}});
    });
    glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
        of(w).events_.push_back(tk::FocusEvent{focused == GLFW_TRUE});
    });
    glfwSetDropCallback(window, [](GLFWwindow* w, int count, const char** paths) {
        // GLFW's path strings are valid only until the callback returns, so they are copied.
        for (int i = 0; i < count; ++i)
            if (paths[i]) of(w).dropped_.emplace_back(paths[i]);
    });
    // GLFW has already set the window's close flag when this runs; clearing it leaves
    // close_pending as the only trace of the request.
    glfwSetWindowCloseCallback(window, [](GLFWwindow* w) {
        // The App decides: unsaved work asks first.
        glfwSetWindowShouldClose(w, GLFW_FALSE);
        of(w).close_pending = true;
    });
    glfwSetFramebufferSizeCallback(window,
                                   [](GLFWwindow* w, int, int) { of(w).refresh_pending = true; });
    glfwSetWindowRefreshCallback(window, [](GLFWwindow* w) { of(w).refresh_pending = true; });
}

std::vector<tk::InputEvent> GlfwInput::take_events() {
    // The exchange leaves the queue empty, so no event is handed out twice.
    return std::exchange(events_, {});
}

std::vector<std::string> GlfwInput::take_dropped_files() {
    return std::exchange(dropped_, {});
}

}  // namespace calvix::app
