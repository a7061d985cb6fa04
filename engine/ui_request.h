// engine/ui_request.h — UiRequest: what a command asks of the interface once
// it has run (a dialog to open, a link, a message, a cell edit to begin or
// text for the edit), queued on the Engine for the interface to take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/json_value.h"
#include "engine/requested_dialog.h"

namespace calvix::engine {

struct UiRequest {
    enum class Kind : std::uint8_t {
        // Opens `dialog` with `args` as its parameters.
        Dialog,
        // Opens the address in `text`; scripts and macros may not queue these.
        Link,
        // Shows `text` in a message box.
        Message,
        // Begins editing the active cell with `text`, or with the cell's own
        // content when there is none.
        BeginEdit,
        // Inserts `text` into the cell being edited (beginning an edit of
        // "=" and the text when none is under way).
        InsertText,
    };
    Kind kind = Kind::Dialog;
    std::optional<std::string> dialog;
    JsonValue args;
    std::optional<std::string> text;

    static UiRequest open_dialog(RequestedDialog dialog, JsonValue args) {
        return UiRequest{Kind::Dialog, std::string(requested_dialog_name(dialog)), std::move(args),
                         std::nullopt};
    }
    static UiRequest open_link(std::string address) {
        return UiRequest{Kind::Link, std::nullopt, {}, std::move(address)};
    }
    static UiRequest message(std::string text) {
        return UiRequest{Kind::Message, std::nullopt, {}, std::move(text)};
    }
    static UiRequest begin_edit(std::optional<std::string> text) {
        return UiRequest{Kind::BeginEdit, std::nullopt, {}, std::move(text)};
    }
    static UiRequest insert_text(std::string text) {
        return UiRequest{Kind::InsertText, std::nullopt, {}, std::move(text)};
    }
};

}  // namespace calvix::engine
