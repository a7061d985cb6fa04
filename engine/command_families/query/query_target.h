// engine/command_families/query/query_target.h — the sheet a query reads: "sheet", else the
// sheet part of "range" or "cell", else the active sheet of the active
// document.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "engine/document.h"

namespace calvix::model {
struct Sheet;
}  // namespace calvix::model

namespace calvix::engine {

class Engine;

struct QueryTarget {
    const Document* document = nullptr;
    const model::Sheet* sheet = nullptr;
    std::size_t index = 0;
};

// sheet_arg's errors as they are; NoWorkbook without an active document.
[[nodiscard]] calvix::Expected<QueryTarget, CommandError> query_target(
    const Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
