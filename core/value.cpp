// core/value.cpp — storage, construction and structural equality of Value and Array.
#include "core/value.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/text_rep.h"

namespace calvix {

namespace detail {

// A payload's high bits tell a text in a block (TextInBlock), so storage of
// its own must lie below them, as every user-space address does on the
// targets; the check costs nothing beside an allocation.
void* checked_storage(std::size_t bytes) {
    // The block is obtained first and judged afterwards, since only the finished address shows
    // whether its high bits collide with the mark of a text in a block.
    void* raw = ::operator new(bytes);
    if (TextInBlock::is(reinterpret_cast<std::uint64_t>(raw))) {
        ::operator delete(raw);
        // Reported as a failed allocation, so callers need no second error path: the block has
        // already been given back and nothing leaks.
        throw std::bad_alloc();
    }
    return raw;
}

// One allocation holds the header, the bytes and a closing NUL: "abc" takes sizeof(TextRep) + 4
// bytes.
TextRep* TextRep::make(std::string_view s) {
    // Must come before the length is narrowed to 32 bits below.
    if (s.size() > kMaxLength) throw std::length_error("text longer than 2 GiB");
    auto* rep = new (checked_storage(sizeof(TextRep) + s.size() + 1)) TextRep();
    rep->length = static_cast<std::uint32_t>(s.size());
    // `rep + 1` is the first byte after the header, where the characters start.
    char* bytes = reinterpret_cast<char*>(rep + 1);
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!s.empty()) std::memcpy(bytes, s.data(), s.size());
    bytes[s.size()] = '\0';
    return rep;
}

// Undoes `make` in its two steps. The block is longer than sizeof(TextRep), so a plain delete
// expression could pass a wrong size to a sized operator delete.
void TextRep::free(const TextRep* rep) noexcept {
    rep->~TextRep();
    ::operator delete(const_cast<TextRep*>(rep));
}

struct ArrayRep : RcHeader {
    explicit ArrayRep(Array a) : array(std::move(a)) {}
    Array array;
};

}  // namespace detail

namespace {
// Accessors that return a reference hand these out when they have no cell or array to refer to;
// being static, they outlive any caller's use.
const Value kEmpty;
const Array kNoArray;

// Indexed by the numeric value of ErrorKind, so the order here must follow the enum.
constexpr std::string_view kErrorLiterals[kErrorKindCount] = {
    "#NULL!", "#DIV/0!",       "#VALUE!", "#REF!",  "#NAME?", "#NUM!",
    "#N/A",   "#GETTING_DATA", "#SPILL!", "#CALC!", "#CIRC!",
};
}  // namespace

std::string_view error_literal(ErrorKind kind) noexcept {
    // As an unsigned number a negative kind becomes a large one, so the single upper bound test
    // catches both ends.
    auto i = static_cast<unsigned>(kind);
    return i < kErrorKindCount ? kErrorLiterals[i] : std::string_view("#VALUE!");
}

Value Value::text_from_str(std::string_view s) {
    Value v;
    // `make` may throw, so the kind is set only afterwards: until then `v` is Empty and its
    // unwinding has no storage to release.
    v.payload_.text = detail::TextRep::make(s);
    v.kind_ = ValueKind::Text;
    return v;
}

Value Value::text_from_string(std::string&& s) {
    Value v = text_from_str(s);
    // Swapping with a temporary gives the buffer back at once, where clear() could keep its
    // capacity. It runs after the copy, so `s` is untouched if that throws.
    std::string().swap(s);
    return v;
}

Value Value::from_array(Array array) {
    Value v;
    v.payload_.array =
        new (detail::checked_storage(sizeof(detail::ArrayRep))) detail::ArrayRep(std::move(array));
    v.kind_ = ValueKind::Array;
    return v;
}

// The view points into the storage itself and lasts only as long as some Value still owns that
// storage. Other kinds give an empty view.
std::string_view Value::as_text() const noexcept {
    if (kind_ != ValueKind::Text) return {};
    if (detail::TextInBlock::is(payload_.word)) return detail::TextInBlock::view(payload_.word);
    return payload_.text->view();
}

const Array& Value::as_array() const noexcept {
    return kind_ == ValueKind::Array ? payload_.array->array : kNoArray;
}

std::uint32_t Value::use_count() const noexcept {
    // Acquire: pairs with the release in the last other owner's decrement,
    // so a caller that finds 1 and then writes into the storage is ordered
    // after every read that owner made (on any thread).
    return has_storage() ? count()->refs.load(std::memory_order_acquire) : 1;
}

// Frees without looking at the count, so it may run only for the last owner. Whatever is not Text
// is taken for an Array, so a kind without storage must not get here.
void Value::destroy() noexcept {
    if (kind_ == ValueKind::Text) {
        if (detail::TextInBlock::is(payload_.word)) {
            detail::free_text_block(static_cast<const detail::TextBlock*>(count()));
        } else {
            detail::TextRep::free(payload_.text);
        }
    } else {
        // Nested arrays release their elements here; nesting is shallow in
        // practice (an array constant never nests, a LAMBDA result rarely).
        delete payload_.array;
    }
    kind_ = ValueKind::Empty;
}

// An array gives its first stored cell, or Empty when it stores none. If that cell is itself an
// array it is returned as it stands, not reduced again.
Value Value::to_scalar() const {
    if (kind_ != ValueKind::Array) return *this;
    const Array& a = as_array();
    return a.data.empty() ? Value() : a.data.front();
}

bool Value::eq(const Value& other) const noexcept {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case ValueKind::Empty:
            return true;
        case ValueKind::Number:
            // Compares as numbers, so 0.0 equals -0.0 here, while same_bits tells them apart.
            return payload_.number == other.payload_.number;
        case ValueKind::Bool:
            return payload_.boolean == other.payload_.boolean;
        case ValueKind::Error:
            return payload_.error == other.payload_.error;
        case ValueKind::Text:
            return same_storage(other) || as_text() == other.as_text();
        case ValueKind::Array: {
            if (same_storage(other)) return true;
            const Array& a = as_array();
            const Array& b = other.as_array();
            // Stacks are compared by how they are cut, not cell by cell: parts of 2 and 3 rows
            // differ from parts of 3 and 2 rows even when the cells agree.
            if (a.is_stack() || b.is_stack()) {
                if (a.parts().size() != b.parts().size() || a.more_rows != b.more_rows ||
                    a.more_cols != b.more_cols)
                    return false;
                for (std::size_t i = 0; i < a.parts().size(); ++i)
                    if (!a.parts()[i].eq(b.parts()[i])) return false;
                return true;
            }
            // The sizes are settled first, so the loops below can index both sides with one
            // counter.
            if (a.rows != b.rows || a.cols != b.cols || a.data.size() != b.data.size() ||
                a.more_rows != b.more_rows || a.more_cols != b.more_cols ||
                (a.has_rest() && !a.rest().eq(b.rest())) ||
                a.column_rests().size() != b.column_rests().size())
                return false;
            for (std::size_t c = 0; c < a.column_rests().size(); ++c) {
                if (!a.column_rests()[c].eq(b.column_rests()[c])) return false;
            }
            for (std::size_t i = 0; i < a.data.size(); ++i) {
                if (!a.data[i].eq(b.data[i])) return false;
            }
            return true;
        }
    }
    return false;
}

std::size_t Value::heap_bytes() const noexcept {
    if (kind_ == ValueKind::Text) {
        if (!detail::TextInBlock::is(payload_.word)) return payload_.text->storage_bytes();
        return detail::block_slot_bytes(detail::TextInBlock::view(payload_.word).size());
    }
    if (kind_ != ValueKind::Array) return 0;
    const Array& a = as_array();
    // Capacity, not size, because reserved slots take memory too. The slots are counted here, so
    // the loops over them add only what the elements hold beyond their slot. Storage shared by
    // several Values is counted in full for each.
    std::size_t bytes = sizeof(detail::ArrayRep) + a.data.capacity() * sizeof(Value) +
                        a.column_rests().capacity() * sizeof(Value);
    for (const Value& v : a.data) bytes += v.heap_bytes();
    for (const Value& v : a.column_rests()) bytes += v.heap_bytes();
    for (const Value& v : a.parts()) bytes += sizeof(Value) + v.heap_bytes();
    return bytes;
}

std::optional<Array> Array::from_vec(std::size_t rows, std::size_t cols,
                                     std::vector<Value> values) {
    std::size_t cells = 0;
    // The product is checked for overflow because a wrapped one could match: 2^32 by 2^32 wraps to
    // 0 in 64 bits, the size of an empty vector.
    if (rows == 0 || cols == 0 || __builtin_mul_overflow(rows, cols, &cells) ||
        cells != values.size()) {
        return std::nullopt;
    }
    Array a;
    a.rows = rows;
    a.cols = cols;
    a.data = std::move(values);
    return a;
}

Array Array::row_of(std::vector<Value> values) {
    // An array without cells is not built; one #CALC! cell stands in its place.
    if (values.empty()) return single(Value::error(ErrorKind::Calc));
    Array a;
    a.rows = 1;
    a.cols = values.size();
    a.data = std::move(values);
    return a;
}

Array Array::column_of(std::vector<Value> values) {
    if (values.empty()) return single(Value::error(ErrorKind::Calc));
    Array a;
    a.rows = values.size();
    a.cols = 1;
    a.data = std::move(values);
    return a;
}

Array Array::single(Value value) {
    Array a;
    a.rows = 1;
    a.cols = 1;
    a.data.push_back(std::move(value));
    return a;
}

const Value& Array::at(std::size_t r, std::size_t c) const noexcept {
    std::size_t i = r * cols + c;
    // The column needs its own test: with 3 columns, (0, 3) gives index 3, which is the first cell
    // of row 1. The test against data.size() covers an array that stores fewer cells than rows *
    // cols.
    return (r < rows && c < cols && i < data.size()) ? data[i] : kEmpty;
}

const std::vector<Value>& Array::column_rests() const noexcept {
    static const std::vector<Value> kNone;
    // `column_rests_` has two uses: the values below each column when `cols` is not 0, and the
    // parts of a stack otherwise. This test keeps parts from being read as column values.
    return column_rests_ != nullptr && cols != 0 ? *column_rests_ : kNone;
}

const std::vector<Value>& Array::parts() const noexcept {
    static const std::vector<Value> kNone;
    return is_stack() ? *column_rests_ : kNone;
}

std::uint64_t Array::rest_cells() const noexcept {
    if (!has_rest()) return 0;
    const std::uint64_t all = std::uint64_t{full_rows()} * full_cols();
    // Everything minus the stored corner: 2 by 3 stored with 4 more rows gives 6 * 3 - 6 = 12.
    return all - std::uint64_t{rows} * cols;
}

const Value& Array::element(std::size_t r, std::size_t c) const noexcept {
    if (r < rows && c < cols) return at(r, c);
    if (is_stack()) [[unlikely]] {
        const bool across = is_stack_across();
        // A stack across is one row high, so any other row lies outside it.
        if (across && r != 0) return kEmpty;
        // The position along the stack, counted down part by part, and the
        // parts by their index: a reference to r or c, or an iterator, would
        // live on the stack, and under AddressSanitizer every call (every
        // element read) would then take a frame of its own for it.
        std::size_t at = across ? c : r;
        const std::vector<Value>& parts = *column_rests_;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Array& p = parts[i].as_array();
            const std::size_t extent = across ? p.full_cols() : p.full_rows();
            // With parts of 2 and 3 rows, r = 3 passes the first part, leaving 1, and reads row 1
            // of the second. The call recurses because a part may have a rest of its own or be a
            // stack in the other direction.
            if (at < extent) return across ? p.element(r, at) : p.element(at, c);
            at -= extent;
        }
        return kEmpty;
    }
    return r < full_rows() && c < full_cols() ? column_rest(c) : kEmpty;
}

std::optional<Array> Array::whole(std::uint64_t max_cells) const {
    const std::uint64_t full_r = full_rows();
    const std::uint64_t full_c = full_cols();
    // Dividing avoids an overflowing product: with a limit of 100 and 7 rows, 100 / 7 = 14, so 15
    // columns are refused. The zero test must come first, as it guards the division.
    if (full_r == 0 || full_c == 0 || full_c > max_cells / full_r) return std::nullopt;
    Array a;
    a.rows = full_r;
    a.cols = full_c;
    try {
        a.data.reserve(full_r * full_c);
        if (is_stack()) {
            // Parts across are one row high: row by row is part by part too.
            for (const Value& part : *column_rests_) {
                std::optional<Array> whole = part.as_array().whole(max_cells);
                if (!whole) return std::nullopt;
                a.data.insert(a.data.end(), whole->data.begin(), whole->data.end());
            }
            return a;
        }
        for (std::size_t r = 0; r < full_r; ++r) {
            if (r >= rows) {
                if (uniform_rest()) {
                    a.data.insert(a.data.end(), full_c, rest_);
                } else {
                    // Holds one value per column, so it fills exactly one row; with_column_rests
                    // checks that the counts agree.
                    a.data.insert(a.data.end(), column_rests_->begin(), column_rests_->end());
                }
                continue;
            }
            for (std::size_t c = 0; c < cols; ++c) a.data.push_back(at(r, c));
            a.data.insert(a.data.end(), more_cols, rest_);
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return a;
}

Value with_rest(Value stored, std::size_t more_rows, std::size_t more_cols, Value rest) {
    // Nothing to add, so a scalar stays a scalar instead of becoming a 1 by 1 array.
    if (more_rows == 0 && more_cols == 0) return stored;
    if (!stored.is_array()) stored = Value::from_array(Array::single(std::move(stored)));
    // Other owners must not see the change, so shared storage is copied first. Only the stored
    // cells are taken over, since the rest is replaced below.
    if (stored.use_count() != 1) {
        const Array& shared = stored.as_array();
        Array copy;
        copy.rows = shared.rows;
        copy.cols = shared.cols;
        copy.data = shared.data;
        stored = Value::from_array(std::move(copy));
    }
    // Created non-const by Value::from_array and owned by `stored` alone, so
    // no reader can see the fields change.
    auto& a = const_cast<Array&>(stored.as_array());
    a.more_rows = more_rows;
    a.more_cols = more_cols;
    a.rest_ = std::move(rest);
    // Values per column left from an earlier call would otherwise outlive the new single rest.
    a.column_rests_.reset();
    return stored;
}

Value with_column_rests(Value stored, std::size_t more_rows, std::vector<Value> rests) {
    // Compared by bits, so 0.0 and -0.0 are not merged into one rest. For an empty vector the
    // predicate never runs, and front() is not reached.
    const bool uniform = std::all_of(rests.begin(), rests.end(),
                                     [&](const Value& v) { return same_bits(v, rests.front()); });
    if (rests.empty() || uniform || more_rows == 0 || !stored.is_array() ||
        stored.as_array().cols != rests.size())
        return with_rest(std::move(stored), more_rows, 0, rests.empty() ? Value() : rests.front());
    // Called for its side effects: it makes `stored` the sole owner of its array and clears any
    // earlier rest.
    stored = with_rest(std::move(stored), more_rows, 0, Value());
    // As with_rest: `stored` is owned by itself alone here.
    auto& a = const_cast<Array&>(stored.as_array());
    a.column_rests_ = std::make_shared<const std::vector<Value>>(std::move(rests));
    return stored;
}

Value Array::stack_from(std::vector<Value> parts, bool across) {
    std::vector<Value> flat;
    std::size_t length = 0;  // rows down, columns across
    const auto add = [&](Value part) {
        // Measured before the move on the next line empties `part`.
        length += across ? part.as_array().full_cols() : part.as_array().full_rows();
        flat.push_back(std::move(part));
    };
    for (Value& part : parts) {
        if (!part.is_array()) part = Value::from_array(Array::single(std::move(part)));
        const Array& a = part.as_array();
        // A stack in the same direction is dissolved into its parts, so stacking (A, B) with C
        // gives A, B, C and lookups walk one flat list. One in the other direction stays a single
        // part.
        if (a.is_stack() && a.is_stack_across() == across) {
            for (const Value& inner : a.parts()) add(inner);
        } else {
            add(std::move(part));
        }
    }
    if (flat.size() == 1) return std::move(flat.front());
    Array a;
    // `rows` and `cols` are left alone and the whole extent goes into the `more_` fields: parts of
    // 2 and 3 rows, 4 columns wide, give 5 and 4. The width is read from the first part, before
    // `flat` is moved away.
    a.more_rows = across ? 1 : length;
    a.more_cols = across ? length : flat.empty() ? 0 : flat.front().as_array().full_cols();
    a.column_rests_ = std::make_shared<const std::vector<Value>>(std::move(flat));
    return Value::from_array(std::move(a));
}

Value stack_of_parts(std::vector<Value> parts) {
    return Array::stack_from(std::move(parts), false);
}

// The parts are taken to be one row high: the stack's height is set to 1 whatever they hold.
Value stack_across(std::vector<Value> parts) {
    return Array::stack_from(std::move(parts), true);
}

Value stored_whole(const Value& value, std::uint64_t max_cells) {
    if (!value.is_array() || !value.as_array().has_rest()) return value;
    std::optional<Array> whole = value.as_array().whole(max_cells);
    // Both a result above `max_cells` and a failed allocation inside `whole` end as #NUM!.
    return whole ? Value::from_array(std::move(*whole)) : Value::error(ErrorKind::Num);
}

// Stricter than `eq` for numbers, yet a NaN matches a NaN of the same bits. Two arrays never
// match, not even one with itself.
bool same_bits(const Value& a, const Value& b) noexcept {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ValueKind::Empty:
            return true;
        case ValueKind::Number:
            return std::bit_cast<std::uint64_t>(a.as_number()) ==
                   std::bit_cast<std::uint64_t>(b.as_number());
        case ValueKind::Text:
            return a.as_text() == b.as_text();
        case ValueKind::Bool:
            return a.as_bool() == b.as_bool();
        case ValueKind::Error:
            return a.as_error() == b.as_error();
        case ValueKind::Array:
            break;
    }
    return false;
}

Array Array::transpose() const {
    Array t;
    t.rows = cols;
    t.cols = rows;
    // Rows missing below become columns missing on the right, and the other way round.
    t.more_rows = more_cols;
    t.more_cols = more_rows;
    t.rest_ = rest_;
    t.data.reserve(rows * cols);
    // Element (r, c) of the result is source (c, r): walk the source column by column.
    for (std::size_t c = 0; c < cols; ++c) {
        // A 2 by 3 source 1 2 3 / 4 5 6 is written as 1 4 2 5 3 6, which is row order for the 3 by
        // 2 result.
        for (std::size_t r = 0; r < rows; ++r) {
            std::size_t i = r * cols + c;
            t.data.push_back(i < data.size() ? data[i] : Value());
        }
    }
    return t;
}

}  // namespace calvix
