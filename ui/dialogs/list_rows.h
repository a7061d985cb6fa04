// ui/dialogs/list_rows.h — the scrolled lists of the dialogs: rows of one
// height in an area that grows with them up to a limit, of which only the
// rows in view are laid out, so a list of a million rows costs a frame what
// a list of twenty does.
#pragma once

#include <cstddef>

#include "core/function_ref.h"

namespace calvix::ui::dialogs {

// A scrolled area `id` at most `max_height` points high (64 at least) for
// `count` rows of the height of a button; `row` draws row i and is called
// only for the rows in view.
void clipped_rows(const char* id, std::size_t count, float max_height,
                  FunctionRef<void(std::size_t)> row);

}  // namespace calvix::ui::dialogs
