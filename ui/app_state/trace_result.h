// ui/app_state/trace_result.h — TraceResult: the arrows of the last trace command
// and where they were asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace calvix::ui {

using Json = nlohmann::json;

// The answer of the last successful trace command and where it was asked:
// its document, that document's edit count then, the active sheet and the
// active cell. The grid draws its arrows only while all four still hold.
struct TraceResult {
    Json elements;
    std::uint64_t document = 0;
    std::uint64_t edit_count = 0;
    std::size_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

}  // namespace calvix::ui
