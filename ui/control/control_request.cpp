// ui/control/control_request.cpp — the request channel and the reply channels.
#include "ui/control/control_request.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace calvix::ui::control {

namespace detail {

// Shared by one sender and one receiver; the fields below are read and written under `mutex`.
// `closed` is never cleared, and true with no `value` means that the reply was taken or never
// sent.
struct ReplySlot {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<ControlReply> value;
    bool closed = false;         // a reply came, or the sender went without one
    bool receiver_gone = false;  // nobody listens: a late reply is dropped
};

struct RequestQueue {
    std::mutex mutex;
    std::deque<ControlRequest> requests;
    bool receiver_gone = false;
};

}  // namespace detail

ReplySender& ReplySender::operator=(ReplySender&& other) noexcept {
    // Without this check, close() would give up the slot that is about to be kept.
    if (this != &other) {
        // A waiter on the old slot is woken now; merely overwriting the pointer would leave it
        // waiting until its timeout.
        close();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

bool ReplySender::send(ControlReply reply) {
    if (!slot_) return false;
    // Emptying the member first makes this sender spent, whether or not the send succeeds: a
    // second send gives false, and the destructor's close() finds nothing to do.
    const auto slot = std::move(slot_);
    {
        std::lock_guard lock(slot->mutex);
        if (slot->receiver_gone || slot->closed) return false;
        slot->value = std::move(reply);
        slot->closed = true;
    }
    // Notified after unlocking, so the woken waiter need not wait for the mutex. The local `slot`
    // keeps the condition variable alive even if the receiver lets go meanwhile.
    slot->ready.notify_one();
    return true;
}

void ReplySender::close() noexcept {
    if (!slot_) return;
    const auto slot = std::move(slot_);
    {
        std::lock_guard lock(slot->mutex);
        slot->closed = true;
    }
    slot->ready.notify_one();
}

ReplyReceiver& ReplyReceiver::operator=(ReplyReceiver&& other) noexcept {
    if (this != &other) {
        release();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

std::optional<ControlReply> ReplyReceiver::wait_for(std::chrono::milliseconds timeout) {
    if (!slot_) return std::nullopt;
    std::unique_lock lock(slot_->mutex);
    // Testing `closed` ignores spurious wake-ups and returns at once for a reply that came
    // earlier. A timeout of 0 just looks.
    slot_->ready.wait_for(lock, timeout, [&] { return slot_->closed; });
    if (!slot_->value) return std::nullopt;
    std::optional<ControlReply> out = std::move(slot_->value);
    // A moved-from optional still counts as holding a value, so without the reset a second call
    // would return an emptied reply.
    slot_->value.reset();
    return out;
}

bool ReplyReceiver::settled() const {
    if (!slot_) return true;
    std::lock_guard lock(slot_->mutex);
    return slot_->closed;
}

void ReplyReceiver::release() noexcept {
    if (!slot_) return;
    // Held here until the lock is let go: when the sender has gone, this is
    // the last hold on the slot, and the lock lives inside it.
    const auto slot = std::move(slot_);
    std::optional<ControlReply> dropped;
    {
        std::lock_guard lock(slot->mutex);
        slot->receiver_gone = true;
        // Moved out so that a large reply is destroyed after the lock is let go.
        dropped = std::move(slot->value);
        slot->value.reset();
    }
}

ReplyChannel make_reply_channel() {
    auto slot = std::make_shared<detail::ReplySlot>();
    // Braced initialisers run left to right, so the sender copies the pointer before the receiver
    // takes it over.
    return {ReplySender(slot), ReplyReceiver(std::move(slot))};
}

bool RequestSender::send(ControlRequest request) const {
    if (!queue_) return false;
    std::lock_guard lock(queue_->mutex);
    // Checked under the lock that release() sets it under, so no request can slip into a queue
    // already emptied. A refused request is destroyed, which closes its reply channel.
    if (queue_->receiver_gone) return false;
    queue_->requests.push_back(std::move(request));
    return true;
}

RequestReceiver& RequestReceiver::operator=(RequestReceiver&& other) noexcept {
    if (this != &other) {
        release();
        queue_ = std::move(other.queue_);
    }
    return *this;
}

std::optional<ControlRequest> RequestReceiver::try_receive() {
    if (!queue_) return std::nullopt;
    std::lock_guard lock(queue_->mutex);
    if (queue_->requests.empty()) return std::nullopt;
    ControlRequest request = std::move(queue_->requests.front());
    queue_->requests.pop_front();
    return request;
}

void RequestReceiver::release() noexcept {
    if (!queue_) return;
    std::deque<ControlRequest> dropped;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->receiver_gone = true;
        // Senders may keep the queue alive after this, so its requests are taken out here and do
        // not linger with their connections waiting.
        dropped.swap(queue_->requests);
    }
    queue_.reset();
    // `dropped` closes each reply channel as it goes, outside the lock.
}

RequestChannel make_request_channel() {
    auto queue = std::make_shared<detail::RequestQueue>();
    return {RequestSender(queue), RequestReceiver(std::move(queue))};
}

}  // namespace calvix::ui::control
