// ui/app/host_hooks.h — HostHooks: what the shell lends the App of the
// operating system (file pickers, links, the clipboard, printing). Each is
// optional; an absent hook behaves as a cancelled picker or an empty
// clipboard.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace calvix::ui {

struct HostHooks {
    std::function<std::optional<std::string>()> pick_workbook_to_open;
    // Suggested file name in, chosen path out.
    std::function<std::optional<std::string>(const std::string&)> pick_save_path;
    std::function<std::optional<std::string>()> pick_picture;
    std::function<void(const std::string&)> open_link;
    // HTML and its plain-text alternative; an error text on failure.
    std::function<std::optional<std::string>(const std::string&, const std::string&)>
        clipboard_set_html;
    std::function<std::optional<std::string>()> clipboard_get_html;
    std::function<std::optional<std::string>()> clipboard_get_text;
};

}  // namespace calvix::ui
