// calc/base/out_of_memory.h — running out of memory inside one formula: the
// formula's value becomes an error and the recalculation goes on.
//
// A formula can ask for more than the machine has (a huge array, a long
// chain of array functions) within every size limit. Nothing of the
// workbook is changed while a formula is evaluated, so the allocation that
// fails only loses that formula's own work: it shows #NUM!, the error the
// size limits that guard memory give, and every other cell is evaluated as
// usual. Failures outside evaluation (writing values back, the dependency
// index) still reach the command, which keeps the workbook unchanged.
#pragma once

#include <new>
#include <utility>

#include "core/value.h"

namespace calvix::calc {

// The error a formula whose evaluation ran out of memory shows.
inline constexpr ErrorKind kOutOfMemoryError = ErrorKind::Num;

// What `evaluate()` gives, or kOutOfMemoryError when it throws
// std::bad_alloc.
template <class Evaluate>
Value value_or_out_of_memory(Evaluate&& evaluate) {
    try {
        return std::forward<Evaluate>(evaluate)();
    } catch (const std::bad_alloc&) {
        return Value::error(kOutOfMemoryError);
    }
}

}  // namespace calvix::calc
