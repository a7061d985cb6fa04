// model/macros/macro.h — Macro: a stored macro definition (its inputs, steps, output
// rule and permissions), with NamedInput, OutputRule and the enumerations
// InputKind, ColType and OnConflict; the lenient reading of a conflict policy
// and the memory estimate of a macro list.
//
// A workbook keeps its macros as a list of these records, replaced whole when
// it changes. The records are plain values: a macro owns its texts, inputs
// and step tree and is copied whole; only the JSON parts of steps are shared.
// A record holds any value of its types; Macro::validate (macro_validate.cpp)
// decides whether it may be kept and run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "model/enum_text.h"
#include "model/macros/macro_step.h"

namespace calvix::model {

// The format version of definitions this program reads and writes.
inline constexpr std::uint32_t kMacroFormat = 1;

// Whether an input is one cell or a range.
enum class InputKind : std::uint8_t { Cell, Range };
constexpr EnumNames<2> enum_names(InputKind) noexcept {
    return {"cell", "range"};
}
static_assert(names_cover(InputKind::Range));

// The kind of value a column of an input must hold.
enum class ColType : std::uint8_t { Number, Text, Date, Bool, Any };
constexpr EnumNames<5> enum_names(ColType) noexcept {
    return {"number", "text", "date", "bool", "any"};
}
static_assert(names_cover(ColType::Any));

// What a run does when its output would write over data.
enum class OnConflict : std::uint8_t { Ask, Fail, Overwrite, ShiftDown, ShiftRight };
constexpr EnumNames<5> enum_names(OnConflict) noexcept {
    return {"ask", "fail", "overwrite", "shiftDown", "shiftRight"};
}
static_assert(names_cover(OnConflict::ShiftRight));

// "This macro was made by a newer version of Tessary (macro format N); this
// version reads format 1." for a definition of format `format`.
std::string newer_macro_format_message(std::uint64_t format);

// Reads a conflict policy leniently: ASCII letters in any case, spaces,
// hyphens and underscores ignored ("Shift-Down", "shift_down" and
// "SHIFT DOWN" all give ShiftDown); "cancel" also gives Fail. None for any
// other text.
std::optional<OnConflict> parse_on_conflict(std::string_view text);

// How many rows or columns an input's range may have; a most of 0 means no
// upper limit.
struct CountBounds {
    std::uint32_t least = 1;
    std::uint32_t most = 0;
    friend bool operator==(const CountBounds&, const CountBounds&) = default;
};

// An input a macro asks for when it runs; steps refer to it by name.
struct NamedInput {
    std::string name = "Input";
    InputKind kind = InputKind::Range;
    CountBounds rows;  // data rows, below the header row when there is one
    CountBounds cols;
    bool header = false;                    // the range's first row is a header row
    std::vector<ColType> colTypes;          // first column first; may be shorter than the range
    bool nonEmpty = false;                  // empty data cells are refused
    std::optional<std::string> defaultRef;  // used when a run gives no range

    friend bool operator==(const NamedInput&, const NamedInput&) = default;
};

// Where a macro's output goes.
struct OutputRule {
    std::optional<std::string> anchor;  // reference text of the output's place
    OnConflict onConflict = OnConflict::Ask;

    friend bool operator==(const OutputRule&, const OutputRule&) = default;
};

struct Macro {
    std::uint32_t v = kMacroFormat;  // format version of the definition
    std::string name;
    std::string description;
    std::optional<std::string> shortcut;  // as the user typed it
    std::vector<NamedInput> inputs;
    std::vector<Step> steps;  // the top-level steps, run in order
    OutputRule output;
    // Command ids that steps may run only because the macro lists them.
    std::vector<std::string> permissions;

    // A new macro with the name trimmed of white space at both ends and every
    // other field at its default.
    static Macro named(std::string_view name);

    // Nothing when the definition may be kept and run, else its first
    // problem as an English sentence. Changes nothing.
    [[nodiscard]] calvix::Expected<void, std::string> validate() const;

    friend bool operator==(const Macro&, const Macro&) = default;
};

// An estimate of the memory a workbook's macro list holds, in bytes: 0 for
// no macros, else per macro the length of its compact JSON text plus one
// macro record plus one step record per step (nested ones included).
// Saturates at the largest 64-bit value.
std::uint64_t macros_memory_estimate(std::span<const Macro> macros);

}  // namespace calvix::model
