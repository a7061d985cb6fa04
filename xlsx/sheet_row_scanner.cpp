// xlsx/sheet_row_scanner.cpp — reading a worksheet row from its bytes.
//
// The scan mirrors the tokenizer and the tree builder on the forms it
// accepts: tag and attribute syntax, first-match attributes by local name,
// references in character data, and the element count of a streamed
// element. Whatever it does not mirror exactly, it declines.
#include "xlsx/sheet_row_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/unicode.h"
#include "xlsx/limits.h"
#include "xlsx/xml/xml_references.h"
#include "xlsx/xml/xml_utf8.h"

namespace calvix::xlsx {

namespace {

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// As the tokenizer: what may stand in a tag or attribute name.
constexpr bool is_name_byte(char c) {
    return !is_space(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// As the tokenizer: the bytes of an entity name or character reference.
constexpr bool is_reference_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-' || c == '#' || u >= 0x80;
}

// Character data with its references expanded as the tree expands them: a
// reference it cannot expand stays as written, an '&' that starts none is
// text.
void append_expanded(std::string& out, std::string_view raw) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out.push_back(raw[i]);
            continue;
        }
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

// True when every byte is below 0x80, eight at a time.
bool all_ascii(std::string_view text) {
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

enum class Step { Ok, Declined, Short };
enum class TagEnd { Open, Empty };

// One row's scan over `in`, the bytes from the row's '<' on.
class RowScan {
  public:
    RowScan(std::string_view in, std::size_t max_elements, SheetRowScratch& scratch)
        : in_(in), max_elements_(max_elements), scratch_(scratch) {}

    // The row's fields into `row` and the scratch's cells; its length.
    Step run(SheetRowFields& row);
    std::size_t length() const { return pos_; }

  private:
    // Attributes up to the end of a start tag, each handed to `take` with
    // its local name; xmlns declarations are passed over as the tree does.
    template <class Take>
    Step attributes(TagEnd& end, Take&& take);
    // After the '<' of a child: whether the tag names `name` exactly.
    bool names(std::size_t at, std::string_view name) const;
    // Moves to the next '<'; Short when there is none.
    Step to_markup();
    Step end_tag(std::string_view name);
    Step cell();
    Step text_child(std::string_view name, std::optional<std::string_view>& text,
                    SheetFormulaFields* formula);
    Step count_element() { return ++elements_ > max_elements_ ? Step::Declined : Step::Ok; }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t max_elements_;
    std::size_t elements_ = 0;
    SheetRowScratch& scratch_;
};

template <class Take>
Step RowScan::attributes(TagEnd& end, Take&& take) {
    const std::size_t n = in_.size();
    std::size_t& i = pos_;
    while (true) {
        while (i < n && is_space(in_[i])) ++i;
        if (i >= n) return Step::Short;
        if (in_[i] == '>') {
            ++i;
            end = TagEnd::Open;
            return Step::Ok;
        }
        if (in_[i] == '/') {
            if (i + 1 >= n) return Step::Short;
            if (in_[i + 1] != '>') return Step::Declined;
            i += 2;
            end = TagEnd::Empty;
            return Step::Ok;
        }
        const std::size_t name_start = i;
        while (i < n && is_name_byte(in_[i])) ++i;
        if (i >= n) return Step::Short;
        const std::string_view name = in_.substr(name_start, i - name_start);
        while (i < n && is_space(in_[i])) ++i;
        if (i >= n) return Step::Short;
        if (name.empty() || in_[i] != '=') return Step::Declined;
        ++i;
        while (i < n && is_space(in_[i])) ++i;
        if (i >= n) return Step::Short;
        const char quote = in_[i];
        if (quote != '"' && quote != '\'') return Step::Declined;
        // The value up to its quote; normalisation would change one holding
        // a reference or a tab or line end.
        std::size_t close = i + 1;
        while (close < n && in_[close] != quote) {
            const char c = in_[close];
            if (c == '&' || c == '\r' || c == '\t' || c == '\n') return Step::Declined;
            ++close;
        }
        if (close >= n) return Step::Short;
        const std::string_view value = in_.substr(i + 1, close - i - 1);
        i = close + 1;
        if (name.size() >= 5 && name[0] == 'x' && name.substr(0, 5) == "xmlns" &&
            (name.size() == 5 || name[5] == ':')) {
            continue;
        }
        const std::size_t colon = name.rfind(':');
        take(colon == std::string_view::npos ? name : name.substr(colon + 1), value);
    }
}

bool RowScan::names(std::size_t at, std::string_view name) const {
    if (in_.substr(at + 1, name.size()) != name) return false;
    const std::size_t after = at + 1 + name.size();
    if (after >= in_.size()) return false;
    const char c = in_[after];
    return is_space(c) || c == '/' || c == '>';
}

Step RowScan::to_markup() {
    // Mostly a few bytes away: a plain loop beats a library search here.
    std::size_t i = pos_;
    while (i < in_.size() && in_[i] != '<') ++i;
    if (i >= in_.size()) return Step::Short;
    pos_ = i;
    return Step::Ok;
}

Step RowScan::end_tag(std::string_view name) {
    const std::size_t need = name.size() + 3;
    const std::string_view rest = in_.substr(pos_);
    if (rest.size() < need) {
        // Perhaps the end tag, cut short.
        const std::string_view head = rest.substr(0, std::min<std::size_t>(rest.size(), 2));
        return head == std::string_view("</").substr(0, head.size()) ? Step::Short : Step::Declined;
    }
    if (rest[0] != '<' || rest[1] != '/' || rest.substr(2, name.size()) != name ||
        rest[need - 1] != '>') {
        return Step::Declined;
    }
    pos_ += need;
    return Step::Ok;
}

Step RowScan::text_child(std::string_view name, std::optional<std::string_view>& text,
                         SheetFormulaFields* formula) {
    if (const Step s = count_element(); s != Step::Ok) return s;
    pos_ += 1 + name.size();
    SheetFormulaFields fields;
    TagEnd end{};
    const bool first = !text;
    const Step s = attributes(end, [&](std::string_view key, std::string_view value) {
        if (!formula) return;
        if (key == "t" && !fields.t) fields.t = value;
        if (key == "si" && !fields.si) fields.si = value;
        if (key == "ref" && !fields.ref) fields.ref = value;
    });
    if (s != Step::Ok) return s;
    std::string_view body;
    if (end == TagEnd::Open) {
        const std::size_t start = pos_;
        if (const Step m = to_markup(); m != Step::Ok) return m;
        body = in_.substr(start, pos_ - start);
        if (const Step e = end_tag(name); e != Step::Ok) return e;
        // Line ends would be normalised.
        if (body.find('\r') != std::string_view::npos) return Step::Declined;
    }
    if (!first) return Step::Ok;
    text = body;
    if (formula) {
        fields.text = body;
        *formula = fields;
    }
    if (body.find('&') != std::string_view::npos) {
        scratch_.decode.emplace_back(scratch_.cells.size() - 1, formula != nullptr);
    }
    return Step::Ok;
}

Step RowScan::cell() {
    if (const Step s = count_element(); s != Step::Ok) return s;
    pos_ += 2;
    SheetCellFields& c = scratch_.cells.emplace_back();
    TagEnd end{};
    const Step s = attributes(end, [&](std::string_view key, std::string_view value) {
        // By length first: this runs for every attribute of every cell.
        std::optional<std::string_view>* slot = nullptr;
        if (key.size() == 1) {
            slot = key[0] == 'r' ? &c.r : key[0] == 's' ? &c.s : key[0] == 't' ? &c.t : nullptr;
        } else if (key.size() == 2 && key[1] == 'm') {
            slot = key[0] == 'c' ? &c.cm : key[0] == 'v' ? &c.vm : nullptr;
        }
        if (slot && !*slot) *slot = value;
    });
    if (s != Step::Ok || end == TagEnd::Empty) return s;
    // The f child's text, kept apart until the formula is known to be first.
    std::optional<std::string_view> formula_text;
    while (true) {
        if (const Step m = to_markup(); m != Step::Ok) return m;
        if (in_.size() - pos_ < 4) return Step::Short;
        if (in_[pos_ + 1] == '/') return end_tag("c");
        if (names(pos_, "v")) {
            if (const Step t = text_child("v", scratch_.cells.back().v, nullptr); t != Step::Ok) {
                return t;
            }
        } else if (names(pos_, "f")) {
            SheetFormulaFields fields;
            const bool first = !formula_text;
            if (const Step t = text_child("f", formula_text, &fields); t != Step::Ok) return t;
            if (first) scratch_.cells.back().f = fields;
        } else {
            return Step::Declined;
        }
    }
}

Step RowScan::run(SheetRowFields& row) {
    pos_ = 4;  // "<row"
    TagEnd end{};
    const Step s = attributes(end, [&](std::string_view key, std::string_view value) {
        std::optional<std::string_view>* slot = nullptr;
        if (key == "r") {
            slot = &row.r;
        } else if (key == "ht") {
            slot = &row.ht;
        } else if (key == "customHeight") {
            slot = &row.custom_height;
        } else if (key == "hidden") {
            slot = &row.hidden;
        } else if (key == "collapsed") {
            slot = &row.collapsed;
        } else if (key == "outlineLevel") {
            slot = &row.outline_level;
        } else if (key == "customFormat") {
            slot = &row.custom_format;
        } else if (key == "s") {
            slot = &row.s;
        }
        if (slot && !*slot) *slot = value;
    });
    if (s != Step::Ok || end == TagEnd::Empty) return s;
    while (true) {
        if (const Step m = to_markup(); m != Step::Ok) return m;
        if (in_.size() - pos_ < 3) return Step::Short;
        if (in_[pos_ + 1] == '/') return end_tag("row");
        if (!names(pos_, "c")) return Step::Declined;
        if (const Step c = cell(); c != Step::Ok) return c;
    }
}

}  // namespace

RawScan scan_sheet_row(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state,
                       SheetRowScratch& scratch, std::string_view bytes,
                       const RawElementBounds& bounds) {
    // The row, its cells and their v and f children nest three deep.
    if (bounds.depth_left < 3 || !bytes.starts_with("<row")) return {};
    const bool window_cut = bytes.size() > kMaxScannedRowBytes;
    const std::string_view in = bytes.substr(0, kMaxScannedRowBytes);
    scratch.cells.clear();
    scratch.decode.clear();
    SheetRowFields row;
    RowScan scan(in, bounds.max_elements, scratch);
    const Step step = scan.run(row);
    if (step == Step::Short) return {window_cut ? RawScan::Declined : RawScan::Short, 0};
    if (step == Step::Declined) return {};
    // Bytes that are not UTF-8 fail character data and are replaced in names
    // and values: the tree's to handle.
    if (const std::string_view used = in.substr(0, scan.length());
        !all_ascii(used) && find_invalid_utf8(used)) {
        return {};
    }

    if (!scratch.decode.empty()) {
        std::size_t total = 0;
        for (const auto& [index, formula] : scratch.decode) {
            const SheetCellFields& c = scratch.cells[index];
            total += formula ? c.f->text.size() : c.v->size();
        }
        // Expansion never lengthens a text, so the views stay put.
        scratch.texts.clear();
        scratch.texts.reserve(total);
        for (const auto& [index, formula] : scratch.decode) {
            SheetCellFields& c = scratch.cells[index];
            std::string_view& text = formula ? c.f->text : *c.v;
            const std::size_t from = scratch.texts.size();
            append_expanded(scratch.texts, text);
            text = std::string_view(scratch.texts).substr(from);
        }
    }

    std::uint32_t index = 0;
    if (read_sheet_row(ctx, sheet, state, row, index)) {
        std::uint32_t column = 0;
        for (const SheetCellFields& c : scratch.cells) {
            read_sheet_cell(ctx, sheet, state, c, index, column);
        }
    }
    return {RawScan::Taken, scan.length()};
}

}  // namespace calvix::xlsx
