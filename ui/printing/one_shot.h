// ui/printing/one_shot.h — a channel that carries at most one message from a
// worker thread to the UI thread. The UI polls the receiving end once per
// frame; when the sending end is dropped without a message (the worker never
// started or stopped early) the receiver reports that instead.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

namespace calvix::ui::printing {

template <class T>
struct OneShotState {
    std::mutex mutex;
    std::optional<T> value;
    bool sender_gone = false;
};

// What a poll finds: nothing yet, the message, or a sender gone without one.
struct Pending {};
struct SenderGone {};
template <class T>
using Polled = std::variant<Pending, T, SenderGone>;

template <class T>
class OneShotSender {
  public:
    explicit OneShotSender(std::shared_ptr<OneShotState<T>> state) : state_(std::move(state)) {}
    OneShotSender(OneShotSender&& other) noexcept = default;
    OneShotSender& operator=(OneShotSender&&) = delete;
    OneShotSender(const OneShotSender&) = delete;
    ~OneShotSender() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        state_->sender_gone = true;
    }
    // Sends the one message (a receiver that is gone is not an error).
    void send(T value) {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        if (!state_->value) state_->value = std::move(value);
    }

  private:
    std::shared_ptr<OneShotState<T>> state_;
};

template <class T>
class OneShotReceiver {
  public:
    explicit OneShotReceiver(std::shared_ptr<OneShotState<T>> state) : state_(std::move(state)) {}
    // Takes the message when it has come.
    Polled<T> poll() {
        std::lock_guard lock(state_->mutex);
        if (state_->value) {
            T value = std::move(*state_->value);
            state_->value.reset();
            state_->sender_gone = true;  // one message only
            return Polled<T>(std::in_place_index<1>, std::move(value));
        }
        if (state_->sender_gone) return SenderGone{};
        return Pending{};
    }

  private:
    std::shared_ptr<OneShotState<T>> state_;
};

template <class T>
std::pair<OneShotSender<T>, OneShotReceiver<T>> one_shot_channel() {
    auto state = std::make_shared<OneShotState<T>>();
    return {OneShotSender<T>(state), OneShotReceiver<T>(state)};
}

}  // namespace calvix::ui::printing
