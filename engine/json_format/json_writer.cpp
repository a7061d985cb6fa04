// engine/json_format/json_writer.cpp — the indented text writer.
#include "engine/json_format/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/huge_pages.h"
#include "core/json_plain.h"
#include "core/unicode.h"
#include "engine/json_format/json_number.h"

namespace calvix::engine {

namespace {

// A chunk is written in place in a buffer reserved with room for the row
// that crosses the mark.
constexpr std::size_t kChunkRoom = kTextChunkBytes + (std::size_t{256} << 10);

// The key of a member whose text starts at `start` (its opening quote), as
// written: the bytes between the quotes.
std::string_view member_key(std::string_view text, std::size_t start) noexcept {
    std::size_t i = start + 1;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    return text.substr(start + 1, std::min(i, text.size()) - start - 1);
}

constexpr std::string_view kIndent =
    "                                                                ";  // 64 spaces
// A line feed and 64 spaces.
constexpr std::string_view kLineIndent =
    "\n                                                                ";

}  // namespace

namespace {

// Pieces of text handed back once their file was written, kept for the
// next file. Memory new to the process costs the kernel a fault and a
// clearing per page, which for a file of hundreds of megabytes is most of
// the time writing it; a piece used before costs neither. At most
// kPooledPieces are kept (about 270 MB, a file of a million cells), each the
// room of a chunk of text.
constexpr std::size_t kPooledPieces = 64;

// Smaller pieces, those the size of a sheet's slice of text (from
// kLeastPooledRoom to kMostSmallRoom), are kept only while a save of slices
// is under way (SlicePieces): at most kSmallPooledPieces of them, a few
// megabytes, enough for its slices to go round. Kept at other times they
// would hold memory nothing takes, which the allocator would have given the
// next text.
constexpr std::size_t kLeastPooledRoom = std::size_t{128} << 10;
constexpr std::size_t kMostSmallRoom = std::size_t{1} << 20;
constexpr std::size_t kSmallPooledPieces = 16;

class PiecePool {
  public:
    // A kept piece with room for `room` bytes, into `out`: the one handed
    // back last among those of about that room (up to twice it), else the
    // last with room enough. The last handed back is the likeliest to be
    // in the caches still.
    bool take(std::string& out, std::size_t room) {
        const std::lock_guard lock(mutex_);
        auto chosen = pieces_.rend();
        for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it) {
            if (it->capacity() < room) continue;
            if (it->capacity() <= 2 * room) {
                chosen = it;
                break;
            }
            if (chosen == pieces_.rend()) chosen = it;
        }
        if (chosen == pieces_.rend()) return false;
        if (chosen->capacity() <= kMostSmallRoom) --small_;
        out.swap(*chosen);
        pieces_.erase(std::next(chosen).base());
        return true;
    }
    std::size_t bytes() {
        const std::lock_guard lock(mutex_);
        std::size_t total = 0;
        for (const std::string& piece : pieces_) total += piece.capacity();
        return total;
    }
    void give(std::vector<std::string>& pieces) {
        const std::lock_guard lock(mutex_);
        for (std::string& piece : pieces) {
            if (pieces_.size() >= kPooledPieces) break;
            const std::size_t room = piece.capacity();
            const bool small = room >= kLeastPooledRoom && room <= kMostSmallRoom;
            if (small ? slice_saves_ == 0 || small_ >= kSmallPooledPieces
                      : room < kChunkRoom || room > 2 * kChunkRoom)
                continue;
            small_ += small ? 1 : 0;
            piece.clear();
            pieces_.push_back(std::move(piece));
        }
    }

    void begin_slices() {
        const std::lock_guard lock(mutex_);
        ++slice_saves_;
    }
    // The small pieces let go once the last save of slices has ended.
    std::vector<std::string> end_slices() {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> small;
        if (--slice_saves_ > 0) return small;
        for (auto it = pieces_.begin(); it != pieces_.end();) {
            if (it->capacity() > kMostSmallRoom) {
                ++it;
                continue;
            }
            small.push_back(std::move(*it));
            it = pieces_.erase(it);
        }
        small_ = 0;
        return small;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> pieces_;
    std::size_t small_ = 0;        // of the pieces, those of a slice's size
    std::size_t slice_saves_ = 0;  // the saves of slices under way
};

// Never destroyed: a file's text may still be let go while the program ends.
PiecePool& piece_pool() {
    static PiecePool* const pool = new PiecePool();
    return *pool;
}

}  // namespace

// The file's text is hundreds of bytes a cell, all of it written into
// memory that has to be there: a piece used before when there is one, else
// new memory, where large pages make it cost a fault per 2 MiB instead of
// one per 4 KiB.
void reserve_text_chunk(std::string& out) {
    if (out.capacity() >= kChunkRoom) return;
    if (out.empty() && piece_pool().take(out, kChunkRoom)) return;
    out.reserve(kChunkRoom);
    advise_huge_pages(out.data(), out.capacity());
}

SlicePieces::SlicePieces() {
    try {
        piece_pool().begin_slices();
        counted_ = true;
    } catch (...) {
        // Only a cache: the slices are written into new memory then.
    }
}

SlicePieces::~SlicePieces() {
    if (!counted_) return;
    try {
        // Freed here, outside the pool's lock.
        const std::vector<std::string> small = piece_pool().end_slices();
    } catch (...) {
    }
}

bool take_pooled_text(std::string& out, std::size_t room) {
    if (!out.empty() || out.capacity() >= room || room < kLeastPooledRoom) return false;
    try {
        return piece_pool().take(out, room);
    } catch (...) {
        return false;
    }
}

std::size_t pooled_text_bytes() noexcept {
    return piece_pool().bytes();
}

void recycle_text_pieces(std::vector<std::string>& pieces) noexcept {
    try {
        piece_pool().give(pieces);
    } catch (...) {
        // Only a cache: a piece not kept is freed as usual.
    }
    pieces.clear();
}

void move_text_piece(std::vector<std::string>& pieces, std::string& text) {
    // A piece keeps little spare room: one that ended early (at the end of
    // a worker's share, before text from elsewhere) gives its room back.
    if (text.capacity() - text.size() > kTextChunkBytes / 8) text.shrink_to_fit();
    pieces.push_back(std::move(text));
    text = std::string();
}

// One append per line: the line feed and the indent come from one prebuilt
// run, so the most common bytes of the file cost a single copy.
void JsonWriter::new_line() {
    std::size_t spaces = levels_.size() * 2;
    if (spaces < kLineIndent.size()) {
        // The whole run, a copy of fixed size, into room past the end.
        const std::size_t used = out_.size();
        out_.resize_and_overwrite(used + kLineIndent.size(), [&](char* data, std::size_t) {
            std::memcpy(data + used, kLineIndent.data(), kLineIndent.size());
            return used + spaces + 1;
        });
        return;
    }
    out_.append(kLineIndent);
    spaces -= kLineIndent.size() - 1;
    while (spaces > kIndent.size()) {
        out_.append(kIndent);
        spaces -= kIndent.size();
    }
    out_.append(kIndent.substr(0, spaces));
}

void JsonWriter::use_chunks() {
    if (chunked_) return;
    chunked_ = true;
    reserve_text_chunk(out_);
}

void JsonWriter::send_pieces_to(std::function<void(std::string&&)> sink) {
    sink_ = std::move(sink);
    send_pieces();
}

void JsonWriter::send_pieces() {
    if (!sink_) return;
    for (std::string& piece : chunks_) sink_(std::move(piece));
    chunks_.clear();
}

std::vector<std::string> JsonWriter::take_chunks() {
    flush_raw();
    if (!out_.empty()) chunks_.push_back(std::move(out_));
    out_ = std::string();
    return std::move(chunks_);
}

void JsonWriter::maybe_flush() {
    // An object still to be sorted needs its text at hand.
    if (!chunked_ || out_.size() < kTextChunkBytes || unsorted_open_ > 0) return;
    // The piece is handed over as it stands: its buffer was reserved for a
    // chunk, so it is not copied.
    move_text_piece(chunks_, out_);
    send_pieces();
    reserve_text_chunk(out_);
}

std::string& JsonWriter::raw_value(bool keys_sorted) {
    flush_raw();
    before_value();
    if (order_ != KeyOrder::Sorted || keys_sorted) return out_;
    raw_pending_ = true;
    raw_.clear();
    return raw_;
}

void JsonWriter::raw_pieces(std::vector<std::string>&& pieces) {
    if (pieces.empty()) return;
    if (!out_.empty()) move_text_piece(chunks_, out_);
    for (std::string& piece : pieces) chunks_.push_back(std::move(piece));
    send_pieces();
    // What follows may be a few bytes: the next full piece reserves room.
    out_ = std::string();
}

void JsonWriter::raw_checkpoint() {
    if (!raw_pending_) maybe_flush();
}

void JsonWriter::flush_raw() {
    if (!raw_pending_) return;
    raw_pending_ = false;
    const std::string text = std::move(raw_);
    raw_ = std::string();
    replay(text);
}

// `text` is one value in this writer's own layout: well-formed, strings
// escaped, numbers formatted. Its separators and line breaks are made anew;
// keys, strings and numbers are copied as they stand.
void JsonWriter::replay(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto end_of_string = [&](std::size_t from) {
        std::size_t j = from + 1;
        while (j < n && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
        return std::min(j + 1, n);
    };
    while (i < n) {
        const char c = text[i];
        switch (c) {
            case ' ':
            case '\n':
            case ',':
                ++i;
                break;
            case '{':
            case '[':
                open(c, false);
                ++i;
                break;
            case '}':
            case ']':
                close(c);
                ++i;
                break;
            case '"': {
                const std::size_t j = end_of_string(i);
                const std::string_view token = text.substr(i, j - i);
                std::size_t k = j;
                while (k < n && text[k] == ' ') ++k;
                if (k < n && text[k] == ':') {
                    member_start();
                    out_.append(token);
                    out_.append(": ");
                    i = k + 1;
                } else {
                    before_value();
                    out_.append(token);
                    i = j;
                }
                break;
            }
            default: {
                std::size_t j = i;
                while (j < n && text[j] != ',' && text[j] != ']' && text[j] != '}' &&
                       text[j] != '\n' && text[j] != ' ') {
                    ++j;
                }
                before_value();
                out_.append(text.substr(i, j - i));
                i = j;
            }
        }
    }
}

JsonWriter::Level& JsonWriter::separate() {
    if (raw_pending_) flush_raw();
    Level& level = levels_.back();
    if (level.has_member) out_.push_back(',');
    level.has_member = true;
    maybe_flush();
    return level;
}

bool JsonWriter::marks_members(const Level& level) const noexcept {
    return order_ == KeyOrder::Sorted && !level.is_array && !level.in_order;
}

void JsonWriter::member_start() {
    const Level& level = separate();
    new_line();
    if (marks_members(level)) spans_.push_back(out_.size());
}

void JsonWriter::before_value() {
    if (raw_pending_) flush_raw();
    if (levels_.empty() || !levels_.back().is_array) return;
    member_start();
}

void JsonWriter::open(char bracket, bool in_order) {
    before_value();
    out_.push_back(bracket);
    const bool is_array = bracket == '[';
    in_order = in_order || is_array || order_ == KeyOrder::Declared;
    if (!in_order) ++unsorted_open_;
    levels_.push_back({false, is_array, in_order, static_cast<std::uint32_t>(spans_.size())});
}

void JsonWriter::close(char bracket) {
    if (raw_pending_) flush_raw();
    const Level level = levels_.back();
    if (!level.in_order) {
        sort_members(level.first_span);
        --unsorted_open_;
    }
    levels_.pop_back();
    if (level.has_member) new_line();
    out_.push_back(bracket);
}

// The members of the closing object stand at spans_[first_span..], each
// followed by ",\n" and the indent but the last. When their keys are out of
// order, the object's text is rebuilt in key order behind it.
void JsonWriter::sort_members(std::size_t first_span) {
    const std::size_t count = spans_.size() - first_span;
    if (count < 2) {
        spans_.resize(first_span);
        return;
    }
    const std::string_view text = out_;
    const std::size_t indent = levels_.size() * 2;
    const std::size_t separator = 2 + indent;  // ",\n" and the indent
    const auto key_of = [&](const SortMember& m) { return text.substr(m.key_begin, m.key_size); };
    sort_members_.clear();
    bool sorted = true;
    for (std::size_t i = first_span; i < spans_.size(); ++i) {
        const std::size_t begin = spans_[i];
        const std::size_t end = i + 1 < spans_.size() ? spans_[i + 1] - separator : text.size();
        const std::string_view key = member_key(text, begin);
        sort_members_.push_back({begin + 1, key.size(), begin, end});
        if (sorted && sort_members_.size() > 1 &&
            key_of(sort_members_[sort_members_.size() - 2]) > key) {
            sorted = false;
        }
    }
    spans_.resize(first_span);
    if (sorted) return;
    const std::size_t region = sort_members_.front().begin;  // spans are in text order
    std::sort(sort_members_.begin(), sort_members_.end(),
              [&](const SortMember& a, const SortMember& b) { return key_of(a) < key_of(b); });
    // The members and separators are the same bytes in another order, so
    // the rebuilt text has the region's length and is copied back over it.
    sort_text_.clear();
    sort_text_.reserve(text.size() - region);
    for (std::size_t i = 0; i < sort_members_.size(); ++i) {
        if (i > 0) {
            sort_text_.push_back(',');
            sort_text_.append(kLineIndent.data(), 1);
            sort_text_.append(indent, ' ');
        }
        sort_text_.append(
            text.substr(sort_members_[i].begin, sort_members_[i].end - sort_members_[i].begin));
    }
    std::copy(sort_text_.begin(), sort_text_.end(),
              out_.begin() + static_cast<std::ptrdiff_t>(region));
}

void JsonWriter::begin_object() {
    open('{', false);
}
void JsonWriter::begin_object_in_key_order() {
    open('{', true);
}
void JsonWriter::end_object() {
    close('}');
}
void JsonWriter::begin_array() {
    open('[', true);
}
void JsonWriter::end_array() {
    close(']');
}

void JsonWriter::key(std::string_view name) {
    if (raw_pending_) flush_raw();
    Level& level = levels_.back();
    const std::size_t spaces = levels_.size() * 2;
    const std::size_t comma = level.has_member ? 1 : 0;
    // The common key: the separator, its line, its text and ": " written in
    // one piece. The line break and indent are copied as the whole prebuilt
    // run into room past the end, the key after them, its bytes tested for
    // escapes as they are copied. Where a full piece of the text is due to
    // be handed over after the separator, the separator goes first, as below.
    const bool piece_due =
        chunked_ && unsorted_open_ == 0 && out_.size() + comma >= kTextChunkBytes;
    if (!piece_due && spaces < kLineIndent.size() && name.size() <= 16) {
        const std::size_t used = out_.size();
        const std::size_t line = used + comma;
        const std::size_t total = line + spaces + 1 + name.size() + 4;
        bool plain = true;
        out_.resize_and_overwrite(line + kLineIndent.size() + 24, [&](char* data, std::size_t) {
            data[used] = ',';
            char* p = data + line;
            std::memcpy(p, kLineIndent.data(), kLineIndent.size());
            p += spaces + 1;
            *p++ = '"';
            plain = copy_short_plain(p, name.data(), name.size());
            if (!plain) return used;
            p += name.size();
            std::memcpy(p, "\": ", 3);
            return total;
        });
        if (plain) {
            level.has_member = true;
            if (marks_members(level)) spans_.push_back(line + spaces + 1);
            return;
        }
    }
    const Level& member = separate();
    new_line();
    if (marks_members(member)) spans_.push_back(out_.size());
    append_json_string(out_, name);
    out_.append(": ");
}

void JsonWriter::key(std::uint64_t number) {
    member_start();
    out_.push_back('"');
    append_json_u64(out_, number);
    out_.append("\": ");
}

void JsonWriter::string(std::string_view text) {
    before_value();
    append_json_string(out_, text);
}

void JsonWriter::boolean(bool value) {
    before_value();
    if (value) {
        out_.append("true", 4);
    } else {
        out_.append("false", 5);
    }
}

void JsonWriter::null() {
    before_value();
    out_.append("null");
}

void JsonWriter::u64(std::uint64_t value) {
    before_value();
    append_json_u64(out_, value);
}

void JsonWriter::i64(std::int64_t value) {
    before_value();
    append_json_i64(out_, value);
}

void JsonWriter::f64(double value) {
    before_value();
    append_json_f64(out_, value);
}

void JsonWriter::f32(float value) {
    before_value();
    if (order_ == KeyOrder::Sorted) {
        append_json_f64(out_, static_cast<double>(value));
    } else {
        append_json_f32(out_, value);
    }
}

void JsonWriter::number(double value, std::string_view record) {
    if (!std::isfinite(value)) not_finite(record);
    f64(value);
}

void JsonWriter::number(float value, std::string_view record) {
    if (!std::isfinite(value)) not_finite(record);
    f32(value);
}

void JsonWriter::not_finite(std::string_view record) {
    fail(not_finite_message(record));
}

void JsonWriter::fail(std::string message) {
    if (!failure_) failure_ = std::move(message);
}

std::string not_finite_message(std::string_view record) {
    return "cannot save a number that is not finite in " + std::string(record);
}

}  // namespace calvix::engine
