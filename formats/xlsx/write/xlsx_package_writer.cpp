// formats/xlsx/write/xlsx_package_writer.cpp — validation and the order of the parts.
#include "formats/xlsx/write/xlsx_package_writer.h"

#include <unordered_set>

#include "core/unicode.h"
#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/pivot/write/pivot_cache_writer.h"
#include "formats/xlsx/pivot/write/pivot_table_writer.h"
#include "formats/xlsx/write/cell_pictures_writer.h"
#include "formats/xlsx/write/doc_parts_xml.h"
#include "formats/xlsx/write/kept_part_names.h"
#include "formats/xlsx/write/kept_parts_writer.h"
#include "formats/xlsx/write/number_format_ids.h"
#include "formats/xlsx/write/package_archive.h"
#include "formats/xlsx/write/package_parts.h"
#include "formats/xlsx/write/sheet_ids.h"
#include "formats/xlsx/write/styles_writer.h"
#include "formats/xlsx/write/theme_part_writer.h"
#include "formats/xlsx/write/workbook_xml.h"
#include "formats/xlsx/write/worksheet_writer.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/slicer.h"
#include "model/objects/sparkline.h"

namespace calvix::xlsx {

namespace {

// Turns a workbook model into a complete xlsx package, either returned as bytes or sent to a sink.
// write_xlsx_package first refuses models that validate_for_xlsx rejects, then writes each sheet's
// part, and only afterwards the workbook, styles, shared strings and other common parts. That
// order matters because the sheets fill lists and flags in the shared PackageParts object that the
// later parts read. Relationships gather in workbook_rels along the way and are written once
// nothing more can be added. Content that is dropped without failing the save is described in
// result.left_out.
constexpr std::string_view kWorksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

bool is_visible(const model::Sheet& sheet) {
    return sheet.visibility == model::SheetVisibility::Visible;
}

// Gives the end of a sentence that validate_for_xlsx completes with the sheet's name, or nothing
// when the name is fine. A name enters `seen` only after passing the other checks, so use one set
// for a whole pass and ask once per sheet: asking twice would report the sheet as its own
// duplicate.
std::optional<std::string_view> sheet_name_problem(std::string_view name,
                                                   std::unordered_set<std::string>& seen) {
    if (name.empty()) return "is blank";
    if (count_lead_bytes_up_to(name, 31) > 31) return "is longer than 31 characters";
    if (name.find_first_of("*/:?[\\]") != std::string_view::npos)
        return "contains one of : \\ / ? * [ ]";
    // Names are compared with ASCII letters lower-cased, so "Data" after "DATA" is refused.
    if (!seen.insert(ascii_lower(name)).second) return "is used by another sheet";
    return std::nullopt;
}

// Step 5: the active sheet when valid and visible, else the first visible
// sheet, else 0.
std::size_t active_tab_index(const model::Workbook& workbook) {
    // The stored index may lie past the last sheet, so it is checked against the size before the
    // sheet is looked up. If no sheet is visible the result is 0, and the caller then writes that
    // sheet without its hidden state.
    const std::uint64_t active = workbook.active_sheet.get();
    if (active < workbook.sheets.size() && is_visible(workbook.sheet(active)))
        return static_cast<std::size_t>(active);
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
        if (is_visible(workbook.sheet(i))) return i;
    return 0;
}

// `one` and `many` bring their own verb, so the sentence agrees with the count: 1 gives "1 slicer
// was not saved", 3 gives "3 slicers were not saved". A count of zero adds nothing.
void note_count(std::vector<std::string>& left_out, const model::Sheet& sheet, std::size_t count,
                std::string_view one, std::string_view many) {
    if (count == 0) return;
    std::string text = "sheet \"" + sheet.name + "\": ";
    text += count == 1 ? "1 " + std::string(one) : std::to_string(count) + " " + std::string(many);
    text += " not saved; this version does not write them to xlsx files";
    left_out.push_back(std::move(text));
}

// What the sheet holds that no writer of this version puts in the package.
void note_unwritten_objects(std::vector<std::string>& left_out, const model::Sheet& sheet) {
    note_count(left_out, sheet, sheet.slicers->size(), "slicer was", "slicers were");
    // The program's own 64-bit password hash has no form in a package: the
    // sheet is saved protected, without its password.
    if (const auto& protection = *sheet.protection;
        protection && !protection->password && protection->password_hash) {
        left_out.push_back("sheet \"" + sheet.name +
                           "\": its protection password was not saved; this version cannot "
                           "write its form to xlsx files, so the sheet is saved protected "
                           "without a password");
    }
}

// For example, "xl/worksheets/sheet", 3 and ".xml" give "xl/worksheets/sheet3.xml". The same
// helper builds part names and relationship targets, which differ in their head.
std::string sheet_number_name(std::string_view head, std::size_t n, std::string_view tail) {
    std::string name(head);
    push_decimal(name, n);
    name += tail;
    return name;
}

}  // namespace

// Plain workbooks leave the switch and share the last return, which also serves a value that
// matches no enumerator. There is no default case, so a compiler that checks enum switches can
// point out a new flavor.
std::string_view workbook_content_type(WorkbookFlavor flavor) noexcept {
    switch (flavor) {
        case WorkbookFlavor::Xlsm:
            return "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
        case WorkbookFlavor::Xltx:
            return "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
        case WorkbookFlavor::Xltm:
            return "application/vnd.ms-excel.template.macroEnabled.main+xml";
        case WorkbookFlavor::Xlsx:
            break;
    }
    return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
}

// Stops at the first problem found. All picture cells are checked before any sheet name, so a
// workbook with both faults reports the picture.
std::optional<XlsxError> validate_for_xlsx(const model::Workbook& workbook) {
    if (workbook.sheets.size() == 0)
        return XlsxError::invalid("a workbook needs at least one sheet");
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const model::Sheet& sheet = workbook.sheet(i);
        for (const auto& [at, picture] : *sheet.cell_pictures) {
            // A picture may sit where the sheet stores no cell at all, hence the null test before
            // asking for a formula.
            model::CellPtr cell = sheet.cells().get(at.row, at.col);
            if (cell && cell->has_formula())
                return XlsxError::invalid("a static cell picture cannot also contain a formula");
        }
    }
    // Shared by all rounds of the loop below, which is how a name used by two sheets is noticed at
    // the second one.
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const std::string& name = workbook.sheet(i).name;
        if (const auto problem = sheet_name_problem(name, seen)) {
            return XlsxError::invalid("sheet name \"" + name + "\" " + std::string(*problem) +
                                      "; rename the sheet before saving as XLSX");
        }
    }
    return std::nullopt;
}

// An error comes back for a model that fails validation, for cell pictures that cannot be written
// and for an archive that cannot be produced. Everything else the file cannot hold is listed in
// left_out and the save goes on.
calvix::Expected<XlsxPackage, XlsxError> write_xlsx_package(const model::Workbook& workbook,
                                                            WorkbookFlavor flavor,
                                                            std::string_view file_name,
                                                            const XlsxWriteOptions& options) {
    if (auto invalid = validate_for_xlsx(workbook)) return std::unexpected(std::move(*invalid));
    XlsxPackage result;

    PackageParts package(options.compress_threads);
    package.pivot_source_name =
        file_name.empty() || file_name.find_first_of("[]") != std::string_view::npos
            ? std::string("Workbook.xlsx")
            : std::string(file_name);
    package.add_default_content_type("rels",
                                     "application/vnd.openxmlformats-package.relationships+xml");
    package.add_default_content_type("xml", "application/xml");

    // A model sheet number, as the loop over the sheets needs it. It becomes a written index only
    // when the workbook part's input is filled in.
    const std::size_t active_tab = active_tab_index(workbook);
    // Looks at the model's sheets only; kept sheets do not count. It decides below whether the
    // active sheet loses its hidden state.
    bool all_hidden = true;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
        if (is_visible(workbook.sheet(i))) all_hidden = false;

    max_kept_vml_shape_block(workbook, package.part_names);
    // Kept workbook-level parts come first, so their relationships take the
    // lowest ids of the workbook part.
    RelationshipList workbook_rels;
    const KeptWorkbookParts kept = write_kept_parts(workbook, workbook_rels, package);
    const std::vector<KeptSheet>& kept_sheets = kept.sheets;
    SheetIds ids(workbook, kept_sheets);

    PivotSaveState pivots;
    std::string sheet_list;
    const std::size_t sheet_count = workbook.sheets.size();
    for (std::size_t k = 0; k < sheet_count; ++k) {
        const model::Sheet& sheet = workbook.sheet(k);
        const std::size_t n = k + 1;
        // Kept sheets placed at k are listed before model sheet k, which is the order
        // written_sheet_index assumes. The two must agree, or the active tab and the local names
        // point at the wrong sheet. The call after the loop takes the kept sheets that come after
        // the last model sheet.
        sheet_list += write_kept_sheet_entries(kept_sheets, k, false, ids);
        WorksheetOutput output = write_worksheet_part(workbook, k, k == active_tab, package);
        // Sentences are added sheet by sheet: first objects with no writer, then what the
        // worksheet part dropped, then what was already lost when the file was opened.
        note_unwritten_objects(result.left_out, sheet);
        result.left_out.insert(result.left_out.end(), output.left_out.begin(),
                               output.left_out.end());
        if (const KeptContent* opened = kept_content_of(sheet.kept_parts))
            result.left_out.insert(result.left_out.end(), opened->left_out.begin(),
                                   opened->left_out.end());
        // Is handed the sheet's relationships, so it has to run before they are tested for
        // emptiness and written out below.
        write_pivot_cache_parts(pivots, workbook, k, package, output.relationships,
                                result.left_out);
        package.add(sheet_number_name("xl/worksheets/sheet", n, ".xml"), std::move(output.bytes),
                    kWorksheetType);
        if (!output.relationships.empty()) {
            package.add(sheet_number_name("xl/worksheets/_rels/sheet", n, ".xml.rels"),
                        relationships_xml(output.relationships));
        }
        // The target is relative to the workbook part's folder, so it lacks the "xl/" that the
        // part's own name starts with. Both use the same n, which is what ties the entry to its
        // part.
        const std::string rel_id = add_relationship(
            workbook_rels, "worksheet", sheet_number_name("worksheets/sheet", n, ".xml"));
        // When every model sheet is hidden, the active one is listed without a state and so opens
        // visible. With two hidden sheets, sheet 0 is shown and sheet 1 stays hidden.
        const std::string_view state =
            all_hidden && k == active_tab ? std::string_view() : sheet_state_attr(sheet.visibility);
        sheet_list += sheet_entry_xml(sheet.name, ids.assign(sheet.read_sheet_id), state, rel_id);
    }
    sheet_list += write_kept_sheet_entries(kept_sheets, sheet_count, true, ids);
    if (const KeptContent* opened = kept_content_of(workbook.kept_parts))
        for (const std::string& text : opened->left_out) result.left_out.push_back(text);

    WorkbookPartInput input;
    input.sheet_list = sheet_list;
    // Converted because activeTab counts kept sheets too: model sheet 1 with one kept sheet at
    // position 0 becomes tab 2.
    input.active_tab = written_sheet_index(active_tab, kept_sheets);
    input.kept_sheets = kept_sheets;
    // The input holds only views, so this text, like kept_ext and pivot_caches below, needs a
    // named string that lives until workbook_xml has run.
    const std::string kept_file_version = kept_workbook_xml(workbook, "fileVersion");
    const std::string kept_ext = kept_workbook_xml(workbook, "ext");
    input.kept_file_version = kept_file_version;
    input.kept_ext = kept_ext;
    input.external_references = kept.external_references;
    input.chart_name_formulas = package.chart_name_formulas;
    // Read after the sheet loop, since write_worksheet_part sets the flag when a sheet has more
    // spilled values than a save writes.
    input.full_calc_on_load = package.full_calc_on_load_flag;
    // Takes workbook_rels, so it must run before the workbook's relationships part is written.
    const std::string pivot_caches = write_pivot_caches_element(pivots, workbook_rels);
    input.pivot_caches = pivot_caches;
    std::string workbook_text = workbook_xml(workbook, input, result.left_out);

    // The pivot value fields' number formats are listed in the styles part,
    // whose ids the pivot table parts then name.
    NumFmtTable num_fmts;
    const std::vector<std::string> pivot_formats = collect_pivot_number_formats(pivots, workbook);
    // Fills num_fmts, which the lookup passed to write_pivot_table_part reads. Writing the pivot
    // tables first would search an empty table.
    std::string styles_text = write_styles_part(workbook, package.dxfs, pivot_formats, num_fmts);
    write_pivot_table_part(pivots.pending, workbook, package,
                           [&](std::string_view code) -> std::optional<std::uint32_t> {
                               return num_fmt_id(num_fmts, code);
                           });
    package.add("xl/styles.xml", std::move(styles_text),
                "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    add_relationship(workbook_rels, "styles", "styles.xml");

    if (has_checkbox_style(*workbook.styles)) {
        package.add("xl/featurePropertyBag/featurePropertyBag.xml", feature_property_bag_xml(),
                    "application/vnd.ms-excel.featurepropertybag+xml");
        add_relationship_by_uri(
            workbook_rels,
            "http://schemas.microsoft.com/office/2022/11/relationships/FeaturePropertyBag",
            "featurePropertyBag/featurePropertyBag.xml");
    }

    package.add("xl/theme/theme1.xml", write_theme_part(*workbook.theme),
                "application/vnd.openxmlformats-officedocument.theme+xml");
    add_relationship(workbook_rels, "theme", "theme/theme1.xml");

    package.add("xl/sharedStrings.xml",
                shared_strings_xml(package.shared_strings, *workbook.phonetics),
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
    // The shared strings are written this late because the texts in them are collected while the
    // sheets are written.
    add_relationship(workbook_rels, "sharedStrings", "sharedStrings.xml");

    // The branches exclude each other: with a picture in any cell, write_cell_pictures runs and
    // the dynamic array part is not added here, even if its flag is set.
    if (!package.cell_picture_list.empty()) {
        if (auto written = write_cell_pictures(package, workbook_rels); !written)
            return std::unexpected(std::move(written.error()));
    } else if (package.dynamic_array_metadata_flag) {
        package.add(
            "xl/metadata.xml", dynamic_array_metadata_xml(),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml");
        add_relationship(workbook_rels, "sheetMetadata", "metadata.xml");
    }

    // No part and no relationship is written when the list is empty, so the package names no part
    // it lacks.
    if (!package.persons.empty()) {
        package.add("xl/persons/person.xml", persons_xml(package.persons),
                    "application/vnd.ms-excel.person+xml");
        add_relationship_by_uri(workbook_rels,
                                "http://schemas.microsoft.com/office/2017/10/relationships/person",
                                "persons/person.xml");
    }

    package.add("xl/workbook.xml", std::move(workbook_text), workbook_content_type(flavor));

    // Relies on the numbering of WorkbookFlavor: the lowest bit marks the kinds that may carry
    // macros. Giving the enumerators other values would change which files get the project.
    const bool macro_enabled = (static_cast<unsigned>(flavor) & 1u) != 0;
    if (macro_enabled && workbook.vba_project) {
        add_relationship(workbook_rels, "vbaProject", "vbaProject.bin");
        // The project is copied byte for byte; building the string from pointer and size keeps any
        // zero bytes inside it.
        const std::span<const std::uint8_t> vba = workbook.vba_project->view();
        package.add("xl/vbaProject.bin",
                    std::string(reinterpret_cast<const char*>(vba.data()), vba.size()),
                    "application/vnd.ms-office.vbaProject");
    } else if (workbook.vba_project) {
        // A package of this kind cannot carry macros: the user must hear
        // that the project kept since the open is gone from this file.
        result.left_out.push_back(
            "the macros (VBA project) were not saved; this file type cannot hold them, so save "
            "as .xlsm to keep them");
    }

    package.add("xl/_rels/workbook.xml.rels", relationships_xml(workbook_rels));

    package.add("docProps/core.xml", core_properties_xml(*workbook.props),
                "application/vnd.openxmlformats-package.core-properties+xml");
    package.add("docProps/app.xml", app_properties_xml(*workbook.props),
                "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    // The package's own relationships, with targets counted from its root, so they do carry "xl/".
    // The three fixed ones are added before any kept from the opened file.
    RelationshipList root;
    add_relationship(root, "officeDocument", "xl/workbook.xml");
    add_relationship(root, "core-properties", "docProps/core.xml");
    add_relationship(root, "extended-properties", "docProps/app.xml");
    add_kept_root_relationships(root, package);
    package.add("_rels/.rels", relationships_xml(root));

    // With a sink the archive goes there and result.bytes is left unset; the caller gets just the
    // list of what was left out. Both paths move the package away, so nothing may be added to it
    // from here on.
    if (options.sink) {
        if (auto sent = write_package_archive(std::move(package), options.sink); !sent)
            return std::unexpected(std::move(sent.error()));
        return result;
    }
    auto bytes = write_package_archive(std::move(package));
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    result.bytes = std::move(*bytes);
    return result;
}

}  // namespace calvix::xlsx
