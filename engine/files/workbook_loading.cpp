// engine/files/workbook_loading.cpp — format dispatch of opened files.
#include "engine/files/workbook_loading.h"

#include <algorithm>
#include <limits>
#include <new>
#include <set>

#include "core/cell_text_limit.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/out_of_memory.h"
#include "core/sheet_name.h"
#include "engine/files/file_format.h"
#include "engine/files/file_import_hooks.h"
#include "engine/files/sniff.h"
#include "engine/files/unreadable_format.h"
#include "engine/files/xlsx_package_hook.h"
#include "engine/helpers/sheet_walks.h"
#include "engine/json_format/workbook_loader.h"
#include "engine/macros/macro_storage.h"
#include "engine/row_heights/row_auto_height.h"

namespace calvix::engine {

namespace {

std::string quoted(std::string_view source) {
    return "'" + std::string(source) + "'";
}

// The refusal of a reader this version does not have.
std::string not_available(std::string_view source, std::string_view what) {
    return "We can't open " + quoted(source) + ": " + std::string(what) +
           " is not available in this version yet";
}

LoadedWorkbook loaded_from(ReadPackage&& read) {
    return LoadedWorkbook{std::move(read.workbook), std::move(read.notes), read.macros_dropped};
}

// The file's macro list (and any stored in hidden names) become the
// workbook's macros; what could not be opened is told after the reader's
// notes.
void restore_macros(LoadedWorkbook& loaded) {
    for (std::string& note : load_macros_from_names(loaded.workbook))
        loaded.notes.push_back(std::move(note));
}

[[nodiscard]] calvix::Expected<LoadedWorkbook, std::string> load_xlsx(std::string_view source,
                                                                      const SniffedBytes& file) {
    const XlsxPackageReader reader = xlsx_package_reader();
    if (!reader) return std::unexpected(not_available(source, "opening xlsx packages"));
    auto read = reader(source, file.bytes(), file.pages());
    if (!read) return std::unexpected(std::move(read.error()));
    LoadedWorkbook loaded = loaded_from(std::move(*read));
    restore_macros(loaded);
    return loaded;
}

// Whether a cell lies below the grid's last row or right of its last column.
// Looks only there: each row's cells are ordered by column, so the walk
// skips to the columns past the grid instead of visiting every cell.
bool holds_cells_outside_grid(const model::CellStore& cells) {
    constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max();
    bool found = false;
    const auto note = [&found](const model::CellRun& run) { found = found || run.size() > 0; };
    cells.for_each_run(RangeRef{{kLastRow + 1, 0}, {kFar, kFar}}, note);
    if (!found) cells.for_each_run(RangeRef{{0, kLastCol + 1}, {kLastRow, kFar}}, note);
    return found;
}

// Holds every cell text of the workbook to the longest a cell takes; true
// when any was cut. A file's texts are otherwise kept as they are written.
bool cut_long_cell_texts(model::Workbook& book) {
    bool cut = false;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        std::vector<std::pair<CellRef, model::Cell>> long_cells;
        const auto find = [&](const model::CellRun& run) {
            for (std::uint32_t k = 0; k < run.size(); ++k) {
                const model::CellView cell = run.cell(k);
                if (!cell.value.is_text()) continue;
                const std::string_view text = cell.value.as_text();
                const std::string_view kept = within_cell_text_limit(text);
                if (kept.size() == text.size()) continue;
                model::Cell shorter = cell.copy();
                shorter.value = Value::text_from_str(kept);
                long_cells.emplace_back(CellRef{run.row(k), run.col(k)}, std::move(shorter));
            }
        };
        book.sheet(i).cells().for_each_run(RangeRef{{0, 0}, {kLastRow, kLastCol}}, find);
        if (long_cells.empty()) continue;
        model::Sheet& sheet = book.sheet_mut(i);
        for (auto& [at, cell] : long_cells) (void)sheet.set_cell(at.row, at.col, std::move(cell));
        cut = true;
    }
    return cut;
}

[[nodiscard]] calvix::Expected<LoadedWorkbook, std::string> load_json(std::string_view source,
                                                                      std::string_view bytes) {
    auto book = load_json_workbook(bytes);
    if (!book) return std::unexpected(std::move(book.error()));
    LoadedWorkbook loaded{std::move(*book), {}};
    std::uint64_t dropped = 0;
    for (std::size_t i = 0; i < loaded.workbook.sheets.size(); ++i) {
        // Only sheets holding such cells are copied.
        if (!holds_cells_outside_grid(loaded.workbook.sheet(i).cells())) continue;
        dropped += loaded.workbook.sheet_mut(i).drop_cells_outside_grid();
    }
    if (dropped > 0)
        loaded.notes.push_back(std::string(source) + ": " + std::to_string(dropped) +
                               " cells outside the 1,048,576 \u00D7 16,384 grid were dropped");
    if (cut_long_cell_texts(loaded.workbook)) loaded.notes.emplace_back(kCellTextCutNote);
    restore_macros(loaded);
    return loaded;
}

// An XLSB or ODS file, read as data by its registered importer.
[[nodiscard]] calvix::Expected<LoadedWorkbook, std::string> load_data_only(std::string_view source,
                                                                           std::string_view bytes,
                                                                           bool xlsb) {
    const DataImporters importers = data_importers();
    const DataImporter importer = xlsb ? importers.xlsb : importers.ods;
    if (!importer)
        return std::unexpected(not_available(
            source, xlsb ? "importing XLSB workbooks" : "importing ODS spreadsheets"));
    auto read = importer(bytes);
    if (!read) return std::unexpected("We can't import " + quoted(source) + ": " + read.error());
    LoadedWorkbook loaded = loaded_from(std::move(*read));
    restore_macros(loaded);
    return loaded;
}

// A legacy .xls workbook, by its registered importer.
[[nodiscard]] calvix::Expected<LoadedWorkbook, std::string> load_xls(std::string_view source,
                                                                     std::string_view bytes) {
    const DataImporter importer = data_importers().xls;
    if (!importer) return std::unexpected(not_available(source, "opening .xls (BIFF8) workbooks"));
    auto read = importer(bytes);
    if (!read) return std::unexpected("We can't open " + quoted(source) + ": " + read.error());
    LoadedWorkbook loaded = loaded_from(std::move(*read));
    restore_macros(loaded);
    return loaded;
}

// Delimited text with a tab (`tab_separated`) or a detected delimiter. A
// tab-separated import does not set the workbook's CSV delimiter: a later
// CSV save writes commas.
[[nodiscard]] calvix::Expected<LoadedWorkbook, std::string> load_delimited(std::string_view source,
                                                                           std::string_view bytes,
                                                                           bool tab_separated,
                                                                           bool csv_as_text) {
    const DelimitedTextImporter importer = delimited_text_importer();
    if (!importer)
        return std::unexpected(not_available(
            source, tab_separated ? "importing tab-separated text" : "importing delimited text"));
    DelimitedImportOptions options;
    options.convert_values = !csv_as_text;
    options.delimiter = tab_separated ? std::uint8_t{'\t'} : std::uint8_t{0};
    options.quote = '"';
    auto read = importer(bytes, options);
    if (!read) return std::unexpected(std::move(read.error()));
    LoadedWorkbook loaded = loaded_from(std::move(*read));
    if (tab_separated) loaded.workbook.csv_delimiter.reset();
    name_sheet_after_file(loaded.workbook, source);
    restore_macros(loaded);
    return loaded;
}

}  // namespace

calvix::Expected<LoadedWorkbook, std::string> load_workbook_bytes(std::string_view source,
                                                                  const SniffedBytes& file,
                                                                  bool csv_as_text) {
    const std::optional<FileFormat> format = format_from_extension(source);
    const std::string_view bytes = file.bytes();
    const SniffedFormat kind = file.kind();
    switch (kind) {
        case SniffedFormat::Xlsx:
            return load_xlsx(source, file);
        case SniffedFormat::Xlsb:
            return load_data_only(source, bytes, true);
        case SniffedFormat::Ods:
            return load_data_only(source, bytes, false);
        case SniffedFormat::Xls:
            return load_xls(source, bytes);
        case SniffedFormat::OtherCompound:
            return std::unexpected(quoted(source) +
                                   " is a legacy binary file but not a workbook (no "
                                   "workbook stream). Tessary can't open it.");
        case SniffedFormat::Text:
        case SniffedFormat::Unrecognized:
            // Read by extension, these would open as a sheet of their bytes.
            if (std::optional<std::string> refusal = unreadable_format_refusal(source, bytes))
                return std::unexpected(std::move(*refusal));
            break;
        case SniffedFormat::EncryptedPackage:
            break;
    }
    switch (format.value_or(FileFormat::Csv)) {
        case FileFormat::Ods:
            return load_data_only(source, bytes, false);
        case FileFormat::Xlsb:
            return load_data_only(source, bytes, true);
        case FileFormat::Json:
            return load_json(source, bytes);
        case FileFormat::Xlsx:
            // Bytes that are no package fail with the package reader's own
            // error; text named .xlsx is read as delimited text.
            if (kind != SniffedFormat::Text) return load_xlsx(source, file);
            break;
        case FileFormat::Tsv:
            return load_delimited(source, bytes, true, csv_as_text);
        case FileFormat::Csv:
        case FileFormat::Xls:
        case FileFormat::Html:
            break;
    }
    return load_delimited(source, bytes, false, csv_as_text);
}

namespace {

calvix::Expected<LoadedWorkbook, OpenFailure> open_file_bytes(
    std::string_view source, const SniffedBytes& file, const std::optional<std::string>& password,
    bool csv_as_text) {
    const auto failed = [](std::string text) {
        return std::unexpected(OpenFailure{std::move(text)});
    };
    const auto loaded_from =
        [&](const SniffedBytes& bytes) -> calvix::Expected<LoadedWorkbook, OpenFailure> {
        auto loaded = load_workbook_bytes(source, bytes, csv_as_text);
        if (!loaded) return failed(std::move(loaded.error()));
        fit_loaded_row_heights(loaded->workbook);
        return std::move(*loaded);
    };
    if (file.kind() != SniffedFormat::EncryptedPackage) return loaded_from(file);
    const EncryptedPackageReader reader = encrypted_package_reader();
    if (!reader.inspect || !reader.decrypt)
        return failed(not_available(source, "opening password-protected workbooks"));
    const std::string_view bytes = file.bytes();
    if (!password) {
        if (auto inspected = reader.inspect(bytes); !inspected)
            return failed(encryption_failure_text(source, inspected.error()));
        return std::unexpected(OpenFailure{
            quoted(source) + " is password-protected. Enter its password to open it.", true});
    }
    auto plain = reader.decrypt(bytes, *password);
    if (!plain) return failed(encryption_failure_text(source, plain.error()));
    const SniffedBytes decrypted(*plain);
    if (decrypted.kind() == SniffedFormat::EncryptedPackage)
        return failed(encryption_failure_text(
            source, {EncryptionFailure::Kind::Damaged, "it holds another encrypted file"}));
    auto loaded = loaded_from(decrypted);
    if (!loaded) return loaded;
    loaded->notes.insert(loaded->notes.begin(), std::string(kPasswordNote));
    return loaded;
}

}  // namespace

calvix::Expected<LoadedWorkbook, OpenFailure> open_workbook_file(
    std::string_view source, const SniffedBytes& file, const std::optional<std::string>& password,
    bool csv_as_text) {
    // Running out of memory anywhere in the reading (a thread of the reader
    // that could not start among it) fails this open alone: what it built
    // goes with the unwinding, and no document was touched.
    try {
        return open_file_bytes(source, file, password, csv_as_text);
    } catch (...) {
        if (!out_of_memory_in_flight()) throw;
    }
    return std::unexpected(OpenFailure{
        "We can't open " + quoted(source) +
        ": there is not enough memory to read it. Close other workbooks or programs and "
        "try again."});
}

void name_sheet_after_file(model::Workbook& workbook, std::string_view source) {
    const std::string stem = file_stem(source).value_or("Sheet1");
    std::string name = clean_sheet_name(stem, 31);
    const std::size_t first = name.find_first_not_of('\'');
    if (first == std::string::npos) return;
    name = name.substr(first, name.find_last_not_of('\'') - first + 1);
    if (name.empty() || eq_ignore_ascii_case(name, "history") || workbook.sheets.size() == 0)
        return;
    workbook.sheet_mut(0).name = std::move(name);
}

namespace {

// The rows of the sheet holding a cell whose style needs measuring,
// ascending. Only they can change: re-measuring a row without such a cell
// clears its stored height, which the pass then writes back.
std::vector<std::uint32_t> rows_to_measure(const model::Sheet& sheet,
                                           const model::StyleTable& styles) {
    // One flag per style index; an index past the list reads as `get` reads it.
    std::vector<std::uint8_t> measured(styles.styles.size());
    bool any = false;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        measured[i] = style_needs_measuring(styles.styles[i]);
        any = any || measured[i];
    }
    const auto beyond = static_cast<std::uint32_t>(measured.size());
    const bool beyond_measured = style_needs_measuring(styles.get(beyond));
    std::vector<std::uint32_t> rows;
    if (!any && !beyond_measured) return rows;
    const RangeRef grid{{0, 0}, {kLastRow, kLastCol}};
    sheet.cells().for_each_run(grid, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const std::uint32_t style = run.cell(i).style;
            if (!(style < beyond ? measured[style] != 0 : beyond_measured)) continue;
            const std::uint32_t row = run.row(i);
            if (rows.empty() || rows.back() != row) rows.push_back(row);
        }
    });
    return rows;
}

}  // namespace

void fit_loaded_row_heights(model::Workbook& workbook) {
    // A height the file states is the layout its writer measured with the
    // fonts themselves; the estimate would only redo that work worse (rows
    // of wrapped text grow to several times their stated height, and the
    // sheet prints on several times its pages). Only rows the file gave no
    // height are fitted to their fonts and wrapped text.
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        std::vector<std::uint32_t> rows = rows_to_measure(workbook.sheet(s), *workbook.styles);
        const model::LineMap& lines = *workbook.sheet(s).rows;
        std::erase_if(rows, [&](std::uint32_t row) {
            const auto it = lines.find(row);
            return it != lines.end() && it->second.size.has_value();
        });
        update_row_auto_heights(workbook, s, rows);
    }
}

}  // namespace calvix::engine
