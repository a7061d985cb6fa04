// xlsx/write/register_xlsx_files.h — makes the xlsx package writer the
// engine's writer of .xlsx, .xlsm, .xltx and .xltm saves. The program calls it
// once at start-up; so does any test that saves packages through the engine.
#pragma once

namespace calvix::xlsx {

void register_xlsx_files() noexcept;

}  // namespace calvix::xlsx
