// ui/backstage/info_pages.h — the Info page (the active workbook's name and
// place, its structure protection and its document properties, edited in
// place) and the Account page (product name, version, the maker's site).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ui/backstage/backstage_view.h"

namespace calvix::ui::backstage {

void info_page(PageFrame& frame);
void account_page(PageFrame& frame);

// The product version the Account page shows (a fixed text).
inline constexpr char kProductVersion[] = "10.1";

// The document properties in the Info page's order: the key
// "file.properties" takes and the row's label.
struct PropertyRow {
    std::string_view key;
    std::string_view label;
};
inline constexpr PropertyRow kPropertyRows[] = {
    {"title", "Title"},     {"subject", "Subject"},   {"author", "Author"},
    {"company", "Company"}, {"keywords", "Keywords"}, {"description", "Description"},
};

// The rows of the properties grid: Location, Sheets, then one field per
// property; a field left with a changed text sends "file.properties" with
// that one key.
void document_properties_rows(PageFrame& frame, const std::optional<std::string>& path,
                              std::size_t sheet_count, const std::array<std::string, 6>& current);

}  // namespace calvix::ui::backstage
