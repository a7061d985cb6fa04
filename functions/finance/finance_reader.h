// functions/finance/finance_reader.h — FinanceReader, the one way the
// financial functions read their arguments.
//
// Arguments are read in the order of the signature; the first failure sticks
// and is the function's result, and every later read is skipped (it gives 0).
// Only after all reads are the values validated. Dates are truncated toward
// zero and must lie in 0 … 2,958,465, checked as each is read, before the next
// argument; so are frequencies (1, 2 or 4) and bases (0 … 4).
#pragma once

#include <cstdint>
#include <optional>

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

class FinanceReader {
  public:
    explicit FinanceReader(Args args, bool date1904 = false) noexcept
        : args_(args), date1904_(date1904) {}
    FinanceReader(Args args, const EvalContext& context) noexcept
        : args_(args), date1904_(context.is_1904()) {}

    // arg_number of the next position; absent #VALUE!.
    double number();
    // The same, with `fallback` for an absent position.
    double number_or(double fallback);
    // The same, with `fallback` also for a position left out between commas.
    double number_unless_omitted(double fallback);
    // A date serial: truncated, 0 … 2,958,465, else #NUM!.
    std::int64_t date();
    // 1, 2 or 4 after truncation, else #NUM!.
    int frequency();
    // Optional day-count basis: 0 when absent, truncated, 0 … 4, else #NUM!.
    int basis();
    // Value::to_bool of the next position; `fallback` when absent.
    bool flag_or(bool fallback);

    bool failed() const noexcept { return error_.has_value(); }
    ErrorKind error() const noexcept { return *error_; }
    bool date1904() const noexcept { return date1904_; }
    Args args() const noexcept { return args_; }
    // Records a failure found while validating (the first one sticks).
    void fail(ErrorKind kind) noexcept {
        if (!error_) error_ = kind;
    }

  private:
    // The next position, or none once a read has failed.
    std::optional<std::size_t> next() noexcept;

    Args args_;
    bool date1904_;
    std::size_t pos_ = 0;
    std::optional<ErrorKind> error_;
};

}  // namespace calvix::functions
