// functions/lookup/address.h — ADDRESS, the text of a cell address built
// from row and column numbers, with the quoting of its sheet part.
#pragma once

#include <string>
#include <string_view>

#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// ADDRESS(row_num, column_num, [abs_num], [a1], [sheet_text]).
Value fn_address(Args args, EvalContext& context);

// The sheet text as ADDRESS writes it before "!": unchanged when it may stand
// without quotes, else between apostrophes with each apostrophe doubled. A
// "[book]sheet" text stays unquoted when the book part is letters, digits,
// "." and "_" and the sheet part is plain; otherwise the whole text is
// quoted, book part included.
std::string quote_address_sheet(std::string_view sheet);

// Whether a sheet text may stand without quotes: TRUE and FALSE may (ADDRESS
// leaves them bare, unlike references), others when sheet_name_needs_quotes
// is false.
bool address_sheet_is_plain(std::string_view text) noexcept;

}  // namespace calvix::functions
