// ui/dialogs/app_dialogs/error_checking.h — the Error Checking dialog: the
// cells the engine found holding an error or caught in a circular
// reference when the dialog opened, one at a time, with Previous, Next and
// Ignore Error (which drops the cell from this round of checking).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {

struct ErrorCheckEntry {
    std::string place;    // Sheet1!A1, the sheet name quoted as formulas quote it
    std::string error;    // #DIV/0!, or "Circular reference"
    std::string formula;  // with its equals sign; empty for a typed error
    friend bool operator==(const ErrorCheckEntry&, const ErrorCheckEntry&) = default;
};

// The answer of "formulas.errorChecking" as entries: the error cells in
// the engine's order, then the circular ones; none for no payload.
std::vector<ErrorCheckEntry> error_check_entries(const nlohmann::json* payload);

// The position of the entry shown after the one at `at` is ignored from a
// list that then holds `remaining`: the next one, or the new last.
std::size_t after_ignore(std::size_t at, std::size_t remaining) noexcept;

void error_checking_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
