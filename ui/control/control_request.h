// ui/control/control_request.h — ControlRequest: one agent request on its way
// from a connection thread to the UI thread, the channel that carries the
// requests, and each request's own one-reply channel.
//
// The connection threads ("control-conn") and the UI thread share nothing
// else: the request channel (many senders, one receiver), the reply channel of
// each request (one value, one waiter) and the request's state byte. The
// state moves from Queued to Started (UI thread) or to Abandoned (connection
// thread, when its wait ran out) only by compare-and-swap, so exactly one side
// wins and an abandoned request is never performed.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ui/control/reply_line.h"

namespace calvix::ui::control {

enum class ControlRequestState : std::uint8_t { Queued = 0, Started = 1, Abandoned = 2 };

// The state byte both sides share.
class RequestStateCell {
  public:
    ControlRequestState load() const noexcept { return state_.load(std::memory_order_acquire); }
    // Queued → Started; false when the connection abandoned the request.
    bool try_start() noexcept { return move_from_queued(ControlRequestState::Started); }
    // Queued → Abandoned; false when the UI thread had started it.
    bool try_abandon() noexcept { return move_from_queued(ControlRequestState::Abandoned); }
    // Set by the UI thread while the request waits for a file picker to
    // answer: the UI is drawing and will take the request once the picker
    // is done, however long a person takes to choose, so the connection's
    // wait does not run out meanwhile.
    void set_waiting_for_picker(bool waiting) noexcept {
        waiting_for_picker_.store(waiting, std::memory_order_release);
    }
    bool waiting_for_picker() const noexcept {
        return waiting_for_picker_.load(std::memory_order_acquire);
    }

    // Set by the UI thread on a started request that it carries out over
    // frames under a time limit of its own (a macro run): the latest its
    // run ends, so that the connection waits for the reply that long.
    void set_runs_until(std::chrono::steady_clock::time_point end) noexcept {
        runs_until_.store(std::max<std::int64_t>(end.time_since_epoch().count(), 1),
                          std::memory_order_release);
    }
    std::optional<std::chrono::steady_clock::time_point> runs_until() const noexcept {
        const std::int64_t ticks = runs_until_.load(std::memory_order_acquire);
        if (ticks == 0) return std::nullopt;
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks));
    }

  private:
    bool move_from_queued(ControlRequestState to) noexcept {
        ControlRequestState expected = ControlRequestState::Queued;
        return state_.compare_exchange_strong(expected, to, std::memory_order_acq_rel);
    }
    std::atomic<ControlRequestState> state_{ControlRequestState::Queued};
    std::atomic<std::int64_t> runs_until_{0};  // steady-clock ticks; 0 when unset
    std::atomic<bool> waiting_for_picker_{false};
};

namespace detail {
struct ReplySlot;
struct RequestQueue;
}  // namespace detail

// The sending end of a request's reply channel. Sends at most one value;
// dropping it unsent closes the channel, so the waiter stops waiting.
class ReplySender {
  public:
    ReplySender() = default;
    explicit ReplySender(std::shared_ptr<detail::ReplySlot> slot) noexcept
        : slot_(std::move(slot)) {}
    ReplySender(ReplySender&&) noexcept = default;
    ReplySender& operator=(ReplySender&& other) noexcept;
    ReplySender(const ReplySender&) = delete;
    ReplySender& operator=(const ReplySender&) = delete;
    ~ReplySender() { close(); }

    // Sends the reply and closes the channel; false (the value dropped) when
    // the waiter has gone or a reply was sent before. Never blocks for long.
    bool send(ControlReply reply);
    // Closes the channel without a reply.
    void close() noexcept;
    bool is_open() const noexcept { return slot_ != nullptr; }

  private:
    std::shared_ptr<detail::ReplySlot> slot_;
};

// The receiving end, held by the connection thread.
class ReplyReceiver {
  public:
    ReplyReceiver() = default;
    explicit ReplyReceiver(std::shared_ptr<detail::ReplySlot> slot) noexcept
        : slot_(std::move(slot)) {}
    ReplyReceiver(ReplyReceiver&&) noexcept = default;
    ReplyReceiver& operator=(ReplyReceiver&& other) noexcept;
    ReplyReceiver(const ReplyReceiver&) = delete;
    ReplyReceiver& operator=(const ReplyReceiver&) = delete;
    ~ReplyReceiver() { release(); }

    // The reply, or none when `timeout` passed or the sender closed unsent.
    std::optional<ControlReply> wait_for(std::chrono::milliseconds timeout);
    // A reply came (and may have been taken) or the sender went without one:
    // no reply will come any more.
    bool settled() const;

  private:
    void release() noexcept;
    std::shared_ptr<detail::ReplySlot> slot_;
};

struct ReplyChannel {
    ReplySender sender;
    ReplyReceiver receiver;
};
ReplyChannel make_reply_channel();

struct ControlRequest {
    std::string method;
    nlohmann::json params;  // an empty object when the request had none
    ReplySender reply;
    std::shared_ptr<RequestStateCell> state;
};

// A sending end of the request channel; copies share the channel.
class RequestSender {
  public:
    RequestSender() = default;
    explicit RequestSender(std::shared_ptr<detail::RequestQueue> queue) noexcept
        : queue_(std::move(queue)) {}
    // False (the request dropped) when the receiving end is gone.
    bool send(ControlRequest request) const;

  private:
    std::shared_ptr<detail::RequestQueue> queue_;
};

// The one receiving end, kept by the App. Dropping it drops the requests
// still queued (their connections stop waiting) and refuses later sends.
class RequestReceiver {
  public:
    RequestReceiver() = default;
    explicit RequestReceiver(std::shared_ptr<detail::RequestQueue> queue) noexcept
        : queue_(std::move(queue)) {}
    RequestReceiver(RequestReceiver&&) noexcept = default;
    RequestReceiver& operator=(RequestReceiver&& other) noexcept;
    RequestReceiver(const RequestReceiver&) = delete;
    RequestReceiver& operator=(const RequestReceiver&) = delete;
    ~RequestReceiver() { release(); }

    // The oldest queued request, without waiting.
    std::optional<ControlRequest> try_receive();

  private:
    void release() noexcept;
    std::shared_ptr<detail::RequestQueue> queue_;
};

struct RequestChannel {
    RequestSender sender;
    RequestReceiver receiver;
};
RequestChannel make_request_channel();

}  // namespace calvix::ui::control
