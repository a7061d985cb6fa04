// formula/structured_ref.h — reading structured references (Sales[Amount],
// Sales[[#Headers],[Q1]:[Q4]], [@Amount]) into their StructRef records.
//
// Only the syntax is settled here; whether the table and its columns exist is
// decided when the formula is evaluated. Column names are written with the
// apostrophe as escape character: '[ '] '' and '# stand for [ ] ' and #.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/small_vector.h"
#include "formula/expr.h"

namespace calvix::formula {

// Reads the bracket text of a structured reference (what lies between its
// outer brackets, escapes still in it) written after `table` (empty when no
// table name was written). Fails with one of the messages
// "unexpected `…` in structured reference", "unclosed `[` in structured
// reference" and "a structured reference names at most two columns".
[[nodiscard]] calvix::Expected<StructRef, std::string> parse_structured_ref(
    std::string_view table, std::string_view bracket_text);

// The column name written as `written`: each apostrophe dropped and the
// character after it kept (a final apostrophe is dropped); fails when an
// unescaped "[" or "]" is in it.
[[nodiscard]] calvix::Expected<std::string, std::string> unescape_struct_name(
    std::string_view written);

// The special item named by `text` (surrounding white space and ASCII letter
// case ignored): "#All", "#Data", "#Headers", "#Totals", "#This Row".
std::optional<StructSpecial> struct_special(std::string_view text) noexcept;

// The written form of a special item: "#All", "#Data", "#Headers", "#Totals",
// "#This Row".
std::string_view struct_special_text(StructSpecial special) noexcept;

namespace detail {

// The parts of a structured reference as the parser reads them, without
// allocations for the usual sizes: a column name is a view of the bracket
// text, or of a buffer here when its escapes had to be undone (so the parts
// stay where they were made).
struct StructRefParts {
    StructRefParts() = default;
    StructRefParts(const StructRefParts&) = delete;
    StructRefParts& operator=(const StructRefParts&) = delete;

    SmallVector<StructSpecial, 8> specials;
    std::string_view first_col;
    std::string_view last_col;
    std::string first_buf;
    std::string last_buf;
    bool has_first = false;
    bool has_last = false;

    StructRefView view(std::string_view table) const noexcept;
};

// parse_structured_ref into `out` (which must be fresh); the failure message,
// or none.
std::optional<std::string> read_structured_ref(std::string_view bracket_text, StructRefParts& out);

}  // namespace detail

}  // namespace calvix::formula
