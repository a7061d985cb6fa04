// engine/fill/flash_fill.h — flash fill: learns, from the first example typed
// beside a column of source texts, a short program that builds the result
// from the source's words (whole or their first letters, in one of four
// letter cases, with literal characters between), keeps it only when it
// reproduces every example, and fills the empty cells with its output.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/base/cell_key.h"
#include "engine/limits.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The message of every flash fill that fills nothing.
inline constexpr std::string_view kFlashFillNoPattern =
    "We looked at all the data next to your selection and didn't see a pattern for filling in "
    "values for you.";

// Letter cases of apply_case.
enum class LetterCase : std::uint8_t { Same = 0, Upper = 1, Lower = 2, Capitalized = 3 };

// The text in a letter case: unchanged, upper-cased, lower-cased, or its
// first character upper-cased and each later one lower-cased.
std::string apply_case(std::string_view text, LetterCase letter_case);

// One step of a program. `index` counts words from the first (0, 1, …) or,
// when negative, from the last (−1 is the last word).
struct FlashToken {
    enum class Kind : std::uint8_t { Literal, Word, Initial };
    Kind kind = Kind::Literal;
    std::string text;  // Literal
    std::int32_t index = 0;
    LetterCase letter_case = LetterCase::Same;

    friend bool operator==(const FlashToken&, const FlashToken&) = default;
};

using FlashProgram = std::vector<FlashToken>;

// A source text and the result typed for it.
struct FlashExample {
    std::string source;
    std::string target;
};

// The program that consumes `target` from the left, numbering the words of
// `source` from the first (from_end false) or from the last.
FlashProgram learn_flash_program(std::string_view source, std::string_view target, bool from_end);

// The program's output for a source text; none when a word it needs is
// missing.
std::optional<std::string> apply_flash_program(const FlashProgram& program,
                                               std::string_view source);

// The first candidate that reproduces every example.
std::optional<FlashProgram> choose_flash_program(std::span<const FlashProgram> candidates,
                                                 std::span<const FlashExample> examples);

// Fills column `col` of sheet `sheet` around row `row` from the column to its
// left, appending each written cell to `changed`; gives the number of cells
// written (0 for column A or a sheet index outside the workbook).
std::uint64_t flash_fill(model::Workbook& workbook, std::vector<calc::CellKey>& changed,
                         std::size_t sheet, std::uint32_t row, std::uint32_t col);

}  // namespace calvix::engine
