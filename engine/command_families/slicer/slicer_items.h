// engine/command_families/slicer/slicer_items.h — finding the slicer a command acts on,
// and a slicer's items: the distinct texts its table column shows.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

class Engine;

struct SlicerAt {
    std::size_t position = 0;  // in the active sheet's slicer list
    std::uint32_t id = 0;
};

// The slicer of the active sheet with id "slicer" (a non-negative integer),
// else the sheet's last slicer; "no slicer on this sheet" when there is none.
[[nodiscard]] calvix::Expected<SlicerAt, CommandError> slicer_arg(const Engine& engine,
                                                                  const nlohmann::json& params);

// The texts the data rows of column `column` of table `table` (on sheet
// `sheet` itself, names compared ignoring ASCII case) show, each once
// (compared byte for byte), empty texts left out, in row order. Shown
// formulas count as their text. Empty when anything is missing. The grid
// asks on every frame: a repeat call on the same version of the sheet (same
// styles and date system) answers from a small cache shared by the threads,
// which keeps no sheet version that nothing else holds.
std::vector<std::string> slicer_items(const model::Workbook& workbook, std::size_t sheet,
                                      std::string_view table, std::string_view column);

// Lets go of the cached items of sheet versions nothing else holds, such as
// those of a document just closed.
void release_unheld_slicer_items();

}  // namespace calvix::engine
