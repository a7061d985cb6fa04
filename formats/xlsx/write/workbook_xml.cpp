// formats/xlsx/write/workbook_xml.cpp — the workbook part.
#include "formats/xlsx/write/workbook_xml.h"

#include <cmath>
#include <set>
#include <utility>

#include "core/limits.h"
#include "core/sheet_name.h"
#include "formats/shared/part_name.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/name_matching.h"
#include "formats/xlsx/write/file_formula.h"
#include "formats/xlsx/write/protection_xml.h"
#include "formats/xlsx/write/sheet_rules_xml.h"
#include "model/defined_name.h"
#include "model/file_reserved_name.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// Builds the workbook part by appending to one string in a fixed element order. workbook_xml
// drives it: it writes the properties and sheet list, lets four helpers collect defined names in a
// separate string, then adds the calculation settings and the pieces kept from the opened file.
// The helpers emit each name through push_name_element, which does the escaping. Sheets kept from
// the opened file may stand between the model's own, so a name tied to a sheet gets its number
// from written_sheet_index. A user name that cannot be written becomes a sentence in left_out.
void push_name_element(std::string& out, std::string_view name, std::optional<std::size_t> local,
                       bool hidden, std::string_view comment, std::string_view content) {
    out += "<definedName name=\"";
    out += escape_xml_attr(name);
    out += '"';
    if (local) {
        out += " localSheetId=\"";
        push_decimal(out, *local);
        out += '"';
    }
    if (hidden) out += " hidden=\"1\"";
    if (!comment.empty()) {
        out += " comment=\"";
        out += escape_xml_attr(comment);
        out += '"';
    }
    out += '>';
    out += escape_xml_text(content);
    out += "</definedName>";
}

// The first check that fails ends the work on a name, so each dropped name gives exactly one
// sentence. The repeat check comes last because it also records the name: one dropped by an
// earlier check never blocks a later name.
void user_names(std::string& out, const model::Workbook& workbook, std::span<const KeptSheet> kept,
                std::vector<std::string>& left_out) {
    // Keys pair the lower-cased name with its scope. "Rate" and "RATE" clash when both are
    // workbook-wide, but a workbook-wide "Rate" and one scoped to sheet 0 may both be written,
    // since no scope differs from scope 0.
    std::set<std::pair<std::string, std::optional<std::uint64_t>>> written;
    for (const model::DefinedName& dn : *workbook.names) {
        if (dn.name.empty()) {
            left_out.push_back("a defined name without a name was not saved");
            continue;
        }
        // Written so, it would come back as a print setting, a filter range
        // or a chart's reference, or clash with the one the writer adds.
        if (model::is_file_reserved_name(dn.name)) {
            left_out.push_back("the defined name \"" + dn.name +
                               "\" is spelled as a name the xlsx file keeps for itself and was "
                               "not saved");
            continue;
        }
        // Has to come before the scope is used below as a sheet index. With 3 sheets, scope 2
        // passes and scope 3 is dropped.
        if (dn.scope && *dn.scope >= workbook.sheets.size()) {
            left_out.push_back("the defined name \"" + dn.name +
                               "\" belongs to a sheet that does not exist and was not saved");
            continue;
        }
        // emplace reports false when the pair is already there, so the earliest name in the list
        // wins.
        if (!written.emplace(ascii_lower(dn.name), dn.scope).second) {
            left_out.push_back("the defined name \"" + dn.name +
                               "\" repeats an earlier name of the same scope and was not saved");
            continue;
        }
        std::optional<std::size_t> local;
        // localSheetId counts the sheets as written, kept ones included, while the formula's
        // context on the next line takes the model's own sheet number. The two differ as soon as a
        // kept sheet stands in front.
        if (dn.scope) local = written_sheet_index(static_cast<std::size_t>(*dn.scope), kept);
        const FormulaNames names{&workbook, dn.scope.value_or(FormulaNames::kWorkbookLevel)};
        push_name_element(out, dn.name, local, dn.hidden, dn.comment,
                          formula_for_file(dn.formula, names));
    }
}

// The names a chart's series refer through, workbook-wide like any name of
// the workbook's.
void chart_names(std::string& out, const model::Workbook& workbook,
                 std::span<const std::string> formulas) {
    const FormulaNames names{&workbook, FormulaNames::kWorkbookLevel};
    for (std::size_t n = 0; n < formulas.size(); ++n) {
        // The suffix is the formula's position in the span, starting at 0, so the first name is
        // "_xlchart.v1.0". Changing the order of the formulas changes which name stands for which.
        std::string name = "_xlchart.v1.";
        push_decimal(name, n);
        push_name_element(out, name, std::nullopt, true, {}, formula_for_file(formulas[n], names));
    }
}

// Both names are local to their sheet, so every sheet can have its own pair. The reference text
// uses the quoted sheet name and needs no index; only localSheetId goes through
// written_sheet_index.
void print_names(std::string& out, const model::Workbook& workbook,
                 std::span<const KeptSheet> kept) {
    for (std::size_t k = 0; k < workbook.sheets.size(); ++k) {
        const model::Sheet& sheet = workbook.sheet(k);
        const model::PrintSettings& print = *sheet.print;
        const std::string q = quote_sheet_name(sheet.name);
        const std::size_t local = written_sheet_index(k, kept);
        if (print.print_area) {
            push_name_element(out, "_xlnm.Print_Area", local, false, {},
                              q + "!" + absolute_range_text(*print.print_area));
        }
        std::string titles;
        if (const auto& cols = print.title_cols) {
            // The stored pair may run either way, so it is sorted first: columns (3, 1) become 1
            // to 3. Title columns then span row 0 to kLastRow, and title rows below span column 0
            // to kLastCol.
            const auto [a, b] = std::minmax(cols->first, cols->second);
            titles += q + "!" + absolute_range_text(RangeRef{{0, a}, {kLastRow, b}});
        }
        if (const auto& rows = print.title_rows) {
            const auto [a, b] = std::minmax(rows->first, rows->second);
            // One name holds both references, columns first. The comma goes in only when columns
            // were written, so rows alone do not start with a separator.
            if (!titles.empty()) titles += ',';
            titles += q + "!" + absolute_range_text(RangeRef{{a, 0}, {b, kLastCol}});
        }
        if (!titles.empty()) push_name_element(out, "_xlnm.Print_Titles", local, false, {}, titles);
    }
}

// Each sheet's filter range as the hidden name of that sheet other programs
// find it by (some show no filter without it).
void filter_names(std::string& out, const model::Workbook& workbook,
                  std::span<const KeptSheet> kept) {
    for (std::size_t k = 0; k < workbook.sheets.size(); ++k) {
        const model::Sheet& sheet = workbook.sheet(k);
        const auto range = written_sheet_filter_range(sheet);
        if (!range) continue;
        push_name_element(out, "_xlnm._FilterDatabase", written_sheet_index(k, kept), true, {},
                          quote_sheet_name(sheet.name) + "!" + absolute_range_text(*range));
    }
}

// Settings at their defaults are left out, and plain automatic mode writes no calcMode. Turning
// iteration on writes count and delta whatever their values. With it off, a non-default value is
// still kept: 50 iterations give iterateCount="50" without iterate, so the setting survives a
// save.
void calc_properties(std::string& out, const model::CalcSettings& calc, bool full_calc_on_load) {
    out += "<calcPr calcId=\"191029\"";
    if (calc.mode == model::CalcMode::AutomaticExceptTables) out += " calcMode=\"autoNoTable\"";
    if (calc.mode == model::CalcMode::Manual) out += " calcMode=\"manual\"";
    if (calc.iterative) out += " iterate=\"1\"";
    if (calc.iterative || calc.max_iterations != 100) {
        out += " iterateCount=\"";
        push_decimal(out, calc.max_iterations);
        out += '"';
    }
    // A NaN compares unequal, so it is written too.
    if (calc.iterative || !(calc.max_change == 0.001)) {
        out += " iterateDelta=\"";
        out += format_xml_number(calc.max_change);
        out += '"';
    }
    // The attribute has the opposite sense of the model's flag: precision as displayed means full
    // precision is off.
    if (calc.precision_as_displayed) out += " fullPrecision=\"0\"";
    if (full_calc_on_load) out += " fullCalcOnLoad=\"1\"";
    out += "/>";
}

}  // namespace

// Kept positions are given in model sheet numbers, so they are compared with k and not with the
// growing index. For k = 2 and kept sheets at 0, 2 and 5, the first two count and the result is 4.
std::size_t written_sheet_index(std::size_t k, std::span<const KeptSheet> kept) {
    std::size_t index = k;
    for (const KeptSheet& s : kept)
        if (s.position <= k) ++index;
    return index;
}

std::string sheet_entry_xml(std::string_view name, std::uint32_t sheet_id,
                            std::string_view state_attr, std::string_view relationship_id) {
    std::string out = "<sheet name=\"";
    // The cut comes before the escaping. The other way round, the 31 characters would count the
    // escapes and could end in the middle of one such as &amp;.
    out += escape_xml_attr(first_chars(name, 31));
    out += "\" sheetId=\"";
    push_decimal(out, sheet_id);
    out += '"';
    // Added as it stands, right after a closing quote, so it must be empty or begin with its own
    // space.
    out += state_attr;
    out += " r:id=\"";
    out += escape_xml_attr(relationship_id);
    out += "\"/>";
    return out;
}

// The schema fixes the sequence of the child elements, so a new one has to go in at its place in
// that sequence and not simply at the end.
std::string workbook_xml(const model::Workbook& workbook, const WorkbookPartInput& input,
                         std::vector<std::string>& left_out) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    if (!input.kept_file_version.empty()) {
        out += input.kept_file_version;
    } else {
        out += "<fileVersion appName=\"tessary\"/>";
    }
    out += "<workbookPr";
    if (workbook.show_objects == model::ShowObjects::Placeholders)
        out += " showObjects=\"placeholders\"";
    if (workbook.show_objects == model::ShowObjects::None) out += " showObjects=\"none\"";
    if (workbook.date_system == model::DateSystem::D1904) out += " date1904=\"1\"";
    out += "/>";
    if (workbook.protected_structure) {
        out += "<workbookProtection";
        // A password is written only inside the protection element; with the structure
        // unprotected, a stored one does not reach the file.
        if (workbook.structure_password)
            password_hash_attrs(out, *workbook.structure_password, "workbook");
        out += " lockStructure=\"1\"/>";
    }
    out += "<bookViews><workbookView activeTab=\"";
    push_decimal(out, input.active_tab);
    out += "\"/></bookViews><sheets>";
    out += input.sheet_list;
    out += "</sheets>";
    out += input.external_references;
    // Collected apart from `out`, because only after all four helpers have run is it known whether
    // the definedNames element is needed.
    std::string names;
    user_names(names, workbook, input.kept_sheets, left_out);
    chart_names(names, workbook, input.chart_name_formulas);
    print_names(names, workbook, input.kept_sheets);
    filter_names(names, workbook, input.kept_sheets);
    if (!names.empty()) {
        out += "<definedNames>";
        out += names;
        out += "</definedNames>";
    }
    calc_properties(out, workbook.calc, input.full_calc_on_load);
    out += input.pivot_caches;
    // The kept text holds bare ext elements, so the extLst around them is added here, and only
    // when there is something to wrap.
    if (!input.kept_ext.empty()) {
        out += "<extLst>";
        out += input.kept_ext;
        out += "</extLst>";
    }
    out += "</workbook>";
    return out;
}

}  // namespace calvix::xlsx
