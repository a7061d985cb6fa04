// ui/host/host_hooks.cpp — the desktop's hooks: zenity pickers, xdg-open and
// the window system's text clipboard.
#include "ui/host/host_hooks.h"

#include <GLFW/glfw3.h>

#include "ui/host/file_pickers.h"
#include "ui/host/link_opener.h"

namespace calvix::ui {

namespace {

// The window system's clipboard through GLFW holds text only.
constexpr std::string_view kNoHtmlClipboard =
    "the desktop clipboard takes plain text only on this system";

}  // namespace

HostHooks desktop_host_hooks() {
    HostHooks hooks;
    hooks.pick_workbook_to_open = [] {
        return run_file_dialog(zenity_open_arguments(workbook_open_filters()));
    };
    hooks.pick_save_path = [](const std::string& suggested) {
        return run_file_dialog(zenity_save_arguments(save_dialog_setup(suggested)));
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
