// engine/hidden_scripts.h — whether a workbook keeps stored scripts (a
// non-empty JSON object in the hidden name "_qv_scripts"), which decides
// whether its scripts are trusted when it is opened.
#pragma once

#include "model/workbook.h"

namespace calvix::engine {

bool holds_stored_scripts(const model::Workbook& workbook);

}  // namespace calvix::engine
