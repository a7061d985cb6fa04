// functions/section_row.h — section_row: one catalogue row built from the
// columns every family table writes.
#pragma once

#include <cstdint>
#include <string_view>

#include "functions/catalogue_entry.h"

namespace calvix::functions {

// A row whose positions all take `kind`; the rule fields keep their
// defaults, to be set on the returned row where a function needs them.
FunctionEntry section_row(std::string_view name, std::string_view signature,
                          std::string_view description, std::uint32_t min_args,
                          std::uint32_t max_args, ArgKind kind, FunctionCategory category,
                          FunctionImpl implementation);

// A row of the evaluator's own form `form`: no implementation, positions
// passed whole.
FunctionEntry form_row(std::string_view name, std::string_view signature,
                       std::string_view description, std::uint32_t min_args, std::uint32_t max_args,
                       FunctionCategory category, LazyForm form);

// The row with volatile_when_collected set: OFFSET, INDIRECT and CELL read
// references known only when they run, INFO the environment.
FunctionEntry volatile_when_collected(FunctionEntry row);

// The row with worker_safe set: a worker thread of a large pass may call it.
FunctionEntry worker_safe(FunctionEntry row);

}  // namespace calvix::functions
