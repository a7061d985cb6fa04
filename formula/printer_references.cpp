// formula/printer_references.cpp — the formula printer's sheet prefixes (quoted
// where a bare name would read back otherwise) and cell, column, row and
// area references.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "core/general_format.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "formula/lexer.h"
#include "formula/printer_parts.h"
#include "formula/qualified_name.h"
#include "formula/structured_ref.h"

namespace calvix::formula::printing {

bool sheet_needs_quotes(std::string_view name) noexcept {
    for (const char c : name) {
        const bool word_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                               static_cast<unsigned char>(c) >= 0x80;
        if (!word_char) return true;
    }
    // Most sheet names are a plain word of ASCII letters: such a name of three
    // or more letters can be no cell (no row digits) and no R1C1 reference (R,
    // C and RC are the only letter-only ones), so only the two logical words
    // are left to rule out, without the full check's decoding and parsing.
    if (name.size() >= 3 &&
        std::ranges::all_of(name, [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; })) {
        return eq_ignore_ascii_case(name, "TRUE") || eq_ignore_ascii_case(name, "FALSE");
    }
    return sheet_name_needs_quotes(name);
}

// `s` with every occurrence of `q` doubled.
void append_doubling(Sink& out, std::string_view s, char q) {
    if (out.append_doubled_in_place(s, q)) return;
    for (;;) {
        const std::size_t at = s.find(q);
        if (at == std::string_view::npos) {
            out.append(s);
            return;
        }
        out.append(s.substr(0, at + 1));
        out += q;
        s.remove_prefix(at + 1);
    }
}

void append_sheet_name(Sink& out, std::string_view name) {
    if (!sheet_needs_quotes(name)) {
        out.append(name);
        return;
    }
    out += '\'';
    append_doubling(out, name, '\'');
    out += '\'';
}

void append_sheet_prefix(Sink& out, SheetTarget::Kind kind, std::string_view name,
                         std::string_view last) {
    switch (kind) {
        case SheetTarget::Current:
            return;
        case SheetTarget::Named:
            append_sheet_name(out, name);
            break;
        case SheetTarget::Span:
            if (sheet_needs_quotes(name) || sheet_needs_quotes(last)) {
                out += '\'';
                append_doubling(out, name, '\'');
                out += ':';
                append_doubling(out, last, '\'');
                out += '\'';
            } else {
                out.append(name);
                out += ':';
                out.append(last);
            }
            break;
    }
    out += '!';
}

// The area part of a reference, built in place and appended at once (the
// longest, two corners of any 32-bit coordinates, takes 41 characters).
class AreaText {
  public:
    void put(char c) noexcept { *p_++ = c; }
    void put(std::string_view s) noexcept {
        for (const char c : s) *p_++ = c;  // a few characters: no call
    }
    void dollar(bool on) noexcept {
        if (on) *p_++ = '$';
    }
    // The letters of a 0-based column (bijective base 26: A, Z, AA, XFD).
    void column(std::uint32_t col) noexcept {
        if (col < 26) {  // the common case: one letter

            *p_++ = static_cast<char>('A' + col);
            return;
        }
        char tmp[8];
        char* q = tmp + sizeof tmp;
        std::uint64_t n = std::uint64_t(col) + 1;
        while (n > 0) {
            --n;
            *--q = static_cast<char>('A' + n % 26);
            n /= 26;
        }
        put(std::string_view(q, static_cast<std::size_t>(tmp + sizeof tmp - q)));
    }
    // A 0-based row as its 1-based number.
    void row(std::uint32_t r) noexcept {
        p_ = std::to_chars(p_, buf_ + sizeof buf_, std::uint64_t(r) + 1).ptr;
    }
    void cell(std::uint32_t r, std::uint32_t c, bool row_abs, bool col_abs) noexcept {
        dollar(col_abs);
        column(c);
        dollar(row_abs);
        row(r);
    }
    void append_to(Sink& out) const { out.append(buf_, static_cast<std::size_t>(p_ - buf_)); }

  private:
    char buf_[64];
    char* p_ = buf_;
};

// A reference; `sep` (":" or a trim operator) stands between the two parts
// of a range.
// `bare`: the sheet name is written without quotes (see bare_sheet_reads_back).
void append_ref(Sink& out, Node ref, std::string_view sep, bool bare) {
    const SheetTarget::Kind sheet = ref.sheet_kind();
    if (sheet == SheetTarget::Current) {
        // nothing before the area
    } else if (bare) {
        out.append(ref.sheet_name());
        if (sheet == SheetTarget::Span) {
            out += ':';
            out.append(ref.sheet_last());
        }
        out += '!';
    } else {
        append_sheet_prefix(out, sheet, ref.sheet_name(), ref.sheet_last());
    }
    // The area straight from the node's fields (see detail::NodeRec), as
    // the view moves them.
    const detail::NodeRec r = ref.ref_record();
    const bool start_col_abs = (r.op & detail::kRefStartColAbs) != 0;
    const bool end_col_abs = (r.op & detail::kRefEndColAbs) != 0;
    AreaText t;
    switch (ref.area_kind()) {
        case RefArea::Cell:
            t.cell(r.a, r.c & 0xFFFFu, (r.op & detail::kRefStartRowAbs) != 0, start_col_abs);
            break;
        case RefArea::Area:
            t.cell(r.a, r.c & 0xFFFFu, (r.op & detail::kRefStartRowAbs) != 0, start_col_abs);
            t.put(sep);
            t.cell(r.b, r.c >> 16, (r.op & detail::kRefEndRowAbs) != 0, end_col_abs);
            break;
        case RefArea::Rows:
            // Both parts are always written (3:3, A:A).
            t.dollar(start_col_abs);
            t.row(r.a);
            t.put(sep);
            t.dollar(end_col_abs);
            t.row(r.b);
            break;
        case RefArea::Cols:
            t.dollar(start_col_abs);
            t.column(r.c & 0xFFFFu);
            t.put(sep);
            t.dollar(end_col_abs);
            t.column(r.c >> 16);
            break;
    }
    t.append_to(out);
}

}  // namespace calvix::formula::printing
