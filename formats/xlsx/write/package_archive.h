// formats/xlsx/write/package_archive.h — the last step of a save: [Content_Types].xml
// from the Defaults and Overrides gathered, then the archive with its fixed
// entry order.
//
// Entry order: "[Content_Types].xml" first, then the parts by a stable rank
// that keeps the order of addition within a rank: "_rels/.rels",
// "xl/_rels/workbook.xml.rels", "xl/workbook.xml", every other part, and
// last the parts under "docProps/".
#pragma once

#include <functional>
#include <string>

#include "core/expected.h"
#include "formats/shared/xlsx_error.h"
#include "formats/xlsx/write/package_parts.h"
#include "formats/xlsx/write/zip_writer.h"

namespace calvix::xlsx {

// The text of [Content_Types].xml: Defaults by extension, then Overrides in
// order of addition.
std::string content_types_xml(const PackageParts& package);

// The archive's bytes, or the Zip error of the first entry that failed.
[[nodiscard]] calvix::Expected<std::string, XlsxError> write_package_archive(
    PackageParts&& package, std::uint64_t zip64_threshold = kZip64Threshold);
// The same bytes handed to `sink` in order as they are laid out.
[[nodiscard]] calvix::Expected<void, XlsxError> write_package_archive(
    PackageParts&& package, const std::function<void(std::string&&)>& sink,
    std::uint64_t zip64_threshold = kZip64Threshold);

}  // namespace calvix::xlsx
