// engine/command_families/edit/html_reader.cpp — the tag scanner and the table builder of
// the pasted HTML flavour.
#include "engine/command_families/edit/html_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/limits.h"
#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix::engine {

namespace {

// Counts are one more than the last index, and are held in 64 bits so that rows times columns can
// be multiplied without overflow.
constexpr std::uint64_t kRowsMax = std::uint64_t(kLastRow) + 1;
constexpr std::uint64_t kColsMax = std::uint64_t(kLastCol) + 1;

bool ascii_space(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim_ascii(std::string_view s) noexcept {
    while (!s.empty() && ascii_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && ascii_space(s.back())) s.remove_suffix(1);
    return s;
}

// A decimal floating-point number taking the whole text, finite.
std::optional<double> read_decimal(std::string_view s) {
    s = trim_ascii(s);
    // std::from_chars does not accept a leading plus, so it is removed here. A second sign is
    // refused, otherwise "+-5" would read as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
    }
    // Only digits, one point, an exponent and signs: no "inf", "nan" or hex.
    for (const char c : s)
        if (!(is_ascii_digit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' ||
              c == '+' || c == '-'))
            return std::nullopt;
    double x = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), x);
    // The number must use up the whole text: "12e" stops before the "e" and gives none, as do an
    // empty text and a value out of range such as 1e999.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(x)) return std::nullopt;
    return x;
}

// The code point of a character reference's name ("lt", "#65", "#x41"), or
// none.
std::optional<char32_t> reference_value(std::string_view name) {
    // Names are compared with their case, so "LT" is not known; decode_references leaves an
    // unknown reference in the text as written.
    if (name == "lt") return U'<';
    if (name == "gt") return U'>';
    if (name == "quot") return U'"';
    if (name == "apos") return U'\'';
    if (name == "amp") return U'&';
    if (name == "nbsp") return U'\u00A0';
    if (name.size() < 2 || name.front() != '#') return std::nullopt;
    name.remove_prefix(1);
    int base = 10;
    if (name.front() == 'x' || name.front() == 'X') {
        base = 16;
        name.remove_prefix(1);
    }
    if (!name.empty() && name.front() == '+') name.remove_prefix(1);
    // Reached by "#x" or "#+", where no digits are left to read.
    if (name.empty()) return std::nullopt;
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v, base);
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    // Values above the Unicode range and surrogate halves are not characters and cannot be written
    // as UTF-8.
    if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(v);
}

std::string decode_references(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '&') {
            // The semicolon is looked for only within the 11 bytes after the ampersand, so a text
            // full of bare ampersands does not rescan its remainder each time.
            const std::size_t limit = std::min(raw.size(), i + 12);
            const std::size_t semi = raw.substr(0, limit).find(';', i + 1);
            if (semi != std::string_view::npos) {
                if (auto cp = reference_value(raw.substr(i + 1, semi - i - 1))) {
                    append_utf8(out, *cp);
                    // Jumps past the reference without rereading what it produced: "&amp;lt;"
                    // becomes "&lt;" and not "<".
                    i = semi + 1;
                    continue;
                }
            }
        }
        // Also taken by an ampersand that starts no known reference; the bytes after it are then
        // read as ordinary text.
        out += c;
        ++i;
    }
    return out;
}

// Collects cells row by row from the tags parse_clipboard_html meets. One cell at most is open at
// a time in pending_, and finish_cell places it in the last row after filling the columns that
// earlier rowspans still cover. Once stopped_ is set the parser's loop ends, and take() still
// hands over the rows built so far.
class TableBuilder {
  public:
    TableBuilder(std::uint64_t rows, std::uint64_t cols)
        : max_rows_(std::min(rows, kRowsMax)),
          max_cols_(std::min(cols, kColsMax)),
          cells_left_(std::min(max_rows_ * max_cols_, kHtmlCellsMax)) {}

    bool stopped() const noexcept { return stopped_; }
    bool in_table = false;

    HtmlGrid take() { return std::move(rows_); }
    std::size_t row_count() const noexcept { return rows_.size(); }

    void start_row() {
        // The open cell belongs to the row before, so it must be placed before a new row is added.
        finish_cell();
        if (rows_.size() < max_rows_)
            rows_.emplace_back();
        else
            stopped_ = true;
    }

    void open_cell(std::string_view attributes) {
        // A cell whose closing tag was left out ends where the next one opens.
        finish_cell();
        Pending p;
        std::optional<std::string_view> value = html_attribute(attributes, "x:num");
        // sdval is read only when x:num is absent or has no "=". An x:num that is present but
        // unreadable leaves the cell without a number.
        if (!value) value = html_attribute(attributes, "sdval");
        if (value) p.number = read_decimal(*value);
        p.colspan = html_count_attribute(attributes, "colspan", kColsMax);
        p.rowspan = html_count_attribute(attributes, "rowspan", kRowsMax);
        pending_ = std::move(p);
    }

    void add_text(std::string_view text) {
        // Text between cells, such as the line breaks and indents between tags, has no open cell
        // to go to and is dropped.
        if (pending_) pending_->raw.append(text);
    }
    bool has_pending() const noexcept { return pending_.has_value(); }

    void finish_cell() {
        // Makes repeated calls harmless: a closing td, a closing tr and the end of the table may
        // each ask for the same cell to be finished.
        if (!pending_) return;
        Pending cell = std::move(*pending_);
        pending_.reset();
        // A cell that comes before any row tag opens the first row itself.
        if (rows_.empty()) {
            if (max_rows_ == 0) {
                stopped_ = true;
                return;
            }
            rows_.emplace_back();
        }
        const std::uint64_t row_index = rows_.size() - 1;
        std::vector<HtmlCell>& row = rows_.back();
        // Puts empty placeholders where cells from rows above reach down. After a rowspan of 3 in
        // column 0 of row 1, covered_until_[0] is 4, so rows 2 and 3 start with a placeholder and
        // row 4 does not.
        while (row.size() < covered_until_.size() && covered_until_[row.size()] > row_index) {
            if (row.size() >= max_cols_) return;
            if (!take_cell()) return;
            row.emplace_back();
        }
        // A cell past the column limit is dropped without stopping, so the rows after it are still
        // read.
        if (row.size() >= max_cols_) return;
        if (!take_cell()) return;
        const std::size_t start = row.size();
        HtmlCell made;
        made.has_number = cell.number.has_value();
        made.number = cell.number.value_or(0);
        // References are decoded first, so that white space written as a reference collapses too.
        // No-break spaces are kept here; normalize_cell_text turns them into spaces when texts are
        // compared.
        made.cell_text = collapse_white_space(decode_references(cell.raw), false);
        row.push_back(std::move(made));
        // The remaining columns of a colspan become placeholders, each counted against the cell
        // budget, so a large colspan cannot grow the grid past its limits.
        for (std::uint64_t k = 1; k < cell.colspan; ++k) {
            if (row.size() >= max_cols_) break;
            if (!take_cell()) break;
            row.emplace_back();
        }
        if (cell.rowspan >= 2) {
            // Only the columns really added to the row are marked, which may be fewer than colspan
            // asked for when a limit cut it short.
            const std::size_t end = row.size();
            if (covered_until_.size() < end) covered_until_.resize(end, 0);
            const std::uint64_t until =
                row_index > UINT64_MAX - cell.rowspan ? UINT64_MAX : row_index + cell.rowspan;
            for (std::size_t c = start; c < end; ++c)
                covered_until_[c] = std::max(covered_until_[c], until);
        }
    }

  private:
    struct Pending {
        std::optional<double> number;
        std::string raw;
        std::uint64_t colspan = 1;
        std::uint64_t rowspan = 1;
    };

    // Counts one more cell; false (and stopped) when none is left.
    bool take_cell() {
        // Real cells and placeholders draw on the same budget. Running out ends the parse, and the
        // row under construction stays as far as it got.
        if (cells_left_ == 0) {
            stopped_ = true;
            return false;
        }
        --cells_left_;
        return true;
    }

    std::uint64_t max_rows_;
    std::uint64_t max_cols_;
    std::uint64_t cells_left_;
    bool stopped_ = false;
    HtmlGrid rows_;
    // For each column, the index of the first row no longer covered by a rowspan from above; 0
    // where nothing covers it.
    std::vector<std::uint64_t> covered_until_;
    // The cell whose opening tag was read but which is not yet in a row. Its spans can only be
    // applied once it is placed, as its column depends on the coverage.
    std::optional<Pending> pending_;
};

bool is_name_end(char c) noexcept {
    // The slash ends a name so that "br/" is read as "br".
    return ascii_space(c) || c == '/';
}

// The position of `needle` (ASCII case ignored) in `text` from `from`, or npos.
std::size_t find_ignoring_case(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty() || text.size() < needle.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i)
        if (eq_ignore_ascii_case(text.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

}  // namespace

std::string collapse_white_space(std::string_view text, bool no_break_is_space) {
    std::string out;
    out.reserve(text.size());
    bool pending_space = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(text, pos);
        if ((no_break_is_space || cp != U'\u00A0') && is_white_space(cp)) {
            // A space is only remembered here and written before the next visible character.
            // Leading white space is never remembered and trailing white space never written: "  a
            // \n b " gives "a b".
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) out += ' ';
        pending_space = false;
        // Copies the bytes the code point was read from instead of encoding it again.
        out.append(text.substr(start, pos - start));
    }
    return out;
}

std::optional<std::string_view> html_attribute(std::string_view attrs, std::string_view name) {
    std::size_t i = 0;
    const std::size_t n = attrs.size();
    while (i < n) {
        while (i < n && (ascii_space(attrs[i]) || attrs[i] == '/')) ++i;
        if (i >= n) return std::nullopt;
        const std::size_t name_start = i;
        while (i < n && !ascii_space(attrs[i]) && attrs[i] != '/' && attrs[i] != '=') ++i;
        const std::string_view attr_name = attrs.substr(name_start, i - name_start);
        while (i < n && ascii_space(attrs[i])) ++i;
        std::optional<std::string_view> value;
        const std::size_t before_value = i;
        // A quoted value is taken as one piece, so a name that appears inside another attribute's
        // value is not mistaken for an attribute.
        if (i < n && attrs[i] == '=') {
            ++i;
            while (i < n && ascii_space(attrs[i])) ++i;
            if (i < n && (attrs[i] == '"' || attrs[i] == '\'')) {
                const char q = attrs[i];
                const std::size_t close = attrs.find(q, i + 1);
                // A quote that is never closed takes the rest of the text as the value.
                const std::size_t end = close == std::string_view::npos ? n : close;
                value = attrs.substr(i + 1, end - i - 1);
                i = close == std::string_view::npos ? n : close + 1;
            } else {
                const std::size_t start = i;
                while (i < n && !ascii_space(attrs[i])) ++i;
                value = attrs.substr(start, i - start);
            }
        }
        // The first match decides, even with no value: a later attribute of the same name is not
        // looked at.
        if (attr_name.size() == name.size() && eq_ignore_ascii_case(attr_name, name)) return value;
        if (attr_name.empty() && i == before_value) ++i;
    }
    return std::nullopt;
}

std::uint64_t html_count_attribute(std::string_view attrs, std::string_view name,
                                   std::uint64_t limit) {
    const std::optional<std::string_view> value = html_attribute(attrs, name);
    if (!value) return 1;
    std::string_view s = trim_ascii(*value);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return 1;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Anything but a whole positive number counts as 1: "0", "2.5", "50%", a negative, or a value
    // too large for 64 bits.
    if (ec != std::errc() || end != s.data() + s.size() || v == 0) return 1;
    return std::min(v, limit);
}

HtmlGrid parse_clipboard_html(std::string_view html, std::uint64_t rows, std::uint64_t cols) {
    // Oversized text is turned away before any scanning; an empty grid means that no cell has a
    // recorded number.
    if (html.size() > kHtmlBytesMax) return {};
    TableBuilder table(rows, cols);
    std::size_t pos = 0;
    const std::size_t n = html.size();
    while (pos < n && !table.stopped()) {
        const std::size_t lt = html.find('<', pos);
        if (lt == std::string_view::npos) {
            // Text after the last tag still belongs to a cell left open, which the final
            // finish_cell places.
            table.add_text(html.substr(pos));
            break;
        }
        table.add_text(html.substr(pos, lt - pos));
        // Comments are skipped before the tag scan, since an apostrophe or ">" inside one would
        // otherwise upset the search for the tag's end.
        if (html.substr(lt, 4) == "<!--") {
            const std::size_t close = html.find("-->", lt + 4);
            if (close == std::string_view::npos) break;
            pos = close + 3;
            continue;
        }
        std::size_t gt = lt + 1;
        char quote = 0;
        // Looks for the ">" outside quotes, so that a tag with title="a > b" is not cut at the
        // inner one.
        for (; gt < n; ++gt) {
            const char c = html[gt];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        if (gt >= n) break;
        std::string_view inner = html.substr(lt + 1, gt - lt - 1);
        pos = gt + 1;
        const bool closing = !inner.empty() && inner.front() == '/';
        while (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
        std::size_t name_end = 0;
        while (name_end < inner.size() && !is_name_end(inner[name_end])) ++name_end;
        const std::string_view name = inner.substr(0, name_end);
        const std::string_view attributes = inner.substr(name_end);
        const auto is = [&](std::string_view tag) { return eq_ignore_ascii_case(name, tag); };

        if (is("table")) {
            if (!closing) {
                // A table opening inside the first one ends the reading; the text gathered so far
                // for the outer cell is kept.
                if (table.in_table) {
                    table.finish_cell();
                    break;
                }
                table.in_table = true;
            } else {
                table.finish_cell();
                // A table that closed without any row is passed over, and the scan goes on to the
                // next table.
                if (table.row_count() > 0) break;
                table.in_table = false;
            }
        } else if (is("style") || is("script")) {
            // Style and script contents are not cell text and may hold "<", so the scan jumps to
            // the closing tag, which the next round reads and ignores. Without a closing tag the
            // table ends here.
            if (closing) continue;
            const std::string needle = "</" + std::string(name);
            const std::size_t at = find_ignoring_case(html, needle, pos);
            if (at == std::string_view::npos) break;
            pos = at;
        } else if (is("br")) {
            // A line break becomes a space so that the words on either side stay apart, as the
            // line break in the pasted field does once normalized.
            if (table.has_pending()) table.add_text(" ");
        } else if (is("tr") || is("td") || is("th")) {
            if (closing) {
                table.finish_cell();
            } else if (table.in_table) {
                if (is("tr"))
                    table.start_row();
                else
                    table.open_cell(attributes);
            }
        }
    }
    // Every way out of the loop ends here, so a last cell that was never closed is still placed.
    table.finish_cell();
    return table.take();
}

}  // namespace calvix::engine
