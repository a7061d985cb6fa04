// ui/app_state/paste_read.h — PasteRead: the clipboard's content a paste
// reads, fetched before the frame turns Ctrl+V into a paste, so that no read
// of another program's clipboard holds the window. What the program put on
// the clipboard itself, and an owner that answers within a short wait, are
// read for the very frame of the key; otherwise the frames go on drawing
// while the input from the key on is held, in order, and handed on, whole,
// once the content arrived (the toolkit feeds it a transition a frame).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "ui/host/clipboard_fetch.h"
#include "ui/host/host_hooks.h"
#include "ui/toolkit/input.h"

namespace calvix::ui {

// How long a frame waits for the clipboard before it draws without it.
inline constexpr std::chrono::milliseconds kPasteWaitInFrame{8};

struct PasteRead {
    // The content the paste keys being fed read (nothing: read it through
    // the hooks).
    std::optional<ClipboardContent> now;
    // The read under way, and the input held since its paste key.
    std::shared_ptr<ClipboardFetch> waiting;
    std::vector<toolkit::InputEvent> held;
    // The read under way is for a paste asked without the key (a button, a
    // menu), which runs once the content is in, before the held input.
    bool paste_due = false;
};

// Called with each frame's input before the frame sees it: starts the read
// for a paste key, holds the input while the read is under way, and gives
// the held input back, with the content, once it is in. `input_pending`:
// the toolkit still holds input of earlier frames, whose paste keys may yet
// read the content.
void read_for_paste_keys(PasteRead& read, const HostHooks& hooks, toolkit::RawInput& input,
                         bool input_pending, std::chrono::milliseconds wait = kPasteWaitInFrame);

}  // namespace calvix::ui
