// formats/xlsx/write/data_validation_xml.h — a sheet's data-validation rules as the
// worksheet's `dataValidations` block: one `dataValidation` element per rule
// that covers at least one range. Functions append to the part's buffer.
#pragma once

#include <string>
#include <string_view>

#include "model/rules/data_validation.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The text of a formula element: a literal list ("\"Yes,No\"") as it stands,
// anything else as file formula text without its "="; escaped for element
// text.
std::string dv_formula_text(std::string_view text);

// Appends one `dataValidation` element.
void write_data_validation(std::string& out, const model::Validation& validation);

// Appends `dataValidations` when a validation has a range; else nothing.
void write_data_validations(std::string& out, const model::Sheet& sheet);

}  // namespace calvix::xlsx
