// ui/keytips/keytip_table.cpp — the keytip table's rows, in the order that
// decides ties and the first-seen order of badges, and its lookups through
// indexes built once (by keys, by command and by proper prefix).
#include "ui/keytips/keytip_table.h"

#include <array>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>

namespace calvix::ui {

// Defined by its qualified name: it is the header's table, not a name this
// file keeps to itself (one of those keeps a file out of a unity batch).
constinit const std::array<keytips::KeytipEntry, keytips::kKeytipRows> keytips::KEYTIP_TABLE = {{
    {"F", 7, "File", ""},
    {"H", 7, "Home", ""},
    {"N", 7, "Insert", ""},
    {"JI", 7, "Draw", ""},
    {"P", 7, "Page Layout", ""},
    {"M", 7, "Formulas", ""},
    {"A", 7, "Data", ""},
    {"R", 7, "Review", ""},
    {"W", 7, "View", ""},
    {"E", 7, "Home", ""},
    {"O", 7, "Home", ""},
    {"HAR", 1, "home.alignRight", ""},
    {"HAT", 1, "home.alignTop", ""},
    {"HAM", 1, "home.alignMiddle", ""},
    {"HAB", 1, "home.alignBottom", ""},
    {"HAL", 1, "home.alignLeft", ""},
    {"HAC", 1, "home.alignCenter", ""},
    {"HVS", 3, "pasteSpecial", ""},
    {"ES", 3, "pasteSpecial", ""},
    {"HOI", 1, "home.autofitColumnWidth", ""},
    {"OCA", 1, "home.autofitColumnWidth", ""},
    {"WVG", 1, "view.gridlines", ""},
    {"H0", 1, "home.increaseDecimal", ""},
    {"H1", 1, "home.bold", ""},
    {"H2", 1, "home.italic", ""},
    {"H3", 1, "home.underline", ""},
    {"H5", 1, "home.decreaseIndent", ""},
    {"H6", 1, "home.increaseIndent", ""},
    {"H9", 1, "home.decreaseDecimal", ""},
    {"HAN", 1, "home.accounting", ""},
    {"HAS", 1, "home.addIns", ""},
    {"HB", 8, "", ""},
    {"HBA", 2, "home.borders", "{\"preset\":\"all\"}"},
    {"HBB", 2, "home.borders", "{\"preset\":\"doubleBottom\"}"},
    {"HBC", 2, "home.borders", "{\"preset\":\"topThickBottom\"}"},
    {"HBD", 2, "home.borders", "{\"preset\":\"topBottom\"}"},
    {"HBE", 5, "home.eraseBorder", ""},
    {"HBG", 1, "home.drawBorder", ""},
    {"HBH", 2, "home.borders", "{\"preset\":\"thickBottom\"}"},
    {"HBI", 5, "home.borderLineColor", ""},
    {"HBL", 2, "home.borders", "{\"preset\":\"left\"}"},
    {"HBM", 4, "formatCells", "{\"tab\":\"Border\"}"},
    {"HBN", 2, "home.borders", "{\"preset\":\"none\"}"},
    {"HBO", 2, "home.borders", "{\"preset\":\"bottom\"}"},
    {"HBP", 2, "home.borders", "{\"preset\":\"top\"}"},
    {"HBR", 2, "home.borders", "{\"preset\":\"right\"}"},
    {"HBS", 2, "home.borders", "{\"preset\":\"outside\"}"},
    {"HBT", 2, "home.borders", "{\"preset\":\"thickOutside\"}"},
    {"HBU", 2, "home.borders", "{\"preset\":\"topDoubleBottom\"}"},
    {"HBW", 1, "home.drawBorder", ""},
    {"HBY", 5, "home.borderLineStyle", ""},
    {"HC", 1, "edit.copy", ""},
    {"HDC", 1, "home.deleteColumns", ""},
    {"HDD", 3, "deleteCells", ""},
    {"HDR", 1, "home.deleteRows", ""},
    {"HDS", 1, "home.deleteSheet", ""},
    {"HEA", 1, "edit.clearAll", ""},
    {"HEC", 1, "edit.clearContents", ""},
    {"HEF", 1, "edit.clearFormats", ""},
    {"HEL", 1, "edit.clearHyperlinks", ""},
    {"HEM", 1, "edit.clearComments", ""},
    {"HFC", 6, "home.fontColor", ""},
    {"HFDC", 1, "home.conditionalFormat", ""},
    {"HFDF", 3, "find", ""},
    {"HFDG", 3, "goTo", ""},
    {"HFDM", 1, "edit.find", ""},
    {"HFDO", 5, "home.selectObjects", ""},
    {"HFDP", 1, "arrange.selectionPane", ""},
    {"HFDR", 3, "find", ""},
    {"HFDS", 3, "goToSpecial", ""},
    {"HFF", 6, "home.fontName", ""},
    {"HFG", 1, "home.increaseFontSize", ""},
    {"HFI", 8, "", ""},
    {"HFIA", 5, "home.fillAcrossWorksheets", ""},
    {"HFID", 1, "edit.fillDown", ""},
    {"HFIF", 1, "edit.flashFill", ""},
    {"HFIJ", 1, "home.justify", ""},
    {"HFIL", 1, "edit.fillLeft", ""},
    {"HFIR", 1, "edit.fillRight", ""},
    {"HFIS", 3, "series", ""},
    {"HFIU", 1, "edit.fillUp", ""},
    {"HFK", 1, "home.decreaseFontSize", ""},
    {"HFM", 3, "formatCells", ""},
    {"HFP", 1, "edit.formatPainter", ""},
    {"HFQ", 6, "home.orientation", ""},
    {"HFS", 6, "home.fontSize", ""},
    {"HH", 6, "home.fillColor", ""},
    {"HIC", 1, "home.insertColumns", ""},
    {"HIE", 3, "insertCells", ""},
    {"HII", 3, "insertCells", ""},
    {"HIR", 1, "home.insertRows", ""},
    {"HIS", 1, "home.insertSheet", ""},
    {"HJ", 8, "", ""},
    {"HJN", 1, "home.newCellStyle", ""},
    {"HK", 1, "home.comma", ""},
    {"HL", 8, "", ""},
    {"HLC", 8, "", ""},
    {"HLCE", 1, "home.clearRules", ""},
    {"HLCS", 1, "home.clearRules", ""},
    {"HLCT", 1, "home.clearRules", ""},
    {"HLD", 1, "home.conditionalFormat", ""},
    {"HLH", 1, "home.conditionalFormat", ""},
    {"HLN", 1, "home.conditionalFormat", ""},
    {"HLR", 1, "home.manageRules", ""},
    {"HLT", 1, "home.conditionalFormat", ""},
    {"HM", 8, "", ""},
    {"HMA", 1, "home.mergeAcross", ""},
    {"HMC", 1, "home.mergeCenter", ""},
    {"HMM", 1, "home.mergeCells", ""},
    {"HMU", 1, "home.unmergeCells", ""},
    {"HN", 6, "home.numberFormat", ""},
    {"HOA", 1, "home.autofitRowHeight", ""},
    {"HOD", 3, "defaultWidth", ""},
    {"HOE", 1, "home.formatCells", ""},
    {"HOH", 3, "rowHeight", ""},
    {"HOL", 1, "home.lockCell", ""},
    {"HOM", 3, "moveSheet", ""},
    {"HOP", 3, "protectSheet", ""},
    {"HOR", 3, "renameSheet", ""},
    {"HOT", 1, "sheet.tabColor", ""},
    {"HOUC", 1, "home.hideColumns", ""},
    {"HOUH", 1, "sheet.unhide", ""},
    {"HOUL", 1, "home.unhideColumns", ""},
    {"HOUO", 1, "home.unhideRows", ""},
    {"HOUR", 1, "home.hideRows", ""},
    {"HOUS", 1, "sheet.hide", ""},
    {"HOW", 3, "columnWidth", ""},
    {"HP", 1, "home.percent", ""},
    {"HSC", 1, "data.clearFilter", ""},
    {"HSF", 1, "data.filter", ""},
    {"HSO", 1, "data.sortDescending", ""},
    {"HSS", 1, "data.sortAscending", ""},
    {"HSU", 1, "data.sort", ""},
    {"HT", 8, "", ""},
    {"HTN", 1, "table.style", ""},
    {"HTP", 1, "table.style", ""},
    {"HU", 8, "", ""},
    {"HUA", 1, "formulas.autoSum", ""},
    {"HUC", 1, "formulas.autoSum", ""},
    {"HUI", 1, "formulas.autoSum", ""},
    {"HUM", 1, "formulas.autoSum", ""},
    {"HV", 8, "", ""},
    {"HVP", 1, "edit.paste", ""},
    {"HW", 8, "", ""},
    {"HWW", 1, "home.wrapText", ""},
    {"HX", 1, "edit.cut", ""},
    {"NC1", 6, "insert.chart.column", ""},
    {"NC2", 1, "review.newComment", ""},
    {"NCM", 3, "comment", ""},
    {"NCB", 1, "insert.checkbox", ""},
    {"ND", 6, "insert.chart.scatter", ""},
    {"NE", 5, "insert.equation", ""},
    {"NF", 8, "", ""},
    {"NFP", 8, "", ""},
    {"NFPF", 1, "insert.picture", ""},
    {"NH1", 3, "headerFooter", ""},
    {"NHF", 1, "pageLayout.headerFooter", ""},
    {"NHI", 6, "insert.chart.hierarchy", ""},
    {"NI1", 1, "insert.chart", ""},
    {"NI2", 3, "insertLink", ""},
    {"NJ", 5, "insert.object", ""},
    {"NM1T", 1, "insert.picture", ""},
    {"NM2", 1, "insert.chart", ""},
    {"NN1", 6, "insert.chart.line", ""},
    {"NNS", 1, "insert.icons", ""},
    {"NP", 8, "", ""},
    {"NPB", 1, "insert.picture", ""},
    {"NPF", 1, "insert.picture", ""},
    {"NPI", 1, "insert.picture", ""},
    {"NPO", 1, "insert.picture", ""},
    {"NQ", 6, "insert.chart.pie", ""},
    {"NR", 1, "insert.recommendedCharts", ""},
    {"NSA", 6, "insert.chart.statistic", ""},
    {"NSC", 5, "insert.screenshot", ""},
    {"NSD", 1, "insert.chart", ""},
    {"NSF", 1, "insert.slicer", ""},
    {"NSH", 1, "insert.shape", ""},
    {"NSP", 1, "insert.recommendedPivotTables", ""},
    {"NST", 5, "insert.timeline", ""},
    {"NSZ", 1, "insert.pivotChart", ""},
    {"NT", 1, "insert.table", ""},
    {"NU", 1, "insert.symbol", ""},
    {"NZS", 1, "insert.symbol", ""},
    {"NV", 1, "insert.pivotTable", ""},
    {"NW", 5, "insert.wordArt", ""},
    {"NX", 1, "insert.textBox", ""},
    {"NZK", 8, "", ""},
    {"NZKSL", 3, "sparkline", ""},
    {"NZKSO", 3, "sparkline", ""},
    {"NZKSW", 3, "sparkline", ""},
    {"NZTX", 1, "insert.textBox", ""},
    {"NZT", 1, "insert.textBox", ""},
    {"PAE", 1, "arrange.sendBackward", ""},
    {"PAF", 1, "arrange.bringForward", ""},
    {"PB", 8, "", ""},
    {"PBI", 1, "pageLayout.breaks", ""},
    {"PBR", 1, "pageLayout.breaks", ""},
    {"PGB", 1, "pageLayout.background", ""},
    {"PI", 1, "pageLayout.printTitles", ""},
    {"PM", 8, "", ""},
    {"PMA", 1, "pageLayout.margins", ""},
    {"PO", 1, "pageLayout.orientation", ""},
    {"PPG", 1, "pageLayout.printGridlines", ""},
    {"PPH", 1, "pageLayout.printHeadings", ""},
    {"PR", 8, "", ""},
    {"PRS", 1, "pageLayout.printArea", ""},
    {"PSP", 3, "pageSetup", ""},
    {"PSZ", 1, "pageLayout.size", ""},
    {"PTC", 1, "pageLayout.themeColors", ""},
    {"PTE", 1, "pageLayout.themeEffects", ""},
    {"PTF", 1, "pageLayout.themeFonts", ""},
    {"PTH", 8, "", ""},
    {"PTHB", 1, "pageLayout.theme", ""},
    {"PVG", 1, "view.gridlines", ""},
    {"PVH", 1, "view.headings", ""},
    {"MA", 8, "", ""},
    {"MAA", 1, "formulas.removeArrows", ""},
    {"MAP", 5, "formulas.removePrecedentArrows", ""},
    {"MB", 1, "formulas.calculateNow", ""},
    {"MC", 1, "formulas.createFromSelection", ""},
    {"MD", 1, "formulas.traceDependents", ""},
    {"ME", 6, "formulas.dateTime", ""},
    {"MF", 3, "insertFunction", ""},
    {"MG", 6, "formulas.mathTrig", ""},
    {"MH", 1, "formulas.showFormulas", ""},
    {"MI", 8, "", ""},
    {"MI1", 6, "formulas.financial", ""},
    {"MJ", 1, "formulas.calculateSheet", ""},
    {"MK", 8, "", ""},
    {"MKK", 3, "errorChecking", ""},
    {"ML", 6, "formulas.logical", ""},
    {"MM", 3, "defineName", ""},
    {"MN", 3, "nameManager", ""},
    {"MO", 6, "formulas.lookup", ""},
    {"MP", 1, "formulas.tracePrecedents", ""},
    {"MQ", 6, "formulas.moreFunctions", ""},
    {"MS", 8, "", ""},
    {"MSP", 3, "pasteName", ""},
    {"MT", 6, "formulas.text", ""},
    {"MU", 8, "", ""},
    {"MUA", 1, "formulas.autoSum", ""},
    {"MUC", 1, "formulas.autoSum", ""},
    {"MUF", 1, "formulas.moreFunctions", ""},
    {"MUI", 1, "formulas.autoSum", ""},
    {"MUM", 1, "formulas.autoSum", ""},
    {"MUS", 1, "formulas.autoSum", ""},
    {"MV", 3, "evaluateFormula", ""},
    {"MW", 1, "formulas.watchWindow", ""},
    {"MX", 8, "", ""},
    {"MXA", 1, "formulas.calculationOptions", ""},
    {"MXM", 1, "formulas.calculationOptions", ""},
    {"MXP", 1, "formulas.calculationOptions", ""},
    {"AB", 3, "subtotal", ""},
    {"AC", 1, "data.clearFilter", ""},
    {"AD", 1, "data.consolidate", ""},
    {"AE", 3, "textToColumns", ""},
    {"AF1", 8, "", ""},
    {"AF1C", 1, "insert.picture", ""},
    {"AF1P", 1, "insert.picture", ""},
    {"AFA", 5, "data.fromAccess", ""},
    {"AFC", 1, "data.forecastSheet", ""},
    {"AFE", 5, "data.analyzeData", ""},
    {"AFF", 1, "edit.flashFill", ""},
    {"AFO", 5, "data.fromOtherSources", ""},
    {"AFT", 5, "data.fromText", ""},
    {"AFW", 5, "data.fromWeb", ""},
    {"AG", 8, "", ""},
    {"AGA", 5, "data.autoOutline", ""},
    {"AGG", 1, "data.group", ""},
    {"AH", 1, "data.hideDetail", ""},
    {"AJ", 1, "data.showDetail", ""},
    {"AK", 1, "data.queriesConnections", ""},
    {"AM", 3, "removeDuplicates", ""},
    {"AO", 1, "data.queriesConnections", ""},
    {"AP1", 1, "file.properties", ""},
    {"APN", 8, "", ""},
    {"APND", 5, "data.fromDatabase", ""},
    {"APNE", 5, "data.powerQueryEditor", ""},
    {"APNG", 1, "data.getData", ""},
    {"APNH", 5, "data.fromHtml", ""},
    {"APNL", 5, "data.fromSqlServer", ""},
    {"APNS", 5, "data.dataSourceSettings", ""},
    {"APNT", 5, "data.fromTextLegacy", ""},
    {"APR", 5, "data.recentSources", ""},
    {"APS", 1, "data.queriesConnections", ""},
    {"APT", 5, "data.fromTable", ""},
    {"AQ", 3, "advancedFilter", ""},
    {"AR", 8, "", ""},
    {"ARA", 1, "data.refreshAll", ""},
    {"ARC", 5, "data.cancelRefresh", ""},
    {"ARO", 5, "data.connectionProperties", ""},
    {"ARR", 1, "pivot.refresh", ""},
    {"ARS", 5, "data.refreshStatus", ""},
    {"ASA", 1, "data.sortAscending", ""},
    {"ASD", 1, "data.sortDescending", ""},
    {"ASS", 3, "sort", ""},
    {"AT", 1, "data.filter", ""},
    {"AU", 8, "", ""},
    {"AUC", 5, "data.clearOutline", ""},
    {"AUU", 1, "data.ungroup", ""},
    {"AV", 8, "", ""},
    {"AVI", 1, "data.circleInvalid", ""},
    {"AVR", 5, "data.clearValidationCircles", ""},
    {"AVV", 1, "data.validation", ""},
    {"AW", 8, "", ""},
    {"AWG", 3, "goalSeek", ""},
    {"AWS", 3, "scenarioManager", ""},
    {"AWT", 3, "dataTable", ""},
    {"AX", 5, "data.existingConnections", ""},
    {"AY", 1, "data.reapply", ""},
    {"RA1", 3, "accessibility", ""},
    {"RA2", 1, "review.showComments", ""},
    {"RC", 3, "comment", ""},
    {"RD", 1, "review.deleteComment", ""},
    {"RG", 5, "review.showChanges", ""},
    {"RL", 5, "review.translate", ""},
    {"RN", 1, "review.nextComment", ""},
    {"RO", 1, "review.protectWorkbook", ""},
    {"RPS", 3, "protectSheet", ""},
    {"RPW", 1, "review.protectWorkbook", ""},
    {"RRS", 5, "review.smartLookup", ""},
    {"RS", 3, "spelling", ""},
    {"RTN", 1, "review.newNote", ""},
    {"RV", 1, "review.previousComment", ""},
    {"WA", 1, "view.arrangeAll", ""},
    {"WC", 1, "view.customViews", ""},
    {"WF", 8, "", ""},
    {"WFC", 1, "view.freezeFirstColumn", ""},
    {"WFF", 1, "view.freezePanes", ""},
    {"WFR", 1, "view.freezeTopRow", ""},
    {"WG", 1, "view.zoomToSelection", ""},
    {"WH", 1, "view.hideWindow", ""},
    {"WI", 1, "view.pageBreakPreview", ""},
    {"WJ", 6, "view.zoom", ""},
    {"WL", 1, "view.normal", ""},
    {"WM", 8, "", ""},
    {"WMR", 3, "recordMacro", ""},
    {"WMV", 3, "macros", ""},
    {"WN", 1, "view.newWindow", ""},
    {"WP", 1, "view.pageLayout", ""},
    {"WQ", 3, "zoom", ""},
    {"WR", 1, "view.ruler", ""},
    {"WS", 1, "view.split", ""},
    {"WT", 5, "view.resetWindowPosition", ""},
    {"WU", 1, "view.unhideWindow", ""},
    {"WVC", 5, "view.focusCell", ""},
    {"WVF", 6, "view.formulaBar", ""},
    {"WVH", 1, "view.headings", ""},
    {"WVN", 5, "view.navigation", ""},
    {"WVR", 1, "view.ruler", ""},
    {"WW", 6, "view.switchWindows", ""},
    {"JAM", 1, "chart.formatSelection", ""},
    {"JCA", 1, "chart.addElement", ""},
    {"JCC", 1, "chart.changeType", ""},
    {"JTS", 1, "table.style", ""},
    {"JTV", 1, "table.summarizePivot", ""},
    {"FA", 1, "file.saveAs", ""},
    {"FC", 1, "file.close", ""},
    {"FEA", 1, "file.exportPdf", ""},
    {"FEC", 1, "file.saveAs", ""},
    {"FI", 1, "file.properties", ""},
    {"FN", 1, "file.new", ""},
    {"FO", 1, "file.open", ""},
    {"FP", 1, "file.print", ""},
    {"Q", 5, "ui.search", ""},
}};

}  // namespace calvix::ui

namespace calvix::ui::keytips {

bool KeytipEntry::matches_command(std::string_view command) const noexcept {
    switch (static_cast<KeytipAction>(kind)) {
        case KeytipAction::Command:
        case KeytipAction::CommandWithArguments:
        case KeytipAction::CommandIfPresent:
        case KeytipAction::OpenControl:
            return target == command;
        case KeytipAction::Dialog:
        case KeytipAction::DialogWithArguments:
            return command.starts_with("dialog:") && command.substr(7) == target;
        default:
            return false;
    }
}

namespace {

struct Index {
    std::unordered_map<std::string_view, const KeytipEntry*> by_keys;
    // Every proper prefix of every sequence.
    std::unordered_set<std::string_view> prefixes;
    // The sequences keytip_is_group answers true for, in one set: the badge
    // walks ask this for every candidate head.
    std::unordered_set<std::string_view> groups;
    std::unordered_map<std::string_view, std::vector<std::string_view>> by_command;
    // The "dialog:" ids the map's keys point into.
    std::list<std::string> dialog_ids;

    Index() {
        for (const KeytipEntry& e : KEYTIP_TABLE) {
            by_keys.emplace(e.keys, &e);
            for (std::size_t n = 0; n < e.keys.size(); ++n) prefixes.insert(e.keys.substr(0, n));
            switch (static_cast<KeytipAction>(e.kind)) {
                case KeytipAction::RibbonTab:
                case KeytipAction::Group:
                    break;
                case KeytipAction::Dialog:
                case KeytipAction::DialogWithArguments:
                    by_command[dialog_id(e.target)].push_back(e.keys);
                    break;
                default:
                    by_command[e.target].push_back(e.keys);
            }
        }
        // A sequence with a row of its own is a group when the row says so;
        // one without is a group when longer sequences begin with it.
        for (const auto& [keys, e] : by_keys)
            if (e->kind == static_cast<std::uint64_t>(KeytipAction::Group)) groups.insert(keys);
        for (const std::string_view p : prefixes)
            if (!by_keys.contains(p)) groups.insert(p);
    }
    std::string_view dialog_id(std::string_view name) {
        const std::string id = "dialog:" + std::string(name);
        for (const std::string& known : dialog_ids)
            if (known == id) return known;
        return dialog_ids.emplace_back(id);
    }
};

const Index& keytip_index() {
    static const Index built;
    return built;
}

bool longer_and_begins(std::string_view keys, std::string_view prefix) {
    return keys.size() > prefix.size() && keys.starts_with(prefix);
}

}  // namespace

const KeytipEntry* keytip_entry(std::string_view keys) {
    const auto& by_keys = keytip_index().by_keys;
    const auto it = by_keys.find(keys);
    return it == by_keys.end() ? nullptr : it->second;
}

bool keytip_has_longer(std::string_view keys) {
    return keytip_index().prefixes.contains(keys);
}

bool keytip_is_group(std::string_view keys) {
    return keytip_index().groups.contains(keys);
}

std::span<const std::string_view> keytips_for_command(std::string_view command) {
    // The ribbon asks for the same ids, from the same static lists, every
    // frame and many times in one: a small cache keyed by where the id's
    // text lies skips the hashing. A hit is checked against the index's own
    // copy of the id, so a reused address with another text is a miss.
    struct Cached {
        const char* at = nullptr;
        std::string_view id;
        std::span<const std::string_view> keys;
    };
    thread_local std::array<Cached, 64> cache{};
    Cached& slot = cache[(reinterpret_cast<std::uintptr_t>(command.data()) >> 3) % cache.size()];
    if (slot.at == command.data() && slot.id == command) return slot.keys;
    const auto& by_command = keytip_index().by_command;
    const auto it = by_command.find(command);
    if (it == by_command.end()) return {};
    slot = Cached{command.data(), it->first, it->second};
    return it->second;
}

std::optional<std::string_view> keytip_for_tab(std::string_view tab) {
    // Eleven tab rows among the first; the walk stops at the first match.
    for (const KeytipEntry& e : KEYTIP_TABLE)
        if (e.kind == static_cast<std::uint64_t>(KeytipAction::RibbonTab) && e.target == tab)
            return e.keys;
    return std::nullopt;
}

std::optional<std::string_view> keytip_for_command(std::string_view prefix,
                                                   std::string_view command) {
    std::optional<std::string_view> common;
    for (const std::string_view keys : keytips_for_command(command)) {
        if (!longer_and_begins(keys, prefix)) continue;
        if (!common) {
            common = keys;
            continue;
        }
        std::size_t n = 0;
        while (n < common->size() && n < keys.size() && (*common)[n] == keys[n]) ++n;
        common = common->substr(0, n);
    }
    if (!common || common->size() <= prefix.size()) return std::nullopt;
    return common;
}

std::optional<std::string_view> keytip_for_group(std::string_view prefix,
                                                 std::span<const std::string_view> commands) {
    // 1. The sequences that go on from the prefix (the counting below walks
    // the commands again instead of keeping them). Each command's sequences
    // are looked up once: the walks run up to three times and more.
    constexpr std::size_t kKept = 16;
    std::array<std::span<const std::string_view>, kKept> looked_up;
    const std::size_t kept = std::min(commands.size(), kKept);
    for (std::size_t i = 0; i < kept; ++i) looked_up[i] = keytips_for_command(commands[i]);
    const auto each = [&](auto&& f) {
        for (std::size_t i = 0; i < commands.size(); ++i)
            for (const std::string_view keys :
                 i < kept ? looked_up[i] : keytips_for_command(commands[i]))
                if (longer_and_begins(keys, prefix)) f(keys);
    };
    // 2. The candidates: one key more, else the group heads one key on.
    KeytipList candidates;
    bool any = false;
    each([&](std::string_view keys) {
        any = true;
        if (keys.size() == prefix.size() + 1) candidates.push_unique(keys);
    });
    if (!any) return std::nullopt;
    if (candidates.size == 0)
        each([&](std::string_view keys) {
            const std::string_view head = keys.substr(0, prefix.size() + 1);
            if (!candidates.contains(head) && keytip_is_group(head)) candidates.push_unique(head);
        });
    // 3. The candidate that begins the most sequences; the earlier on a tie.
    std::optional<std::string_view> best;
    std::size_t best_count = 0;
    for (const std::string_view candidate : candidates) {
        std::size_t count = 0;
        each([&](std::string_view keys) { count += keys.starts_with(candidate); });
        if (!best || count > best_count) {
            best = candidate;
            best_count = count;
        }
    }
    return best;
}

KeytipList keytip_group_prefixes(std::string_view prefix,
                                 std::span<const std::string_view> commands) {
    KeytipList kept;
    for (const std::string_view command : commands)
        for (const std::string_view keys : keytips_for_command(command)) {
            if (keys.size() < prefix.size() + 2 || !keys.starts_with(prefix)) continue;
            const std::string_view head = keys.substr(0, prefix.size() + 1);
            if (!kept.contains(head) && keytip_is_group(head)) kept.push_unique(head);
        }
    return kept;
}

}  // namespace calvix::ui::keytips
