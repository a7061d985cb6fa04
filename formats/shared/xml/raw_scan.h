// formats/shared/xml/raw_scan.h — RawScanCursor: the steps of the readers that take a
// streamed element straight from a part's bytes (RawElementScanner),
// mirroring the tokenizer and the tree builder on the forms they accept.
//
// Each step answers Ok, Short (the bytes end before the construct does) or
// Declined (a form the tree must read: a malformed tag, an attribute value
// that normalisation would change, a line end or markup inside text).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/shared/limits.h"

namespace calvix::xlsx {

enum class ScanStep { Ok, Declined, Short };
enum class ScanTagEnd { Open, Empty };

namespace detail {
// As the tokenizer: the bytes that may stand in a tag or attribute name
// (anything but white space, '/', '>', '=', '<' and the quotes).
constexpr std::array<bool, 256> raw_name_bytes() {
    std::array<bool, 256> bytes{};
    for (auto& b : bytes) b = true;
    for (const char c : {' ', '\t', '\n', '\r', '/', '>', '=', '<', '"', '\''})
        bytes[static_cast<unsigned char>(c)] = false;
    return bytes;
}
inline constexpr std::array<bool, 256> kRawNameBytes = raw_name_bytes();
}  // namespace detail

// What a text body holds that its reader looks at again: an '&' (a
// reference to expand), an '_' (a possible _xHHHH_ escape), or bytes past
// ASCII other than well-formed two-byte letters (UTF-8 still to check). A
// text without any is taken as it lies.
struct TextMarks {
    bool reference = false;
    bool underscore = false;
    bool utf8_to_check = false;
};

// The end of the character data of `in` from `from`: the first '<' or '\r'
// there, or in.size(); what the bytes before it hold goes into `marks`.
// Sixteen bytes at a time where the processor can.
std::size_t text_body_end(std::string_view in, std::size_t from, TextMarks& marks) noexcept;

class RawScanCursor {
  public:
    RawScanCursor(std::string_view in, std::size_t pos) : in_(in), pos_(pos) {}

    std::size_t pos() const { return pos_; }
    std::size_t left() const { return in_.size() - pos_; }
    // The byte `k` past the cursor; k < left().
    char peek(std::size_t k) const { return in_[pos_ + k]; }
    void advance(std::size_t n) { pos_ += n; }

    // Passes over the name bytes of `in` from `i`; returns where they end,
    // with the place of the last ':' among them in `colon` (npos for none).
    static std::size_t name_end(std::string_view in, std::size_t i, std::size_t& colon) {
        std::size_t first;
        return name_end(in, i, first, colon);
    }
    // The same, with the place of the first ':' in `first_colon` as well.
    static std::size_t name_end(std::string_view in, std::size_t i, std::size_t& first_colon,
                                std::size_t& colon) {
        first_colon = colon = std::string_view::npos;
        for (; i < in.size(); ++i) {
            const auto b = static_cast<unsigned char>(in[i]);
            if (!detail::kRawNameBytes[b]) break;
            if (b == ':') {
                if (colon == std::string_view::npos) first_colon = i;
                colon = i;
            }
        }
        return i;
    }

    // Attributes up to the end of the start tag whose name the cursor has
    // passed. With Local names, each goes to `take(local_name, value)` and
    // xmlns declarations are passed over as the tree does; with Qualified
    // names, to `take(prefix, local_name, value)`, split at the first ':'
    // (the prefix empty when there is none), and a declaration is Declined
    // (a reader that resolves prefixes must see it bound).
    enum class Names { Local, Qualified };
    template <Names names = Names::Local, class Take>
    ScanStep attributes(ScanTagEnd& end, Take&& take);
    // At a '<': whether the tag names `name` exactly, followed by white
    // space, '/' or '>'.
    bool at_tag(std::string_view name) const {
        const std::size_t after = pos_ + 1 + name.size();
        if (after >= in_.size() || !same_bytes(pos_ + 1, name)) return false;
        const char c = in_[after];
        return is_space(c) || c == '/' || c == '>';
    }
    // Moves to the next '<'.
    ScanStep to_markup() {
        // Mostly a few bytes away: a plain loop beats a library search here.
        std::size_t i = pos_;
        while (i < in_.size() && in_[i] != '<') ++i;
        if (i >= in_.size()) return ScanStep::Short;
        pos_ = i;
        return ScanStep::Ok;
    }
    // Passes over "</name>", exactly.
    ScanStep end_tag(std::string_view name) {
        const std::size_t need = name.size() + 3;
        if (left() < need) return end_tag_cut();
        if (in_[pos_] != '<' || in_[pos_ + 1] != '/' || !same_bytes(pos_ + 2, name) ||
            in_[pos_ + need - 1] != '>') {
            return ScanStep::Declined;
        }
        pos_ += need;
        return ScanStep::Ok;
    }
    // The character data of an element whose start tag was just read, up to
    // its end tag "</name>" (passed over); references are not expanded.
    ScanStep text_content(std::string_view name, std::string_view& body);
    // The same, with what the body holds in `marks`, found in the same pass
    // over its bytes.
    ScanStep text_content(std::string_view name, std::string_view& body, TextMarks& marks);

  private:
    // Whether the bytes at `at` are `name`'s, which fit before the end.
    bool same_bytes(std::size_t at, std::string_view name) const {
        for (std::size_t k = 0; k < name.size(); ++k) {
            if (in_[at + k] != name[k]) return false;
        }
        return true;
    }
    // An end tag that the bytes end within, or something else.
    ScanStep end_tag_cut() const;
    static constexpr bool is_space(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    std::string_view in_;
    std::size_t pos_;
};

// Character data with its references expanded as the tree expands them: a
// reference it cannot expand stays as written, an '&' that starts none is
// text. Never longer than `raw`.
void append_expanded_text(std::string& out, std::string_view raw);

// Whether every byte is below 0x80.
bool scanned_bytes_are_ascii(std::string_view bytes);

// Whether bytes a scanner read may be taken: the tree decides on any that
// are not UTF-8 (they fail character data and are replaced elsewhere).
bool scanned_bytes_are_utf8(std::string_view bytes);

template <RawScanCursor::Names names, class Take>
ScanStep RawScanCursor::attributes(ScanTagEnd& end, Take&& take) {
    const std::size_t n = in_.size();
    std::size_t& i = pos_;
    while (true) {
        while (i < n && is_space(in_[i])) ++i;
        if (i >= n) return ScanStep::Short;
        if (in_[i] == '>') {
            ++i;
            end = ScanTagEnd::Open;
            return ScanStep::Ok;
        }
        if (in_[i] == '/') {
            if (i + 1 >= n) return ScanStep::Short;
            if (in_[i + 1] != '>') return ScanStep::Declined;
            i += 2;
            end = ScanTagEnd::Empty;
            return ScanStep::Ok;
        }
        const std::size_t name_start = i;
        std::size_t first_colon, colon;
        i = name_end(in_, i, first_colon, colon);
        if (i >= n) return ScanStep::Short;
        const std::string_view name = in_.substr(name_start, i - name_start);
        while (i < n && is_space(in_[i])) ++i;
        if (i >= n) return ScanStep::Short;
        if (name.empty() || in_[i] != '=') return ScanStep::Declined;
        ++i;
        while (i < n && is_space(in_[i])) ++i;
        if (i >= n) return ScanStep::Short;
        const char quote = in_[i];
        if (quote != '"' && quote != '\'') return ScanStep::Declined;
        // The value up to its quote; normalisation would change one holding
        // a reference or a tab or line end.
        std::size_t close = i + 1;
        while (close < n && in_[close] != quote) {
            const char c = in_[close];
            if (c == '&' || c == '\r' || c == '\t' || c == '\n') return ScanStep::Declined;
            ++close;
        }
        if (close >= n) return ScanStep::Short;
        const std::string_view value = in_.substr(i + 1, close - i - 1);
        i = close + 1;
        if (name.size() >= 5 && name[0] == 'x' && name.substr(0, 5) == "xmlns" &&
            (name.size() == 5 || name[5] == ':')) {
            if constexpr (names == Names::Qualified) return ScanStep::Declined;
            continue;
        }
        if constexpr (names == Names::Qualified) {
            if (first_colon == std::string_view::npos)
                take(std::string_view(), name, value);
            else
                take(name.substr(0, first_colon - name_start),
                     name.substr(first_colon + 1 - name_start), value);
        } else {
            take(colon == std::string_view::npos ? name : name.substr(colon + 1 - name_start),
                 value);
        }
    }
}

}  // namespace calvix::xlsx
