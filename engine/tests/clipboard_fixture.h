// Helpers of the clipboard tests: running a command through the registry,
// an error's text, and what a cell of the active document holds.
#pragma once

#include <string>

#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine::test {

inline CommandResult run(Engine& engine, std::string_view id, Json params = Json::object()) {
    return run_command(engine, id, std::move(params));
}

inline std::string message_of(const CommandResult& r) {
    return r ? std::string("(success)") : r.error().text();
}

// The formula text at the cell of the active document, or "(none)".
inline std::string formula_at(Engine& engine, std::uint32_t row, std::uint32_t col,
                              std::size_t sheet = 0) {
    model::CellPtr cell = active(engine).workbook().sheet(sheet).cells().get(row, col);
    return cell && cell->formula ? std::string(cell->formula->text()) : std::string("(none)");
}

}  // namespace calvix::engine::test
