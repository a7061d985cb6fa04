// fuzz/control_json_fuzz.cpp — a control-channel line read as JSON. Text
// nested past the limit is refused before any tree is built, whatever the
// quick reader or the library would make of it; a line that reads is written
// back as a reply and reads again to the same value. Never a crash, a hang
// or a walk deeper than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/json_parse.h"
#include "core/limits.h"
#include "mcp/control_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = calvix::mcp::parse_control_json(text);
    const bool too_deep =
        calvix::json_nesting_depth(text, calvix::kMaxJsonDepth) > calvix::kMaxJsonDepth;
    if (too_deep && read) std::abort();
    if (!read) return 0;
    // Replies replace bytes that are not UTF-8, so only well-formed lines
    // are expected to come back unchanged.
    if (!calvix::mcp::is_valid_utf8(text)) return 0;
    std::string line = calvix::mcp::serialise_reply(*read);
    if (line.empty() || line.back() != '\n') std::abort();
    line.pop_back();
    const auto again = calvix::mcp::parse_control_json(line);
    if (!again || *again != *read) std::abort();
    return 0;
}
