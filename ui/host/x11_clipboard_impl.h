// ui/host/x11_clipboard_impl.h — the X11 clipboard's state, shared by its
// thread loop (x11_clipboard.cpp), the owner's side that answers other
// programs (x11_selection_serve.cpp) and the reader's side
// (x11_selection_read.cpp). Everything but the job queue belongs to the
// thread.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "ui/host/x11_clipboard.h"
#include "ui/host/x11_selection_notify.h"

namespace calvix::ui {

using SelectionClock = std::chrono::steady_clock;

enum SelectionAtom : std::size_t {
    kAtomClipboard,
    kAtomTargets,
    kAtomUtf8String,
    kAtomTextPlainUtf8,
    kAtomText,
    kAtomHtml,
    kAtomIncr,
    kAtomWmPid,
    // The property of our window that owners write their answers into.
    kAtomOwnProperty,
    kSelectionAtomCount
};

// What we offer while we own the clipboard; transfers under way keep their
// bytes even when the offer changes.
struct SelectionOffer {
    std::shared_ptr<const std::string> html, text;
};

// A large answer handed to a reader in pieces: each piece is written when the
// reader deleted the one before.
struct OutgoingTransfer {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    std::shared_ptr<const std::string> data;
    std::size_t offset = 0;
    // The closing empty piece has been written.
    bool closed = false;
    SelectionClock::time_point deadline;
};

struct OfferJob {
    SelectionOffer offer;
    std::promise<std::optional<std::string>> done;
};

// One flavour's read; `done` runs on the thread with its answer.
struct ReadJob {
    SelectionAtom target = kAtomHtml;
    std::function<void(SelectionRead)> done;
};

struct SnapshotJob {
    std::function<void(ClipboardSnapshot)> done;
};

using SelectionJob = std::variant<OfferJob, ReadJob, SnapshotJob>;

enum class ReadStep { Targets, Content, Pieces };

// The read under way: asked for the targets, then for the content, which may
// come in pieces.
struct ActiveRead {
    ReadJob job;
    ReadStep step = ReadStep::Targets;
    // What the pieces being gathered answer.
    ReadStep pieces_of = ReadStep::Content;
    std::string bytes;
    SelectionClock::time_point step_deadline, deadline;
};

struct X11Clipboard::Impl {
    X11ClipboardLimits limits;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t atoms[kSelectionAtomCount] = {};
    std::size_t piece_bytes = 0;

    std::thread thread;
    int wake[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    // Set by the thread when it ended (the connection lost or stopping);
    // jobs posted after that are answered at once.
    std::atomic<bool> ended{false};
    // A window of the program's other connection (recognise_program_window),
    // or none.
    std::atomic<std::uint32_t> program_window{XCB_NONE};
    std::mutex jobs_mutex;
    std::deque<SelectionJob> jobs;

    // The thread's own.
    std::optional<SelectionOffer> owned;
    std::vector<OutgoingTransfer> transfers;
    std::optional<ActiveRead> read;
    std::deque<ReadJob> waiting_reads;

    ~Impl();
    void post(SelectionJob job);
    void run();
    void handle_event(const xcb_generic_event_t& event);
    // Runs one step of the thread's work: memory running out fails the read
    // under way with a message instead of ending the program.
    template <class Step>
    void guarded(Step&& step);
    void fail_everything(const std::string& reason);
    // Answers a job that will not run.
    static void answer_unread(SelectionJob& job, const std::string& reason);

    // The owner's side.
    void take_offer(OfferJob job);
    void answer_request(const xcb_selection_request_event_t& request);
    void lose_selection(const xcb_selection_clear_event_t& clear);
    void next_piece(const xcb_property_notify_event_t& notify);
    const std::string* offered(xcb_atom_t target) const;

    // The reader's side.
    xcb_window_t selection_owner();
    ClipboardHolder holder_of(xcb_window_t owner);
    void take_snapshot(SnapshotJob job);
    void start_read(ReadJob job);
    void selection_arrived(const xcb_selection_notify_event_t& notify);
    void piece_arrived(const xcb_property_notify_event_t& notify);
    void answer_arrived(const std::string& bytes);
    void finish_read(SelectionRead answer);

    // Time limits of both sides; the milliseconds until the next one.
    int expire(SelectionClock::time_point now);
};

}  // namespace calvix::ui
