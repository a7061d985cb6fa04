// engine/command_families/insert/link_commands.h — hyperlinks: storing one on a cell,
// following one, and whether a target leads outside the workbook. Private to
// engine/cmd.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/command_kit/command_error.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

class Engine;

// Whether `target`, stored on sheet `sheet`, leads outside the workbook: not
// a "#" place, a name the sheet sees, a table, or a range of a sheet.
bool hyperlink_is_external(const model::Workbook& workbook, std::uint64_t sheet,
                           std::string_view target);

// {cell?, target?, text?, tooltip?, remove?} → null.
CommandResult insert_link(Engine& engine, const nlohmann::json& params);
// {url?, target?, cell?} → {"opened"}, or the result of Go To for a place.
CommandResult open_link(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
