// ui/host/x11_selection_serve.cpp — the owner's side of the X11 clipboard:
// taking the selection, answering other programs' requests for its targets,
// its HTML and its text, and handing large answers over in pieces.
#include <algorithm>
#include <cstdlib>

#include "ui/host/x11_clipboard_impl.h"

namespace calvix::ui {

void X11Clipboard::Impl::take_offer(OfferJob job) {
    // Replaces the former offer at once; transfers under way hold their own pointers to the old
    // bytes.
    owned = std::move(job.offer);
    const xcb_atom_t clipboard = atoms[kAtomClipboard];
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    // Taking a selection has no reply, and the server may leave the owner unchanged, so asking who
    // owns it is the way to learn the outcome. A null reply counts as failure.
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const bool ours = reply && reply->owner == window;
    std::free(reply);
    if (ours) {
        job.done.set_value(std::nullopt);
        return;
    }
    // Without the selection no offer may remain, or answer_request and offered would go on serving
    // it.
    owned.reset();
    job.done.set_value(std::string(xcb_connection_has_error(connection)
                                       ? "the connection to the X display was lost"
                                       : "another program holds the clipboard"));
}

void X11Clipboard::Impl::lose_selection(const xcb_selection_clear_event_t& clear) {
    if (clear.selection == atoms[kAtomClipboard] && clear.owner == window) owned.reset();
}

// The string belongs to the offer, so the pointer holds only until `owned` changes. Null means no
// offer, a flavour missing from it, or a target that is not content, TARGETS included.
const std::string* X11Clipboard::Impl::offered(xcb_atom_t target) const {
    if (!owned) return nullptr;
    if (target == atoms[kAtomHtml]) return owned->html.get();
    if (target == atoms[kAtomUtf8String] || target == atoms[kAtomTextPlainUtf8] ||
        target == atoms[kAtomText])
        return owned->text.get();
    return nullptr;
}

void X11Clipboard::Impl::answer_request(const xcb_selection_request_event_t& request) {
    // A reader of the old convention names no property: the target is used.
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    bool answered = false;
    if (request.selection == atoms[kAtomClipboard] && owned) {
        if (request.target == atoms[kAtomTargets]) {
            const xcb_atom_t targets[] = {atoms[kAtomTargets], atoms[kAtomHtml],
                                          atoms[kAtomUtf8String], atoms[kAtomTextPlainUtf8],
                                          atoms[kAtomText]};
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, std::size(targets), targets);
            answered = true;
        } else if (const std::string* data = offered(request.target)) {
            // TEXT is answered as UTF-8 text.
            const xcb_atom_t type =
                request.target == atoms[kAtomText] ? atoms[kAtomUtf8String] : request.target;
            // Shares ownership of the bytes, so a transfer can outlast the offer it began from.
            const auto shared = request.target == atoms[kAtomHtml] ? owned->html : owned->text;
            // Content of exactly piece_bytes still goes whole. When it is larger and no transfer
            // slot is free, `answered` stays false and the reader gets a refusal.
            if (data->size() <= piece_bytes) {
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                    type, 8, static_cast<std::uint32_t>(data->size()),
                                    data->data());
                answered = true;
            } else if (transfers.size() < limits.max_transfers && data->size() <= UINT32_MAX) {
                // In pieces: the reader deletes the INCR property to ask
                // for the first one.
                const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                // Must come before the INCR property is written, or the reader's deletion of it
                // could go unnoticed and the transfer would never start. Event masks are kept per
                // client, so the reader's own choice of events is untouched.
                xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK,
                                             &events);
                const auto size = static_cast<std::uint32_t>(data->size());
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                    atoms[kAtomIncr], 32, 1, &size);
                // Nothing is sent yet: the offset stays 0 until next_piece sees the first
                // deletion. The flavour's real type is kept here because the property now carries
                // INCR instead.
                transfers.push_back({request.requestor, property, type, shared, 0, false,
                                     SelectionClock::now() + limits.piece_timeout});
                answered = true;
            }
        }
    }
    // Sent last, so the property is in place when the reader hears of it.
    notify_requestor(connection, request, answered ? property : XCB_NONE);
}

void X11Clipboard::Impl::next_piece(const xcb_property_notify_event_t& notify) {
    // Our own writes to the property are reported as new values; only the reader's deletion asks
    // for more.
    if (notify.state != XCB_PROPERTY_DELETE) return;
    const auto it = std::ranges::find_if(transfers, [&](const OutgoingTransfer& t) {
        return t.requestor == notify.window && t.property == notify.atom;
    });
    if (it == transfers.end()) return;
    OutgoingTransfer& t = *it;
    // Only the deletion after the empty piece gets here, so the reader has taken everything.
    if (t.closed) {
        // The reader took the closing empty piece: the transfer is over.
        const bool other = std::ranges::count_if(transfers, [&](const OutgoingTransfer& o) {
                               // The count includes this transfer, so more than one means another
                               // still needs deletion events from the same window, and the mask
                               // must stay.
                               return o.requestor == t.requestor;
                           }) > 1;
        if (!other) {
            const std::uint32_t no_events = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(connection, t.requestor, XCB_CW_EVENT_MASK, &no_events);
        }
        // Ends the life of `t` and `it`, so it follows their last use.
        transfers.erase(it);
        return;
    }
    // With pieces of 256 KiB, 600 KiB goes out as 256, 256, 88 and then 0. The zero comes by
    // itself once the offset reaches the size, and marks the transfer closed.
    const std::size_t length = std::min(piece_bytes, t.data->size() - t.offset);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, t.requestor, t.property, t.type, 8,
                        static_cast<std::uint32_t>(length), t.data->data() + t.offset);
    t.offset += length;
    // An empty piece closes the transfer.
    t.closed = length == 0;
    // Each piece gets the full time again, so a slow reader that keeps fetching is not cut off by
    // the total length.
    t.deadline = SelectionClock::now() + limits.piece_timeout;
}

}  // namespace calvix::ui
