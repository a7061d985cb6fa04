// ui/host/host_hooks.h — HostHooks: the operating-system services the App
// reaches only through callbacks the program hands it (file pickers, opening
// links, the clipboard), so the App itself never talks to the desktop and
// tests can give it hooks of their own.
//
// An empty callback means the service is not there; the App treats it like a
// cancelled dialog or an empty clipboard. All hooks are called on the UI
// thread; the asynchronous pickers return at once and answer through a slot
// from a thread of their own, so the window keeps drawing meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/host/clipboard_fetch.h"
#include "ui/host/picture_slot.h"

namespace calvix::ui {

struct HostHooks {
    // The open-workbook dialog: the chosen path, or nothing (cancelled).
    std::function<std::optional<std::string>()> pick_workbook_to_open;
    // The save dialog for a suggested name (a title or a path).
    std::function<std::optional<std::string>(const std::string& suggested)> pick_save_path;
    // Why the last open or save picker could not be shown at all (its
    // program missing or failing to start), once: nothing after a picker
    // that ran, whether the user chose or cancelled. The App then asks for
    // the path itself instead of doing nothing.
    std::function<std::optional<std::string>()> take_picker_failure;
    // The same two pickers without blocking the frame: they return at once
    // and later push the answer, the reason of a picker that could not be
    // shown included, into the slot. The App prefers them when present.
    std::function<void(std::shared_ptr<PathSlot> slot)> pick_workbook_to_open_async;
    std::function<void(const std::string& suggested, std::shared_ptr<PathSlot> slot)>
        pick_save_path_async;
    // The picture dialog (PNG, JPEG).
    std::function<std::optional<std::string>()> pick_picture;
    // The same picker without blocking the frame: it returns at once and
    // later pushes the picked file, read on its own thread, into the slot
    // (or that the user cancelled, or why the picker could not be shown).
    std::function<void(std::shared_ptr<PictureSlot> slot)> pick_picture_async;
    // Opens an http, https or mailto link in the desktop's program; refuses
    // (and logs) anything else.
    std::function<void(const std::string& link)> open_link;
    // Puts HTML with a plain-text alternative on the clipboard: nothing on
    // success, else why not (the caller then copies the text alone).
    std::function<std::optional<std::string>(const std::string& html, const std::string& text)>
        clipboard_set_html;
    // The clipboard's HTML or plain text, or nothing. They wait no longer
    // than a frame may: a holder that answers later gives nothing here (a
    // paste reads through clipboard_fetch instead).
    std::function<std::optional<std::string>()> clipboard_get_html;
    std::function<std::optional<std::string>()> clipboard_get_text;
    // Starts reading the clipboard's text and HTML for a paste and returns at
    // once; what the program put there itself is answered without asking
    // anyone. The answer comes into the fetch, and then `wake` runs.
    std::function<std::shared_ptr<ClipboardFetch>()> clipboard_fetch;
    // Puts plain text on the clipboard through the window system.
    std::function<void(const std::string& text)> clipboard_set_text;
};

// The desktop's hooks: zenity pickers and xdg-open started without a shell;
// the clipboard's text put there through the window system (GLFW, which must
// be initialised before the clipboard's hooks run), and its HTML offered
// beside the text, and both read, through an X11 connection of our own
// (x11_clipboard.h), made on the first use. Without an X display
// clipboard_set_html reports why and the App copies plain text, and reads go
// through the window system. The asynchronous open and save pickers and the
// clipboard's fetch run `wake` after they answered.
HostHooks desktop_host_hooks(std::function<void()> wake = {});

}  // namespace calvix::ui
