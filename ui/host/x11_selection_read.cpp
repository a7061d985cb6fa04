// ui/host/x11_selection_read.cpp — the reader's side of the X11 clipboard:
// asking the owner for its targets, then for the flavour, taking the answer
// whole or in pieces, within the size and time limits.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "ui/host/x11_clipboard_impl.h"

namespace calvix::ui {

namespace {

// The window's _NET_WM_PID, or 0.
std::uint32_t window_process(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pid) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::uint32_t value = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

std::string too_large(std::size_t limit) {
    return "the clipboard's content is larger than " + std::to_string(limit >> 20) +
           " MB and was not read";
}

}  // namespace

void X11Clipboard::Impl::start_read(ReadJob job) {
    if (read) {
        waiting_reads.push_back(std::move(job));
        return;
    }
    const xcb_atom_t clipboard = atoms[kAtomClipboard];
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const xcb_window_t owner = reply ? reply->owner : XCB_NONE;
    std::free(reply);
    if (owner == XCB_NONE) {
        job.done.set_value(SelectionRead{});
        return;
    }
    if (owner == window) {
        const std::string* data = offered(atoms[job.target]);
        job.done.set_value(SelectionRead{data ? std::optional(*data) : std::nullopt, {}});
        return;
    }
    // Another window of this program (the window library's, holding plain
    // text) answers only from the thread that is now waiting for us.
    if (window_process(connection, owner, atoms[kAtomWmPid]) ==
        static_cast<std::uint32_t>(::getpid())) {
        job.done.set_value(SelectionRead{});
        return;
    }
    const auto now = SelectionClock::now();
    read.emplace();
    read->job = std::move(job);
    read->step_deadline = now + limits.step_timeout;
    read->deadline = now + limits.read_timeout;
    xcb_delete_property(connection, window, atoms[kAtomOwnProperty]);
    xcb_convert_selection(connection, window, clipboard, atoms[kAtomTargets],
                          atoms[kAtomOwnProperty], XCB_CURRENT_TIME);
}

void X11Clipboard::Impl::finish_read(SelectionRead answer) {
    if (!read) return;
    read->job.done.set_value(std::move(answer));
    read.reset();
    xcb_delete_property(connection, window, atoms[kAtomOwnProperty]);
    while (!read && !waiting_reads.empty()) {
        ReadJob next = std::move(waiting_reads.front());
        waiting_reads.pop_front();
        start_read(std::move(next));
    }
}

void X11Clipboard::Impl::selection_arrived(const xcb_selection_notify_event_t& notify) {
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
        std::uint32_t announced = 0;
        if (bytes.size() >= 4) std::memcpy(&announced, bytes.data(), 4);
        if (announced > limits.max_read_bytes) {
            finish_read(SelectionRead{std::nullopt, too_large(limits.max_read_bytes)});
            return;
        }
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
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        xcb_atom_t atom = XCB_NONE;
        std::memcpy(&atom, bytes.data() + i, 4);
        listed = listed || atom == wanted;
    }
    if (!listed) {
        finish_read(SelectionRead{});
        return;
    }
    read->step = ReadStep::Content;
    read->step_deadline = SelectionClock::now() + limits.step_timeout;
    xcb_convert_selection(connection, window, atoms[kAtomClipboard], wanted,
                          atoms[kAtomOwnProperty], XCB_CURRENT_TIME);
}

void X11Clipboard::Impl::piece_arrived(const xcb_property_notify_event_t& notify) {
    if (!read || read->step != ReadStep::Pieces || notify.atom != atoms[kAtomOwnProperty] ||
        notify.state != XCB_PROPERTY_NEW_VALUE)
        return;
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
        read->step = read->pieces_of;
        answer_arrived(bytes);
        return;
    }
    read->step_deadline = SelectionClock::now() + limits.step_timeout;
}

}  // namespace calvix::ui
