// ui/host/host_hooks.cpp — the desktop's hooks: zenity pickers, xdg-open and
// the window system's text clipboard.
#include "ui/host/host_hooks.h"

#include <GLFW/glfw3.h>

#include <memory>
#include <utility>

#include "ui/host/file_pickers.h"
#include "ui/host/link_opener.h"

namespace calvix::ui {

namespace {

// The window system's clipboard through GLFW holds text only.
constexpr std::string_view kNoHtmlClipboard =
    "the desktop clipboard takes plain text only on this system";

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
    hooks.clipboard_set_html = [](std::string_view,
                                  std::string_view) -> std::optional<std::string> {
        return std::string(kNoHtmlClipboard);
    };
    hooks.clipboard_get_html = []() -> std::optional<std::string> { return std::nullopt; };
    hooks.clipboard_get_text = []() -> std::optional<std::string> {
        const char* text = glfwGetClipboardString(nullptr);
        if (!text || !*text) return std::nullopt;
        return std::string(text);
    };
    return hooks;
}

}  // namespace calvix::ui
