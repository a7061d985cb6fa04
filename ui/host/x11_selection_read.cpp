// ui/host/x11_selection_read.cpp — the reader's side of the X11 clipboard:
// asking the owner for its targets, then for the flavour, taking the answer
// whole or in pieces, within the size and time limits.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "ui/host/selection_text.h"
#include "ui/host/x11_clipboard_impl.h"

namespace calvix::ui {

namespace {

// The window's _NET_WM_PID, or 0.
std::uint32_t window_process(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pid) {
    // The reply is null when the window is gone, and a window without the property answers with
    // format 0, so both end as 0. One 32-bit unit is asked for, hence the test for exactly 4
    // bytes.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::uint32_t value = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    // The value lies inside the reply, so it is copied out before this; free accepts a null reply
    // too.
    std::free(reply);
    return value;
}

std::string too_large(std::size_t limit) {
    // Shifting by 20 turns bytes into MiB: a limit of 67108864 prints as 64.
    return "the clipboard's content is larger than " + std::to_string(limit >> 20) +
           " MB and was not read";
}

}  // namespace

ClipboardHolder X11Clipboard::Impl::holder_of(xcb_window_t owner) {
    if (owner == XCB_NONE) return ClipboardHolder::Nobody;
    // Tested before the process id below, since our own window belongs to this process too.
    if (owner == window) return ClipboardHolder::Us;
    // The server hands each client its own range of ids: a window whose id
    // lies in the range of the window library's connection is made by it.
    const std::uint32_t client_bits = ~xcb_get_setup(connection)->resource_id_mask;
    // The upper bits of an id tell the client. With a mask of 0x001fffff, client_bits is
    // 0xffe00000, and windows 0x02600001 and 0x02600007 both give 0x02600000, so they count as
    // made by one client.
    const std::uint32_t program = program_window;
    if (program != XCB_NONE && (owner & client_bits) == (program & client_bits))
        return ClipboardHolder::ProgramWindow;
    // Covers the time before a program window was named, and owners made by a further connection
    // of this process. An id that could not be read is 0, which getpid never returns.
    if (window_process(connection, owner, atoms[kAtomWmPid]) ==
        static_cast<std::uint32_t>(::getpid()))
        return ClipboardHolder::ProgramWindow;
    return ClipboardHolder::OtherProgram;
}

// Costs a round trip to the server. A null reply, as after a lost connection, counts as no owner,
// so holder_of then says Nobody.
xcb_window_t X11Clipboard::Impl::selection_owner() {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atoms[kAtomClipboard]), nullptr);
    const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    return owner;
}

void X11Clipboard::Impl::take_snapshot(SnapshotJob job) {
    ClipboardSnapshot snapshot;
    snapshot.holder = holder_of(selection_owner());
    if (snapshot.holder != ClipboardHolder::OtherProgram) {
        if (snapshot.holder == ClipboardHolder::Us) {
            if (const std::string* text = offered(atoms[kAtomUtf8String]))
                snapshot.text.content = *text;
            if (const std::string* html = offered(atoms[kAtomHtml])) snapshot.html.content = *html;
        }
        job.done(std::move(snapshot));
        return;
    }
    // The text first, then the HTML, each a read of its own under the
    // read's limits; the answer goes out when both are in.
    auto taken = std::make_shared<std::pair<SnapshotJob, ClipboardSnapshot>>(std::move(job),
                                                                             std::move(snapshot));
    // These callbacks may run long after this function returned, and std::function copies them;
    // the shared pair lets every copy fill the same snapshot.
    start_read(ReadJob{kAtomUtf8String, [this, taken](SelectionRead text) {
                           taken->second.text = std::move(text);
                           const auto html_read = [taken](SelectionRead html) {
                               // start_read hands over the owner's bytes as they came, so the
                               // conversion to UTF-8 happens here, and only when there is content.
                               if (html.content) html.content = selection_text_utf8(*html.content);
                               taken->second.html = std::move(html);
                               taken->first.done(std::move(taken->second));
                           };
                           // An owner that let the text's read fail is not
                           // asked again.
                           const SelectionRead& got = taken->second.text;
                           // No content with an empty refusal means the owner merely lacks text,
                           // so its HTML is still asked for. Once the thread has ended nothing
                           // would answer another read, so the HTML takes the text's refusal at
                           // once.
                           if (ended || (!got.content && !got.refusal.empty()))
                               html_read(SelectionRead{std::nullopt, got.refusal});
                           else
                               start_read(ReadJob{kAtomHtml, html_read});
                       }});
}

// Runs one read at a time, because every answer lands in the same property of our window.
// Depending on the holder, `done` may be called before this returns.
void X11Clipboard::Impl::start_read(ReadJob job) {
    if (read) {
        waiting_reads.push_back(std::move(job));
        return;
    }
    const ClipboardHolder holder = holder_of(selection_owner());
    if (holder == ClipboardHolder::Nobody) {
        job.done(SelectionRead{});
        return;
    }
    if (holder == ClipboardHolder::Us) {
        const std::string* data = offered(atoms[job.target]);
        // Null data leaves content empty and the refusal blank: we own the clipboard but offer no
        // such flavour.
        job.done(SelectionRead{data ? std::optional(*data) : std::nullopt, {}});
        return;
    }
    // The program's other window answers only from the thread that may be
    // waiting for us.
    if (holder == ClipboardHolder::ProgramWindow) {
        job.done(SelectionRead{});
        return;
    }
    // The clock starts here and not when the job was queued, so waiting behind another read costs
    // no time. With the default limits the first step is due after 1500 ms and the whole read
    // after 8000 ms; later steps move only the first of these.
    const auto now = SelectionClock::now();
    read.emplace();
    read->job = std::move(job);
    read->step_deadline = now + limits.step_timeout;
    read->deadline = now + limits.read_timeout;
    // Clears what an earlier read may have left, before the owner is asked to write there.
    xcb_delete_property(connection, window, atoms[kAtomOwnProperty]);
    xcb_convert_selection(connection, window, atoms[kAtomClipboard], atoms[kAtomTargets],
                          atoms[kAtomOwnProperty], XCB_CURRENT_TIME);
}

void X11Clipboard::Impl::finish_read(SelectionRead answer) {
    if (!read) return;
    // `read` must still be set while the callback runs: a read started from inside it, such as a
    // snapshot's HTML after its text, then joins waiting_reads and is started by the loop below.
    // Resetting first would let that new read begin and then be lost.
    read->job.done(std::move(answer));
    read.reset();
    xcb_delete_property(connection, window, atoms[kAtomOwnProperty]);
    // A waiting read may be answered on the spot and leave `read` empty, so the loop goes on until
    // one is really under way or none is left.
    while (!read && !waiting_reads.empty()) {
        ReadJob next = std::move(waiting_reads.front());
        waiting_reads.pop_front();
        start_read(std::move(next));
    }
}

void X11Clipboard::Impl::selection_arrived(const xcb_selection_notify_event_t& notify) {
    // While pieces are gathered, progress comes from property events alone, so a SelectionNotify
    // is ignored then.
    if (!read || read->step == ReadStep::Pieces || notify.requestor != window ||
        notify.selection != atoms[kAtomClipboard])
        return;
    if (notify.property == XCB_NONE) {
        // The owner refused: it does not have the flavour.
        finish_read(SelectionRead{});
        return;
    }
    // Deleting the property as it is read asks an owner that answers in
    // pieces for the first one.
    const std::uint32_t longest = static_cast<std::uint32_t>(
        std::min<std::size_t>(limits.max_read_bytes / 4 + 1, UINT32_MAX / 4));
    // Lengths count 4-byte units, and one extra unit is asked for so that excess shows: for 64 MiB
    // that is 16777217 units, 4 bytes past the limit. The server deletes the property only if
    // nothing remains unread.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 1, window, notify.property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, longest),
                               nullptr);
    if (!reply) {
        finish_read(SelectionRead{std::nullopt, "the clipboard's answer could not be read"});
        return;
    }
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply));
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
    const xcb_atom_t type = reply->type;
    const bool more = reply->bytes_after > 0;
    const std::string bytes(value, length);
    std::free(reply);
    const auto now = SelectionClock::now();
    if (type == atoms[kAtomIncr]) {
        // The announced size only allows an early refusal; a missing one stays 0, and
        // piece_arrived counts the real bytes anyway.
        std::uint32_t announced = 0;
        if (bytes.size() >= 4) std::memcpy(&announced, bytes.data(), 4);
        if (announced > limits.max_read_bytes) {
            finish_read(SelectionRead{std::nullopt, too_large(limits.max_read_bytes)});
            return;
        }
        // A target list may come in pieces as well, so the interrupted step is remembered and
        // answer_arrived can resume it.
        read->pieces_of = read->step;
        read->step = ReadStep::Pieces;
        read->bytes.clear();
        read->step_deadline = now + limits.step_timeout;
        return;
    }
    if (more || bytes.size() > limits.max_read_bytes) {
        finish_read(SelectionRead{std::nullopt, too_large(limits.max_read_bytes)});
        return;
    }
    answer_arrived(bytes);
}

void X11Clipboard::Impl::answer_arrived(const std::string& bytes) {
    if (read->step == ReadStep::Content) {
        finish_read(SelectionRead{bytes, {}});
        return;
    }
    // The targets: ask for the flavour when the owner has it.
    const xcb_atom_t wanted = atoms[read->job.target];
    bool listed = false;
    // Atoms are 4 bytes each, and a shorter tail is skipped: of 10 bytes, those at 0 and 4 are
    // compared. The copy avoids reading an atom from unaligned memory.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        xcb_atom_t atom = XCB_NONE;
        std::memcpy(&atom, bytes.data() + i, 4);
        listed = listed || atom == wanted;
    }
    if (!listed) {
        finish_read(SelectionRead{});
        return;
    }
    // The next SelectionNotify is then taken as content, not as another target list. The step gets
    // fresh time while the read's overall deadline stays.
    read->step = ReadStep::Content;
    read->step_deadline = SelectionClock::now() + limits.step_timeout;
    xcb_convert_selection(connection, window, atoms[kAtomClipboard], wanted,
                          atoms[kAtomOwnProperty], XCB_CURRENT_TIME);
}

void X11Clipboard::Impl::piece_arrived(const xcb_property_notify_event_t& notify) {
    // Our own deletions raise property events too, so only new values count. The event for the
    // INCR property itself comes before its SelectionNotify, when the step is not yet Pieces, and
    // is skipped here.
    if (!read || read->step != ReadStep::Pieces || notify.atom != atoms[kAtomOwnProperty] ||
        notify.state != XCB_PROPERTY_NEW_VALUE)
        return;
    // Cannot wrap below zero, since a piece larger than the room left is never appended. With a
    // limit of 10 and 8 bytes held, room is 2 and one unit is fetched, so a 3-byte piece is seen
    // and refused.
    const std::size_t room = limits.max_read_bytes - read->bytes.size();
    const std::uint32_t longest =
        static_cast<std::uint32_t>(std::min<std::size_t>(room / 4 + 1, UINT32_MAX / 4));
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 1, window, notify.atom, XCB_GET_PROPERTY_TYPE_ANY, 0, longest),
        nullptr);
    if (!reply) {
        finish_read(SelectionRead{std::nullopt, "the clipboard's answer could not be read"});
        return;
    }
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
    const bool more = reply->bytes_after > 0;
    if (length > room || more) {
        std::free(reply);
        finish_read(SelectionRead{std::nullopt, too_large(limits.max_read_bytes)});
        return;
    }
    read->bytes.append(static_cast<const char*>(xcb_get_property_value(reply)), length);
    std::free(reply);
    if (length == 0) {
        // The empty piece ends the transfer.
        const std::string bytes = std::move(read->bytes);
        // Back to Targets or Content, so that answer_arrived treats the gathered bytes like an
        // answer that came whole.
        read->step = read->pieces_of;
        answer_arrived(bytes);
        return;
    }
    read->step_deadline = SelectionClock::now() + limits.step_timeout;
}

}  // namespace calvix::ui
