// formula/qualified_name.h — the sheet part of a stored sheet-qualified name.
//
// A name written with a sheet part ('My Data'!Rate) is stored in its
// Expr::Name node as one text: the unquoted sheet name, "!", the name
// (My Data!Rate). The printer re-quotes the sheet part and sheet renames
// replace it; both find it here.
#pragma once

#include <cstddef>
#include <string_view>

namespace calvix::formula {

// The position of the "!" that ends the sheet part of a stored name text: the
// last "!" of the text. The name part is one word of identifier characters,
// which holds no "!" and no bracket, while a quoted sheet name may hold both
// ('a[1!'!Rate is stored as a[1!!Rate). npos when the text has none.
std::size_t qualified_name_split(std::string_view text) noexcept;

}  // namespace calvix::formula
