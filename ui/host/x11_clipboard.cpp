// ui/host/x11_clipboard.cpp — the X11 clipboard's connection, its thread
// loop and the interface thread's calls.
#include "ui/host/x11_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <system_error>

#include "ui/host/selection_text.h"
#include "ui/host/x11_clipboard_impl.h"

namespace calvix::ui {

namespace {

// The position of each name is the index its atom gets in `atoms`, so a new or moved entry must
// keep step with the indices the rest of the code uses, such as kAtomHtml.
constexpr const char* kSelectionAtomNames[kSelectionAtomCount] = {
    "CLIPBOARD", "TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "TEXT",
    "text/html", "INCR",    "_NET_WM_PID", "TESSARY_SELECTION"};

// Used when the limits ask for 0 bytes; connect still lowers it to what one request can carry.
constexpr std::size_t kDefaultPieceBytes = std::size_t{256} << 10;
// Room for the request's own header within the server's request limit.
constexpr std::size_t kRequestHeaderBytes = 64;
// The thread looks at its time limits at least this often.
constexpr int kLongestSleepMs = 1000;

constexpr std::string_view kConnectionLost = "the connection to the X display was lost";
constexpr std::string_view kNoMemory = "there is not enough memory for the clipboard's content";

// All requests go out before the first reply is awaited, so the names cost about one round trip
// instead of one each. A missing reply does not end the second loop: the remaining replies are
// still collected and freed, and the result is false.
bool intern_atoms(xcb_connection_t* connection, xcb_atom_t (&atoms)[kSelectionAtomCount]) {
    xcb_intern_atom_cookie_t cookies[kSelectionAtomCount];
    for (std::size_t i = 0; i < kSelectionAtomCount; ++i) {
        const std::string_view name = kSelectionAtomNames[i];
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    }
    bool all = true;
    for (std::size_t i = 0; i < kSelectionAtomCount; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        all = all && reply;
        atoms[i] = reply ? reply->atom : XCB_NONE;
        std::free(reply);
    }
    return all;
}

// Counts `number` down while walking the screens: for 1, the first pass lowers it to 0 and the
// second returns that screen. A number past the last screen gives null.
xcb_screen_t* screen_of(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem; --number, xcb_screen_next(&it))
        if (number == 0) return it.data;
    return nullptr;
}

}  // namespace

// The thread must be joined before anything else goes, since it uses the connection, the window
// and the pipe. The byte ends a poll in progress, so the join need not wait out the sleep. Without
// a running thread, as when connect fails half-way, only the clean-up happens.
X11Clipboard::Impl::~Impl() {
    if (thread.joinable()) {
        stopping = true;
        const char byte = 0;
        (void)!::write(wake[1], &byte, 1);
        thread.join();
    }
    fail_everything("the clipboard was closed");
    if (connection) {
        if (window != XCB_NONE) xcb_destroy_window(connection, window);
        xcb_disconnect(connection);
    }
    for (const int fd : wake)
        if (fd >= 0) ::close(fd);
}

// The job is queued before the byte is written, both under the lock, so whoever reads the byte
// finds the job. A full pipe may refuse the byte without harm, as the unread ones already wake the
// poll.
void X11Clipboard::Impl::post(SelectionJob job) {
    {
        const std::lock_guard lock(jobs_mutex);
        if (!ended) {
            jobs.push_back(std::move(job));
            const char byte = 0;
            (void)!::write(wake[1], &byte, 1);
            return;
        }
    }
    // Reached with the lock released, because a callback run here may post again. It runs on the
    // posting thread.
    answer_unread(job, std::string(kConnectionLost));
}

void X11Clipboard::Impl::answer_unread(SelectionJob& job, const std::string& reason) {
    if (auto* offer = std::get_if<OfferJob>(&job))
        offer->done.set_value(reason);
    else if (auto* reading = std::get_if<ReadJob>(&job))
        reading->done(SelectionRead{std::nullopt, reason});
    else
        std::get<SnapshotJob>(job).done(ClipboardSnapshot{
            ClipboardHolder::Nobody, {std::nullopt, reason}, {std::nullopt, reason}});
}

// Answers whatever is still open, once the loop has ended. Setting `ended` and emptying the queue
// under one lock leaves no gap: a job is either in `left` or refused by post. A second call, from
// the destructor after run has made its own, finds nothing left to answer.
void X11Clipboard::Impl::fail_everything(const std::string& reason) {
    std::deque<SelectionJob> left;
    {
        const std::lock_guard lock(jobs_mutex);
        ended = true;
        left.swap(jobs);
    }
    // Queued reads line up behind those already waiting, so reads are answered in order after the
    // current one.
    for (SelectionJob& job : left) {
        if (auto* reading = std::get_if<ReadJob>(&job))
            waiting_reads.push_back(std::move(*reading));
        else
            answer_unread(job, reason);
    }
    if (read) {
        // The job is taken out and `read` cleared first, so the callback already sees no read in
        // progress.
        ReadJob job = std::move(read->job);
        read.reset();
        job.done(SelectionRead{std::nullopt, reason});
    }
    // A paste's read of its second flavour may join the queue meanwhile.
    while (!waiting_reads.empty()) {
        ReadJob job = std::move(waiting_reads.front());
        waiting_reads.pop_front();
        job.done(SelectionRead{std::nullopt, reason});
    }
}

void X11Clipboard::Impl::handle_event(const xcb_generic_event_t& event) {
    // The top bit only marks events sent by another client, as a selection's owner does with its
    // notify, so it is masked off. Errors have type 0 and fall to the default.
    switch (event.response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            answer_request(reinterpret_cast<const xcb_selection_request_event_t&>(event));
            break;
        case XCB_SELECTION_CLEAR:
            lose_selection(reinterpret_cast<const xcb_selection_clear_event_t&>(event));
            break;
        case XCB_SELECTION_NOTIFY:
            selection_arrived(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            // A change on our own window concerns content coming in; one on another window
            // concerns a transfer going out to that reader.
            if (notify.window == window)
                piece_arrived(notify);
            else
                next_piece(notify);
            break;
        }
        default:
            // Errors of requests to readers' windows that went away
            // meanwhile: their transfers end by their time limits.
            break;
    }
}

// Wraps each job and event on its own, so running out of memory costs that step and not the whole
// thread.
template <class Step>
void X11Clipboard::Impl::guarded(Step&& step) {
    try {
        step();
    } catch (const std::bad_alloc&) {
        // A job dropped here answers its caller through its broken promise
        // (a paste's read, through the time limit its caller keeps).
        finish_read(SelectionRead{std::nullopt, std::string(kNoMemory)});
    }
}

void X11Clipboard::Impl::run() {
    pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {wake[0], POLLIN, 0}};
    while (!stopping) {
        std::deque<SelectionJob> taken;
        {
            // Swapping the queue out keeps the lock short: the jobs run without it, and post does
            // not wait for the X server.
            const std::lock_guard lock(jobs_mutex);
            taken.swap(jobs);
        }
        for (SelectionJob& job : taken)
            guarded([&] {
                if (auto* offer = std::get_if<OfferJob>(&job))
                    take_offer(std::move(*offer));
                else if (auto* reading = std::get_if<ReadJob>(&job))
                    start_read(std::move(*reading));
                else
                    take_snapshot(std::move(std::get<SnapshotJob>(job)));
            });
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            guarded([&] { handle_event(*event); });
            std::free(event);
        }
        const int sleep_ms = std::min(expire(SelectionClock::now()), kLongestSleepMs);
        // What the steps above asked of the server goes out before the sleep.
        xcb_flush(connection);
        // Leaving the loop here, with `stopping` unset, makes the final answers name the lost
        // connection.
        if (xcb_connection_has_error(connection)) break;
        // A reply waited for above may have queued events that the socket
        // no longer shows.
        if (xcb_generic_event_t* queued = xcb_poll_for_queued_event(connection)) {
            guarded([&] { handle_event(*queued); });
            std::free(queued);
            continue;
        }
        {
            // A job posted after this check has also written its byte, so the poll below returns
            // at once instead of sleeping over it.
            const std::lock_guard lock(jobs_mutex);
            if (!jobs.empty()) continue;
        }
        ::poll(fds, 2, sleep_ms);
        char drain[64];
        // The pipe does not block, so the loop ends when it is empty. Several bytes may stand for
        // several jobs; the next swap takes them all.
        while (::read(wake[0], drain, sizeof drain) > 0) {
        }
    }
    fail_everything(std::string(stopping ? "the clipboard was closed" : kConnectionLost));
}

// Ends what has run out of time and returns the milliseconds until the next limit, at most
// kLongestSleepMs. With a step deadline 250 ms away and nothing nearer, it returns 250.
int X11Clipboard::Impl::expire(SelectionClock::time_point now) {
    auto next = now + std::chrono::milliseconds(kLongestSleepMs);
    if (read) {
        if (now >= read->step_deadline || now >= read->deadline) {
            // When both limits have passed, the message names the one for the whole read.
            const bool whole = now >= read->deadline;
            const auto limit = whole ? limits.read_timeout : limits.step_timeout;
            finish_read(SelectionRead{std::nullopt,
                                      "the program holding the clipboard did not answer within " +
                                          std::to_string(limit.count()) + " ms"});
        }
        // Tested again, because finish_read may have changed `read`.
        if (read) next = std::min({next, read->step_deadline, read->deadline});
    }
    // A reader that stopped fetching loses its transfer, and its window's events are no longer
    // asked for.
    std::erase_if(transfers, [&](const OutgoingTransfer& t) {
        if (now < t.deadline) return false;
        const std::uint32_t no_events = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection, t.requestor, XCB_CW_EVENT_MASK, &no_events);
        return true;
    });
    for (const OutgoingTransfer& t : transfers) next = std::min(next, t.deadline);
    // Rounded up, so 0.4 ms left gives 1 and not a run of zero sleeps. The floor of 0 matters
    // because poll takes a negative time as no limit.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    return static_cast<int>(std::max<decltype(wait)>(wait, 0));
}

X11Clipboard::X11Clipboard(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// unique_ptr needs the complete Impl to delete it; ~Impl then stops the thread.
X11Clipboard::~X11Clipboard() = default;

Expected<std::unique_ptr<X11Clipboard>, std::string> X11Clipboard::connect(
    const char* display, X11ClipboardLimits limits) {
    // Only a null `display` falls back to DISPLAY; an empty one is refused like an unset variable.
    const char* name = display ? display : std::getenv("DISPLAY");
    if (!name || !*name) return std::unexpected(std::string("no X display is set (DISPLAY)"));
    auto impl = std::make_unique<Impl>();
    impl->limits = limits;
    int screen_number = 0;
    impl->connection = xcb_connect(name, &screen_number);
    // xcb_connect returns an object even on failure, and it must still be disconnected; ~Impl does
    // that on each early return.
    if (xcb_connection_has_error(impl->connection))
        return std::unexpected("cannot connect to the X display " + std::string(name));
    xcb_screen_t* screen = screen_of(impl->connection, screen_number);
    if (!screen || !intern_atoms(impl->connection, impl->atoms))
        return std::unexpected("the X display " + std::string(name) + " did not answer");
    impl->window = xcb_generate_id(impl->connection);
    // Property changes on this window are what handle_event passes to piece_arrived.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(impl->connection, XCB_COPY_FROM_PARENT, impl->window, screen->root, 0, 0, 1,
                      1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK,
                      &events);
    // The server states its limit in units of 4 bytes: 65535 gives 262140, so the cap is 262076
    // and the default piece of 262144 shrinks to it. The comparison keeps the unsigned subtraction
    // from wrapping on a tiny or zero limit.
    const std::size_t request_bytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(impl->connection)) * 4;
    const std::size_t cap = request_bytes > 2 * kRequestHeaderBytes
                                ? request_bytes - kRequestHeaderBytes
                                : kRequestHeaderBytes;
    impl->piece_bytes = std::min(limits.piece_bytes ? limits.piece_bytes : kDefaultPieceBytes, cap);
    xcb_flush(impl->connection);
    if (::pipe2(impl->wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return std::unexpected(std::string("cannot make the clipboard thread's wake-up pipe"));
    // The thread starts last, when the fields it uses are set. The pointer stays valid as the
    // unique_ptr moves on, since the Impl itself does not move, and ~Impl joins the thread.
    Impl* raw = impl.get();
    try {
        impl->thread = std::thread([raw] { raw->run(); });
    } catch (const std::system_error& e) {
        return std::unexpected("cannot start the clipboard's thread: " + std::string(e.what()));
    }
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::move(impl)));
}

// Blocks the caller for at most the step limit. Running out of time does not withdraw the job: the
// thread may still take the offer afterwards.
std::optional<std::string> X11Clipboard::offer(std::string html, std::string text) {
    OfferJob job{SelectionOffer{std::make_shared<const std::string>(std::move(html)),
                                std::make_shared<const std::string>(std::move(text))},
                 {}};
    std::future<std::optional<std::string>> done = job.done.get_future();
    impl_->post(std::move(job));
    if (done.wait_for(impl_->limits.step_timeout) != std::future_status::ready)
        return std::string("the X display did not answer in time");
    try {
        return done.get();
    } catch (const std::future_error&) {
        return std::string(kNoMemory);
    }
}

namespace {

SelectionRead read_flavour(X11Clipboard::Impl& impl, SelectionAtom target) {
    // Shared because std::function needs a copyable callable and a promise cannot be copied. It
    // also lets an answer that comes after the caller gave up land somewhere valid.
    auto answer = std::make_shared<std::promise<SelectionRead>>();
    std::future<SelectionRead> done = answer->get_future();
    impl.post(
        ReadJob{target, [answer](SelectionRead read) { answer->set_value(std::move(read)); }});
    // The thread keeps to the read's own limit; this one only guards against
    // a thread that stopped answering.
    if (done.wait_for(impl.limits.read_timeout + impl.limits.step_timeout) !=
        std::future_status::ready)
        return SelectionRead{std::nullopt, "the clipboard did not answer in time"};
    try {
        return done.get();
    } catch (const std::future_error&) {
        return SelectionRead{std::nullopt, std::string(kNoMemory)};
    }
}

}  // namespace

SelectionRead X11Clipboard::read_html() {
    SelectionRead read = read_flavour(*impl_, kAtomHtml);
    // Only content that arrived is converted; a failed read keeps its reason. read_text asks for
    // UTF-8 outright and skips this step.
    if (read.content) read.content = selection_text_utf8(*read.content);
    return read;
}

SelectionRead X11Clipboard::read_text() {
    return read_flavour(*impl_, kAtomUtf8String);
}

// Returns without waiting for the answer. If the thread's loop has already ended, `done` is called
// with the reason before this returns, on the caller's thread.
void X11Clipboard::read_for_paste(std::function<void(ClipboardSnapshot)> done) {
    impl_->post(SnapshotJob{std::move(done)});
}

void X11Clipboard::recognise_program_window(std::uint32_t window) {
    impl_->program_window = window;
}

}  // namespace calvix::ui
