// formats/xlsx/write/register_xlsx_files.h — makes the xlsx package reader and writer
// the engine's reader of packages (whatever their name) and writer of .xlsx,
// .xlsm, .xltx and .xltm saves, and the importers of this layer (delimited
// text, the package tests of the format sniffer) the engine's. The program
// calls it once at start-up; so does any test that opens or saves packages
// through the engine.
#pragma once

namespace calvix::xlsx {

void register_xlsx_files() noexcept;

}  // namespace calvix::xlsx
