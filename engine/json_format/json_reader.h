// engine/json_format/json_reader.h — JsonReader: the single-pass pull reader
// of JSON text that the workbook's record readers are built on.
//
// The reader reads standard JSON in place from bytes the caller holds for the
// whole read; strings without escapes are handed out as views of the input,
// strings with escapes are decoded into one scratch buffer that every string
// reuses (so a view lasts until the next string is read). Values the record
// readers don't know are skipped without building anything, with a stack of
// their own, so their depth costs no recursion. Records, lists, pairs, maps
// and the object form of enumerations that are read into the model take one
// unit of a nesting budget of 128 while open.
//
// Errors carry the texts and positions the format fixes: a lexical fault
// points at the byte that caused it (its 1-based column), every other error
// at the last byte taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_format/json_error.h"
#include "engine/limits.h"

namespace calvix::engine {

// A JSON number as written: an integer that fits 64 bits keeps its kind,
// anything with a fraction or exponent (or a longer integer) is a float.
struct JsonNumber {
    enum class Kind : std::uint8_t { Unsigned, Signed, Float };
    Kind kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;

    double as_double() const noexcept;
    // "integer `5`" or "floating point `7.0`".
    std::string describe() const;
};

// The names the messages give the number types.
namespace json_type {
inline constexpr std::string_view kU8 = "u8";
inline constexpr std::string_view kU16 = "u16";
inline constexpr std::string_view kU32 = "u32";
inline constexpr std::string_view kU64 = "u64";
inline constexpr std::string_view kIndex = "usize";
inline constexpr std::string_view kI16 = "i16";
inline constexpr std::string_view kI64 = "i64";
inline constexpr std::string_view kF32 = "f32";
inline constexpr std::string_view kF64 = "f64";
inline constexpr std::string_view kString = "a string";
inline constexpr std::string_view kBoolean = "a boolean";
inline constexpr std::string_view kSequence = "a sequence";
inline constexpr std::string_view kPair = "a tuple of size 2";
inline constexpr std::string_view kMap = "a map";
}  // namespace json_type

class JsonReader {
  public:
    static constexpr std::uint8_t kNestingBudget = kMaxJsonDepth;
    static_assert(kMaxJsonDepth <= 255, "the nesting budget is one byte");

    explicit JsonReader(std::string_view input) noexcept : input_(input) {}

    std::string_view input() const noexcept { return input_; }
    std::size_t position() const noexcept { return pos_; }
    // Moves to a byte index already passed: a value held aside is read there
    // once the reader knows how, then reading goes on where it stood.
    void seek(std::size_t position) noexcept { pos_ = position; }

    // A reader of the same input at `position` with the nesting budget this
    // one has left: a worker thread reads a value there exactly as this
    // reader would.
    JsonReader fork_at(std::size_t position) const noexcept {
        JsonReader other(input_);
        other.pos_ = position;
        other.budget_ = budget_;
        return other;
    }

    // Skips white space and gives the next byte without taking it, or -1 at
    // the end of the input.
    int peek() noexcept {
        if (pos_ < input_.size()) {
            const auto c = static_cast<unsigned char>(input_[pos_]);
            if (c > ' ') return c;
            // The one space after a key's colon.
            if (c == ' ' && pos_ + 1 < input_.size()) {
                const auto next = static_cast<unsigned char>(input_[pos_ + 1]);
                if (next > ' ') {
                    ++pos_;
                    return next;
                }
            }
        }
        return peek_past_space();
    }

    // Takes `byte` when it is the next one after white space.
    bool take(char byte) noexcept {
        if (peek() != static_cast<unsigned char>(byte)) return false;
        ++pos_;
        return true;
    }

    // A lexical fault at the byte at the current position (after peek).
    JsonError fault(JsonFault fault) const { return fault_at(fault, pos_); }
    JsonError fault_at(JsonFault fault, std::size_t byte) const;
    // A composed message at the last byte taken.
    JsonError error(std::string message) const;

    // --- structure ---------------------------------------------------------
    // Takes the "[" or "{" that peek() found and one unit of the budget.
    JsonStatus open();
    // Gives the unit back once the closing bracket has been taken.
    void close() noexcept { ++budget_; }

    // After open() of an array: true with the reader at the next element, or
    // false once "]" is taken. `first` is true for the first call.
    JsonResult<bool> next_element(bool first);
    // After the last field of a record in the array form: "]" must follow.
    JsonStatus end_record_array();

    // After open() of an object: true with the next key read (decoded, valid
    // until the next string is read) and the reader just after its closing
    // quote, or false once "}" is taken. colon() then takes the ":".
    JsonResult<bool> next_key(bool first, std::string_view& key);
    // The same, where the caller expects the key `expected` (plain bytes,
    // no quote or backslash): when the key's text is exactly that, it is
    // taken without decoding and `key` is `expected` itself (the same data).
    JsonResult<bool> next_key(bool first, std::string_view& key, std::string_view expected);
    // The same for a map keyed by unsigned numbers in quotes ("12"); the key
    // must fit `max`, named `type` in the error.
    JsonResult<bool> next_number_key(bool first, std::uint64_t& key, std::uint64_t max,
                                     std::string_view type);
    JsonStatus colon();

    // Skips one well-formed value of any depth; with `counts_nesting`, one
    // whose containers nest no deeper than the budget left, refused where
    // open() would refuse them (a value read whole would be).
    JsonStatus skip_value(bool counts_nesting = false);
    // Only white space may follow the document.
    JsonStatus end_of_document();

    // --- scalars: the byte peek() found must begin them ----------------------
    JsonResult<std::string_view> string();
    JsonResult<JsonNumber> number();
    // Takes `word` ("true", "false", "null").
    JsonStatus literal(std::string_view word);

    // --- field values, with the format's type errors ------------------------
    // The invalid-type error for whatever value stands next; a scalar is
    // taken, an array or object is not.
    JsonError wrong_type(std::string_view expected);

    JsonResult<std::string_view> read_text_view();
    JsonResult<std::string> read_text();
    JsonResult<bool> read_bool();
    JsonResult<double> read_f64();
    // A number whose nearest 32-bit float is infinite is refused: it would
    // not write back.
    JsonResult<float> read_f32();
    JsonResult<std::uint64_t> read_unsigned(std::uint64_t max, std::string_view type);
    JsonResult<std::int64_t> read_signed(std::int64_t min, std::int64_t max, std::string_view type);
    // Takes a null and gives true, or gives false with nothing taken.
    JsonResult<bool> take_null();

    JsonResult<std::uint8_t> read_u8() { return narrow<std::uint8_t>(json_type::kU8); }
    JsonResult<std::uint16_t> read_u16() { return narrow<std::uint16_t>(json_type::kU16); }
    JsonResult<std::uint32_t> read_u32() { return narrow<std::uint32_t>(json_type::kU32); }
    JsonResult<std::uint64_t> read_u64() {
        return read_unsigned(std::numeric_limits<std::uint64_t>::max(), json_type::kU64);
    }
    JsonResult<std::uint64_t> read_index() {
        return read_unsigned(std::numeric_limits<std::uint64_t>::max(), json_type::kIndex);
    }
    JsonResult<std::int16_t> read_i16();
    JsonResult<std::int64_t> read_i64();

  private:
    template <class T>
    JsonResult<T> narrow(std::string_view type) {
        auto value = read_unsigned(std::numeric_limits<T>::max(), type);
        if (!value) return std::unexpected(std::move(value.error()));
        return static_cast<T>(*value);
    }

    int peek_past_space() noexcept;
    // At a digit: a whole number of plain digits (no sign, fraction or
    // exponent, at most 18 digits, no leading zero) taken, or nothing taken.
    std::optional<std::uint64_t> small_unsigned() noexcept;
    JsonResult<bool> member_start(bool first);
    JsonResult<std::string_view> string_with_escapes(std::size_t start);
    JsonStatus escape();
    JsonResult<std::uint32_t> hex4();

    std::string_view input_;
    std::size_t pos_ = 0;
    std::uint8_t budget_ = kNestingBudget;
    std::string scratch_;
    std::vector<std::uint8_t> skip_stack_;
};

}  // namespace calvix::engine
