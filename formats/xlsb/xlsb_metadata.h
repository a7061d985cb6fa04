// formats/xlsb/xlsb_metadata.h — the content types and relationships of an
// XLSB package, read strictly, and the test of whether a package is one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "formats/shared/limits.h"
#include "formats/shared/package.h"
#include "formats/shared/xlsx_error.h"

namespace calvix::xlsx {

inline constexpr std::string_view kXlsbWorkbookType = "application/vnd.ms-excel.main";

struct MetadataElement {
    std::string name;
    // Attributes whose name holds no ':', in order, entities decoded.
    std::vector<std::pair<std::string, std::string>> attributes;

    // The first attribute of that name, or none.
    std::optional<std::string_view> attr(std::string_view attr_name) const;
};

struct XlsbRelationship {
    std::string id;
    // The Type with a known prefix removed, or "unsupported:" and the URI.
    std::string rel_type;
    std::string target;
    bool external = false;
};

// The direct children of the root, which must be `root` in `ns`.
[[nodiscard]] calvix::Expected<std::vector<MetadataElement>, XlsxError> read_package_metadata(
    std::string_view bytes, std::string_view ns, std::string_view root);

[[nodiscard]] calvix::Expected<std::vector<MetadataElement>, XlsxError> read_xlsb_content_types(
    Package& package);
// `source`: a part name, or empty for the package's own relationships.
[[nodiscard]] calvix::Expected<std::vector<XlsbRelationship>, XlsxError> read_xlsb_relationships(
    Package& package, std::string_view source);
[[nodiscard]] calvix::Expected<void, XlsxError> check_content_type(
    const std::vector<MetadataElement>& types, std::string_view part, std::string_view expected);
[[nodiscard]] calvix::Expected<std::string, XlsxError> read_required_part(Package& package,
                                                                          std::string_view part);

// True when the bytes open as a package whose one officeDocument
// relationship is internal and points at a part of the XLSB workbook type.
bool is_xlsb_package(std::string_view bytes) noexcept;

}  // namespace calvix::xlsx
