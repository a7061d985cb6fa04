// engine/command_families/edit/html_numbers.h — honouring the numbers a pasted HTML
// flavour recorded: a pasted field that arrived as text but whose HTML cell
// carried its number, and showed the same text, becomes that number, with a
// number format under which it shows as pasted when the cell had none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/command_families/edit/html_reader.h"
#include "model/cells/cell.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The comparison form of a cell text: no-break spaces as spaces, runs of
// white space as one space, none at the ends.
std::string normalize_cell_text(std::string_view text);

// A literal part of a format code: "" stays "", anything else is put between
// double quotes with its own double quotes removed.
std::string quote_format_literal(std::string_view text);

// A format code under which `number` shows as `shown` does (a prefix, digits
// with optional thousands separators and decimals, a suffix); none when the
// shape does not fit or the code does not print the number back the same.
std::optional<std::string> infer_number_format(std::string_view shown, double number);

// Turns the pasted text cell into the HTML cell's number when the texts agree
// (and the cell is neither a formula nor text-formatted); a General cell then
// gets the inferred format through the workbook's style table.
void apply_html_number(model::Cell& cell, const HtmlCell& html, std::string_view field,
                       model::Workbook& workbook);

}  // namespace calvix::engine
