// ui/app_state/theme_channel.cpp — the desktop-theme channel and its watcher.
#include "ui/app_state/theme_channel.h"

#include <pthread.h>

#include <chrono>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace calvix::ui {

bool ThemeSender::send(DesktopTheme value) {
    std::lock_guard lock(queue_->mutex);
    if (!queue_->receiver_alive) return false;
    queue_->values.push_back(static_cast<std::uint8_t>(value));
    return true;
}

ThemeReceiver::~ThemeReceiver() {
    if (!queue_) return;
    std::lock_guard lock(queue_->mutex);
    queue_->receiver_alive = false;
}

std::deque<std::uint8_t> ThemeReceiver::take_all() {
    std::lock_guard lock(queue_->mutex);
    return std::exchange(queue_->values, {});
}

std::pair<ThemeSender, ThemeReceiver> make_theme_channel() {
    auto queue = std::make_shared<ThemeQueue>();
    return {ThemeSender(queue), ThemeReceiver(queue)};
}

namespace {

// The desktop's setting is not read on this platform: the watcher reports
// "unknown" once and the toolkit's own report of the system theme decides.
void desktop_theme_watcher(ThemeSender sender) {
    // Thread names are at most 15 bytes here: the name is cut to fit.
    constexpr std::string_view kName = "calvix-desktop-theme";
    const std::string name(kName.substr(0, 15));
    pthread_setname_np(pthread_self(), name.c_str());
    if (!sender.send(DesktopTheme::Unknown)) return;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(4));
}

}  // namespace

std::optional<ThemeReceiver> spawn_desktop_theme_watcher() {
    auto [sender, receiver] = make_theme_channel();
    try {
        std::thread(desktop_theme_watcher, std::move(sender)).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    return std::move(receiver);
}

DesktopTheme drain_theme_channel(std::optional<ThemeReceiver>& receiver) {
    if (!receiver) return DesktopTheme::Unknown;
    const std::deque<std::uint8_t> values = receiver->take_all();
    if (values.empty()) return DesktopTheme::Unknown;
    const std::uint8_t last = values.back();
    return last <= 2 ? static_cast<DesktopTheme>(last) : DesktopTheme::Unknown;
}

}  // namespace calvix::ui
