// xlsx/ods/ods_package.cpp — the OpenDocument spreadsheet test.
#include "xlsx/ods/ods_package.h"

#include "xlsx/package.h"

namespace calvix::xlsx {

bool is_ods_package(std::string_view bytes) noexcept {
    try {
        auto package = Package::open(bytes);
        if (!package) return false;
        // Parts are found in any case; this entry's name must be exact.
        const std::optional<std::size_t> entry = package->entry_of("mimetype");
        if (!entry) return false;
        const ZipEntry& zip_entry = package->archive().entry(*entry);
        if (zip_entry.name != "mimetype" || zip_entry.uncompressed_size != kOdsMimeType.size())
            return false;
        auto text = package->read_part("mimetype", kOdsMimeType.size() + 1);
        return text && *text && **text == kOdsMimeType;
    } catch (...) {
        return false;
    }
}

}  // namespace calvix::xlsx
