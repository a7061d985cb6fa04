// formats/xlsb/xlsb_import.cpp — from the package's root relationship to the
// workbook part, the shared strings and each worksheet.
#include "formats/xlsb/xlsb_import.h"

#include "formats/xlsb/xlsb_metadata.h"
#include "formats/xlsb/xlsb_records.h"

namespace calvix::xlsx {

namespace {

// Compares the shortened relationship types that `read_xlsb_relationships` produces. Sheets of
// these kinds are left out with a note, while a kind that is neither listed here nor "worksheet"
// fails the whole import.
bool is_skipped_sheet_kind(std::string_view type) {
    return type == "chartsheet" || type == "dialogsheet" || type == "xlMacrosheet" ||
           type == "xlIntlMacrosheet";
}

}  // namespace

calvix::Expected<XlsbImport, XlsxError> import_xlsb_workbook(std::string_view bytes,
                                                             XlsbImportBudget budget) {
    // `budget` is the caller's copy, so clearing the totals keeps its limits and leaves the
    // caller's object alone. The same budget then goes to the shared strings and to each
    // worksheet.
    budget.cells = 0;
    budget.text_bytes = 0;
    auto package = Package::open(bytes);
    if (!package) return std::unexpected(std::move(package.error()));
    auto types = read_xlsb_content_types(*package);
    if (!types) return std::unexpected(std::move(types.error()));
    // An empty source selects the package's own relationships, stored in "_rels/.rels".
    auto root = read_xlsb_relationships(*package, "");
    if (!root) return std::unexpected(std::move(root.error()));
    // Points into `*root`, which must stay alive and unchanged while the pointer is in use.
    // Counting matches, and not stopping at the first, lets one test refuse both none and several.
    const XlsbRelationship* workbook_rel = nullptr;
    std::size_t found = 0;
    for (const XlsbRelationship& r : *root) {
        if (r.rel_type != "officeDocument") continue;
        if (found++ == 0) workbook_rel = &r;
    }
    if (found != 1) return std::unexpected(xlsb_error("expected one workbook relationship"));
    // An external target is not resolved to a part name, so this test has to come before the
    // target is looked up in the package.
    if (workbook_rel->external)
        return std::unexpected(xlsb_error("external workbook relationship"));
    if (auto ok = check_content_type(*types, workbook_rel->target, kXlsbWorkbookType); !ok)
        return std::unexpected(std::move(ok.error()));
    auto workbook_part = read_required_part(*package, workbook_rel->target);
    if (!workbook_part) return std::unexpected(std::move(workbook_part.error()));

    XlsbImport result{model::Workbook::without_sheets(), {}};
    // `book` and `notes` refer into `result`, so filling them fills the value returned at the end.
    model::Workbook& book = result.workbook;
    ImportNotes& notes = result.notes;
    // Pushed before any reader runs, which keeps this note at the front of the list.
    push_import_note(notes, kXlsbDataOnlyNote);
    auto entries = read_xlsb_workbook_part(*workbook_part, book, notes);
    if (!entries) return std::unexpected(std::move(entries.error()));
    auto rels = read_xlsb_relationships(*package, workbook_rel->target);
    if (!rels) return std::unexpected(std::move(rels.error()));

    // A workbook without a shared-string relationship is accepted and leaves this table empty. It
    // is filled before the sheet loop because `read_xlsb_sheet` takes the finished table.
    std::vector<Value> shared;
    const XlsbRelationship* strings = nullptr;
    for (const XlsbRelationship& r : *rels) {
        if (r.rel_type != "sharedStrings") continue;
        if (strings) return std::unexpected(xlsb_error("multiple shared-string relationships"));
        strings = &r;
    }
    if (strings) {
        if (strings->external)
            return std::unexpected(xlsb_error("external shared-string relationship"));
        if (auto ok = check_content_type(*types, strings->target,
                                         "application/vnd.ms-excel.sharedStrings");
            !ok)
            return std::unexpected(std::move(ok.error()));
        auto part = read_required_part(*package, strings->target);
        if (!part) return std::unexpected(std::move(part.error()));
        auto table = read_xlsb_shared_strings(*part, budget, notes);
        if (!table) return std::unexpected(std::move(table.error()));
        shared = std::move(*table);
    }

    for (const XlsbSheetEntry& entry : *entries) {
        // A sheet without a relationship is tolerated only at visibility 2, where it counts as a
        // module sheet. At 0 or 1 the import fails.
        if (!entry.rel_id) {
            if (entry.visibility == 2) {
                push_import_note(notes, kXlsbModuleSheetsNote);
                continue;
            }
            return std::unexpected(xlsb_error("worksheet relationship is null"));
        }
        const XlsbRelationship* rel = nullptr;
        // Relationship IDs are unique, since `read_xlsb_relationships` refuses duplicates, so the
        // first match is the only one.
        for (const XlsbRelationship& r : *rels) {
            if (r.id == *entry.rel_id) {
                rel = &r;
                break;
            }
        }
        if (!rel) return std::unexpected(xlsb_error("worksheet relationship is missing"));
        if (rel->external) return std::unexpected(xlsb_error("external sheet relationship"));
        // Must come before the content type check below, which accepts only worksheets and would
        // turn a chart sheet into an error.
        if (is_skipped_sheet_kind(rel->rel_type)) {
            push_import_note(notes, kXlsbOtherSheetsNote);
            continue;
        }
        if (rel->rel_type != "worksheet")
            return std::unexpected(xlsb_error("unknown sheet relationship type"));
        if (auto ok = check_content_type(*types, rel->target, "application/vnd.ms-excel.worksheet");
            !ok)
            return std::unexpected(std::move(ok.error()));
        // Checking the name first means that a bad one fails before the part is read and parsed.
        // Names of skipped sheets never get here.
        if (auto named = book.check_sheet_name(entry.name); !named)
            return std::unexpected(xlsb_error_owned(std::move(named.error())));
        auto part = read_required_part(*package, rel->target);
        if (!part) return std::unexpected(std::move(part.error()));
        auto sheet = read_xlsb_sheet(*part, entry.name, shared, budget, notes);
        if (!sheet) return std::unexpected(std::move(sheet.error()));
        // 0 is visible and 1 hidden; any other value becomes very hidden.
        sheet->visibility = entry.visibility == 0   ? model::SheetVisibility::Visible
                            : entry.visibility == 1 ? model::SheetVisibility::Hidden
                                                    : model::SheetVisibility::VeryHidden;
        auto added = book.add_sheet(model::SheetPtr::make(std::move(*sheet)));
        if (!added) return std::unexpected(xlsb_error_owned(std::move(added.error())));
    }
    // Reached with an empty book when the workbook lists no sheets or all of them were skipped,
    // for example one with only chart sheets.
    if (book.sheets.size() == 0) return std::unexpected(xlsb_error("no supported worksheets"));
    // Indexes count imported sheets, not the file's entries: if a skipped chart sheet comes first,
    // then a hidden and a visible worksheet, the result is 1. With no visible sheet it stays 0.
    std::uint64_t active = 0;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        if (book.sheet(i).visibility == model::SheetVisibility::Visible) {
            active = i;
            break;
        }
    }
    book.active_sheet.set(active);
    return result;
}

}  // namespace calvix::xlsx
