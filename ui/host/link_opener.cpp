// ui/host/link_opener.cpp — external links go to xdg-open, nothing else
// leaves the program.
#include "ui/host/link_opener.h"

#include <variant>

#include "core/link_target.h"
#include "ui/host/log.h"
#include "ui/host/spawn_program.h"

namespace calvix::ui {

namespace {

// The link as a quoted string literal with its quotes, backslashes and
// control characters escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, bytes above 0x7F are negative and would pass the "below 0x20"
        // test; as unsigned they don't, and UTF-8 sequences reach the output unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u{";
            if (u >= 0x10) out += kHex[u >> 4];
            out += kHex[u & 15];
            out += '}';
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace

std::string refused_link_message(std::string_view link) {
    return "refused to open " + quoted(link) + ": only http, https and mailto links are opened";
}

void open_link(std::string_view link) {
    const LinkTarget target = check_link_target(link);
    // The pointer refers into target, which therefore has to stay alive until the program is
    // started.
    const auto* external = std::get_if<LinkExternal>(&target);
    if (!external) {
        log_warn("Tessary", refused_link_message(link));
        return;
    }
    // The link is an argument of its own, in the form check_link_target returned, not the raw
    // text. Only the start can fail here; what xdg-open does later is not reported.
    if (auto started = spawn_detached({"xdg-open", external->text}); !started)
        log_warn("Tessary", "xdg-open " + std::string(link) + ": " + started.error());
}

}  // namespace calvix::ui
