// engine/requested_dialog.h — RequestedDialog: every dialog a command may
// ask the interface to open (UiRequest::open_dialog), each with the wire
// name the interface opens it by.
//
// The engine cannot name the interface's dialogs, so it keeps its own list;
// a request takes an id of this list, never free text, so a misspelt or
// retired name is a compile error. The interface checks at compile time that
// every name here is one of its dialogs, so a request never opens nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/enum_text.h"

namespace calvix::engine {

enum class RequestedDialog : std::uint8_t {
    AnalysisToolPak,
    CfQuick,
    DataValidation,
    DefineName,
    FormatCells,
    InsertFunction,
    InsertLink,
    InsertPicture,
    Open,
    Options,
    PivotCalculatedField,
    SaveAs,
    SaveChanges,
    Solver,
    Sort,
    UnhideSheet,
};

// The wire name of each id, indexed by the id.
constexpr model::EnumNames<16> enum_names(RequestedDialog) noexcept {
    return {"analysisToolPak",      "cfQuick",    "dataValidation", "defineName", "formatCells",
            "insertFunction",       "insertLink", "insertPicture",  "open",       "options",
            "pivotCalculatedField", "saveAs",     "saveChanges",    "solver",     "sort",
            "unhideSheet"};
}
static_assert(model::names_cover(RequestedDialog::UnhideSheet),
              "one distinct wire name per requested dialog");

// The name the interface opens the dialog by.
constexpr std::string_view requested_dialog_name(RequestedDialog dialog) noexcept {
    return model::enum_text(dialog);
}

}  // namespace calvix::engine
