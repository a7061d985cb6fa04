// formats/tools/command_workbooks.h — workbooks made by running commands, for the
// round-trip checks: each is built step by step through run_command in an
// engine of its own, so the file shows what the commands leave in a
// workbook.
#pragma once

#include <string>
#include <vector>

#include "formats/tools/generated_workbooks.h"

namespace calvix::xlsx {

// The command-made set; a failed step is reported in `failures`
// ("id: error") and the build goes on.
std::vector<GeneratedWorkbook> command_workbooks(std::vector<std::string>* failures = nullptr);

// The lines that text_to_columns.xlsx splits, for comparing the split with
// a peer's import of the same lines as delimited text.
const std::vector<std::string>& text_to_columns_lines();

}  // namespace calvix::xlsx
