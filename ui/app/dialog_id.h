// ui/app/dialog_id.h — DialogId: the dialogs the interface asks about by
// identity, each with the wire name it is opened and reported by.
//
// A dialog is still named by its wire name wherever a name is parsed or sent
// (open_dialog_by_name, the "dialog:NAME" command ids, the control channel,
// the catalogue that builds it); code that asks which dialog is open compares
// ids instead, so a misspelt name is a compile error rather than a branch that
// never runs. The table below is the one place an id meets its wire name: the
// static_assert keeps it one distinct, non-empty name per id, and a test
// checks that the catalogue opens every name under that same name.
//
// Light on purpose: no JSON, no Dialog. `dialog_is` over a Dialog lives in
// ui/app/dialog.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/enum_text.h"

namespace calvix::ui {

// Declared in the order of the name table below.
enum class DialogId : std::uint8_t {
    AdvancedFilter,
    AllowEditRanges,
    AnalysisToolPak,
    CfQuick,
    CommandSearch,
    Comments,
    DataTable,
    DataValidation,
    DefineName,
    GoTo,
    Journal,
    MacroEditor,
    OpenPassword,
    PageSetup,
    RemoveDuplicates,
    SaveChanges,
    SaveCopy,
    Series,
    Solver,
    Sort,
    Start,
    Subtotal,
    TextToColumns,
    Zoom,
};

// The wire name of each id, indexed by the id.
constexpr model::EnumNames<24> enum_names(DialogId) noexcept {
    return {
        "advancedFilter", "allowEditRanges", "analysisToolPak", "cfQuick",    "commandSearch",
        "comments",       "dataTable",       "dataValidation",  "defineName", "goTo",
        "journal",        "macroEditor",     "openPassword",    "pageSetup",  "removeDuplicates",
        "saveChanges",    "saveCopy",        "series",          "solver",     "sort",
        "start",          "subtotal",        "textToColumns",   "zoom"};
}
static_assert(model::names_cover(DialogId::Zoom), "one distinct wire name per dialog id");

// The name the dialog is opened, sent and reported by.
constexpr std::string_view dialog_wire_name(DialogId id) noexcept {
    return model::enum_text(id);
}

// The id whose wire name is exactly `name`; none for a dialog without an id.
constexpr std::optional<DialogId> dialog_id_of(std::string_view name) noexcept {
    return model::enum_from_text<DialogId>(name);
}

}  // namespace calvix::ui
