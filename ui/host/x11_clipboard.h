// ui/host/x11_clipboard.h — the clipboard's HTML flavour on X11, which the
// window library does not offer: a connection of our own to the display, a
// hidden window that owns the CLIPBOARD selection with HTML and its text, and
// a thread that answers other programs' requests (TARGETS, text/html,
// UTF8_STRING) whenever they come, large ones in pieces (INCR). Reads ask the
// selection's owner for its targets and then for the flavour, each step under
// a time limit, so an owner that never answers costs a bounded wait.
//
// Every X call happens on the thread; the interface thread hands it jobs and
// waits for their answers, or (read_for_paste) is answered by a callback. The connection goes
// through XCB, which reports a request's failure (a reader's window gone meanwhile) as an event,
// never through Xlib's process-wide error handler that the window library also sets.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/expected.h"

namespace calvix::ui {

struct X11ClipboardLimits {
    // One step of a read: the owner's answer to a request, or the next piece
    // of an incremental transfer.
    std::chrono::milliseconds step_timeout{1500};
    // A whole read, however many pieces it comes in.
    std::chrono::milliseconds read_timeout{8000};
    // Content larger than this is refused rather than read.
    std::size_t max_read_bytes = std::size_t{64} << 20;
    // The largest piece written to a reader at once; larger content goes in
    // pieces of this size. Capped by the server's request limit; 0 takes
    // 256 KiB.
    std::size_t piece_bytes = 0;
    // How long a reader may leave a piece unfetched before its transfer is
    // dropped.
    std::chrono::milliseconds piece_timeout{5000};
    // Incremental transfers under way at once; a request beyond them is
    // refused.
    std::size_t max_transfers = 8;
};

// What a read brought back: the content, or why there is none. An empty
// reason means the clipboard simply holds no such flavour.
struct SelectionRead {
    std::optional<std::string> content;
    std::string refusal;
};

// Who holds the clipboard. The program's window is a window of this very
// program on another connection (the window library's, which holds plain
// text): its requests are answered by the interface thread, so it is never
// asked.
enum class ClipboardHolder { Nobody, Us, ProgramWindow, OtherProgram };

// What a paste reads: from us, what we offer; from another program, its text
// and its HTML as it answered (or why not); from the program's window,
// nothing, since the program knows what it put there.
struct ClipboardSnapshot {
    ClipboardHolder holder = ClipboardHolder::Nobody;
    SelectionRead text, html;
};

class X11Clipboard {
  public:
    // Connects to `display` (the DISPLAY variable's when null) and starts the
    // thread; the error says why not.
    static Expected<std::unique_ptr<X11Clipboard>, std::string> connect(
        const char* display = nullptr, X11ClipboardLimits limits = {});
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Owns the clipboard with `html` and its plain-text alternative: nothing
    // on success, else why not.
    std::optional<std::string> offer(std::string html, std::string text);
    // The clipboard's HTML as UTF-8 (decoded from UTF-16 where its owner
    // wrote that), or why there is none.
    SelectionRead read_html();
    // The clipboard's UTF8_STRING text.
    SelectionRead read_text();
    // Reads the clipboard's text and HTML without waiting for them: `done`
    // runs on the clipboard's thread with the answer, within the read's time
    // limits (at once when nobody, we or the program's window holds it).
    void read_for_paste(std::function<void(ClipboardSnapshot)> done);
    // The windows made by the X client that made `window` (any window of the
    // window library's connection) are the program's own from now on.
    void recognise_program_window(std::uint32_t window);

    struct Impl;

  private:
    explicit X11Clipboard(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace calvix::ui
