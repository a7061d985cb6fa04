// ui/host/x11_selection_notify.h — the answer every selection request gets:
// a SelectionNotify event sent to the requestor, naming the property that
// holds the answer, or none for a refusal.
#pragma once

#include <xcb/xcb.h>

#include <cstring>

namespace calvix::ui {

inline void notify_requestor(xcb_connection_t* connection,
                             const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    // send_event takes the 32 bytes of a core event.
    static_assert(sizeof notify <= 32);
    char buffer[32] = {};
    std::memcpy(buffer, &notify, sizeof notify);
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
}

}  // namespace calvix::ui
