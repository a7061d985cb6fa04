// ui/command_rows/dialog_id.h — DialogId: every name opening a dialog by name
// answers, each with the wire name it is opened and reported by.
//
// An id stands for a dialog of the catalogue, a dialog another one's flow
// opens (the note form of "comment", the typed path prompt), or a name the
// App answers without a dialog of its own (the path pickers, the File view).
// Code and rows that open or ask about a dialog they know name it by id (the
// interface rows, the key map, the keytip table, the ribbon's menus), so a
// misspelt name is a compile error rather than a branch that never runs; a
// name that arrives as data (the engine's requests, macros, the control
// channel, JSON a person or a file gives) is still opened by name and meets
// its id there. The table below is the one place an id meets its wire name:
// the static_asserts keep it one distinct, non-empty name per id in byte
// order, and a test checks that the catalogue opens every name under that
// same name.
//
// It sits with the interface rows, the lowest layer that names dialogs, so
// that the key map and the rows can hold ids. Light on purpose: no JSON, no
// Dialog. `dialog_is` over a Dialog lives in ui/app_state/dialog.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/enum_text.h"

namespace calvix::ui {

// Declared in the order of the name table below, which runs in byte order
// of the names.
enum class DialogId : std::uint8_t {
    About,
    Accessibility,
    AdvancedFilter,
    Agents,
    AllowEditRanges,
    AnalysisToolPak,
    ArrangeAll,
    Backstage,
    CfQuick,
    ChartTitle,
    ColumnWidth,
    CommandSearch,
    Comment,
    Comments,
    DataTable,
    DataValidation,
    DefaultWidth,
    DefineName,
    DeleteCells,
    ErrorChecking,
    EvaluateFormula,
    FilePath,
    Find,
    ForecastSheet,
    FormatCells,
    FormatChart,
    GoTo,
    GoToSpecial,
    GoalSeek,
    HeaderFooter,
    InsertCells,
    InsertFunction,
    InsertLink,
    InsertPaste,
    InsertPicture,
    Journal,
    MacroEditor,
    Macros,
    ManageRules,
    MoveSheet,
    NameManager,
    Note,
    Open,
    OpenLink,
    OpenPassword,
    Options,
    OutlineSettings,
    PageSetup,
    PasteName,
    PasteSpecial,
    PickList,
    PivotCalculatedField,
    ProtectSheet,
    ProtectWorkbook,
    RecommendedCharts,
    RecordMacro,
    RemoveDuplicates,
    RenameSheet,
    RowHeight,
    SaveAs,
    SaveChanges,
    SaveCopy,
    ScenarioAdd,
    ScenarioManager,
    ScenarioSummary,
    SelectData,
    SelectionPane,
    Series,
    Solver,
    SolverResults,
    Sort,
    Sparkline,
    Spelling,
    Start,
    Statistics,
    Subtotal,
    TableResize,
    TextToColumns,
    UnhideSheet,
    UnprotectSheet,
    UnprotectWorkbook,
    Watch,
    Zoom,
};

// The wire name of each id, indexed by the id.
constexpr model::EnumNames<83> enum_names(DialogId) noexcept {
    return {"about",
            "accessibility",
            "advancedFilter",
            "agents",
            "allowEditRanges",
            "analysisToolPak",
            "arrangeAll",
            "backstage",
            "cfQuick",
            "chartTitle",
            "columnWidth",
            "commandSearch",
            "comment",
            "comments",
            "dataTable",
            "dataValidation",
            "defaultWidth",
            "defineName",
            "deleteCells",
            "errorChecking",
            "evaluateFormula",
            "filePath",
            "find",
            "forecastSheet",
            "formatCells",
            "formatChart",
            "goTo",
            "goToSpecial",
            "goalSeek",
            "headerFooter",
            "insertCells",
            "insertFunction",
            "insertLink",
            "insertPaste",
            "insertPicture",
            "journal",
            "macroEditor",
            "macros",
            "manageRules",
            "moveSheet",
            "nameManager",
            "note",
            "open",
            "openLink",
            "openPassword",
            "options",
            "outlineSettings",
            "pageSetup",
            "pasteName",
            "pasteSpecial",
            "pickList",
            "pivotCalculatedField",
            "protectSheet",
            "protectWorkbook",
            "recommendedCharts",
            "recordMacro",
            "removeDuplicates",
            "renameSheet",
            "rowHeight",
            "saveAs",
            "saveChanges",
            "saveCopy",
            "scenarioAdd",
            "scenarioManager",
            "scenarioSummary",
            "selectData",
            "selectionPane",
            "series",
            "solver",
            "solverResults",
            "sort",
            "sparkline",
            "spelling",
            "start",
            "statistics",
            "subtotal",
            "tableResize",
            "textToColumns",
            "unhideSheet",
            "unprotectSheet",
            "unprotectWorkbook",
            "watch",
            "zoom"};
}
static_assert(model::names_cover(DialogId::Zoom), "one distinct wire name per dialog id");

// The table runs in byte order of the names, which dialog_id_of searches by
// halves: a name added out of place would be missed, so it fails here.
constexpr bool dialog_names_sorted() noexcept {
    constexpr auto names = enum_names(DialogId{});
    for (std::size_t i = 1; i < names.size(); ++i)
        if (!(names[i - 1] < names[i])) return false;
    return true;
}
static_assert(dialog_names_sorted(), "the dialog names run in byte order");

// The name the dialog is opened, sent and reported by.
constexpr std::string_view dialog_wire_name(DialogId id) noexcept {
    return model::enum_text(id);
}

// The id whose wire name is exactly `name` (bytes and case); none for any
// other text.
constexpr std::optional<DialogId> dialog_id_of(std::string_view name) noexcept {
    constexpr auto names = enum_names(DialogId{});
    const auto it = std::ranges::lower_bound(names, name);
    if (it == names.end() || *it != name) return std::nullopt;
    return model::enum_from_index<DialogId>(static_cast<std::size_t>(it - names.begin()));
}

}  // namespace calvix::ui
