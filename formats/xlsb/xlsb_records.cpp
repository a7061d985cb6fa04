// formats/xlsb/xlsb_records.cpp — record headers, extension blocks and the
// field readers.
#include "formats/xlsb/xlsb_records.h"

#include <bit>
#include <cstring>

#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

// Each end type is its begin type plus one. next_record computes the closer it expects that way,
// so the pairs must stay adjacent.
constexpr std::uint16_t kFrtBegin = 35, kFrtEnd = 36, kAcBegin = 37, kAcEnd = 38;

// Shared by the header parser and the cursor, so input that stops short is reported with the same
// text in both.
XlsxError truncated_record() {
    return xlsb_error("truncated record or string");
}

}  // namespace

XlsxError xlsb_error(std::string_view message) {
    return XlsxError::invalid("XLSB: " + std::string(message));
}

// Takes over a string the caller has already built and inserts the prefix in place.
XlsxError xlsb_error_owned(std::string&& message) {
    message.insert(0, "XLSB: ");
    return XlsxError::invalid(std::move(message));
}

// Decodes one header, cuts out its payload and loops until it finds a record outside every
// extension block. The payload is a view into the part's bytes, so that buffer must outlive the
// records. The block stack is kept in the reader and not in the call, so running out of bytes with
// a block open is an error and not a normal end.
calvix::Expected<std::optional<XlsbRecord>, XlsxError> XlsbRecordReader::next_record(
    ImportNotes& notes) {
    while (true) {
        if (cursor_.empty()) {
            if (!block_stack_.empty())
                return std::unexpected(xlsb_error("unterminated extension block"));
            return std::nullopt;
        }
        // Block markers and records skipped inside blocks count too, so the limit bounds the work
        // done and not just the records returned.
        if (++records_read_ > max_records_)
            return std::unexpected(XlsxError::too_large("XLSB part contains too many records"));
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(cursor_[i]); };
        std::size_t at = 0;
        std::uint16_t type = byte(at++);
        // A set top bit means the type goes on into a second byte, low seven bits first: 0x81 0x01
        // gives 1 << 7 | 1 = 129. A second byte with no value bits is refused, since the type
        // would have fitted in one byte.
        if (type & 0x80) {
            if (cursor_.size() < 2) return std::unexpected(truncated_record());
            const unsigned high = byte(at++) & 0x7F;
            if (high == 0) return std::unexpected(xlsb_error("invalid two-byte record type"));
            type = static_cast<std::uint16_t>(high << 7 | (type & 0x7F));
        }
        std::uint32_t size = 0;
        // The size takes one to four bytes of seven bits each, lowest first, so it can't exceed
        // 268435455. The bytes 0x80 0x02 give 0 + (2 << 7) = 256.
        for (int i = 0; i < 4; ++i) {
            if (at >= cursor_.size()) return std::unexpected(truncated_record());
            const unsigned b = byte(at++);
            size |= (b & 0x7Fu) << (7 * i);
            if (!(b & 0x80)) break;
        }
        // Compares against what remains after the header, and must come before substr, which would
        // quietly return a shorter view.
        if (cursor_.size() - at < size) return std::unexpected(truncated_record());
        const std::string_view payload = cursor_.substr(at, size);
        cursor_.remove_prefix(at + size);

        // Begin markers are handled even inside a block being skipped. Otherwise an inner block's
        // end would be taken for that of the outer one.
        if (type == kFrtBegin || type == kAcBegin) {
            if (type == kFrtBegin) {
                if (payload.size() < 4) return std::unexpected(truncated_record());
                if (payload.size() > 4)
                    return std::unexpected(xlsb_error("unexpected bytes after record payload"));
            } else {
                if (payload.size() < 2) return std::unexpected(truncated_record());
                // A little-endian count followed by four bytes per version: a count of 2 needs a
                // payload of exactly 10 bytes.
                const unsigned versions = static_cast<unsigned char>(payload[0]) |
                                          static_cast<unsigned char>(payload[1]) << 8;
                if (versions == 0)
                    return std::unexpected(xlsb_error("empty alternate-content version list"));
                if (payload.size() - 2 < 4u * versions) return std::unexpected(truncated_record());
                if (payload.size() - 2 > 4u * versions)
                    return std::unexpected(xlsb_error("unexpected bytes after record payload"));
            }
            if (block_stack_.size() >= kMaxXlsbBlockDepth)
                return std::unexpected(xlsb_error("extension blocks nested too deeply"));
            block_stack_.push_back(static_cast<std::uint16_t>(type + 1));
            push_import_note(notes, kXlsbBlocksNote);
            continue;
        }
        if (type == kFrtEnd || type == kAcEnd) {
            // An end must have an empty payload and match the innermost open block; crossed pairs
            // such as 35, 37, 36 fail.
            if (block_stack_.empty() || !payload.empty() || block_stack_.back() != type)
                return std::unexpected(xlsb_error("mismatched extension block end"));
            block_stack_.pop_back();
            continue;
        }
        if (!block_stack_.empty()) continue;
        return XlsbRecord{type, payload};
    }
}

// Takes the payload size of the closing record, which must be zero, then asks for one more record
// and wants none. Because next_record does the looking, complete extension blocks after the
// closing record are still accepted.
calvix::Expected<void, XlsxError> XlsbRecordReader::expect_end(std::size_t closing_payload,
                                                               ImportNotes& notes) {
    if (closing_payload != 0) return std::unexpected(xlsb_error("records after part end"));
    auto next = next_record(notes);
    if (!next) return std::unexpected(std::move(next.error()));
    if (*next) return std::unexpected(xlsb_error("records after part end"));
    return {};
}

// The other readers all draw on this one, so the length check lives here. On failure the cursor
// has not moved.
calvix::Expected<std::string_view, XlsxError> XlsbCursor::bytes(std::size_t n) {
    if (rest.size() < n) return std::unexpected(truncated_record());
    const std::string_view out = rest.substr(0, n);
    rest.remove_prefix(n);
    return out;
}

// Assembled byte by byte as little-endian, so neither the host's byte order nor the alignment of
// the payload matters. Each byte is widened before its shift to keep the top one out of a signed
// int's sign bit.
calvix::Expected<std::uint32_t, XlsxError> XlsbCursor::u32() {
    auto b = bytes(4);
    if (!b) return std::unexpected(std::move(b.error()));
    const auto* p = reinterpret_cast<const unsigned char*>(b->data());
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

calvix::Expected<std::uint16_t, XlsxError> XlsbCursor::u16() {
    auto b = bytes(2);
    if (!b) return std::unexpected(std::move(b.error()));
    return static_cast<std::uint16_t>(static_cast<unsigned char>((*b)[0]) |
                                      static_cast<unsigned char>((*b)[1]) << 8);
}

calvix::Expected<std::uint8_t, XlsxError> XlsbCursor::u8() {
    auto b = bytes(1);
    if (!b) return std::unexpected(std::move(b.error()));
    return static_cast<std::uint8_t>((*b)[0]);
}

calvix::Expected<double, XlsxError> XlsbCursor::f64() {
    auto b = bytes(8);
    if (!b) return std::unexpected(std::move(b.error()));
    std::uint64_t bits = 0;
    // Runs from the last byte to the first, so the little-endian input ends up with byte 7 in the
    // highest place.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>((*b)[i]);
    return std::bit_cast<double>(bits);
}

calvix::Expected<std::optional<std::string>, XlsxError> XlsbCursor::wide_string(
    std::uint32_t max_units, bool nullable) {
    auto count = u32();
    if (!count) return std::unexpected(std::move(count.error()));
    // Has to come before the limit check, which would otherwise report the null marker as an
    // overlong string. Without nullable it is treated as an ordinary length.
    if (nullable && *count == 0xFFFFFFFF) return std::nullopt;
    // The limit is in UTF-16 units and is applied before the bytes are taken or the output
    // reserved.
    if (*count > max_units)
        return std::unexpected(XlsxError::too_large("XLSB string length exceeds its limit"));
    auto raw = bytes(2 * static_cast<std::size_t>(*count));
    if (!raw) return std::unexpected(std::move(raw.error()));
    std::string out;
    out.reserve(raw->size());
    const auto unit = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>((*raw)[2 * i]) |
                                     static_cast<unsigned char>((*raw)[2 * i + 1]) << 8);
    };
    for (std::size_t i = 0; i < *count; ++i) {
        char32_t u = unit(i);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        // A high surrogate must be followed by a low one within the counted units, and ++i
        // consumes both. For D83D DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600. Unpaired
        // halves are errors and are not replaced.
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= *count) return std::unexpected(xlsb_error("invalid UTF-16 string"));
            const char32_t low = unit(++i);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::unexpected(xlsb_error("invalid UTF-16 string"));
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return std::unexpected(xlsb_error("invalid UTF-16 string"));
        }
        append_utf8(out, u);
    }
    return out;
}

calvix::Expected<std::string, XlsxError> XlsbCursor::wide_text(std::uint32_t max_units) {
    auto s = wide_string(max_units, false);
    if (!s) return std::unexpected(std::move(s.error()));
    // The inner optional always holds a string here, because wide_string returns none only when
    // nullable is true.
    return std::move(**s);
}

calvix::Expected<std::string, XlsxError> XlsbCursor::rich_string() {
    auto flags = u8();
    if (!flags) return std::unexpected(std::move(flags.error()));
    auto text = wide_text(kMaxXlsbRichText);
    if (!text) return std::unexpected(std::move(text.error()));
    if (*flags & 1) {
        auto runs = u32();
        if (!runs) return std::unexpected(std::move(runs.error()));
        // Any of the upper 17 bits being set means more than 32767 runs. Each run is then skipped
        // as four bytes.
        if (*runs & 0xFFFF8000u) return std::unexpected(xlsb_error("too many rich-text runs"));
        if (auto skipped = bytes(4 * static_cast<std::size_t>(*runs)); !skipped)
            return std::unexpected(std::move(skipped.error()));
    }
    if (*flags & 2) {
        auto phonetic = wide_text(kMaxXlsbRichText);
        if (!phonetic) return std::unexpected(std::move(phonetic.error()));
        auto runs = u32();
        if (!runs) return std::unexpected(std::move(runs.error()));
        if (*runs > kMaxXlsbRichText) return std::unexpected(xlsb_error("too many phonetic runs"));
        if (auto skipped = bytes(10 * static_cast<std::size_t>(*runs)); !skipped)
            return std::unexpected(std::move(skipped.error()));
        rest = {};
    }
    return std::move(*text);
}

calvix::Expected<void, XlsxError> XlsbCursor::finish() const {
    if (!rest.empty()) return std::unexpected(xlsb_error("unexpected bytes after record payload"));
    return {};
}

}  // namespace calvix::xlsx
