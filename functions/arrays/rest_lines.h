// functions/arrays/rest_lines.h — the arguments of a function over lines
// (rows, or columns) when an array stands for a larger one than it stores: a
// whole column read from a sheet is its used rows plus a million rows that
// each hold nothing but its rest.
//
// Such a call is made over a compact form of its line arrays: their stored
// lines, then one line of rest standing for the whole run of lines past
// them. The function works on that one line as on any other, tells where it
// went in its result, and expand() turns the line back into the run: kept as
// the result's rest when it ends the result, else stored line by line. The
// run's lines are equal to each other and follow every stored line, so a
// stable sort keeps them together where the one line goes, a filter keeps or
// drops them all, and a deduplication meets them as one line. Every other
// argument, and a line array that does not stand for its lines that way,
// reaches the function stored whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/value.h"
#include "functions/args.h"
#include "functions/arrays/whole_args.h"
#include "functions/results.h"

namespace calvix::functions {

// The direction of the lines of an array whose rest fills whole lines past
// its stored ones, the way a whole column (rows, false) or a whole row
// (columns, true) read from a sheet does; none for anything else.
std::optional<bool> rest_by_col(const Value& value) noexcept;

class RestLineArgs {
  public:
    // `lines` are the positions of the arrays taken line by line (the first
    // one is the array whose lines the result holds); lines are rows, or
    // columns when `by_col`. The compact form is made when every present
    // line array is an array of the same number of lines, each line past
    // the first `stored` ones all rest, and some are.
    RestLineArgs(Args args, std::span<const std::size_t> lines, bool by_col);
    RestLineArgs(const RestLineArgs&) = delete;
    RestLineArgs& operator=(const RestLineArgs&) = delete;

    // The arguments as the function reads them.
    Args args() const noexcept { return args_; }
    // Whether the line arrays are in compact form.
    bool compact() const noexcept { return run_ != 0; }
    // The line of rest in the compact form (the last line), and the number
    // of lines it stands for (0 when not compact).
    std::size_t rest_line() const noexcept { return stored_; }
    std::size_t run() const noexcept { return run_; }
    // The number of lines of the whole that `lines` compact ones stand for.
    std::size_t whole_lines(std::size_t lines) const noexcept {
        return compact() ? lines - 1 + run_ : lines;
    }
    // The function's result over the compact form, whose line `at` (rows or
    // columns as given) is the line of rest: that line as the run it stands
    // for. A result without it, or any result when not compact, is passed on.
    // #NUM! when the whole result exceeds the result cap.
    FnResult expand(FnResult result, std::optional<std::size_t> at) const;

  private:
    std::vector<FunctionArg> args_;
    bool by_col_;
    Value rest_;
    std::size_t stored_ = 0;
    std::size_t run_ = 0;
};

}  // namespace calvix::functions
