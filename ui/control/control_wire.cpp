// ui/control/control_wire.cpp — request line checks and closing texts.
#include "ui/control/control_wire.h"

#include <array>

#include "core/unicode.h"
#include "mcp/control_json.h"

namespace calvix::ui::control {

std::string request_too_large_text() {
    return "request too large (over " + std::to_string(kMaxRequestLine) +
           " bytes); closing the connection";
}

std::string requests_crowded_text(std::size_t limit) {
    return "too many unfinished requests (over " + std::to_string(limit) +
           " bytes across connections); closing the connection";
}

std::string requests_busy_text(std::size_t limit) {
    return "busy: the requests waiting for the UI would hold over " + std::to_string(limit) +
           " bytes across connections; send this one again once they are answered";
}

std::string reply_too_large_text(std::size_t size, std::size_t limit) {
    return "reply too large (" + std::to_string(size) + " bytes, over " + std::to_string(limit) +
           "); it was not sent";
}

std::string invalid_json_text(std::string_view description) {
    std::string text = "invalid JSON (";
    text += description;
    text += "); expected one JSON request object per line; closing the connection";
    return text;
}

nlohmann::json closing_reply(std::string_view text) {
    return nlohmann::json{{"error", text}, {"ok", false}};
}

bool is_http_request_line(std::string_view line) noexcept {
    static constexpr std::array<std::string_view, 10> kMethods = {
        "GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
    const std::size_t first = line.find(' ');
    if (first != std::string_view::npos) {
        const std::string_view word = line.substr(0, first);
        for (const std::string_view m : kMethods) {
            if (word == m) return true;
        }
        const std::string_view last = line.substr(line.rfind(' ') + 1);
        if (last.size() >= 5 && last.starts_with("HTTP/")) return true;
    }
    return false;
}

LineOutcome read_request_line(std::string_view line) {
    if (!mcp::is_valid_utf8(line)) return ClosingText{std::string(kInvalidUtf8Text)};
    line = trim_white_space(line);
    if (line.empty()) return BlankLine{};
    if (is_http_request_line(line)) return ClosingText{std::string(kHttpText)};
    auto parsed = mcp::parse_control_json(line);
    if (!parsed) return ClosingText{invalid_json_text(parsed.error())};
    if (!parsed->is_object()) return ClosingText{std::string(kNotObjectText)};
    nlohmann::json& request = *parsed;
    const auto method = request.find("method");
    if (method == request.end() || !method->is_string()) {
        return ClosingText{std::string(kNoMethodText)};
    }
    ParsedRequest out;
    out.method = std::move(method->get_ref<std::string&>());
    const auto params = request.find("params");
    out.params = params == request.end() ? nlohmann::json::object() : std::move(*params);
    const auto id = request.find("id");
    if (id != request.end()) out.id = std::move(*id);
    return out;
}

}  // namespace calvix::ui::control
