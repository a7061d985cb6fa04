// formats/xls/xls_import.cpp — the compound file, the globals, each sheet at its
// BOUNDSHEET position and the names, in that order.
#include "formats/xls/xls_import.h"

#include <algorithm>

#include "core/name_compare.h"
#include "formats/cfb/compound_file.h"
#include "formats/xls/xls_names.h"
#include "formats/xls/xls_sheet.h"
#include "formats/xlsx/array_use/implied_intersection.h"

namespace calvix::xlsx {

namespace {

// BOUNDSHEET sheet types that hold macros: a version-4 macro sheet and a
// VBA module.
constexpr std::uint8_t kMacroSheet = 1;
constexpr std::uint8_t kVbaModuleSheet = 6;

constexpr std::string_view kXlsVbaDroppedNote =
    "macros (VBA project) of the .xls file were dropped: Tessary keeps macros only from .xlsm "
    "files";

constexpr std::string_view kBiff5Refusal =
    "BIFF5 workbooks are not supported; save the file as .xlsx in the program that made it and "
    "try again.";

// Whether the stream's first record is a BOF of version BIFF8.
bool starts_with_biff8_bof(std::string_view stream) {
    BiffStream records(stream);
    auto first = records.read_record();
    if (!first || !*first) return false;
    auto bof = read_bof(**first);
    return bof && bof->version == kBiff8Version;
}

// Whether the compound file holds a VBA project: its storage sits beside
// the Workbook stream under a name of its own.
bool holds_vba_project(const CompoundFile& file) {
    constexpr std::string_view kProject = "_VBA_PROJECT_CUR";
    return std::ranges::any_of(file.entries(), [&](const DirEntry& entry) {
        return entry.type == 1 && eq_ignore_ascii_case(entry.name, kProject);
    });
}

model::SheetVisibility visibility_of(std::uint8_t v) {
    return v == 0   ? model::SheetVisibility::Visible
           : v == 1 ? model::SheetVisibility::Hidden
                    : model::SheetVisibility::VeryHidden;
}

}  // namespace

calvix::Expected<XlsImport, XlsxError> import_xls_workbook(std::string_view bytes) {
    return import_xls_workbook(bytes, XlsImportLimits{});
}

calvix::Expected<XlsImport, XlsxError> import_xls_workbook(std::string_view bytes,
                                                           const XlsImportLimits& limits) {
    auto file = CompoundFile::open(bytes);
    if (!file) return std::unexpected(xls_error(file.error()));
    auto stream = file->read_stream("Workbook");
    if (!stream) return std::unexpected(xls_error(stream.error()));
    // A "Book" stream mostly holds BIFF5, but some writers name a BIFF8
    // stream so: its BOF tells, and only a BIFF8 one is read.
    if (!*stream) {
        auto book = file->find_stream("Book");
        if (!book || !*book)
            return std::unexpected(
                xls_error("the file has no Workbook stream, so it is not a workbook"));
        stream = file->read_stream("Book");
        if (!stream || !*stream || !starts_with_biff8_bof(**stream))
            return std::unexpected(xls_error(kBiff5Refusal));
    }
    // The stream is held for the whole import: without the slack its read
    // left, the records take no more than their bytes.
    (*stream)->shrink_to_fit();
    const std::string& data = **stream;
    XlsImportBudget budget;
    budget.record_limit = limits.records;
    budget.formula_text_limit = limits.formula_text_bytes;
    budget.shared_instance_limit = limits.shared_instances;
    ImportNotes notes;

    BiffStream records(data);
    auto first = records.read_record();
    if (!first) return std::unexpected(std::move(first.error()));
    if (!*first) return std::unexpected(xls_error("empty Workbook stream"));
    auto bof = read_bof(**first);
    if (!bof) return std::unexpected(std::move(bof.error()));
    if (bof->version == kBiff5Version) return std::unexpected(xls_error(kBiff5Refusal));
    if (bof->version != kBiff8Version)
        return std::unexpected(xls_error("unsupported BIFF version (only BIFF8 files are read)"));
    if (bof->substream != kBofGlobals)
        return std::unexpected(
            xls_error("the Workbook stream does not start with the workbook globals"));
    if (auto counted = count_biff_record(budget); !counted)
        return std::unexpected(std::move(counted.error()));

    auto globals = read_xls_globals(records, budget, notes);
    if (!globals) return std::unexpected(std::move(globals.error()));
    XlsGlobals& g = *globals;
    g.link_tables.name_failed = name_failure_flags(g.name_records, g.link_tables);

    XlsImport result{model::Workbook::without_sheets(), {}};
    model::Workbook& book = result.workbook;
    book.date_system = g.date1904 ? model::DateSystem::D1904 : model::DateSystem::D1900;
    g.style_ids = xf_style_ids(g.xf_formats, g.number_formats, book.styles.write());

    XlsSheetMap sheet_map;
    sheet_map.reserve(g.bound_sheets.size());
    bool calc_taken = false;
    for (const XlsBoundSheet& entry : g.bound_sheets) {
        if (entry.sheet_type != 0) {
            if (entry.sheet_type == kMacroSheet || entry.sheet_type == kVbaModuleSheet)
                result.macros_dropped = true;
            push_import_note(notes, entry.sheet_type == 1   ? "Legacy macro sheets were skipped."
                                    : entry.sheet_type == 2 ? "Chart sheets in .xls files are not "
                                                              "imported yet and were skipped."
                                                            : "VBA modules and other non-worksheet "
                                                              "sheets were skipped.");
            sheet_map.emplace_back();
            continue;
        }
        if (auto named = book.check_sheet_name(entry.name); !named)
            return std::unexpected(xls_error(named.error()));
        auto read = read_xls_sheet(data, entry, g, budget, notes);
        if (!read) return std::unexpected(std::move(read.error()));
        if (std::holds_alternative<XlsSheetSkipped>(*read)) {
            push_import_note(notes, "Dialog sheets and unreadable sheets were skipped.");
            sheet_map.emplace_back();
            continue;
        }
        XlsSheetRead& sheet = std::get<XlsSheetRead>(*read);
        sheet.sheet.visibility = visibility_of(entry.visibility);
        if (!calc_taken) {
            book.calc.mode = sheet.calc.mode;
            book.calc.iterative = sheet.calc.iterative;
            book.calc.max_iterations = sheet.calc.max_iterations;
            book.calc.max_change = sheet.calc.max_change;
            calc_taken = true;
        }
        auto added = book.add_sheet(model::SheetPtr::make(std::move(sheet.sheet)));
        if (!added) return std::unexpected(xls_error(added.error()));
        sheet_map.emplace_back(*added);
    }
    if (book.sheets.size() == 0)
        return std::unexpected(xls_error("the workbook has no worksheets Tessary can read"));
    book.calc.precision_as_displayed = g.precision_as_displayed;
    import_xls_names(g.name_records, g.link_tables, sheet_map, book, notes);
    // Names flagged as functions are not counted: newer built-in functions
    // are stored as such names, and a name that does run a macro lives in a
    // macro sheet or the VBA project, each told above or below.
    if (holds_vba_project(*file)) {
        push_import_note(notes, kXlsVbaDroppedNote);
        result.macros_dropped = true;
    }
    // Every formula of the format is a single-cell one: its implicit
    // intersections become @, so nothing spills that its program computed
    // in one cell.
    apply_implied_intersections(book);
    std::uint64_t active = 0;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        if (book.sheet(i).visibility == model::SheetVisibility::Visible) {
            active = i;
            break;
        }
    }
    book.active_sheet.set(active);
    // The summary goes first, past the cap and the duplicate check.
    notes.insert(notes.begin(), std::string(kXlsSummaryNote));
    result.notes = std::move(notes);
    return result;
}

}  // namespace calvix::xlsx
