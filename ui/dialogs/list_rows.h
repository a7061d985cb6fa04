// ui/dialogs/list_rows.h — the scrolled lists of the dialogs: rows of one
// height in an area that grows with them up to a limit, of which only the
// rows in view are laid out, so a list of a million rows costs a frame what
// a list of twenty does.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/function_ref.h"

namespace calvix::ui::dialogs {

// A scrolled area `id` at most `max_height` points high (64 at least) for
// `count` rows of the height of a button; `row` draws row i and is called
// only for the rows in view.
void clipped_rows(const char* id, std::size_t count, float max_height,
                  FunctionRef<void(std::size_t)> row);

// A selectable row and a button whose text is shown exactly as it is: the
// toolkit would take anything after "##" in a label for an id (a format
// code such as #,##0, a cell's text). Their ids come from the id stack.
bool literal_selectable(std::string_view text, bool selected, int flags = 0);
bool literal_button(std::string_view text);

}  // namespace calvix::ui::dialogs
