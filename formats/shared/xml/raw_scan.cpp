// formats/shared/xml/raw_scan.cpp — the steps of reading an element from its bytes.
#include "formats/shared/xml/raw_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/byte_search.h"
#include "core/unicode.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_references.h"
#include "formats/shared/xml/xml_utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace calvix::xlsx {

namespace {

// As the tokenizer: the bytes of an entity name or character reference.
constexpr bool is_reference_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-' || c == '#' || u >= 0x80;
}

}  // namespace

// Eight bytes at a time.
bool scanned_bytes_are_ascii(std::string_view text) {
    std::size_t i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ull) == 0;
}

ScanStep RawScanCursor::end_tag_cut() const {
    const std::string_view rest = in_.substr(pos_);
    const std::string_view head = rest.substr(0, std::min<std::size_t>(rest.size(), 2));
    return head == std::string_view("</").substr(0, head.size()) ? ScanStep::Short
                                                                 : ScanStep::Declined;
}

std::size_t text_body_end(std::string_view in, std::size_t from, TextMarks& marks) noexcept {
    std::size_t i = from;
    unsigned reference = 0;
    unsigned underscore = 0;
    bool check = false;
#if defined(__SSE2__)
    // Whether the byte before the block begins a two-byte sequence.
    unsigned lead = 0;
    for (; i + 16 <= in.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.data() + i));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
        // Only the bytes before the end are the text's.
        const unsigned within = ends != 0 ? (1u << std::countr_zero(ends)) - 1 : 0xFFFFu;
        reference |=
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')))) &
            within;
        underscore |=
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')))) &
            within;
        const auto highs = static_cast<unsigned>(_mm_movemask_epi8(v)) & within;
        if (!check && (highs != 0 || lead != 0)) {
            // The strict UTF-8 check on two-byte letters, and no lead cut
            // by the text's end.
            unsigned leads = 0;
            const bool well_formed = two_byte_block_is_utf8(v, within, lead, leads);
            const bool cut =
                ends != 0 &&
                (std::countr_zero(ends) == 0 ? lead != 0
                                             : ((leads >> (std::countr_zero(ends) - 1)) & 1u) != 0);
            check = !well_formed || cut;
            // Read only when the text goes on past the block.
            lead = leads >> 15;
        }
        if (ends != 0) {
            marks = {reference != 0, underscore != 0, check};
            return i + static_cast<std::size_t>(std::countr_zero(ends));
        }
    }
    // A lead before the bytes taken one by one leaves them to the check.
    check = check || lead != 0;
#endif
    for (; i < in.size() && in[i] != '<' && in[i] != '\r'; ++i) {
        const auto b = static_cast<unsigned char>(in[i]);
        reference |= b == '&';
        underscore |= b == '_';
        check = check || b >= 0x80;
    }
    marks = {reference != 0, underscore != 0, check};
    return i;
}

ScanStep RawScanCursor::text_content(std::string_view name, std::string_view& body,
                                     TextMarks& marks) {
    const std::size_t start = pos_;
    const std::size_t end = text_body_end(in_, pos_, marks);
    if (end >= in_.size()) return ScanStep::Short;
    // Line ends would be normalised.
    if (in_[end] == '\r') return ScanStep::Declined;
    pos_ = end;
    body = in_.substr(start, end - start);
    return end_tag(name);
}

ScanStep RawScanCursor::text_content(std::string_view name, std::string_view& body) {
    const std::size_t start = pos_;
    // A text runs to hundreds of bytes where a value's digits are a few.
    const std::size_t end = find_first_byte_of(in_, pos_, '<', '\r');
    if (end >= in_.size()) return ScanStep::Short;
    // Line ends would be normalised.
    if (in_[end] == '\r') return ScanStep::Declined;
    pos_ = end;
    body = in_.substr(start, end - start);
    return end_tag(name);
}

void append_expanded_text(std::string& out, std::string_view raw) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // The bytes up to the next reference, at once.
        const std::size_t amp = raw.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(i));
            return;
        }
        out.append(raw.substr(i, amp - i));
        i = amp;
        const std::size_t start = i + 1;
        std::size_t j = start;
        const std::size_t stop = std::min(raw.size(), start + kMaxReferenceLength + 1);
        while (j < stop && is_reference_byte(raw[j])) ++j;
        if (j > start && j < raw.size() && raw[j] == ';') {
            const std::string_view body = raw.substr(start, j - start);
            if (const auto ch = expand_xml_reference(body)) {
                append_utf8(out, *ch);
            } else {
                out.append(raw.substr(i, j + 1 - i));
            }
            i = j;
        } else {
            out.push_back('&');
        }
    }
}

bool scanned_bytes_are_utf8(std::string_view bytes) {
    // One pass: the check runs through ASCII eight bytes at a time itself.
    return !find_invalid_utf8(bytes);
}

}  // namespace calvix::xlsx
