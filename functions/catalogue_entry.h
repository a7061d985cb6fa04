// functions/catalogue_entry.h — FunctionSpec, one worksheet function of the
// catalogue, with its argument kinds and category.
//
// A family's section builder returns its entries as a plain table of these
// rows; the catalogue fills in single_cell_flags from the name. A legacy name
// is one more row pointing at the same implementation. Texts are static.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "functions/eval_context.h"
#include "functions/function_arg.h"
#include "functions/limits.h"

namespace calvix::functions {

// How the calling routine treats one argument position.
enum class ArgKind : std::uint8_t {
    Whole = 0,   // passed as it is: a range or an array arrives whole
    Scalar = 1,  // an array is lifted: the implementation runs once per element
};

enum class FunctionCategory : std::uint8_t {
    Financial = 0,
    Logical = 1,
    Text = 2,
    DateTime = 3,
    Lookup = 4,
    MathTrig = 5,
    Statistical = 6,
    Engineering = 7,
    Information = 8,
    Database = 9,
    Compatibility = 10,
    Web = 11,
    Cube = 12,
    AddIn = 13,
};

// The category's name as the function list reports it ("MathTrig").
std::string_view category_name(FunctionCategory category) noexcept;
// The longer label the interface shows ("Math & Trig", "Add-in and Automation").
std::string_view category_label(FunctionCategory category) noexcept;

// An entry's implementation: the evaluated arguments and the context in,
// the call's value out. It reads its arguments with the readers of args.h
// and ends with finish_result.
using FunctionImpl = Value (*)(std::span<const FunctionArg> args, EvalContext& context);

struct FunctionSpec {
    // Upper case letters, digits and dots (NETWORKDAYS.INTL); unique.
    std::string_view name;
    // The kind of each position; a position beyond the list takes the last
    // kind. Never empty.
    std::vector<ArgKind> arg_kinds;
    // Per-position flags (0/1) of the single-cell rule, extended like
    // arg_kinds; empty flags no position. Set by the catalogue, not the section.
    std::vector<std::uint8_t> single_cell_flags;
    // How the call is written, optional arguments in brackets:
    // "WEEKDAY(serial_number, [return_type])".
    std::string_view signature;
    // One sentence of help text.
    std::string_view description;
    std::uint32_t min_args = 0;
    // kUnlimitedArgs means no limit.
    std::uint32_t max_args = 0;
    FunctionImpl implementation = nullptr;
    FunctionCategory category = FunctionCategory::MathTrig;
    // RAND, RANDBETWEEN, NOW, TODAY, RANDARRAY. (`volatile` is a keyword.)
    bool is_volatile = false;

    // The kind and single-cell flag of position i, by the position rule (an
    // entry without kinds, which the catalogue refuses, passes all whole).
    ArgKind kind_at(std::size_t i) const noexcept {
        if (arg_kinds.empty()) return ArgKind::Whole;
        return i < arg_kinds.size() ? arg_kinds[i] : arg_kinds.back();
    }
    bool single_cell_at(std::size_t i) const noexcept {
        if (single_cell_flags.empty()) return false;
        return (i < single_cell_flags.size() ? single_cell_flags[i] : single_cell_flags.back()) != 0;
    }
};

}  // namespace calvix::functions
