// ui/host/host_hooks.cpp — the desktop's hooks: zenity pickers, xdg-open, the
// window system's text clipboard and our own X11 layer for its HTML.
#include "ui/host/host_hooks.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <memory>
#include <new>
#include <utility>

#include "engine/limits.h"
#include "ui/host/file_pickers.h"
#include "ui/host/link_opener.h"
#include "ui/host/log.h"
#include "ui/host/x11_clipboard.h"

// The window system's own X11 window, to tell its windows from other
// programs'; included last, for the X11 headers' macros.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace calvix::ui {

namespace {

constexpr std::string_view kClipboardLog = "Tessary::clipboard";

// The clipboard's HTML flavour, shared by the clipboard hooks: the X11
// connection is made on first use, and a connection that cannot be made is
// not tried again.
struct ClipboardHandle {
    bool opened = false;
    // A hook is running (hooks never nest; a read that finds it busy gives
    // nothing at once).
    bool busy = false;
    std::unique_ptr<X11Clipboard> x11;
    std::string unavailable;
    // What the program last put on the clipboard through the window system:
    // while the window system's window holds the clipboard, that is what it
    // holds.
    std::shared_ptr<const std::string> library_text;
    bool library_window_known = false;

    X11Clipboard* open() {
        if (!opened) {
            opened = true;
            // A paste takes no more HTML than the engine reads.
            X11ClipboardLimits limits;
            limits.max_read_bytes = engine::kHtmlBytesMax;
            auto connected = X11Clipboard::connect(nullptr, limits);
            if (connected)
                x11 = std::move(*connected);
            else
                unavailable = std::move(connected.error());
        }
        if (x11 && !library_window_known)
            if (GLFWwindow* window = glfwGetCurrentContext()) {
                x11->recognise_program_window(static_cast<std::uint32_t>(glfwGetX11Window(window)));
                library_window_known = true;
            }
        return x11.get();
    }
};

// The whole of a paste's read may take no longer than this, however its
// owner behaves (the read's own limits end it first).
constexpr auto kFetchLimit = std::chrono::milliseconds(10000);
// A read that must answer within the frame that asked waits no longer.
constexpr auto kFrameWait = std::chrono::milliseconds(8);

void log_refusal(std::string_view flavour, const SelectionRead& read) {
    if (!read.content && !read.refusal.empty())
        log_warn(kClipboardLog,
                 "the clipboard's " + std::string(flavour) + " was not read: " + read.refusal);
}

// The paste's content from what the clipboard's thread found.
ClipboardContent pasted_content(ClipboardSnapshot snapshot,
                                const std::shared_ptr<const std::string>& library_text) {
    if (snapshot.holder == ClipboardHolder::ProgramWindow) {
        // A copy through the window system has no HTML.
        if (library_text && !library_text->empty()) return ClipboardContent{*library_text, {}};
        return {};
    }
    log_refusal("text", snapshot.text);
    log_refusal("HTML", snapshot.html);
    ClipboardContent content{std::move(snapshot.text.content), std::move(snapshot.html.content)};
    if (content.text && content.text->empty()) content.text.reset();
    return content;
}

std::shared_ptr<ClipboardFetch> fetch_clipboard(ClipboardHandle& clipboard,
                                                const std::function<void()>& wake) {
    auto fetch = std::make_shared<ClipboardFetch>(kFetchLimit);
    X11Clipboard* x11 = clipboard.open();
    if (!x11) {
        // Without a connection of our own only the window system can read.
        const char* text = glfwGetClipboardString(nullptr);
        fetch->answer(ClipboardContent{
            text && *text ? std::optional<std::string>(text) : std::nullopt, std::nullopt});
        return fetch;
    }
    x11->read_for_paste([fetch, wake, library = clipboard.library_text](ClipboardSnapshot read) {
        try {
            fetch->answer(pasted_content(std::move(read), library));
        } catch (const std::bad_alloc&) {
            log_warn(kClipboardLog, "the clipboard was not read: not enough memory");
            fetch->answer({});
        }
        if (wake) wake();
    });
    return fetch;
}

// One flavour of the clipboard, read within a frame's wait.
std::optional<std::string> read_in_frame(ClipboardHandle& clipboard,
                                         std::optional<std::string> ClipboardContent::*flavour) {
    try {
        std::optional<ClipboardContent> content = fetch_clipboard(clipboard, {})->take(kFrameWait);
        if (!content) {
            log_warn(kClipboardLog,
                     "the program holding the clipboard did not answer within a frame");
            return std::nullopt;
        }
        return std::move((*content).*flavour);
    } catch (const std::bad_alloc&) {
        log_warn(kClipboardLog, "the clipboard was not read: not enough memory");
        return std::nullopt;
    }
}

// Marks the handle in use for one hook's run.
class ClipboardUse {
  public:
    explicit ClipboardUse(ClipboardHandle& handle) : handle_(handle), free_(!handle.busy) {
        handle_.busy = true;
    }
    ~ClipboardUse() {
        if (free_) handle_.busy = false;
    }
    ClipboardUse(const ClipboardUse&) = delete;
    ClipboardUse& operator=(const ClipboardUse&) = delete;
    bool free() const noexcept { return free_; }

  private:
    ClipboardHandle& handle_;
    bool free_;
};

}  // namespace

HostHooks desktop_host_hooks(std::function<void()> wake) {
    HostHooks hooks;
    // Written and read on the UI thread only (the picture picker, which may
    // run on a thread of its own, does not report here).
    auto failure = std::make_shared<std::optional<std::string>>();
    const auto picked = [failure](const std::vector<std::string>& arguments) {
        auto result = run_picker(arguments);
        *failure = result ? std::nullopt : std::optional<std::string>(result.error());
        return result ? std::move(*result) : std::nullopt;
    };
    hooks.pick_workbook_to_open = [picked] {
        return picked(zenity_open_arguments(workbook_open_filters()));
    };
    hooks.pick_save_path = [picked](const std::string& suggested) {
        return picked(zenity_save_arguments(save_dialog_setup(suggested)));
    };
    hooks.take_picker_failure = [failure] { return std::exchange(*failure, std::nullopt); };
    hooks.pick_workbook_to_open_async = [wake](std::shared_ptr<PathSlot> slot) {
        answer_on_thread<PickerAnswer<std::string>>(
            std::move(slot),
            [] { return run_picker(zenity_open_arguments(workbook_open_filters())); }, wake);
    };
    hooks.pick_save_path_async = [wake](const std::string& suggested,
                                        std::shared_ptr<PathSlot> slot) {
        answer_on_thread<PickerAnswer<std::string>>(
            std::move(slot),
            [arguments = zenity_save_arguments(save_dialog_setup(suggested))] {
                return run_picker(arguments);
            },
            wake);
    };
    hooks.pick_picture = [] { return run_file_dialog(zenity_open_arguments(picture_filters())); };
    hooks.open_link = [](const std::string& link) { open_link(link); };
    auto clipboard = std::make_shared<ClipboardHandle>();
    hooks.clipboard_set_html = [clipboard](const std::string& html,
                                           const std::string& text) -> std::optional<std::string> {
        const ClipboardUse use(*clipboard);
        if (!use.free()) return std::string("the clipboard is in use");
        X11Clipboard* x11 = clipboard->open();
        if (!x11) return "the HTML clipboard is not available: " + clipboard->unavailable;
        try {
            return x11->offer(html, text);
        } catch (const std::bad_alloc&) {
            return std::string("there is not enough memory to put the HTML on the clipboard");
        }
    };
    hooks.clipboard_get_html = [clipboard]() -> std::optional<std::string> {
        const ClipboardUse use(*clipboard);
        if (!use.free() || !clipboard->open()) return std::nullopt;
        return read_in_frame(*clipboard, &ClipboardContent::html);
    };
    hooks.clipboard_get_text = [clipboard]() -> std::optional<std::string> {
        const ClipboardUse use(*clipboard);
        if (!use.free()) return std::nullopt;
        return read_in_frame(*clipboard, &ClipboardContent::text);
    };
    hooks.clipboard_fetch = [clipboard, wake] { return fetch_clipboard(*clipboard, wake); };
    hooks.clipboard_set_text = [clipboard](const std::string& text) {
        clipboard->library_text = std::make_shared<const std::string>(text);
        glfwSetClipboardString(nullptr, text.c_str());
    };
    return hooks;
}

}  // namespace calvix::ui
