// formats/xls/biff_records.cpp — record splitting, CONTINUE joining and the
// field readers of BIFF8 records.
#include "formats/xls/biff_records.h"

#include <algorithm>
#include <bit>

#include "formats/shared/limits.h"
#include "formats/shared/utf16_text.h"

namespace calvix::xlsx {

namespace {

// Splits a BIFF byte stream into records and reads their fields. The stream reader takes a 4-byte
// header and its data, then adds the CONTINUE records that follow as further fragments. A cursor
// over those fragments tracks the current fragment, the offset in it and the byte count of later
// fragments, and these must change together. Numeric readers try the current fragment first and
// fall back to smaller reads across a join. Strings differ, since a join between two characters
// carries a new option byte. Failures come back as error values.
XlsxError shorter_than_contents() {
    return xls_error("record is shorter than its contents");
}

// Reads the low byte first and without a bounds check, so the caller makes sure that at + 1 lies
// inside bytes. The casts to unsigned char keep a byte such as 0xFF from being sign-extended into
// the upper bits.
std::uint16_t le16(std::string_view bytes, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Appends one UTF-16 code unit below U+0100 as UTF-8.
void append_latin1(std::string& out, std::uint16_t unit) {
    // Below 0x80 the unit is its own UTF-8 byte; above, two bytes are enough. 0xE9 gives 0xC0 | 3
    // = 0xC3 and 0x80 | 0x29 = 0xA9.
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

}  // namespace

XlsxError xls_error(std::string_view message) {
    return XlsxError::invalid("XLS: " + std::string(message));
}

calvix::Expected<bool, XlsxError> BiffStream::read_header(std::uint16_t& type,
                                                          std::string_view& data) {
    // A start offset past the end counts as the end of the stream; without the test the
    // subtraction would wrap to a huge size.
    const std::size_t left = offset_ <= bytes_.size() ? bytes_.size() - offset_ : 0;
    if (left == 0) return false;
    // One to three leftover bytes are an error, not a quiet end of the stream.
    if (left < 4) return std::unexpected(xls_error("truncated record header"));
    type = le16(bytes_, offset_);
    const std::size_t length = le16(bytes_, offset_ + 2);
    // The length is held against what is left after the header, so the substr below gets the full
    // data. The offset moves only once the whole record is known to be there.
    if (length > left - 4) return std::unexpected(xls_error("truncated record"));
    data = bytes_.substr(offset_ + 4, length);
    offset_ += 4 + length;
    return true;
}

// The first header may have any type, so a CONTINUE with no record before it is returned as a
// record of its own. The old fragments are cleared first and are gone even when the stream has
// ended.
calvix::Expected<bool, XlsxError> BiffStream::read_record(BiffRecord& record) {
    record.fragments.clear();
    std::string_view data;
    auto got = read_header(record.record_type, data);
    if (!got || !*got) return got;
    record.fragments.push_back(data);
    // Peeks at the next type without moving the offset. Fewer than two leftover bytes end the
    // joining, and the next call reports them. A CONTINUE record that is cut short fails the whole
    // call, although its head was read.
    while (record.fragments.size() < kMaxBiffFragments && offset_ + 2 <= bytes_.size() &&
           le16(bytes_, offset_) == kBiffContinue) {
        std::uint16_t type = 0;
        auto next = read_header(type, data);
        if (!next) return std::unexpected(std::move(next.error()));
        record.fragments.push_back(data);
    }
    return true;
}

calvix::Expected<std::optional<BiffRecord>, XlsxError> BiffStream::read_record() {
    BiffRecord record;
    auto got = read_record(record);
    if (!got) return std::unexpected(std::move(got.error()));
    if (!*got) return std::optional<BiffRecord>{};
    return std::optional<BiffRecord>{std::move(record)};
}

// The fragment list is held by reference, so the record must outlive the cursor and stay unchanged
// meanwhile. later_bytes_ counts the bytes after the current fragment: with fragments of 10, 4 and
// 6 bytes it starts at 10, and remaining() at 20.
RecordCursor::RecordCursor(const BiffRecord& record) : fragments_(record.fragments) {
    for (std::size_t i = 1; i < fragments_.size(); ++i) later_bytes_ += fragments_[i].size();
}

std::uint64_t RecordCursor::remaining() const noexcept {
    if (fragment_ >= fragments_.size()) return 0;
    const std::size_t size = fragments_[fragment_].size();
    return (size > offset_ ? size - offset_ : 0) + later_bytes_;
}

bool RecordCursor::cross_boundary() noexcept {
    if (fragment_ >= fragments_.size() || offset_ < fragments_[fragment_].size() ||
        fragment_ + 1 >= fragments_.size())
        return false;
    // Empty fragments are passed over in one go, but the last one is entered even when empty, so
    // fragment_ stays a valid index. later_bytes_ drops by the size of each fragment entered,
    // because remaining() now counts those bytes as current.
    do {
        ++fragment_;
        offset_ = 0;
        const std::size_t size = fragments_[fragment_].size();
        later_bytes_ = later_bytes_ > size ? later_bytes_ - size : 0;
    } while (fragments_[fragment_].empty() && fragment_ + 1 < fragments_.size());
    return true;
}

const char* RecordCursor::direct(std::size_t n) const noexcept {
    if (fragment_ >= fragments_.size()) return nullptr;
    const std::string_view here = fragments_[fragment_];
    return offset_ + n <= here.size() ? here.data() + offset_ : nullptr;
}

// cross_boundary() can step onto an empty last fragment and still return true, so its result is
// ignored and the position tested again.
bool RecordCursor::settle() noexcept {
    cross_boundary();
    return fragment_ < fragments_.size() && offset_ < fragments_[fragment_].size();
}

calvix::Expected<std::uint8_t, XlsxError> RecordCursor::read_u8() {
    if (!settle()) return std::unexpected(shorter_than_contents());
    return static_cast<std::uint8_t>(fragments_[fragment_][offset_++]);
}

calvix::Expected<std::uint16_t, XlsxError> RecordCursor::read_u16() {
    if (const char* at = direct(2)) {
        offset_ += 2;
        return static_cast<std::uint16_t>(static_cast<unsigned char>(at[0]) |
                                          (static_cast<unsigned char>(at[1]) << 8));
    }
    // The length is checked before the first byte is taken. The dereferences below therefore
    // cannot meet an error, and a read that fails here leaves the position as it was.
    if (remaining() < 2) return std::unexpected(shorter_than_contents());
    const std::uint16_t lo = *read_u8();
    const std::uint16_t hi = *read_u8();
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

calvix::Expected<std::uint32_t, XlsxError> RecordCursor::read_u32() {
    if (const char* at = direct(4)) {
        offset_ += 4;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at[i]);
        return v;
    }
    // The low half comes first, and either half may itself lie across a join.
    if (remaining() < 4) return std::unexpected(shorter_than_contents());
    const std::uint32_t lo = *read_u16();
    const std::uint32_t hi = *read_u16();
    return lo | (hi << 16);
}

calvix::Expected<double, XlsxError> RecordCursor::read_f64() {
    if (const char* at = direct(8)) {
        offset_ += 8;
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at[i]);
        return std::bit_cast<double>(v);
    }
    if (remaining() < 8) return std::unexpected(shorter_than_contents());
    const std::uint64_t lo = *read_u32();
    const std::uint64_t hi = *read_u32();
    return std::bit_cast<double>(lo | (hi << 32));
}

calvix::Expected<void, XlsxError> RecordCursor::skip_bytes(std::uint64_t n) {
    if (remaining() < n) return std::unexpected(shorter_than_contents());
    while (n > 0) {
        // The check above guarantees a byte here, so each round skips at least one and the loop
        // ends.
        settle();
        const std::size_t here = fragments_[fragment_].size() - offset_;
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(here, n));
        offset_ += step;
        n -= step;
    }
    return {};
}

std::string RecordCursor::read_rest() {
    std::string out;
    out.reserve(static_cast<std::size_t>(remaining()));
    while (settle()) {
        const std::string_view here = fragments_[fragment_].substr(offset_);
        out.append(here);
        offset_ += here.size();
    }
    return out;
}

// Characters gather in out while they are 8-bit and move to units, as UTF-16 pairs, at the first
// wide one. Narrow characters after that are widened, since the width may change at a join. "AB"
// in 8 bits followed by a wide U+0416 leaves 41 00 42 00 16 04 in units.
calvix::Expected<std::string, XlsxError> RecordCursor::read_chars(std::uint32_t count,
                                                                  bool high_byte) {
    if (count > kMaxBiffStringChars) return std::unexpected(xls_error("string too long"));
    std::string out;
    // A count far beyond the record never reserves beyond the record.
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining())));
    std::string units;
    bool wide_seen = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The step comes before the width is used, because the option byte may change it. A join
        // just before the first character counts too. A 16-bit character split by a join has no
        // such byte in its middle; read_u16() reads across it.
        if (cross_boundary()) {
            auto option = read_u8();
            if (!option) return std::unexpected(std::move(option.error()));
            high_byte = (*option & 1) != 0;
        }
        if (high_byte) {
            auto unit = read_u16();
            if (!unit) return std::unexpected(std::move(unit.error()));
            if (!wide_seen) {
                // Characters so far were 8-bit: carry them over as UTF-16.
                for (const char c : out) {
                    units.push_back(c);
                    units.push_back('\0');
                }
                wide_seen = true;
            }
            units.push_back(static_cast<char>(*unit & 0xFF));
            units.push_back(static_cast<char>(*unit >> 8));
        } else {
            auto byte = read_u8();
            if (!byte) return std::unexpected(std::move(byte.error()));
            if (wide_seen) {
                units.push_back(static_cast<char>(*byte));
                units.push_back('\0');
            } else {
                out.push_back(static_cast<char>(*byte));
            }
        }
    }
    if (!wide_seen) {
        // One byte a character: bytes below 0x80 are already UTF-8.
        if (std::ranges::all_of(out, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return out;
        std::string text;
        text.reserve(out.size() * 2);
        for (const char c : out) append_latin1(text, static_cast<unsigned char>(c));
        return text;
    }
    // Decoding waits until the units are complete, so surrogate halves from two fragments stand
    // side by side.
    std::string text;
    decode_utf16_lossy(units, true, text);
    return text;
}

calvix::Expected<std::string, XlsxError> RecordCursor::read_short_string() {
    auto count = read_u8();
    if (!count) return std::unexpected(std::move(count.error()));
    auto option = read_u8();
    if (!option) return std::unexpected(std::move(option.error()));
    return read_chars(*count, (*option & 1) != 0);
}

calvix::Expected<std::string, XlsxError> RecordCursor::read_string() {
    auto count = read_u16();
    if (!count) return std::unexpected(std::move(count.error()));
    auto option = read_u8();
    if (!option) return std::unexpected(std::move(option.error()));
    return read_chars(*count, (*option & 1) != 0);
}

// The run count stands before the extension size and both before the characters, while the data
// they measure comes after the text.
calvix::Expected<std::string, XlsxError> RecordCursor::read_rich_string() {
    auto count = read_u16();
    if (!count) return std::unexpected(std::move(count.error()));
    auto option = read_u8();
    if (!option) return std::unexpected(std::move(option.error()));
    std::uint64_t runs = 0;
    std::uint64_t extension = 0;
    if ((*option & 0x08) != 0) {
        auto n = read_u16();
        if (!n) return std::unexpected(std::move(n.error()));
        runs = *n;
    }
    if ((*option & 0x04) != 0) {
        auto n = read_u32();
        if (!n) return std::unexpected(std::move(n.error()));
        extension = *n;
    }
    auto text = read_chars(*count, (*option & 1) != 0);
    if (!text) return text;
    // A run takes 4 bytes, so 2 runs and a 10-byte extension need 18. The sum is made in 64 bits
    // and cannot wrap even at the largest counts.
    if (remaining() < 4 * runs + extension)
        return std::unexpected(xls_error("string formatting runs past the end of the record"));
    if (auto skipped = skip_bytes(4 * runs + extension); !skipped)
        return std::unexpected(std::move(skipped.error()));
    return text;
}

// Reads the first two fields and ignores the rest of the record. Version and substream type are
// handed on unjudged, so accepting them is up to the caller.
calvix::Expected<BiffBof, XlsxError> read_bof(const BiffRecord& record) {
    if (record.record_type != kBiffBof)
        return std::unexpected(xls_error("a substream does not start with a BOF record"));
    RecordCursor cursor(record);
    auto version = cursor.read_u16();
    if (!version) return std::unexpected(std::move(version.error()));
    auto type = cursor.read_u16();
    if (!type) return std::unexpected(std::move(type.error()));
    return BiffBof{*version, *type};
}

}  // namespace calvix::xlsx
