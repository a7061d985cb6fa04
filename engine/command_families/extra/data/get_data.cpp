// engine/command_families/extra/data/get_data.cpp — the get-data import: reading the data,
// turning it into rows, and building the sheet with other commands as one
// action.
#include "engine/command_families/extra/data/get_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "calc/deps/dependency_index.h"
#include "core/cell_ref.h"
#include "core/limits.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/extra/data/json_records.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/display/range_text.h"
#include "engine/engine.h"
#include "engine/files/file_format.h"
#include "engine/files/file_import_hooks.h"
#include "engine/files/read_file.h"
#include "engine/helpers/sheet_regions.h"
#include "model/limits.h"
#include "model/objects/table.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Every id of the import reports its parameter errors under this one.
constexpr std::string_view kSubject = command_ids::kDataGetData;
// Turns outside data into a new sheet: the bytes come from a parameter or a file, a leading "["
// selects the JSON reader and other text goes to the delimited importer, and both give rows as a
// JSON array of arrays. get_data_import then builds the sheet by running other commands in turn.
// An ImportStart taken before the first of them can put the document back, since those commands
// commit separately. from_table_range reuses the same path by handing over a range as
// tab-separated text, while queries_connections only reads the workbook.
constexpr std::string_view kNothing = "Nothing to import.";

// The first `limit` characters (scalar values) of `text`.
std::string first_chars(std::string_view text, std::size_t limit) {
    // next_code_point moves `pos` past one whole character, so the cut never splits a multi-byte
    // sequence. "héllo" with limit 2 ends at byte 3, because "é" takes two bytes.
    std::size_t pos = 0;
    for (std::size_t n = 0; pos < text.size() && n < limit; ++n) next_code_point(text, pos);
    return std::string(text.substr(0, pos));
}

// The bytes as valid UTF-8, each invalid byte read as U+FFFD.
std::string decode_lossy(std::string_view bytes) {
    // Well-formed input is copied in one go; only damaged input pays for the walk below.
    if (is_well_formed_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    // append_well_formed_at returns how many input bytes it consumed, and the loop ends only
    // because that moves `pos` forward each time.
    for (std::size_t pos = 0; pos < bytes.size();) pos += append_well_formed_at(out, bytes, pos);
    return out;
}

// The byte index after the leading (Unicode) white space.
std::size_t skip_white_space(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Reading a character advances the position, so it is done on a copy and kept only when
        // the character was white space. Text of nothing but white space gives text.size(), which
        // callers must check before indexing.
        std::size_t next = pos;
        if (!is_white_space(next_code_point(text, next))) break;
        pos = next;
    }
    return pos;
}

// The delimiter byte: the first character of a non-empty `delimiter` (up to
// U+00FF, taken as its one Latin-1 byte), else a tab when the first line
// holds one, else the comma.
calvix::Expected<std::uint8_t, CommandError> pick_delimiter(const Json& params,
                                                            std::string_view decoded) {
    // An empty `delimiter` counts as not given and falls through to the guess.
    if (const auto given = param_str(params, "delimiter"); given && !given->empty()) {
        std::size_t pos = 0;
        const char32_t cp = next_code_point(*given, pos);
        // The importer takes a single byte, so "é" (U+00E9) passes as 0xE9 while "€" (U+20AC) is
        // refused.
        if (cp > 0xFF)
            return std::unexpected(
                CommandError::invalid(kSubject, "`delimiter` must be one character up to U+00FF"));
        return static_cast<std::uint8_t>(cp);
    }
    // Without a line feed, find gives npos and substr takes the whole text. One tab is enough to
    // win: "a,b\tc" is split at the tab, whatever commas it holds.
    const std::string_view first_line = decoded.substr(0, decoded.find('\n'));
    return first_line.find('\t') != std::string_view::npos ? std::uint8_t{'\t'} : std::uint8_t{','};
}

Json cell_value_to_json(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty:
            return nullptr;
        case ValueKind::Number: {
            const double x = value.as_number();
            // JSON has no form for NaN or infinity, so such a number becomes null.
            return std::isfinite(x) ? Json(x) : Json(nullptr);
        }
        case ValueKind::Bool:
            return value.as_bool();
        // Text and the remaining kinds travel as the text the cell would display.
        default:
            return value.display_text();
    }
}

struct ImportedRows {
    Json rows;
    std::size_t width = 1;
};

// Delimited text through the registered importer, then the used block of its
// sheet as rows.
calvix::Expected<ImportedRows, CommandError> delimited_rows(std::string_view bytes,
                                                            std::uint8_t delimiter) {
    // The importer is a registered hook and can be empty, so it is tested before the call.
    const DelimitedTextImporter importer = delimited_text_importer();
    if (!importer)
        return std::unexpected(
            CommandError::message("importing delimited text is not available in this version yet"));
    DelimitedImportOptions options;
    options.convert_values = true;
    options.delimiter = delimiter;
    options.quote = '"';
    auto imported = importer(bytes, options);
    if (!imported) return std::unexpected(CommandError::message(imported.error()));
    const model::Workbook& book = imported->workbook;
    if (book.sheets.empty()) return std::unexpected(CommandError::message("The file is empty."));
    const model::Sheet& sheet = book.sheet(0);
    const std::optional<RangeRef> used = sheet.used_range();
    if (!used) return std::unexpected(CommandError::message("The file is empty."));
    ImportedRows out;
    // Both ends of the used range are inclusive: columns B to D have indices 1 to 3 and give 3 - 1
    // + 1 = 3. Widening to size_t first keeps the sum from wrapping.
    out.width = std::size_t{used->end.col} - used->start.col + 1;
    const std::size_t height = std::size_t{used->end.row} - used->start.row + 1;
    // Checked before any row is built, so an oversized block costs no array.
    if (height > kMaxRows || out.width > kMaxCols)
        return std::unexpected(CommandError::message(kNothing));
    out.rows = Json::array();
    // The loops start at the used block's own corner, so empty rows and columns before it are
    // dropped; data beginning at B2 becomes row 0, column 0 of the result.
    for (std::uint32_t r = used->start.row; r <= used->end.row; ++r) {
        Json row = Json::array();
        for (std::uint32_t c = used->start.col; c <= used->end.col; ++c)
            row.push_back(cell_value_to_json(sheet.value_at(r, c)));
        out.rows.push_back(std::move(row));
    }
    return out;
}

calvix::Expected<ImportedRows, CommandError> json_rows(std::string_view decoded,
                                                       std::size_t start) {
    // The whole text and an offset are passed instead of a cut-off tail, so that error positions
    // still count from the beginning of the input.
    auto read = json_records_to_rows(decoded, start, kMaxRows, kMaxCols);
    if (!read) {
        // TooLarge carries no text of its own, so it gets the fixed message; a syntax error passes
        // on the reader's words.
        if (read.error().kind == JsonRowsError::Kind::TooLarge)
            return std::unexpected(CommandError::message(kNothing));
        return std::unexpected(CommandError::invalid_fmt(kSubject, std::move(read.error().text)));
    }
    return ImportedRows{std::move(read->rows), read->width};
}

// What the document was when the import began, to put back when a later
// step fails: the commands it ran each committed on their own.
struct ImportStart {
    // The document is held by id, not by pointer, so restore looks it up again and does nothing
    // when it is gone.
    std::uint64_t document = 0;
    WorkbookPtr workbook;
    Selection selection;
    std::vector<Selection> sheet_selections;
    // For the undo list and the journal a length is enough, as long as the import's steps only add
    // entries at the end. The redo list is copied whole because it is put back as a whole.
    std::size_t undo_length = 0;
    UndoList redo;
    std::size_t journal_length = 0;

    explicit ImportStart(const Engine& engine, const Document& doc)
        : document(doc.id),
          workbook(doc.workbook_ptr()),
          selection(doc.selection),
          sheet_selections(doc.sheet_selections),
          undo_length(doc.undo.size()),
          redo(doc.redo),
          journal_length(engine.journal.entries.size()) {}

    void restore(Engine& engine) const {
        Document* doc = engine.document_by_id(document);
        if (!doc) return;
        // When the document still holds the very same workbook there is nothing to swap. Otherwise
        // the dependency index has to be rebuilt after the swap, or it would describe cells of the
        // abandoned workbook.
        if (!doc->workbook_ptr().same(workbook)) {
            doc->set_workbook(workbook);
            calc::rebuild_dependencies(doc->calc.deps, doc->calc.circular, doc->workbook());
        }
        doc->selection = selection;
        doc->sheet_selections = sheet_selections;
        doc->undo.truncate(undo_length);
        doc->redo = redo;
        // The count moves on even though the old content returns, so a value seen during the
        // import is not reused for different content. At UINT64_MAX it stays put instead of
        // wrapping to 0.
        doc->edit_count = doc->edit_count == UINT64_MAX ? doc->edit_count : doc->edit_count + 1;
        if (engine.journal.entries.size() > journal_length) engine.journal.truncate(journal_length);
    }
};

}  // namespace

CommandResult get_data_import(Engine& engine, const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());

    const std::optional<std::string_view> text = param_str(params, "text");
    const std::optional<std::string_view> path = param_str(params, "path");
    std::string bytes;
    // `text` wins when both are given; `path` then only serves to name the sheet.
    if (text) {
        bytes = std::string(*text);
    } else if (path) {
        auto read = read_file_checked(*path);
        if (!read) return std::unexpected(CommandError::message(read.error()));
        bytes = std::move(*read);
    } else {
        // With no source the command succeeds with null and leaves the document alone; the dialog
        // is only queued as a request.
        engine.ui_requests.push_back(
            UiRequest::open_dialog(RequestedDialog::Open, JsonValue(Json::object())));
        return Json();
    }

    const std::string decoded = decode_lossy(bytes);
    const std::size_t start = skip_white_space(decoded);
    calvix::Expected<ImportedRows, CommandError> rows =
        [&]() -> calvix::Expected<ImportedRows, CommandError> {
        // The bounds test covers input that is empty or all white space, where `start` equals the
        // size.
        if (start < decoded.size() && decoded[start] == '[') return json_rows(decoded, start);
        auto delimiter = pick_delimiter(params, decoded);
        if (!delimiter) return std::unexpected(delimiter.error());
        // The importer receives the original bytes. The decoded copy serves only to recognise JSON
        // and to choose the delimiter.
        return delimited_rows(bytes, *delimiter);
    }();
    if (!rows) return std::unexpected(rows.error());
    const std::size_t height = rows->rows.size();
    if (height < 1 || height > kMaxRows || rows->width > kMaxCols)
        return std::unexpected(CommandError::message(kNothing));

    // The name is the caller's `sheet` as given, else the file's stem cut to the length limit,
    // else null.
    Json name = nullptr;
    if (const auto sheet = param_str(params, "sheet"))
        name = std::string(*sheet);
    else if (path)
        if (const std::optional<std::string> stem = file_stem(*path))
            name = first_chars(*stem, model::kMaxSheetNameChars);

    // Everything that can fail without touching the document is done by now. The snapshot must
    // come before the first command, or restore would return to a half-built state.
    const ImportStart before(engine, **doc);
    // A name taken from a file may be refused, so a failed insert is tried once more without one.
    // If that fails too, the second error is the one reported.
    auto inserted = run_command(engine, command_ids::kHomeInsertSheet, Json{{"name", name}});
    if (!inserted) inserted = run_command(engine, command_ids::kHomeInsertSheet, Json::object());
    if (!inserted) return std::unexpected(inserted.error());
    Json sheet_name = nullptr;
    // The name is read from the command's result because the sheet may not carry the requested
    // one, for instance after the retry.
    if (const auto it = inserted->find("name"); inserted->is_object() && it != inserted->end())
        sheet_name = *it;

    const std::size_t width = rows->width;
    // Built member by member: a braced list would copy every row.
    Json set_values = Json::object();
    // No sheet is named here, so the write depends on the inserted sheet being the active one.
    set_values["range"] = "A1";
    set_values["values"] = std::move(rows->rows);
    auto written = run_command(engine, command_ids::kRangeSetValues, std::move(set_values));
    // The sheet is already committed at this point; without the restore a failed write would leave
    // it behind.
    if (!written) {
        before.restore(engine);
        return std::unexpected(written.error());
    }
    // Corners are zero-based and inclusive: 3 rows by 2 columns give A1:B3. Height and width are
    // both at least 1 here, so the subtractions cannot wrap. The results of the table and autofit
    // steps below are discarded, so neither decides whether the import succeeds.
    const RangeRef block{CellRef{0, 0}, CellRef{static_cast<std::uint32_t>(height - 1),
                                                static_cast<std::uint32_t>(width - 1)}};
    (void)run_command(engine, command_ids::kInsertTable,
                      Json{{"range", block.to_a1()}, {"header", true}});
    (void)run_command(engine, command_ids::kHomeAutofitColumnWidth,
                      Json{{"cols", "A:" + column_letters(block.end.col)}});
    // `rows` counts the header row as well.
    return Json{{"sheet", sheet_name}, {"rows", height}, {"cols", width}};
}

CommandResult from_table_range(Engine& engine, const Json& params) {
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& book = (*doc)->workbook();
    const std::size_t index = book.active_sheet.get();
    const model::Sheet* sheet = book.find_sheet(index);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    // Only the first range is used. When it is a single cell, it grows to the region around that
    // cell.
    RangeRef range = ranges->empty() ? RangeRef{} : ranges->front();
    if (range.start == range.end) range = current_region(*sheet, range.start.row, range.start.col);
    // The text is taken before the import starts, because the import changes the workbook that
    // `book` and `sheet` refer to.
    std::string tsv = range_to_tsv(book, index, range);
    // The tab is stated outright because a one-column range has no tab in its first line; the
    // guess would then pick the comma and split a cell such as "a,b".
    return get_data_import(
        engine, Json{{"text", std::move(tsv)},
                     {"delimiter", "\t"},
                     {"sheet", first_chars(sheet->name + " (2)", model::kMaxSheetNameChars)}});
}

CommandResult queries_connections(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Json list = Json::array();
    const model::Workbook& book = (*doc)->workbook();
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const model::Sheet& sheet = book.sheet(i);
        for (const model::Table& table : *sheet.tables) {
            // The header row is left out: A1:C5 has row indices 0 to 4 and gives 4. The comparison
            // keeps the unsigned subtraction from wrapping when the end lies above the start.
            const std::uint32_t height = table.range.end.row >= table.range.start.row
                                             ? table.range.end.row - table.range.start.row
                                             : 0;
            list.push_back(Json{{"name", table.name},
                                {"sheet", sheet.name},
                                {"range", table.range.to_a1()},
                                {"rows", height}});
        }
    }
    return list;
}

}  // namespace calvix::engine
