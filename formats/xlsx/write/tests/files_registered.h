// formats/xlsx/write/tests/files_registered.h — XlsxFilesRegistered: the xlsx
// reader, writer and importers registered with the engine for one test, and
// every hook put back when it ends, so tests that run after see none.
#pragma once

#include "engine/files/file_import_hooks.h"
#include "engine/files/xlsx_package_hook.h"
#include "formats/xlsx/write/register_xlsx_files.h"

namespace calvix::xlsx::testing {

struct XlsxFilesRegistered {
    XlsxFilesRegistered() { register_xlsx_files(); }
    ~XlsxFilesRegistered() {
        engine::set_xlsx_package_writer(nullptr);
        engine::set_xlsx_package_reader(nullptr);
        engine::set_delimited_text_importer(nullptr);
        engine::set_package_tests({});
        engine::set_encrypted_package_reader({});
        engine::set_data_importers({});
    }
    XlsxFilesRegistered(const XlsxFilesRegistered&) = delete;
    XlsxFilesRegistered& operator=(const XlsxFilesRegistered&) = delete;
};

}  // namespace calvix::xlsx::testing
