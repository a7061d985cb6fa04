// ui/control/control_wire.h — the control channel's wire rules that do not
// need a socket: which request lines are refused and with what closing text,
// and how a request line becomes a method, params and id.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "ui/limits.h"

namespace calvix::ui::control {

// A given token must hold at least this many bytes after trimming.
inline constexpr std::size_t kMinTokenBytes = 16;

// The closing texts of lines that cannot be taken as requests.
std::string request_too_large_text();
// The closing text of a line that would take the bytes of unfinished
// request lines on all connections past `limit`.
std::string requests_crowded_text(std::size_t limit);
// The error of a request refused because the requests waiting for the UI
// already hold nearly `limit` bytes (the connection stays open).
std::string requests_busy_text(std::size_t limit);
// The error of a reply of `size` bytes that is over `limit`.
std::string reply_too_large_text(std::size_t size, std::size_t limit);
inline constexpr std::string_view kInvalidUtf8Text =
    "not a control request (invalid UTF-8); closing the connection";
inline constexpr std::string_view kHttpText =
    "HTTP is not served here: this port takes JSON lines; closing the connection";
inline constexpr std::string_view kNotObjectText =
    "not a control request (expected a JSON object); closing the connection";
inline constexpr std::string_view kNoMethodText =
    "not a control request (missing string `method`); closing the connection";
std::string invalid_json_text(std::string_view description);

// The time-out replies (the connection stays open).
inline constexpr std::string_view kNeverTakenText =
    "timed out waiting for the UI (is the window minimised?)";
inline constexpr std::string_view kTakenText =
    "timed out waiting for the UI, which had already started the request, so it may still "
    "finish; its outcome is unknown";

// {"error": text, "ok": false}: a reply that closes the connection.
nlohmann::json closing_reply(std::string_view text);

// True when the trimmed line reads as an HTTP request line: a method word
// before the first space, or "HTTP/…" after the last one.
bool is_http_request_line(std::string_view line) noexcept;

// One request line taken apart.
struct ParsedRequest {
    std::string method;
    nlohmann::json params;  // an empty object when absent
    nlohmann::json id;      // null when absent
};

// What one line (line feed removed) gives: a request, nothing (a blank line),
// or the text of the closing reply.
struct BlankLine {};
struct ClosingText {
    std::string text;
};
using LineOutcome = std::variant<ParsedRequest, BlankLine, ClosingText>;
LineOutcome read_request_line(std::string_view line);

}  // namespace calvix::ui::control
