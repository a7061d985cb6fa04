// model/file_reserved_name.h — the spellings of defined names the xlsx file
// keeps for itself, which no name of the workbook may take.
#pragma once

#include <string_view>

namespace calvix::model {

// Whether the xlsx file keeps `text` (ASCII case-insensitive) for itself, so
// that a name of that spelling would not come back as a name when the file
// is read: the filter range, print area and print titles of a sheet
// (_xlnm._FilterDatabase, _xlnm.Print_Area, _xlnm.Print_Titles) and the
// names a chart's series refer through (_xlchart.…).
bool is_file_reserved_name(std::string_view text) noexcept;

}  // namespace calvix::model
