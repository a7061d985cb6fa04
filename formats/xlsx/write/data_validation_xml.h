// formats/xlsx/write/data_validation_xml.h — a sheet's data-validation rules as the
// worksheet's `dataValidations` block: one `dataValidation` element per rule
// that covers at least one range. Functions append to the part's buffer; the
// defined names a formula sees (`names`, those of the rule's sheet) decide its
// file text as they do a cell's.
#pragma once

#include <string>
#include <string_view>

#include "formats/xlsx/write/formula_names.h"
#include "model/rules/data_validation.h"
#include "model/sheet.h"

namespace calvix::xlsx {

// The text of a formula element: a literal list ("\"Yes,No\"") as it stands,
// anything else as file formula text without its "="; escaped for element
// text.
std::string dv_formula_text(std::string_view text, const FormulaNames& names = {});

// Appends one `dataValidation` element.
void write_data_validation(std::string& out, const model::Validation& validation,
                           const FormulaNames& names = {});

// Appends `dataValidations` when a validation has a range; else nothing.
void write_data_validations(std::string& out, const model::Sheet& sheet, const FormulaNames& names);

}  // namespace calvix::xlsx
