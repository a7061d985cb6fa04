// ui/app_state/theme_channel.h — the desktop-theme channel: a background watcher
// reports the desktop's light or dark setting; the App reads the last value
// once per frame without waiting.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace calvix::ui {

// The desktop's theme as the watcher knows it.
enum class DesktopTheme : std::uint8_t { Light = 0, Dark = 1, Unknown = 2 };

// The shared queue behind one channel.
struct ThemeQueue {
    std::mutex mutex;
    std::deque<std::uint8_t> values;
    bool receiver_alive = true;
};

// The sending end: `send` fails once the receiver is gone.
class ThemeSender {
  public:
    explicit ThemeSender(std::shared_ptr<ThemeQueue> queue) : queue_(std::move(queue)) {}
    bool send(DesktopTheme value);

  private:
    std::shared_ptr<ThemeQueue> queue_;
};

// The receiving end, owned by the App; dropping it tells the sender.
class ThemeReceiver {
  public:
    explicit ThemeReceiver(std::shared_ptr<ThemeQueue> queue) : queue_(std::move(queue)) {}
    ThemeReceiver(ThemeReceiver&&) noexcept = default;
    ThemeReceiver& operator=(ThemeReceiver&&) noexcept = default;
    ~ThemeReceiver();
    // Every value waiting, oldest first, emptying the queue.
    std::deque<std::uint8_t> take_all();

  private:
    std::shared_ptr<ThemeQueue> queue_;
};

std::pair<ThemeSender, ThemeReceiver> make_theme_channel();

// Starts the "calvix-desktop-theme" watcher thread (detached); none when it
// could not start.
std::optional<ThemeReceiver> spawn_desktop_theme_watcher();
// The last value waiting, or unknown when nothing waits or there is no
// receiver. Never blocks.
DesktopTheme drain_theme_channel(std::optional<ThemeReceiver>& receiver);

}  // namespace calvix::ui
