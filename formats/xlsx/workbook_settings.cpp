// formats/xlsx/workbook_settings.cpp — workbook settings and defined names.
#include "formats/xlsx/workbook_settings.h"

#include <algorithm>
#include <cmath>

#include "core/unicode.h"
#include "formats/shared/limits.h"
#include "formats/shared/part_name.h"
#include "formats/xlsx/chart/chart_reader.h"
#include "formats/xlsx/formula_file_text.h"
#include "formats/xlsx/import_ops.h"
#include "formats/xlsx/protection_reader.h"
#include "model/defined_name.h"
#include "model/limits.h"
#include "model/objects/chart.h"
#include "model/page_setup.h"
#include "model/workbook.h"

namespace calvix::xlsx {

// Carries the workbook root's settings and defined names into the model. The date system is set on
// the workbook and the read context together, so that both agree. Defined names are sorted by
// their lower-cased spelling: filter databases are dropped, chart names are collected in a map,
// print areas and titles go to their sheet's print settings, and the rest become workbook names.
// The last step swaps the collected formulas into the chart series, so it has to run after both
// the names and the charts are read.
void read_workbook_settings(XlsxReadContext& ctx, model::Workbook& workbook,
                            const XmlElement& root) {
    workbook.date_system = model::DateSystem::D1900;
    ctx.date1904 = false;
    if (const XmlElement* pr = root.child("workbookPr")) {
        if (pr->attr_bool("date1904").value_or(false)) {
            workbook.date_system = model::DateSystem::D1904;
            ctx.date1904 = true;
        }
        const auto show = pr->attr("showObjects");
        // An absent showObjects equals neither name and so gives All, as an unknown one does.
        workbook.show_objects = show == "placeholders" ? model::ShowObjects::Placeholders
                                : show == "none"       ? model::ShowObjects::None
                                                       : model::ShowObjects::All;
    }
    if (const XmlElement* calc = root.child("calcPr")) {
        model::CalcSettings& s = workbook.calc;
        const auto mode = calc->attr("calcMode");
        s.mode = mode == "autoNoTable" ? model::CalcMode::AutomaticExceptTables
                 : mode == "manual"    ? model::CalcMode::Manual
                                       : model::CalcMode::Automatic;
        s.iterative = calc->attr_bool("iterate").value_or(false);
        if (const auto count = calc->attr_u32("iterateCount")) {
            // A count of 0 becomes 1 and 40000 becomes 32767; without the attribute the workbook's
            // value stays.
            s.max_iterations = std::clamp<std::uint32_t>(*count, 1, 32767);
        }
        if (const auto delta = calc->attr_number("iterateDelta")) s.max_change = std::fabs(*delta);
        // The flag is inverted, and only an explicit false turns the setting on: an absent
        // fullPrecision is not equal to false.
        s.precision_as_displayed = calc->attr_bool("fullPrecision") == false;
    }
    if (const XmlElement* prot = root.child("workbookProtection")) {
        workbook.protected_structure = prot->attr_bool("lockStructure").value_or(false);
        // Cleared first, so that an unlocked structure does not keep an earlier password.
        workbook.structure_password.reset();
        if (workbook.protected_structure) {
            workbook.structure_password = read_password_hash(*prot, "workbook");
        }
    }
}

void read_defined_names(XlsxReadContext& ctx, model::Workbook& workbook, const XmlElement& root,
                        const SheetPositionMap& positions,
                        std::map<std::string, std::string, std::less<>>& chart_names) {
    const XmlElement* list = root.child("definedNames");
    if (!list) return;
    // The hidden names' formulas together, and how many were left out for
    // passing the bound of that sum.
    std::size_t hidden_bytes = 0;
    std::size_t past_sum = 0;
    for (const XmlElement& e : list->children) {
        if (e.name != "definedName") continue;
        const auto name = e.attr("name");
        if (!name) continue;
        std::optional<std::size_t> scope;
        if (const auto local = e.attr_u32("localSheetId")) {
            // localSheetId counts the part's sheet elements, not the loaded sheets. With the
            // second of three sheets skipped, positions holds 0, none, 1: id 2 gives scope 1,
            // while id 1 or 3 drops the name instead of making it workbook-wide.
            if (*local >= positions.size() || !positions[*local]) continue;
            scope = positions[*local];
        }
        const std::string_view text = trim_white_space(e.text);
        // Used for matching and as the chart map's key; the stored name keeps the file's spelling.
        const std::string lower = ascii_lower(*name);
        if (lower == "_xlnm._filterdatabase") continue;
        // Chart names feed chart series, which are read with the charts.
        if (lower.starts_with("_xlchart.")) {
            // emplace leaves an existing entry alone, so the first of two names that differ only
            // in case wins.
            chart_names.emplace(lower, formula_from_file(normalize_chart_ref_text(text)));
            continue;
        }
        if (lower == "_xlnm.print_area" || lower == "_xlnm.print_titles") {
            // These settings live on a sheet, so a print name without a scope has nowhere to go.
            if (!scope) continue;
            model::PrintSettings& print = workbook.sheet_mut(*scope).print.write();
            if (lower == "_xlnm.print_area") {
                print.print_area = parse_print_area_text(text);
            } else {
                const PrintTitles titles = parse_print_titles_text(text);
                print.title_rows = titles.rows;
                print.title_cols = titles.cols;
            }
            continue;
        }
        const bool hidden = e.attr_bool("hidden").value_or(false);
        if (hidden && text.size() > model::kMaxHiddenNameFormulaBytes) {
            ctx.note("the hidden name \"" + std::string(first_chars(*name, kMaxNotedNameChars)) +
                     "\" was left out: its formula is longer than " +
                     std::to_string(model::kMaxHiddenNameFormulaBytes / kMiB) + " MB");
            continue;
        }
        if (hidden) {
            // The sum never passes the limit, so this subtraction cannot wrap below zero. A name
            // that does not fit is not added, and a later, shorter one may still be kept: with a
            // limit of 10, sizes 6, 5 and 4 keep the 6 and the 4.
            if (text.size() > model::kMaxKeptTextsBytes - hidden_bytes) {
                ++past_sum;
                continue;
            }
            hidden_bytes += text.size();
        }
        model::DefinedName dn;
        dn.name = std::string(*name);
        dn.scope = scope;
        dn.comment = std::string(e.attr("comment").value_or(""));
        dn.hidden = hidden;
        dn.set_formula(formula_from_file(text));
        workbook.names.write().push_back(std::move(dn));
    }
    // One note covers all the names dropped for the sum, whereas an overlong name gets its own
    // above.
    if (past_sum > 0)
        ctx.note(std::to_string(past_sum) +
                 (past_sum == 1 ? " hidden name was" : " hidden names were") +
                 " left out: the workbook's hidden names hold more than " +
                 std::to_string(model::kMaxKeptTextsBytes / kMiB) + " MB together");
}

void resolve_chart_names(model::Workbook& workbook,
                         const std::map<std::string, std::string, std::less<>>& chart_names) {
    if (chart_names.empty()) return;
    const auto resolve = [&](std::string& text) {
        if (!ascii_lower(text).starts_with("_xlchart.")) return;
        // The keys were lower-cased when collected, so the lookup lowers the text too. A name that
        // is not found stays as written, and a formula put in is not looked up again.
        if (const auto found = chart_names.find(ascii_lower(text)); found != chart_names.end()) {
            text = found->second;
        }
    };
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        // Checked through read access first, so that sheets without charts are not opened for
        // writing.
        if (workbook.sheet(i).charts->empty()) continue;
        for (model::Chart& chart : workbook.sheet_mut(i).charts.write()) {
            for (model::Series& series : chart.series) {
                resolve(series.values);
                if (series.categories) resolve(*series.categories);
                if (series.name) resolve(*series.name);
            }
        }
    }
}

}  // namespace calvix::xlsx
