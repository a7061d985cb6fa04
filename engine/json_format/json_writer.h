// engine/json_format/json_writer.h — JsonWriter: the indented text writer of
// the JSON workbook file.
//
// Objects and arrays put each member on its own line, indented two spaces per
// level; empty ones are "{}" and "[]". Strings escape only the quote, the
// backslash and the characters below U+0020 (\b \t \n \f \r, else \u00xx);
// bytes that are not UTF-8 are written as U+FFFD, so the file always reads
// back. Numbers are written by json_number.h.
//
// Usage: begin_object(); key("a"); value...; end_object(). Inside an array,
// values follow one another directly.
//
// Two modes serve the whole-file writer. With sorted keys, every object's
// members are put in ascending byte order of their keys when it closes (the
// members' text is moved as it stands, so nothing is built but the text), and
// 32-bit floats are written with the digits of their 64-bit widening. With
// chunks, the text is handed over in pieces of about a megabyte as it grows,
// so a large file never needs one buffer twice its size.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_text.h"

namespace calvix::engine {

class JsonWriter {
  public:
    enum class KeyOrder : std::uint8_t { Declared, Sorted };

    JsonWriter() = default;
    explicit JsonWriter(KeyOrder order) : order_(order) {}

    // From now on, full pieces of the text are moved to `chunks()`; with
    // sorted keys only while no open object waits to be sorted (sorting
    // needs the whole object at hand).
    void use_chunks();
    // With chunks: each full piece goes to `sink` as soon as it is made,
    // instead of waiting in `chunks()`; take_chunks gives what is left.
    void send_pieces_to(std::function<void(std::string&&)> sink);
    void begin_object();
    // An object whose members the caller writes in byte order of their keys
    // itself: with sorted keys it is never taken apart, so the text inside
    // it can be handed over in pieces.
    void begin_object_in_key_order();
    void end_object();
    void begin_array();
    void end_array();
    // The next member's key; its value follows.
    void key(std::string_view name);
    // A key that is the decimal text of an integer (maps keyed by numbers).
    void key(std::uint64_t number);

    void string(std::string_view text);
    void boolean(bool value);
    void null();
    void u64(std::uint64_t value);
    void i64(std::int64_t value);
    void f64(double value);
    void f32(float value);
    // A number that must be finite: a NaN or an infinity would not read back,
    // so it fails the save with a message naming `record`.
    void number(double value, std::string_view record);
    void number(float value, std::string_view record);

    // Fails the save with `message` (the first failure is kept).
    void fail(std::string message);
    // For an encoder that formats a whole value itself in this writer's
    // layout, where speed matters (the cells of a sheet): starts a value as
    // the value calls do and gives the output, to which the caller appends
    // exactly one complete value, its lines indented for `depth()`.
    // With sorted keys the value goes to a side buffer and is taken apart
    // into the writer's calls at the next call, so its objects are sorted
    // like every other, unless the caller writes every object of it in byte
    // order of its keys itself (`keys_sorted`, see `sorted()`).
    std::string& raw_value(bool keys_sorted = false);
    // Between pieces of such a value: with chunks, a full piece of the
    // output is handed over here (the reference raw_value gave stays valid).
    void raw_checkpoint();
    // With chunks, inside such a value: text formatted elsewhere (on worker
    // threads), taken over as pieces of the output in order, never copied.
    // The reference raw_value gave stays valid and continues after them.
    void raw_pieces(std::vector<std::string>&& pieces);
    // Whether raw_pieces may be called now: the text is handed over in
    // pieces and no open object waits to be sorted.
    bool can_hand_over() const noexcept { return chunked_ && unsorted_open_ == 0; }
    // The number of objects and arrays open.
    std::size_t depth() const noexcept { return levels_.size(); }
    // Whether objects are written with their members in byte order.
    bool sorted() const noexcept { return order_ == KeyOrder::Sorted; }
    // Fails the save for a number that is not finite met by such an encoder.
    void not_finite(std::string_view record);

    // The first failure met while writing, if any.
    const std::optional<std::string>& failure() const noexcept { return failure_; }

    // The text not yet moved to chunks (all of it without chunks).
    const std::string& text() const noexcept { return out_; }
    std::string take() noexcept { return std::move(out_); }
    // The whole text as pieces in order; the writer is empty afterwards.
    std::vector<std::string> take_chunks();

  private:
    // Starts a value: in an array, the separator, line break and indent.
    void before_value();
    void new_line();
    void open(char bracket, bool in_order);
    void close(char bracket);
    // Starts a member: separator, line break, indent, and in sorted mode
    // the member's start.
    void member_start();
    void sort_members(std::size_t first_span);
    void maybe_flush();
    // Hands the full pieces to the sink, if there is one.
    void send_pieces();
    // Sorted mode: the pending raw value, written through the calls.
    void flush_raw();
    void replay(std::string_view text);

    std::string out_;
    std::optional<std::string> failure_;
    // One entry per open container: whether it has a member yet, whether it
    // is an array.
    struct Level {
        bool has_member;
        bool is_array;
        bool in_order;             // written in order: nothing to sort at its end
        std::uint32_t first_span;  // sorted mode: this object's first entry in spans_
    };
    std::vector<Level> levels_;
    // The separator before a member of the innermost container (a full
    // piece handed over after it); gives that container.
    Level& separate();
    // Sorted mode: whether the members of `level` are noted for sorting.
    bool marks_members(const Level& level) const noexcept;
    // Open objects that will be sorted when they close.
    std::size_t unsorted_open_ = 0;
    KeyOrder order_ = KeyOrder::Declared;
    bool chunked_ = false;
    // Sorted mode: where each member of the open objects begins in out_.
    std::vector<std::size_t> spans_;
    // Scratch of sort_members, kept for the next object.
    struct SortMember {
        std::size_t key_begin;
        std::size_t key_size;
        std::size_t begin;
        std::size_t end;
    };
    std::vector<SortMember> sort_members_;
    std::string sort_text_;
    std::vector<std::string> chunks_;
    std::function<void(std::string&&)> sink_;
    std::string raw_;
    bool raw_pending_ = false;
};

// Pieces of the text are handed over once they reach this size.
inline constexpr std::size_t kTextChunkBytes = std::size_t{4} << 20;

// Gives `out` the room of a fresh piece of text.
void reserve_text_chunk(std::string& out);
// Gives the empty `out` a piece handed back before with room for `room`
// bytes, if one is kept: a text written into memory used before costs no
// page faults. False when none is.
bool take_pooled_text(std::string& out, std::size_t room);

// While one lives, pieces the size of a sheet's slice of text (128 KiB to
// 1 MiB) handed back are kept too, a few, for the slices written after
// them; they are let go when the last one ends.
class SlicePieces {
  public:
    SlicePieces();
    ~SlicePieces();
    SlicePieces(const SlicePieces&) = delete;
    SlicePieces& operator=(const SlicePieces&) = delete;

  private:
    bool counted_ = false;
};
// Hands pieces of text that are no longer needed back for later ones to
// reuse (up to a bound; the rest are freed). `pieces` is empty afterwards.
void recycle_text_pieces(std::vector<std::string>& pieces) noexcept;
// The bytes of the pieces kept for reuse.
std::size_t pooled_text_bytes() noexcept;
// Moves `text` to the end of `pieces`, leaving it empty.
void move_text_piece(std::vector<std::string>& pieces, std::string& text);

// The failure of a save that met a number that is not finite in `record`.
std::string not_finite_message(std::string_view record);

}  // namespace calvix::engine
