// core/value.h — Value, ErrorKind and Array: the one type in which cell
// contents and expression results travel through the whole system.
//
// A Value is 12 bytes: an 8-byte payload and a one-byte kind tag. Text and
// array payloads live in immutable heap storage behind one intrusive atomic
// reference count, so copying a Value never copies characters or elements and
// a Value may be handed to another thread. Payloads never change after
// construction; code that needs a different text or array builds a new one.
//
// The conversions to number, logical and text are members here; their bodies
// live in value_convert.cpp. Ordering of values is compare_values.h.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/expected.h"

namespace calvix {

// The eleven error kinds; their numbers are fixed everywhere (files, JSON,
// comparison order, display).
enum class ErrorKind : std::uint8_t {
    Null = 0,
    Div0 = 1,
    Value = 2,
    Ref = 3,
    Name = 4,
    Num = 5,
    NA = 6,
    GettingData = 7,
    Spill = 8,
    Calc = 9,
    Circ = 10,
};
inline constexpr int kErrorKindCount = 11;

// The literal text of an error kind ("#DIV/0!", "#N/A", …).
std::string_view error_literal(ErrorKind kind) noexcept;

// The variant names of the error kinds ("Div0", "NA", …), by number: how files
// and the formula tree's printed form name a kind.
constexpr std::array<std::string_view, kErrorKindCount> enum_names(ErrorKind) noexcept {
    return {"Null", "Div0",        "Value", "Ref",  "Name", "Num",
            "NA",   "GettingData", "Spill", "Calc", "Circ"};
}

// The six variants, numbered as declared.
enum class ValueKind : std::uint8_t {
    Empty = 0,
    Number = 1,
    Text = 2,
    Bool = 3,
    Error = 4,
    Array = 5
};

struct Array;

namespace detail {
// The header shared by text and array storage: one atomic reference count.
struct RcHeader {
    mutable std::atomic<std::uint32_t> refs{1};
};
struct TextRep;
struct ArrayRep;

// A text laid out in a shared block (TextBlocks) has no header of its own:
// its payload word holds the address of its bytes in the low 48 bits (where
// every user-space address lies on the targets), its distance from the
// start of its block in four-byte units in the next 9, and its length in
// the top 7; a text of kLong bytes or more has kLong there and its length
// in the two bytes before its own. The block starts with the one count of
// every reference to any of its texts. Every other payload word is the
// address of its storage's own count, with those high bits zero. So the
// count of any payload is found without a branch, and a ten-character code
// takes 12 bytes of its block.
struct TextInBlock {
    static constexpr unsigned kAddressBits = 48;
    static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kAddressBits) - 1;
    static constexpr unsigned kOffsetBits = 9;
    static constexpr unsigned kLengthShift = kAddressBits + kOffsetBits;
    static constexpr std::size_t kUnit = 4;
    static constexpr std::uint64_t kLong = (std::uint64_t{1} << (64 - kLengthShift)) - 1;
    // The largest block whose every place an offset reaches.
    static constexpr std::size_t kBlockBytes = (std::size_t{1} << kOffsetBits) * kUnit;

    static bool is(std::uint64_t word) noexcept { return (word >> kAddressBits) != 0; }
    // The storage's count: the block's for a text in one, else at the address.
    static const RcHeader* count_of(std::uint64_t word) noexcept {
        const std::uint64_t units =
            (word >> kAddressBits) & ((std::uint64_t{1} << kOffsetBits) - 1);
        return reinterpret_cast<const RcHeader*>((word & kAddressMask) - units * kUnit);
    }
    static std::string_view view(std::uint64_t word) noexcept {
        const auto* bytes = reinterpret_cast<const char*>(word & kAddressMask);
        std::size_t length = word >> kLengthShift;
        if (length == kLong) {
            std::uint16_t stated;
            __builtin_memcpy(&stated, bytes - sizeof stated, sizeof stated);
            length = stated;
        }
        return {bytes, length};
    }
    // The word of a text of `length` bytes at `bytes` (its length in the two
    // bytes before them from kLong on), `offset_units` units past the start
    // of its block (not 0: the block's count comes first).
    static std::uint64_t word(const char* bytes, std::uint32_t offset_units,
                              std::size_t length) noexcept {
        return reinterpret_cast<std::uint64_t>(bytes) |
               (std::uint64_t{offset_units} << kAddressBits) |
               ((length < kLong ? std::uint64_t{length} : kLong) << kLengthShift);
    }
};
}  // namespace detail

class Value {
  public:
    Value() noexcept : kind_(ValueKind::Empty) { payload_.number = 0; }
    Value(const Value& other) noexcept : payload_(other.payload_), kind_(other.kind_) { retain(); }
    Value(Value&& other) noexcept : payload_(other.payload_), kind_(other.kind_) {
        other.kind_ = ValueKind::Empty;
    }
    Value& operator=(const Value& other) noexcept {
        if (this != &other) {
            other.retain();
            release();
            payload_ = other.payload_;
            kind_ = other.kind_;
        }
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            release();
            payload_ = other.payload_;
            kind_ = other.kind_;
            other.kind_ = ValueKind::Empty;
        }
        return *this;
    }
    ~Value() { release(); }

    // Constructors.
    static Value empty() noexcept { return Value(); }
    static Value number(double x) noexcept {
        Value v;
        v.kind_ = ValueKind::Number;
        v.payload_.number = x;
        return v;
    }
    static Value boolean(bool b) noexcept {
        Value v;
        v.kind_ = ValueKind::Bool;
        v.payload_.boolean = b;
        return v;
    }
    static Value error(ErrorKind e) noexcept {
        Value v;
        v.kind_ = ValueKind::Error;
        v.payload_.error = e;
        return v;
    }
    // A Text value holding a new shared copy of the characters ("" is a Text
    // of length 0, not Empty).
    static Value text_from_str(std::string_view s);
    static Value text_from_string(std::string&& s);
    // An Array value that takes the array into new shared storage.
    static Value from_array(Array array);

    // Inspection.
    ValueKind kind() const noexcept { return kind_; }
    bool is_empty() const noexcept { return kind_ == ValueKind::Empty; }
    bool is_number() const noexcept { return kind_ == ValueKind::Number; }
    bool is_text() const noexcept { return kind_ == ValueKind::Text; }
    bool is_bool() const noexcept { return kind_ == ValueKind::Bool; }
    bool is_error() const noexcept { return kind_ == ValueKind::Error; }
    bool is_array() const noexcept { return kind_ == ValueKind::Array; }

    // Payload accessors; each requires the matching kind.
    double as_number() const noexcept { return payload_.number; }
    bool as_bool() const noexcept { return payload_.boolean; }
    ErrorKind as_error() const noexcept { return payload_.error; }
    std::string_view as_text() const noexcept;
    const Array& as_array() const noexcept;

    // The payload's identity: true when both values are Text (or both Array)
    // and share one storage. Cheap, used to skip byte comparisons.
    bool same_storage(const Value& other) const noexcept {
        return kind_ == other.kind_ && (kind_ == ValueKind::Text || kind_ == ValueKind::Array) &&
               payload_.word == other.payload_.word;
    }
    // The number of Values sharing this text or array storage (1 for others);
    // for a text laid out in a shared block, the references to every text of
    // the block, which is never below it. An acquire load: once it answers
    // 1, every access other owners made before letting go (on any thread)
    // happened before what follows.
    std::uint32_t use_count() const noexcept;
    // What use_count counts: the same for two values whose storage shares
    // one count (a text and another of its block), for checks that counts
    // are exact; 0 for a value without storage.
    std::uintptr_t count_id() const noexcept {
        return has_storage() ? reinterpret_cast<std::uintptr_t>(count()) : 0;
    }

    // The scalar of a single-cell context: element (0, 0) of an array (Empty
    // when the array has no data), otherwise a copy of this value. Nested
    // arrays are not looked into.
    Value to_scalar() const;

    // Structural equality: same variant, then IEEE equality of numbers (0 ==
    // -0, NaN equals nothing), byte equality of texts, element-wise equality
    // of arrays of the same shape.
    bool eq(const Value& other) const noexcept;

    // Conversions. Each gives the converted value or an error kind, which
    // callers normally return as an Error value; nothing here fails in any
    // other way. An Array converts as its first element (looked into
    // repeatedly when that is an array too); an array without elements
    // converts as Empty does.
    //
    // Empty 0, Number itself, Bool 1 or 0, Text trimmed of white space and
    // read as a number, percent, currency, fraction, time or date in the
    // given date system (true: 1904), else #VALUE!; an Error its own kind.
    [[nodiscard]] calvix::Expected<double, ErrorKind> to_number(bool date1904) const;
    [[nodiscard]] calvix::Expected<double, ErrorKind> to_number_1900() const {
        return to_number(false);
    }
    // Empty false, Number true unless 0 (NaN is true), Bool itself, Text
    // exactly TRUE or FALSE in any ASCII case (nothing trimmed), other text
    // #VALUE!; an Error its own kind.
    [[nodiscard]] calvix::Expected<bool, ErrorKind> to_bool() const noexcept;
    // Empty "", Number its General text, Text a copy, Bool "TRUE"/"FALSE";
    // an Error its own kind, not its literal.
    [[nodiscard]] calvix::Expected<std::string, ErrorKind> to_text() const;
    // The text a value is reported back as: an Error its literal ("#N/A"),
    // anything else its to_text, or "" when that fails (an array whose first
    // element is an error).
    std::string display_text() const;

    // Bytes of heap storage that this value holds (text or array payloads,
    // recursively), for memory accounting.
    std::size_t heap_bytes() const noexcept;

  private:
    // Makers of texts that hand out values with their own bookkeeping of
    // the storage and its count.
    friend class TextBlocks;
    friend class ValueCopies;
    friend class TextHandle;

    // Four-byte aligned, so that a Value is 12 bytes and the three bytes
    // after its kind are tail padding a container may use (the cell store
    // keeps a cell's column there): a cell's slot is its value. An unaligned
    // eight-byte load costs nothing on the targets, and the payload is only
    // read and written by copy, never through a pointer to it.
    union __attribute__((packed, aligned(4))) Payload {
        double number;
        bool boolean;
        ErrorKind error;
        std::uint64_t word;  // a text's or an array's (detail::TextInBlock)
        const detail::TextRep* text;
        const detail::ArrayRep* array;
    };

    bool has_storage() const noexcept {
        return kind_ == ValueKind::Text || kind_ == ValueKind::Array;
    }
    // The count of a text's or an array's storage.
    const detail::RcHeader* count() const noexcept {
        return detail::TextInBlock::count_of(payload_.word);
    }
    void retain() const noexcept {
        if (has_storage()) count()->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        if (has_storage() && count()->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
    }
    void destroy() noexcept;

    Payload payload_;
    ValueKind kind_;
};

static_assert(sizeof(Value) == 12 && alignof(Value) == 4, "a payload and a kind in 12 bytes");

// A two-dimensional block of values in row-major order: element (r, c) is at
// data[r * cols + c]. from_vec establishes rows >= 1, cols >= 1 and
// data.size() == rows * cols; readers still tolerate arrays that break it.
struct Array {
    Array() = default;
    Array(std::size_t rows_, std::size_t cols_, std::vector<Value> data_) noexcept
        : rows(rows_), cols(cols_), data(std::move(data_)) {}

    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<Value> data;

    // The array, or nothing when rows or cols is 0, rows * cols overflows or
    // differs from the number of values.
    static std::optional<Array> from_vec(std::size_t rows, std::size_t cols,
                                         std::vector<Value> values);
    // A 1 x n row (n x 1 column) of the values; an empty list gives a 1 x 1
    // array holding #CALC!.
    static Array row_of(std::vector<Value> values);
    static Array column_of(std::vector<Value> values);
    static Array single(Value value);

    // An array may stand for a larger one: `more_rows` rows below and
    // `more_cols` columns right of the stored block, every element outside
    // rows x cols holding its rest. A whole column read from a sheet whose
    // cells end early, and what element-wise operators make of it, keep
    // their true shape this way without a million stored elements. Code
    // that reads rows, cols and data sees the stored block alone; full_rows,
    // full_cols, element and whole read the array it stands for.
    //
    // Whole columns side by side whose rests differ (a blank column beside
    // a computed one of zeros) stand below their stored rows each for its
    // own rest: such an array has rests by column (uniform_rest() false),
    // one per stored column, and no columns right of them. Its rest() is no
    // rest of any element: a reader checks uniform_rest() first, reads
    // column_rest, or takes the stored whole. A function implementation is
    // handed such an array only when its catalogue row says it reads rests
    // by column (functions/catalogue_entry.h).
    std::size_t more_rows = 0;
    std::size_t more_cols = 0;

    // A stack of whole columns whose rests differ, one below the other, is
    // held as its parts (stack_of_parts): each an array as wide as the stack
    // with its own stored block and rest. Such an array stores nothing of
    // its own (rows and cols 0, its whole counted by more_rows and
    // more_cols); element, whole and parts read it. Only a function whose
    // catalogue row says it reads stacks is handed one (the others get the
    // stored whole), and only such a function's call asks for one.
    // A flattened stack (TOROW of one) is a row of parts side by side, each
    // one row high (stack_across), its whole one row.
    // (A stack keeps its parts where the rests by column would be, and has
    // no stored columns: an array with rests by column has some.)
    bool is_stack() const noexcept { return column_rests_ != nullptr && cols == 0; }
    bool is_stack_across() const noexcept { return is_stack() && more_rows == 1; }
    // The parts from the top down (left to right across); empty unless
    // is_stack().
    const std::vector<Value>& parts() const noexcept;

    bool has_rest() const noexcept { return more_rows != 0 || more_cols != 0; }
    std::size_t full_rows() const noexcept { return rows + more_rows; }
    std::size_t full_cols() const noexcept { return cols + more_cols; }
    // True unless the rests differ by column.
    bool uniform_rest() const noexcept { return column_rests_ == nullptr; }
    // What every element outside the stored block holds; only when
    // uniform_rest().
    const Value& rest() const noexcept { return rest_; }
    // What column `c` (of the whole) holds below the stored rows.
    const Value& column_rest(std::size_t c) const noexcept {
        return column_rests_ != nullptr && c < cols ? (*column_rests_)[c] : rest_;
    }
    // The rests by column, one per stored column; empty when uniform_rest().
    const std::vector<Value>& column_rests() const noexcept;
    // How many elements hold a rest: the whole's count less the stored block's.
    std::uint64_t rest_cells() const noexcept;
    // Calls f(rest, count) for each rest of the whole with how many of its
    // elements hold it: once for a uniform rest, once a column, left to
    // right, when they differ by column; never when nothing is past the
    // stored block. (Row by row, the first of those columns comes first.)
    // Never for a stack, whose parts hold its rests.
    template <class F>
    void for_each_rest(F&& f) const {
        if (!has_rest() || is_stack()) return;
        if (uniform_rest()) {
            f(rest_, rest_cells());
            return;
        }
        for (const Value& v : *column_rests_) f(v, std::uint64_t{more_rows});
    }
    // Element (r, c) of the whole: stored, else its rest (Empty beyond the whole).
    const Value& element(std::size_t r, std::size_t c) const noexcept;
    // The whole with every element stored, or nothing when it would hold
    // more than `max_cells` elements or the memory is not there.
    std::optional<Array> whole(std::uint64_t max_cells) const;

    // Rows and columns exchanged; positions beyond the end of data read as
    // Empty. Only when uniform_rest(): rests by row have no form.
    Array transpose() const;

    // Element (r, c), or Empty when the position lies beyond the data.
    const Value& at(std::size_t r, std::size_t c) const noexcept;

  private:
    friend Value with_rest(Value stored, std::size_t more_rows, std::size_t more_cols, Value rest);
    friend Value with_column_rests(Value stored, std::size_t more_rows, std::vector<Value> rests);
    // stack_of_parts (down) and stack_across.
    static Value stack_from(std::vector<Value> parts, bool across);
    friend Value stack_of_parts(std::vector<Value> parts);
    friend Value stack_across(std::vector<Value> parts);

    Value rest_;
    // Shared by the copies of an array: a pointer keeps the array's own
    // copying and destruction, inlined wherever arrays are made, small. A
    // stack's parts.
    std::shared_ptr<const std::vector<Value>> column_rests_;
};

// `stored` (an array, or a value standing for a 1 x 1 one) as the stored
// block of an array `more_rows` rows and `more_cols` columns larger whose
// other elements hold `rest`. The storage is reused when nothing else
// shares it, else the block is copied.
Value with_rest(Value stored, std::size_t more_rows, std::size_t more_cols, Value rest);

// `stored` (an array) as the stored block of an array `more_rows` rows
// taller whose column c holds rests[c] below the stored rows (one rest per
// stored column: as many as `stored` has columns). Rests that are all one
// value bit for bit make a uniform rest. The storage is reused when nothing else shares it, else
// the block is copied.
Value with_column_rests(Value stored, std::size_t more_rows, std::vector<Value> rests);

// The arrays `parts` (each as wide as the first, standing for no columns
// right of its stored ones, or a row across) one below the other, as a
// stack; the one part as it is when there is one. Parts that are stacks
// down give their own parts; a row across (a row of WRAPCOLS over a stack)
// stays one part, so stacks go no deeper than a row across within a stack.
Value stack_of_parts(std::vector<Value> parts);

// The rows `parts` (arrays one row high, standing for no rows below their
// stored one) side by side, as a stack across; the one part as it is when
// there is one. Parts that are stacks across give their own parts.
Value stack_across(std::vector<Value> parts);

// The value, when it is an array that stands for a larger one, with every
// element of the whole stored; #NUM! when that would hold more than
// `max_cells` elements or the memory is not there. Any other value as it is.
Value stored_whole(const Value& value, std::uint64_t max_cells);

// Whether two values are one value bit for bit: the same kind, numbers of
// the same bits (0 and -0 differ), the same text, logical or error kind.
// Arrays never are: callers that compare them take the general path.
bool same_bits(const Value& a, const Value& b) noexcept;

}  // namespace calvix
