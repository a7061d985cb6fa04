// formats/ods/ods_import.h — an OpenDocument spreadsheet opened as data: the
// sheets of content.xml with their values (formulas as their saved results)
// and merged ranges.
//
// content.xml is read as a stream of events, never as a tree: a repeat count
// can make a few bytes stand for millions of cells, so every repeat, span,
// text and total is checked against the sheet and the import budget before a
// cell is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "core/expected.h"
#include "formats/shared/xlsx_error.h"
#include "model/workbook.h"

namespace calvix::xlsx {

inline constexpr std::string_view kOdsDataOnlyNote =
    "ODS data-only import: formulas become their saved results and will not recalculate. "
    "Source formatting, charts, images and other features are not imported. Save a new .xlsx "
    "file; ODS saving is not supported.";
inline constexpr std::string_view kOdsRenamedNote =
    "Some ODS sheet names were shortened or renamed to valid, unique XLSX sheet names.";
inline constexpr std::string_view kOdsFallbackNote =
    "Some ODS values or formula caches were unsupported or missing; their displayed text (or raw "
    "value) was kept as text. A formula without either is marked [Unavailable ODS formula "
    "result].";

// The bounds of one import; tests lower the budget.
struct OdsLimits {
    std::size_t max_depth = 256;
    std::size_t max_sheets = 1024;
    std::uint64_t max_cells = 1000000;
    std::uint64_t max_merges = 100000;
    std::uint64_t max_text_bytes = 64 * 1024 * 1024;
    std::size_t max_cell_text = 1024 * 1024;
    std::size_t max_attribute = 1024 * 1024;
};

struct OdsImport {
    model::Workbook workbook;
    // The data-only note first.
    ImportNotes notes;
};

[[nodiscard]] calvix::Expected<OdsImport, XlsxError> import_ods_document(
    std::string_view bytes, const OdsLimits& limits = {});

// The sheets of a content.xml added to `workbook`, read in pieces of
// `piece` bytes (the whole part at once when 0). Cells of the plain form are
// read straight from the bytes unless `plain_cells` is false, which reads
// every cell through its events: the two must give the same.
[[nodiscard]] calvix::Expected<void, XlsxError> read_ods_content(
    model::Workbook& workbook, ImportNotes& notes, std::string_view content,
    const OdsLimits& limits = {}, std::size_t piece = 0, bool plain_cells = true);

// An ODF date value: its serial and the format that shows it, or none.
std::optional<std::pair<double, std::string_view>> parse_ods_date(std::string_view text);
// An ODF duration in days, or none.
std::optional<double> parse_ods_duration(std::string_view text);

}  // namespace calvix::xlsx
