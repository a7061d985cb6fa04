// formats/ods/ods_import.cpp — the manifest check, the event-driven reading of
// content.xml and the values of ODS cells.
#include "formats/ods/ods_import.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/date_serial.h"
#include "core/limits.h"
#include "core/unicode.h"
#include "formats/ods/ods_package.h"
#include "formats/shared/ordered_cells.h"
#include "formats/shared/package.h"
#include "formats/shared/xml/ns_xml_reader.h"
#include "formats/shared/xml/raw_scan.h"
#include "formats/xlsx/import_ops.h"
#include "model/cells/store_builder.h"
#include "model/sheet.h"

namespace calvix::xlsx {

namespace {

using namespace std::string_view_literals;
using Event = NsXmlReader::Event;

// Elements and attributes are matched by namespace name, never by prefix, so a document may bind
// table: or office: to other prefixes.
constexpr std::string_view kManifestNs = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kCalcextNs =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

XlsxError ods_xml(std::string_view message) {
    return XlsxError::xml("ODS: " + std::string(message));
}

// A parser error, behind the prefix.
XlsxError ods_wrapped(XlsxError&& error) {
    // Only errors in the XML itself get the prefix; others, such as a size limit, pass through
    // unchanged.
    if (error.in_part_xml()) error.message.insert(0, "ODS: ");
    return std::move(error);
}

// Walks the whole manifest with a depth counter and no stack, since just two things matter: that
// one well-formed manifest root is there, and that no entry is encrypted.
calvix::Expected<void, XlsxError> check_manifest(std::string_view bytes) {
    NsXmlReader reader(bytes);
    bool root_seen = false;
    std::size_t depth = 0;
    while (true) {
        auto event = reader.next();
        if (!event) return std::unexpected(ods_wrapped(std::move(event.error())));
        switch (*event) {
            case Event::Start:
                // Tested before the root check and at whatever depth, so an encrypted file is told
                // as such and not as a malformed manifest.
                if (reader.uri() == kManifestNs && reader.local() == "encryption-data")
                    return std::unexpected(
                        XlsxError::invalid("encrypted ODS files are not supported"));
                if (depth == 0) {
                    // Depth 0 at a start tag means a root element; a second one after the first
                    // was closed is refused too.
                    if (root_seen || reader.uri() != kManifestNs || reader.local() != "manifest")
                        return std::unexpected(ods_xml("expected one manifest:manifest root"));
                    root_seen = true;
                }
                // The element being opened is counted first, so 256 levels pass and the 257th is
                // refused.
                if (++depth > 256) return std::unexpected(ods_xml("manifest nested too deeply"));
                break;
            case Event::End:
                --depth;
                break;
            case Event::UnmatchedEnd:
                return std::unexpected(ods_xml("unexpected manifest closing element"));
            case Event::Doctype:
            case Event::Text:
                // Writers of ODF 1.0 put a document type in the manifest; it
                // is skipped unread, and an entity it might declare is
                // refused where it is used.
                break;
            case Event::NeedMore:
            case Event::Done:
                // The reader got the whole manifest at once, so running out of bytes ends the
                // check just as the proper end does. Empty input fails here, as no root was seen.
                if (!root_seen || depth != 0)
                    return std::unexpected(ods_xml("incomplete manifest"));
                return {};
        }
    }
}

// What the stack holds for each open element. Unknown elements go on it as Other, because depths
// are compared with its size and their contents must be told apart from a cell's own.
enum class Kind : std::uint8_t {
    DocumentContent,
    Body,
    Spreadsheet,
    Table,
    RowGroup,
    Row,
    Cell,
    CoveredCell,
    Paragraph,
    Span,
    Spaces,
    Tab,
    LineBreak,
    Other,
};

// A namespace the content is matched against. The reader keeps one copy of
// each namespace name for the whole document, so once met, a match is
// mostly one comparison of where the name lies.
class KnownUri {
  public:
    explicit constexpr KnownUri(std::string_view uri) : uri_(uri) {}
    bool matches(std::string_view uri) {
        // The size is compared as well, since a view of another length could begin at the same
        // address. The shortcut relies on the reader keeping a namespace name in place and
        // unchanged while the document is read.
        if (seen_ && uri.data() == seen_ && uri.size() == uri_.size()) return true;
        if (uri != uri_) return false;
        seen_ = uri.data();
        return true;
    }

  private:
    std::string_view uri_;
    const char* seen_ = nullptr;
};

// Matching updates the remembered addresses, so this is passed by non-const reference and kept for
// as long as the reader whose names it remembers.
struct Namespaces {
    KnownUri office{kOfficeNs}, table{kTableNs}, text{kTextNs}, calcext{kCalcextNs};
};

// Gives only the meaning of the name; whether the element counts where it stands is decided in
// tag().
Kind classify(Namespaces& ns, std::string_view uri, std::string_view local) {
    if (ns.office.matches(uri)) {
        if (local == "document-content") return Kind::DocumentContent;
        if (local == "body") return Kind::Body;
        if (local == "spreadsheet") return Kind::Spreadsheet;
    } else if (ns.table.matches(uri)) {
        if (local == "table") return Kind::Table;
        if (local == "table-rows" || local == "table-row-group" || local == "table-header-rows")
            return Kind::RowGroup;
        if (local == "table-row") return Kind::Row;
        if (local == "table-cell") return Kind::Cell;
        if (local == "covered-table-cell") return Kind::CoveredCell;
    } else if (ns.text.matches(uri)) {
        if (local == "p" || local == "h") return Kind::Paragraph;
        // Inline elements whose text belongs to the paragraph around them. Any other element
        // inside a paragraph, such as a note, becomes Other, and in_text() then drops its text.
        if (local == "a" || local == "span" || local == "meta" || local == "ruby" ||
            local == "ruby-base" || local == "meta-field")
            return Kind::Span;
        if (local == "s") return Kind::Spaces;
        if (local == "tab") return Kind::Tab;
        if (local == "line-break") return Kind::LineBreak;
    }
    return Kind::Other;
}

// An unsigned 32-bit decimal with an optional '+'.
std::optional<std::uint32_t> parse_u32(std::string_view text) {
    // One plus sign is allowed; a lone "+" leaves nothing and is refused just below.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Checked after each digit, so v is below 2^32 before it is multiplied again and the
        // 64-bit sum can't overflow however long the text is. 4294967295 passes, 4294967296 does
        // not.
        if (v > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

// A missing attribute means 1. Text that is no 32-bit number is invalid, while 0 and numbers above
// the limit are reported as exceeding the sheet.
calvix::Expected<std::uint32_t, XlsxError> parse_ods_count(std::optional<std::string_view> attr,
                                                           std::uint64_t limit) {
    if (!attr) return 1u;
    const std::optional<std::uint32_t> n = parse_u32(*attr);
    if (!n) return std::unexpected(XlsxError::invalid("invalid ODS repeat or span count"));
    if (*n == 0 || *n > limit)
        return std::unexpected(XlsxError::too_large("ODS repeat or span exceeds worksheet bounds"));
    return *n;
}

// Digits, optionally a full stop and more digits.
std::optional<double> parse_plain_decimal(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? ""sv : text.substr(dot + 1);
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(whole) || (dot != std::string_view::npos && !digits(fraction))) return std::nullopt;
    // The text is copied because strtod needs a terminating zero. Having only digits and a full
    // stop, it can't be one of the other forms strtod knows, such as hexadecimal or "inf"; a
    // number too large comes back infinite and is refused next.
    const double v = std::strtod(std::string(text).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// An optional sign, digits, an optional fraction and exponent.
std::optional<double> parse_float(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exp = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exp;
        if (exp == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double v = 0;
    // std::from_chars takes a minus sign but no plus, so the plus is stepped over. The text can't
    // be empty here, as at least one digit was counted.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, v);
    // A value too small to hold reads as strtod reads it (zero or a
    // subnormal number); one too large is refused below either way.
    if (error != std::errc() || end != last) v = std::strtod(std::string(text).c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

constexpr bool is_xml_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool two_digits(std::string_view s) {
    return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

// A cell's value type; a currency is read as a float, an error and any
// type not known here as Other.
enum class ValueType : std::uint8_t {
    // None is a cell without a type attribute and Void one that states it has no value. cell_value
    // keeps them apart: an untyped cell may still give its paragraph text, a void one never does.
    None,
    Void,
    Float,
    Percentage,
    Date,
    Time,
    Boolean,
    String,
    Other
};

ValueType value_type_of(std::string_view type) {
    if (type == "float" || type == "currency") return ValueType::Float;
    if (type == "string") return ValueType::String;
    if (type == "percentage") return ValueType::Percentage;
    if (type == "date") return ValueType::Date;
    if (type == "time") return ValueType::Time;
    if (type == "boolean") return ValueType::Boolean;
    if (type == "void") return ValueType::Void;
    return ValueType::Other;
}

// The attributes of a table cell that tell its value, repeat and span; of
// two with one name the last counts.
struct CellAttributes {
    // These are views of the start tag's bytes, so they are good only while that tag is at hand.
    // open_cell copies the one value it keeps.
    std::optional<std::string_view> calcext_type, office_type, repeated, columns, rows, formula;
    std::optional<std::string_view> value, date_value, time_value, string_value, boolean_value;

    // The member an attribute of this name goes to, or null.
    using Field = std::optional<std::string_view> CellAttributes::*;
    static Field field_of(Namespaces& ns, std::string_view uri, std::string_view local) {
        if (ns.office.matches(uri)) {
            if (local == "value-type") return &CellAttributes::office_type;
            if (local == "value") return &CellAttributes::value;
            if (local == "date-value") return &CellAttributes::date_value;
            if (local == "time-value") return &CellAttributes::time_value;
            if (local == "string-value") return &CellAttributes::string_value;
            if (local == "boolean-value") return &CellAttributes::boolean_value;
        } else if (ns.table.matches(uri)) {
            if (local == "number-columns-repeated") return &CellAttributes::repeated;
            if (local == "number-columns-spanned") return &CellAttributes::columns;
            if (local == "number-rows-spanned") return &CellAttributes::rows;
            if (local == "formula") return &CellAttributes::formula;
        } else if (local == "value-type" && ns.calcext.matches(uri)) {
            return &CellAttributes::calcext_type;
        }
        return nullptr;
    }

    // Used for cells that come as events; the plain path assigns through the field kept with the
    // name. Both let a later attribute overwrite an earlier one.
    void note(Namespaces& ns, std::string_view uri, std::string_view local, std::string_view text) {
        if (const Field field = field_of(ns, uri, local)) this->*field = text;
    }
};

// Whether two names are the same bytes, compared a word at a time: names
// are mostly longer than a word and seldom as long as four.
bool same_name(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const auto word = [](const char* p) {
        std::uint64_t w;
        // The copy reads eight bytes from any address, where a cast pointer would need alignment.
        std::memcpy(&w, p, 8);
        return w;
    };
    // Shorter names go byte by byte, since reading a word would run past their end.
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8)
        if (word(a.data() + i) != word(b.data() + i)) return false;
    return word(a.data() + n - 8) == word(b.data() + n - 8);
}

// A run of equal cells in the open row. It waits until the row closes, because add_cell doesn't
// place it in a sheet row; store_row does, and applies the row's own repeat.
struct PendingCell {
    Value value;
    std::uint32_t style = 0;
    std::uint32_t first_column = 0;
    std::uint32_t repeated = 1;
    std::uint32_t columns_spanned = 1;
    std::uint32_t rows_spanned = 1;
};

// Sums and products stop at the largest value instead of wrapping, so an absurd repeat count stays
// above the import limits it is compared with.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}
std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

}  // namespace

// Returns the serial number and the number format to show it with. A text that doesn't fit exactly
// gives nothing, and cell_value then falls back to the cell's text.
std::optional<std::pair<double, std::string_view>> parse_ods_date(std::string_view text) {
    const std::size_t t = text.find('T');
    const std::string_view date = text.substr(0, t);
    // The length is settled first, so the fixed positions read below are all inside the text.
    // Without a 'T' the date is the whole text.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9') return std::nullopt;
    const auto num = [&](std::size_t from, std::size_t n) {
        int v = 0;
        for (std::size_t i = from; i < from + n; ++i) v = v * 10 + (date[i] - '0');
        return v;
    };
    const int year = num(0, 4), month = num(5, 2), day = num(8, 2);
    if (year < 1900 || month < 1 || month > 12 || day < 1) return std::nullopt;
    const std::optional<int> days = days_in_month(year, month);
    if (!days || day > *days) return std::nullopt;
    const std::optional<double> serial = date_to_serial(false, year, month, day);
    if (!serial) return std::nullopt;
    if (t == std::string_view::npos) return std::pair{*serial, "yyyy-mm-dd"sv};
    const std::string_view time = text.substr(t + 1);
    const std::size_t c1 = time.find(':');
    const std::size_t c2 = c1 == std::string_view::npos ? c1 : time.find(':', c1 + 1);
    // Exactly two colons are required: "12:30" has too few, and a third is refused.
    if (c2 == std::string_view::npos || time.find(':', c2 + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view h = time.substr(0, c1), m = time.substr(c1 + 1, c2 - c1 - 1),
                           s = time.substr(c2 + 1);
    // Seconds need two digits before the full stop: "05.5" is read, "5.5" is not. A zone suffix
    // such as "Z" fails in parse_plain_decimal.
    if (!two_digits(h) || !two_digits(m) || s.substr(0, s.find('.')).size() != 2)
        return std::nullopt;
    const std::optional<double> seconds = parse_plain_decimal(s);
    const int hours = (h[0] - '0') * 10 + (h[1] - '0'), minutes = (m[0] - '0') * 10 + (m[1] - '0');
    if (!seconds || hours > 23 || minutes > 59 || *seconds >= 60) return std::nullopt;
    // The time is added as a fraction of a day: 12:00:00 is 43200 / 86400, so half a day on top of
    // the date.
    return std::pair{*serial + (hours * 3600.0 + minutes * 60.0 + *seconds) / 86400.0,
                     "yyyy-mm-dd hh:mm:ss.000"sv};
}

// Reads days, hours, minutes and seconds, in that order, and returns days. "PT1H30M" is 5400
// seconds, or 0.0625; "P1DT12H" is 1.5. Years and months have no fixed length and are refused,
// since only 'D' is accepted before the 'T'.
std::optional<double> parse_ods_duration(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    if (!text.starts_with('P')) return std::nullopt;
    text.remove_prefix(1);
    double seconds = 0;
    // Takes the number and its unit off the front of text, so each part starts where the one
    // before ended. The number must be whole.
    const auto digits_until = [&](char unit) -> std::optional<double> {
        const std::size_t at = text.find(unit);
        if (at == std::string_view::npos || at == 0) return std::nullopt;
        const std::string_view d = text.substr(0, at);
        if (d.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        text.remove_prefix(at + 1);
        return std::strtod(std::string(d).c_str(), nullptr);
    };
    bool any = false;
    if (!text.empty() && text[0] != 'T') {
        const std::optional<double> d = digits_until('D');
        if (!d) return std::nullopt;
        seconds += *d * 86400;
        any = true;
    }
    if (!text.empty()) {
        if (text[0] != 'T') return std::nullopt;
        text.remove_prefix(1);
        bool part = false;
        // Looks ahead without taking anything, as each part may be absent. It lets a full stop
        // through, so the hours of "PT1.5H" are recognised and then refused by digits_until.
        const auto unit_before = [&](char unit) {
            const std::size_t at = text.find(unit);
            return at != std::string_view::npos &&
                   text.substr(0, at).find_first_not_of("0123456789.") == std::string_view::npos;
        };
        if (unit_before('H')) {
            const std::optional<double> v = digits_until('H');
            if (!v) return std::nullopt;
            seconds += *v * 3600;
            part = true;
        }
        if (unit_before('M')) {
            const std::optional<double> v = digits_until('M');
            if (!v) return std::nullopt;
            seconds += *v * 60;
            part = true;
        }
        // Whatever is left has to be the seconds, the one part that may have a fraction. Parts in
        // the wrong order end up here as well: after the minutes of "30M5H" the rest doesn't end
        // with 'S'.
        if (!text.empty()) {
            if (!text.ends_with('S')) return std::nullopt;
            const std::optional<double> v = parse_plain_decimal(text.substr(0, text.size() - 1));
            if (!v) return std::nullopt;
            seconds += *v;
            part = true;
            text = {};
        }
        // A 'T' with nothing after it is refused, even behind a day part; a bare "P" is caught
        // below.
        if (!part) return std::nullopt;
        any = true;
    }
    if (!any) return std::nullopt;
    const double days = seconds / 86400;
    // The sign is put on afterwards, so the bound holds for negative durations too.
    if (!std::isfinite(days) || days > 2958465) return std::nullopt;
    return negative ? -days : days;
}

namespace {

class OdsContentReader {
  public:
    // Workbook, notes and limits are held by reference and must outlive the reader. The XML reader
    // starts with no bytes and takes them from feed().
    OdsContentReader(model::Workbook& workbook, ImportNotes& notes, const OdsLimits& limits,
                     bool plain_cells = true)
        : workbook_(workbook),
          notes_(notes),
          limits_(limits),
          plain_cells_(plain_cells),
          reader_({}, false) {}

    // Takes the document in pieces cut at any place and works off as much as is complete. The
    // parse state lives in the members, so a row, a cell or even a word may go on in the next
    // piece. The last call has final set and may be empty.
    calvix::Expected<void, XlsxError> feed(std::string_view piece, bool final) {
        if (first_piece_) {
            first_piece_ = false;
            if (piece.starts_with("\xEF\xBB\xBF"sv)) piece.remove_prefix(3);
        }
        reader_.feed(piece, final);
        while (true) {
            // The short way is tried only directly inside a row with no cell open. If it declines,
            // it has taken nothing from the reader, and the same bytes go through the events
            // below.
            if (plain_cells_ && row_ && !cell_ && stack_.size() == row_->depth) {
                auto taken = read_plain_cell();
                if (!taken) return std::unexpected(std::move(taken.error()));
                if (*taken) continue;
            }
            // Whether the reader goes over an unfinished construct again:
            // only then is it looked at here too, at the same bounded cost.
            const bool rereads = !reader_.waiting();
            auto event = reader_.next();
            if (!event) return std::unexpected(ods_wrapped(std::move(event.error())));
            if (*event == Event::NeedMore)
                return rereads ? refuse_long_unfinished_attribute()
                               : calvix::Expected<void, XlsxError>{};
            if (*event == Event::Done) return finish();
            if (auto r = handle(*event); !r) return r;
        }
    }

  private:
    // The table being read. Its cells and merges gather here and reach the workbook only when the
    // table closes, so a sheet that fails halfway is never added.
    struct Sheet {
        model::Sheet sheet;
        model::StoreBuilder cells;
        std::vector<RangeRef> merges;
        // Here, in Row and in Cell the depth is the stack's size while that element is open. end()
        // finds what is closing by comparing with it.
        std::size_t table_depth = 0;
        std::uint32_t next_row = 0;
    };
    struct Row {
        std::size_t depth = 0;
        std::uint32_t repeated = 1;
        std::uint32_t next_column = 0;
        std::vector<PendingCell> pending;
    };
    struct Cell {
        std::size_t depth = 0;
        ValueType value_type = ValueType::None;
        // An owned copy, because the attribute's bytes may be gone by the time the cell closes.
        std::optional<std::string> value_attr;
        std::uint32_t repeated = 1, columns_spanned = 1, rows_spanned = 1;
        bool covered = false, has_formula = false;
        std::uint32_t paragraphs = 0;
        std::string text;
        bool in_paragraph = false;
        std::size_t paragraph_depth = 0;
        // White space is held back as pending_space until a word or a special element follows.
        // has_content tells whether the paragraph has anything yet, which is what drops its
        // leading blanks.
        bool pending_space = false, has_content = false;
    };

    // Well-formed XML isn't enough: the root must have been opened and closed, and a spreadsheet
    // element found in its place.
    calvix::Expected<void, XlsxError> finish() {
        if (!root_seen_ || !stack_.empty() || !spreadsheet_seen_)
            return std::unexpected(ods_xml("incomplete ODS document"));
        return {};
    }

    // Whether every open element after index `from` is of the kinds given.
    template <class... Kinds>
    bool only_between(std::size_t from, Kinds... kinds) const {
        // An element that matches none of the kinds ends it with false. With nothing open after
        // the index the answer is true.
        for (std::size_t i = from; i < stack_.size(); ++i)
            if (((stack_[i] != kinds) && ...)) return false;
        return true;
    }

    // The value of the last attribute of the start tag with this name.
    std::optional<std::string_view> attr(std::string_view uri, std::string_view local) const {
        std::optional<std::string_view> found;
        for (const NsXmlReader::Attribute& a : reader_.attributes())
            if (a.local == local && a.uri == uri) found = a.value;
        return found;
    }

    calvix::Expected<void, XlsxError> handle(Event event) {
        switch (event) {
            case Event::Start:
                return start();
            case Event::End:
                return end();
            case Event::UnmatchedEnd:
                return std::unexpected(ods_xml("unexpected closing element"));
            case Event::Doctype:
                // Skipped unread, as in the manifest.
                return {};
            case Event::Text:
                if (stack_.empty()) {
                    // Blanks between the root and the ends of the document are normal; other text
                    // there is an error.
                    if (!trim_white_space(reader_.text()).empty())
                        return std::unexpected(ods_xml("text outside the document"));
                    return {};
                }
                return text(reader_.text());
            default:
                return {};
        }
    }

    static XlsxError attribute_too_large() {
        return XlsxError::too_large("ODS attribute exceeds 1 MiB");
    }

    // A start tag still waiting for its end, refused as soon as the value it
    // ends inside is surely longer than the bound, instead of after the
    // whole value is held: at least one byte per character or reference,
    // none for a carriage return (a line end pair becomes one blank).
    calvix::Expected<void, XlsxError> refuse_long_unfinished_attribute() {
        const std::string_view held = reader_.unread();
        // Bytes no longer than the bound can't contain a value above it, and closing tags,
        // comments, declarations and instructions are left to the reader.
        if (held.size() <= limits_.max_attribute || held.size() < 2 || held[0] != '<' ||
            held[1] == '/' || held[1] == '!' || held[1] == '?')
            return {};
        char quote = 0;
        std::size_t least = 0;
        bool semis_left = true;
        for (std::size_t i = 1; i < held.size(); ++i) {
            const char c = held[i];
            if (quote == 0) {
                // The count starts afresh with each opening quote, so what is measured is the
                // value that the held bytes end inside. Values already closed are checked in
                // start() once the tag is complete.
                if (c == '"' || c == '\'') quote = c, least = 0;
                continue;
            }
            if (c == quote) {
                quote = 0;
                continue;
            }
            // A reference is one character; once no ';' is left, each '&'
            // is taken alone, so the scan stays linear.
            if (c == '&' && semis_left) {
                const std::size_t semi = held.find(';', i);
                semis_left = semi != std::string_view::npos;
                if (semis_left) i = semi;
            }
            if (c != '\r') ++least;
        }
        if (quote != 0 && least > limits_.max_attribute)
            return std::unexpected(attribute_too_large());
        return {};
    }

    calvix::Expected<void, XlsxError> start() {
        // Counts the element about to open, so max_depth levels are allowed. read_plain_cell keeps
        // the same bound for the cell and its paragraphs.
        if (stack_.size() > limits_.max_depth - 1)
            return std::unexpected(ods_xml("XML nested too deeply"));
        // Applies to the attributes of each element, including those nothing here reads.
        for (const NsXmlReader::Attribute& a : reader_.attributes())
            if (a.value.size() > limits_.max_attribute)
                return std::unexpected(attribute_too_large());
        const Kind kind = classify(ns_, reader_.uri(), reader_.local());
        if (stack_.empty()) {
            if (root_seen_ || kind != Kind::DocumentContent)
                return std::unexpected(ods_xml("expected one office:document-content root"));
            root_seen_ = true;
        } else if (auto r = tag(kind); !r) {
            return r;
        }
        // Pushed only after tag() has run: inside tag() the stack's size is the depth of the
        // parent, and the new element's own depth is one more.
        stack_.push_back(kind);
        return {};
    }

    // Acts on an element only where it has a meaning. Elsewhere it returns without changing any
    // state, and the element just passes over the stack.
    calvix::Expected<void, XlsxError> tag(Kind kind) {
        const std::size_t depth = stack_.size();
        switch (kind) {
            case Kind::Spreadsheet:
                // A spreadsheet element in another place is ignored; a second one in the right
                // place is refused.
                if (depth == 2 && stack_[0] == Kind::DocumentContent && stack_[1] == Kind::Body) {
                    if (spreadsheet_seen_)
                        return std::unexpected(ods_xml("multiple spreadsheets in one document"));
                    spreadsheet_seen_ = true;
                }
                return {};
            case Kind::Table:
                // The fixed depth shuts out tables nested in cells or in other tables, whose rows
                // would otherwise mix with the sheet's.
                if (depth == 3 && stack_[0] == Kind::DocumentContent && stack_[1] == Kind::Body &&
                    stack_[2] == Kind::Spreadsheet && !sheet_)
                    return open_table();
                return {};
            case Kind::Row:
                if (sheet_ && !row_ && only_between(sheet_->table_depth + 1, Kind::RowGroup)) {
                    auto repeated =
                        parse_ods_count(attr(kTableNs, "number-rows-repeated"), UINT32_MAX);
                    if (!repeated) return std::unexpected(std::move(repeated.error()));
                    // The repeat may be any 32-bit count here; whether the rows fit is settled in
                    // store_row, which knows if they hold anything. The vector of the row before
                    // is reused to save allocations.
                    row_ = Row{depth + 1, *repeated, 0, std::move(spare_pending_)};
                }
                return {};
            case Kind::Cell:
            case Kind::CoveredCell:
                // A cell must be a direct child of the row, so the cells of a table nested in a
                // cell are not taken for cells of this row.
                if (row_ && !cell_ && depth == row_->depth) {
                    CellAttributes attributes;
                    for (const NsXmlReader::Attribute& a : reader_.attributes())
                        attributes.note(ns_, a.uri, a.local, a.value);
                    return open_cell(kind, attributes);
                }
                return {};
            case Kind::Paragraph:
                // Paragraphs deeper inside the cell, such as those of a comment, are not part of
                // its text.
                if (cell_ && depth == cell_->depth) return open_paragraph(*cell_, depth + 1);
                return {};
            case Kind::Spaces:
            case Kind::Tab:
            case Kind::LineBreak:
                if (in_text()) return special(kind);
                return {};
            default:
                return {};
        }
    }

    // The paragraph itself isn't looked at, only what is open inside it; one element that is
    // neither a paragraph nor a span turns the text off until it closes.
    bool in_text() const {
        return cell_ && cell_->in_paragraph &&
               only_between(cell_->paragraph_depth, Kind::Paragraph, Kind::Span);
    }

    calvix::Expected<void, XlsxError> append(std::string& out, std::string_view more) {
        if (out.size() + more.size() > limits_.max_cell_text)
            return std::unexpected(XlsxError::too_large("ODS cell text exceeds 1 MiB"));
        out.append(more);
        return {};
    }

    // These characters are meant literally, so they bypass the collapsing of white space in
    // append_text.
    calvix::Expected<void, XlsxError> special(Kind kind) {
        std::size_t count = 1;
        if (kind == Kind::Spaces) {
            if (const std::optional<std::string_view> c = attr(kTextNs, "c")) {
                const std::optional<std::uint32_t> n = parse_u32(*c);
                if (!n) return std::unexpected(ods_xml("invalid digit found in string"));
                // A bound on the count by itself, before it is added to the text's length below.
                if (*n > 1048576)
                    return std::unexpected(
                        XlsxError::too_large("ODS repeated spaces exceed 1 MiB"));
                count = *n;
            }
        }
        Cell& c = *cell_;
        // A blank held back from the text before is written first: "a", a blank and an element for
        // two spaces give "a" and three spaces.
        if (c.pending_space) {
            if (auto r = append(c.text, " "); !r) return r;
            c.pending_space = false;
        }
        c.has_content = true;
        if (c.text.size() + count > limits_.max_cell_text)
            return std::unexpected(XlsxError::too_large("ODS cell text exceeds 1 MiB"));
        if (kind == Kind::Spaces)
            c.text.append(count, ' ');
        else
            c.text.push_back(kind == Kind::Tab ? '\t' : '\n');
        return {};
    }

    calvix::Expected<void, XlsxError> open_paragraph(Cell& c, std::size_t depth) {
        // Paragraphs are joined by line ends, and an empty one counts too, so two empty paragraphs
        // give a single "\n".
        if (c.paragraphs > 0) {
            if (auto r = append(c.text, "\n"); !r) return r;
        }
        ++c.paragraphs;
        c.in_paragraph = true;
        c.paragraph_depth = depth;
        // A blank left over from the end of the paragraph before is dropped here.
        c.pending_space = c.has_content = false;
        return {};
    }

    calvix::Expected<void, XlsxError> text(std::string_view t) {
        if (!in_text()) return {};
        return append_text(*cell_, t);
    }

    // Character data of a paragraph: runs of white space become one space
    // between words.
    calvix::Expected<void, XlsxError> append_text(Cell& c, std::string_view t) {
        for (std::size_t i = 0; i < t.size();) {
            if (is_xml_space(t[i])) {
                // Leading blanks are dropped, as has_content is still false, and trailing ones are
                // never written: "  a \n b " becomes "a b". The state is in the cell, not in this
                // call, so a blank at the end of one piece of text still parts it from a word in
                // the next span.
                c.pending_space = c.has_content;
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < t.size() && !is_xml_space(t[end])) ++end;
            // Checked before the word is added: a text past the limit is
            // never held.
            if (c.text.size() + (c.pending_space ? 1 : 0) + (end - i) > limits_.max_cell_text)
                return std::unexpected(XlsxError::too_large("ODS cell text exceeds 1 MiB"));
            if (c.pending_space) {
                c.text.push_back(' ');
                c.pending_space = false;
            }
            c.text.append(t, i, end - i);
            c.has_content = true;
            i = end;
        }
        if (c.text.size() > limits_.max_cell_text)
            return std::unexpected(XlsxError::too_large("ODS cell text exceeds 1 MiB"));
        return {};
    }

    // A cell of the plain form, as spreadsheets mostly write them, read
    // straight from the bytes: a table cell (or covered one) that binds no
    // prefix, with attributes as written (ASCII, no reference, tab or line
    // end) and nothing inside but white space and paragraphs of character
    // data with no reference, markup or carriage return. Its effects are
    // those of its events. Anything else, or a cell the bytes at hand end
    // within, is left to the event reader (false), which reads it, and
    // reports its faults, as always.
    // What a name as written means in a plain cell, kept while the bindings
    // in scope stay as they are: a document writes its cells with a few
    // names, and resolving a name's prefix and matching its local name cost
    // more than comparing the name once.
    struct KnownName {
        std::string name;
        bool element = false;
        // Names without a binding are kept as well; they send the cell to the event reader, which
        // decides about them.
        bool bound = false;
        Kind kind = Kind::Other;                // of an element
        CellAttributes::Field field = nullptr;  // of an attribute
    };
    // At most this many names of at most this many bytes are kept; others
    // are resolved each time they are met.
    static constexpr std::size_t kKnownNames = 32;
    static constexpr std::size_t kKnownNameBytes = 64;

    // The reference holds only until the next call, because a growing list moves its entries and
    // the spare entry is overwritten. Callers read what they need from it at once.
    const KnownName& known_name(std::string_view name, std::string_view prefix,
                                std::string_view local, bool element) {
        // Elements and attributes are kept apart even under one name, since the default namespace
        // applies to an unprefixed element but not to an unprefixed attribute.
        for (const KnownName& known : known_names_)
            if (known.element == element && same_name(known.name, name)) return known;
        // When the list is full or the name too long, the one spare entry is filled instead, so
        // odd names cost time but no memory.
        KnownName& made = known_names_.size() < kKnownNames && name.size() <= kKnownNameBytes
                              ? known_names_.emplace_back()
                              : unkept_name_;
        made.name.assign(name);
        made.element = element;
        const std::optional<std::string_view> uri = reader_.bound_uri(prefix, element);
        made.bound = uri.has_value();
        made.kind = uri && element ? classify(ns_, *uri, local) : Kind::Other;
        made.field = uri && !element ? CellAttributes::field_of(ns_, *uri, local) : nullptr;
        return made;
    }

    // Works in two steps. First the whole cell is scanned without touching the reader or the row;
    // only when it proves plain is it opened, filled and closed with the same functions the events
    // use. Until then false can be returned at no cost, because the event reader begins again at
    // the same byte.
    calvix::Expected<bool, XlsxError> read_plain_cell() {
        // An unfinished construct is not looked at again until its bytes have
        // come in.
        if (reader_.waiting() || stack_.size() + 2 > limits_.max_depth) return false;
        // A prefix may now stand for another namespace, so the kept meanings no longer hold.
        if (known_version_ != reader_.bindings_version()) {
            known_names_.clear();
            known_version_ = reader_.bindings_version();
        }
        const std::string_view in = reader_.unread();
        std::size_t at = 0;
        while (at < in.size() && is_xml_space(in[at])) ++at;
        RawScanCursor cur(in, at);
        CellAttributes attributes;
        bool plain = true;
        // Reads a start tag with its attributes and leaves the cursor behind it. False means the
        // tag isn't plain or isn't complete, and the whole attempt is given up.
        const auto element = [&](Kind& kind, std::string_view& qname, ScanTagEnd& end) {
            if (cur.left() < 2 || cur.peek(0) != '<') return false;
            std::size_t first_colon, last_colon;
            const std::size_t name_end =
                RawScanCursor::name_end(in, cur.pos() + 1, first_colon, last_colon);
            qname = in.substr(cur.pos() + 1, name_end - cur.pos() - 1);
            const bool prefixed = first_colon != std::string_view::npos;
            // The colon's place is counted from the start of the bytes and turned into one within
            // the name: in "table:table-cell" split is 5 and the local name begins at 6.
            const std::size_t split = prefixed ? first_colon - cur.pos() - 1 : 0;
            const std::string_view local = prefixed ? qname.substr(split + 1) : qname;
            const KnownName& known = known_name(qname, qname.substr(0, split), local, true);
            if (!known.bound) return false;
            kind = known.kind;
            if (kind != Kind::Cell && kind != Kind::CoveredCell && kind != Kind::Paragraph)
                return false;
            const bool cell = kind != Kind::Paragraph;
            cur.advance(name_end - cur.pos());
            const ScanStep step = cur.attributes<RawScanCursor::Names::Qualified>(
                end, [&](std::string_view prefix, std::string_view local, std::string_view value) {
                    // An attribute that is too long is not refused here; the event reader meets it
                    // again and reports it.
                    if (value.size() > limits_.max_attribute || !scanned_bytes_are_ascii(value))
                        plain = false;
                    // Joins prefix and local name again as one view from the start of the first to
                    // the end of the second. This works because both lie side by side in the input
                    // with just the colon between them.
                    const std::string_view name(
                        prefix.empty() ? local.data() : prefix.data(),
                        static_cast<std::size_t>(local.data() + local.size() -
                                                 (prefix.empty() ? local.data() : prefix.data())));
                    const KnownName& known = known_name(name, prefix, local, false);
                    if (!known.bound)
                        plain = false;
                    else if (cell && known.field)
                        attributes.*known.field = value;
                });
            return step == ScanStep::Ok && plain;
        };
        Kind kind = Kind::Other;
        std::string_view cell_name;
        ScanTagEnd cell_end;
        if (!element(kind, cell_name, cell_end) || kind == Kind::Paragraph) return false;
        // Kept aside because kind is overwritten by each paragraph that follows.
        const Kind cell_kind = kind;
        paragraphs_.clear();
        if (cell_end == ScanTagEnd::Open) {
            while (true) {
                while (cur.left() > 0 && is_xml_space(cur.peek(0))) cur.advance(1);
                // The bytes end inside the cell, so it is left to the event reader, which can wait
                // for more.
                if (cur.left() < 2) return false;
                if (cur.peek(1) == '/') {
                    if (cur.end_tag(cell_name) != ScanStep::Ok) return false;
                    break;
                }
                std::string_view name;
                ScanTagEnd end;
                if (!element(kind, name, end) || kind != Kind::Paragraph) return false;
                // Stays empty for a paragraph closed in its own tag, which still counts as a
                // paragraph and so still adds a line end after an earlier one.
                std::string_view body;
                if (end == ScanTagEnd::Open &&
                    (cur.text_content(name, body) != ScanStep::Ok ||
                     body.find('&') != std::string_view::npos || !scanned_bytes_are_utf8(body)))
                    return false;
                paragraphs_.push_back(body);
            }
        }
        // From here on the cell takes effect, so a fault is returned as an error and no longer as
        // false. The stack isn't touched: the cell is opened and closed within this call.
        if (auto opened = open_cell(cell_kind, attributes); !opened)
            return std::unexpected(std::move(opened.error()));
        Cell& c = *cell_;
        for (const std::string_view body : paragraphs_) {
            if (auto r = open_paragraph(c, c.depth + 1); !r) return std::unexpected(r.error());
            if (auto r = append_text(c, body); !r) return std::unexpected(r.error());
            c.in_paragraph = false;
        }
        if (auto closed = close_cell(); !closed) return std::unexpected(closed.error());
        // Only now may the reader move on, as the attributes and the paragraphs are views of its
        // unread bytes.
        reader_.pass(cur.pos());
        return true;
    }

    calvix::Expected<void, XlsxError> open_table() {
        if (workbook_.sheets.size() >= limits_.max_sheets)
            return std::unexpected(XlsxError::too_large("ODS contains more than 1024 sheets"));
        const std::string given(attr(kTableNs, "name").value_or(""sv));
        // Quotes around the name are taken off before it is made unique, as they are not allowed
        // at the ends of a sheet name.
        std::string_view trimmed = given;
        while (trimmed.starts_with('\'')) trimmed.remove_prefix(1);
        while (trimmed.ends_with('\'')) trimmed.remove_suffix(1);
        std::string name = make_unique_sheet_name(workbook_, trimmed, workbook_.sheets.size());
        // If the name is refused even so, the workbook's next default name takes its place. The
        // note is added whenever the result differs from the name as written, so a name that lost
        // its quotes is noted too.
        if (!workbook_.check_sheet_name(name)) name = workbook_.next_sheet_name();
        if (name != given) push_import_note(notes_, kOdsRenamedNote);
        // The table isn't on the stack yet, hence the one added to its depth.
        sheet_.emplace(Sheet{model::Sheet(std::move(name)), {}, {}, stack_.size() + 1, 0});
        return {};
    }

    // Opens the cell whose start tag was read, at the depth of the next
    // element.
    calvix::Expected<void, XlsxError> open_cell(Kind kind, const CellAttributes& a) {
        // Assigned rather than emplaced: clang cannot default-construct a
        // nested class with member initializers through std::optional here.
        cell_ = Cell{};
        Cell& c = *cell_;
        c.depth = stack_.size() + 1;
        // An error marked this way wins over the office type, so an error isn't imported as if it
        // were ordinary text or a number.
        if (a.calcext_type == "error")
            c.value_type = ValueType::Other;
        else if (a.office_type)
            c.value_type = value_type_of(*a.office_type);
        auto repeated = parse_ods_count(a.repeated, UINT32_MAX);
        if (!repeated) return std::unexpected(std::move(repeated.error()));
        // Spans are limited to the sheet's size at once. The repeat may be larger, as add_cell
        // cuts a run of empty cells at the sheet's edge.
        auto columns = parse_ods_count(a.columns, kMaxCols);
        if (!columns) return std::unexpected(std::move(columns.error()));
        auto rows = parse_ods_count(a.rows, kMaxRows);
        if (!rows) return std::unexpected(std::move(rows.error()));
        c.repeated = *repeated;
        c.columns_spanned = *columns;
        c.rows_spanned = *rows;
        const ValueType type = c.value_type;
        // Each type has its own attribute. A date given in the plain value attribute, for
        // instance, is not read and ends in the fallback.
        const std::optional<std::string_view>& v = type == ValueType::Date      ? a.date_value
                                                   : type == ValueType::Time    ? a.time_value
                                                   : type == ValueType::String  ? a.string_value
                                                   : type == ValueType::Boolean ? a.boolean_value
                                                                                : a.value;
        if (v) c.value_attr = *v;
        // Only the presence of a formula is kept, not its text; it decides how a missing result is
        // treated.
        c.has_formula = a.formula.has_value();
        c.covered = kind == Kind::CoveredCell;
        return {};
    }

    std::uint32_t style_for(std::string_view format) {
        // The styles are asked once per format text, so a column of a million dates looks its
        // style up here instead of making it again.
        const auto it = format_styles_.find(std::string(format));
        if (it != format_styles_.end()) return it->second;
        const std::uint32_t style = workbook_.styles.write().with_num_fmt_text(0, format);
        format_styles_.emplace(std::string(format), style);
        return style;
    }

    // For a value that can't be read: the text shown in the cell comes first, then the raw
    // attribute, then a placeholder, so the cell is never silently empty.
    std::pair<Value, std::uint32_t> fallback(const Cell& c) {
        push_import_note(notes_, kOdsFallbackNote);
        if (!c.text.empty()) return {Value::text_from_str(c.text), 0};
        if (c.value_attr) return {Value::text_from_str(*c.value_attr), 0};
        return {Value::text_from_str(c.has_formula ? "[Unavailable ODS formula result]"
                                                   : "[Unsupported ODS value]"),
                0};
    }

    std::pair<Value, std::uint32_t> cell_value(const Cell& c) {
        const ValueType type = c.value_type;
        if (type == ValueType::None) {
            // A formula whose result is the empty text is written with no
            // value type and one empty paragraph: that is its saved result.
            if (c.has_formula && c.paragraphs == 1 && c.text.empty()) return {texts_.text(""), 0};
            if (c.has_formula) return fallback(c);
            // An untyped cell with nothing in it is truly empty, which lets add_cell skip it.
            return {c.text.empty() ? Value() : texts_.text(c.text), 0};
        }
        const std::optional<std::string_view> v =
            c.value_attr ? std::optional<std::string_view>(*c.value_attr) : std::nullopt;
        if (type == ValueType::Void) return c.has_formula ? fallback(c) : std::pair{Value(), 0u};
        if (type == ValueType::Float || type == ValueType::Percentage) {
            const std::optional<double> n = v ? parse_float(*v) : std::nullopt;
            if (!n) return fallback(c);
            // A percentage is stored as the plain fraction: 0.25 stays 0.25 and the format shows
            // it as 25%.
            return {Value::number(*n), type == ValueType::Percentage ? style_for("0.00%") : 0u};
        }
        if (type == ValueType::Date) {
            const auto d = v ? parse_ods_date(*v) : std::nullopt;
            if (!d) return fallback(c);
            return {Value::number(d->first), style_for(d->second)};
        }
        if (type == ValueType::Time) {
            const auto d = v ? parse_ods_duration(*v) : std::nullopt;
            if (!d) return fallback(c);
            // The format counts hours past 24, so 1.5 days show as 36 hours and not as 12.
            return {Value::number(*d), style_for("[h]:mm:ss.000")};
        }
        if (type == ValueType::Boolean) {
            // A missing attribute equals none of these texts and so ends in the fallback.
            if (v == "true" || v == "1") return {Value::boolean(true), 0};
            if (v == "false" || v == "0") return {Value::boolean(false), 0};
            return fallback(c);
        }
        if (type == ValueType::String) {
            // The attribute wins over the paragraphs, which hold the text as shown. Without
            // either, a formula has no saved result and falls back, while a plain string cell
            // becomes an empty text, not an empty cell.
            if (v) return {texts_.text(*v), 0};
            if (c.paragraphs == 0 && c.has_formula) return fallback(c);
            return {texts_.text(c.text), 0};
        }
        return fallback(c);
    }

    calvix::Expected<void, XlsxError> close_cell() {
        auto done = add_cell(*cell_);
        // The cell is dropped on failure too; the error is passed on and ends the reading.
        cell_.reset();
        return done;
    }

    calvix::Expected<void, XlsxError> add_cell(const Cell& c) {
        auto [value, style] = cell_value(c);
        // The cell that covers others states the merge, so spans on a covered cell are ignored.
        const std::uint32_t cs = c.covered ? 1 : c.columns_spanned;
        const std::uint32_t rs = c.covered ? 1 : c.rows_spanned;
        Row& r = *row_;
        const std::uint64_t n = c.repeated;
        if (value.is_empty() && style == 0 && cs == 1 && rs == 1) {
            // Empty runs just move the column on and stop at the sheet's width, since a row is
            // often filled up with one large empty repeat. The sum is made in 64 bits, where a
            // repeat of nearly 2^32 can't wrap.
            r.next_column =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(r.next_column + n, kMaxCols));
            return {};
        }
        // A run with a value or a span is refused instead of cut, because cutting it would lose
        // data.
        if (r.next_column + n > kMaxCols)
            return std::unexpected(XlsxError::too_large("ODS row exceeds worksheet width"));
        r.pending.push_back({std::move(value), style, r.next_column, c.repeated, cs, rs});
        r.next_column += c.repeated;
        return {};
    }

    calvix::Expected<void, XlsxError> close_row() {
        auto stored = store_row(*row_);
        // The row's list of cells is kept for the next row.
        row_->pending.clear();
        // Cleared but not freed, so its capacity serves the next row.
        spare_pending_ = std::move(row_->pending);
        row_.reset();
        return stored;
    }

    // Turns the row's runs into cells and merges. All runs are counted against the limits and the
    // sheet's bounds before the first cell is written, so a tiny file with huge repeats is refused
    // before it is expanded.
    calvix::Expected<void, XlsxError> store_row(Row& r) {
        Sheet& s = *sheet_;
        const std::uint64_t first = s.next_row;
        std::uint64_t end = first + r.repeated;
        if (end > kMaxRows) {
            // Empty rows past the bottom are cut off; rows with content there are refused. A sheet
            // already full can thus still end with empty rows.
            if (!r.pending.empty())
                return std::unexpected(XlsxError::too_large("ODS exceeds worksheet height"));
            end = kMaxRows;
        }
        const std::uint64_t rows = end - first;
        for (const PendingCell& p : r.pending) {
            // The places a run fills: 3 repeated cells in a row repeated 4 times are 12.
            const std::uint64_t positions = saturating_mul(p.repeated, rows);
            if (!p.value.is_empty()) {
                // The totals run over all sheets of the document, not just this one.
                cells_ = saturating_add(cells_, positions);
                if (p.value.is_text())
                    text_bytes_ = saturating_add(
                        text_bytes_, saturating_mul(p.value.as_text().size(), positions));
            }
            const bool spanned = p.columns_spanned > 1 || p.rows_spanned > 1;
            if (spanned) merges_ = saturating_add(merges_, positions);
            if (cells_ > limits_.max_cells || merges_ > limits_.max_merges ||
                text_bytes_ > limits_.max_text_bytes)
                return std::unexpected(XlsxError::too_large(
                    "ODS expands beyond the import limit (1 million cells, 100000 merges or 64 "
                    "MiB of text)"));
            // The last column the run and its last span reach, from 0: a single cell in column 2
            // spanning 3 columns ends in column 4. It is summed in 64 bits, before the repeat is
            // expanded.
            const std::uint64_t last_col =
                std::uint64_t{p.first_column} + p.repeated - 1 + p.columns_spanned - 1;
            const std::uint64_t last_row = end - 1 + p.rows_spanned - 1;
            if (last_col > kLastCol || last_row > kLastRow)
                return std::unexpected(
                    XlsxError::too_large("ODS merged cell exceeds worksheet bounds"));
            // A repeat along the direction of the span would overlap: two cells from column 0,
            // each 2 wide, would cover 0 to 1 and 1 to 2. Across it there is no clash, so a cell 2
            // columns wide may repeat down the rows, one merge each.
            if ((p.columns_spanned > 1 && p.repeated > 1) || (p.rows_spanned > 1 && rows > 1))
                return std::unexpected(
                    XlsxError::invalid("repeated ODS cells have overlapping merges"));
            if (!spanned) continue;
            for (std::uint64_t row = first; row < end; ++row) {
                for (std::uint32_t k = 0; k < p.repeated; ++k) {
                    const auto rr = static_cast<std::uint32_t>(row);
                    const std::uint32_t cc = p.first_column + k;
                    s.merges.push_back(
                        RangeRef{{rr, cc}, {rr + p.rows_spanned - 1, cc + p.columns_spanned - 1}});
                }
            }
        }
        // The cells go in row by row, each row's in column order, as the
        // store is built.
        for (std::uint64_t row = first; row < end && !r.pending.empty(); ++row) {
            const auto rr = static_cast<std::uint32_t>(row);
            for (PendingCell& p : r.pending) {
                // An empty merged cell leaves its merge but no stored cell.
                if (p.value.is_empty() && p.style == 0) continue;
                // A cell met once moves into the store.
                if (p.repeated == 1 && rows == 1) {
                    // The value is gone from the run after this, which is fine only because the
                    // counting above is done and close_row clears the list next.
                    s.cells.add(rr, p.first_column, model::Cell{std::move(p.value), {}, p.style});
                    continue;
                }
                for (std::uint32_t k = 0; k < p.repeated; ++k)
                    s.cells.add(rr, p.first_column + k, model::Cell{p.value, {}, p.style});
            }
        }
        // Moves on by all the repeated rows, also when they were empty and nothing was stored.
        s.next_row = static_cast<std::uint32_t>(end);
        return {};
    }

    calvix::Expected<void, XlsxError> end() {
        // The closing element is still on the stack here, so its depth equals the one noted when
        // it was opened. It is popped last, also after an error.
        const std::size_t depth = stack_.size();
        if (cell_ && cell_->in_paragraph && depth == cell_->paragraph_depth)
            cell_->in_paragraph = false;
        calvix::Expected<void, XlsxError> done{};
        if (cell_ && depth == cell_->depth) {
            done = close_cell();
        } else if (row_ && depth == row_->depth) {
            done = close_row();
        } else if (sheet_ && depth == sheet_->table_depth) {
            Sheet& s = *sheet_;
            // The builder hands over its cells in one go, and the merges follow only if there are
            // any. The sheet has to be complete before it is moved into the workbook.
            s.sheet.replace_cells(s.cells.take());
            if (!s.merges.empty()) s.sheet.merges.write() = std::move(s.merges);
            auto added = workbook_.add_sheet(model::SheetPtr::make(std::move(s.sheet)));
            // Reset even if the workbook refused the sheet, whose contents have been moved away by
            // now.
            sheet_.reset();
            if (!added) done = std::unexpected(XlsxError::invalid(std::move(added.error())));
        }
        stack_.pop_back();
        return done;
    }

    model::Workbook& workbook_;
    ImportNotes& notes_;
    const OdsLimits& limits_;
    bool plain_cells_;
    NsXmlReader reader_;
    bool first_piece_ = true;
    // One entry for each open element, the root first.
    std::vector<Kind> stack_;
    bool root_seen_ = false, spreadsheet_seen_ = false;
    std::optional<Sheet> sheet_;
    std::optional<Row> row_;
    std::vector<PendingCell> spare_pending_;
    std::optional<Cell> cell_;
    std::vector<KnownName> known_names_;
    // Stands in for names that are not kept; its contents last until the next such name.
    KnownName unkept_name_;
    std::uint64_t known_version_ = 0;
    // The paragraphs of the plain cell being read, as they lie in the input.
    std::vector<std::string_view> paragraphs_;
    std::unordered_map<std::string, std::uint32_t> format_styles_;
    RecentTexts texts_;
    Namespaces ns_;
    // Cells, merges and text bytes after expansion, summed with saturation and never set back
    // between sheets.
    std::uint64_t cells_ = 0, merges_ = 0, text_bytes_ = 0;
};

}  // namespace

calvix::Expected<void, XlsxError> read_ods_content(model::Workbook& workbook, ImportNotes& notes,
                                                   std::string_view content,
                                                   const OdsLimits& limits, std::size_t piece,
                                                   bool plain_cells) {
    OdsContentReader reader(workbook, notes, limits, plain_cells);
    // Piece 0 hands over the content whole; another size cuts it into pieces of that many bytes,
    // which should give the same result as it exercises the waiting for more bytes.
    if (piece == 0) return reader.feed(content, true);
    for (std::size_t at = 0; at < content.size(); at += piece) {
        if (auto r = reader.feed(content.substr(at, piece), false); !r) return r;
    }
    // The empty final piece tells the reader that nothing follows, so a document cut short is
    // reported. Empty content reaches this line directly.
    return reader.feed({}, true);
}

calvix::Expected<OdsImport, XlsxError> import_ods_document(std::string_view bytes,
                                                           const OdsLimits& limits) {
    auto package = Package::open(bytes);
    if (!package) return std::unexpected(std::move(package.error()));
    if (!is_ods_package(bytes))
        return std::unexpected(XlsxError::invalid("missing or invalid ODS mimetype"));
    auto manifest = package->read_part("META-INF/manifest.xml", kMaxPartBytes);
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    // A package without a manifest goes on; only one that is there is checked, and before the
    // content is read.
    if (*manifest) {
        if (auto checked = check_manifest(**manifest); !checked)
            return std::unexpected(std::move(checked.error()));
    }
    // Starts without the usual first sheet, so the sheets are just those of the document and the
    // count below tells whether there were any.
    OdsImport result{model::Workbook::without_sheets(), {}};
    push_import_note(result.notes, kOdsDataOnlyNote);
    OdsContentReader reader(result.workbook, result.notes, limits);
    calvix::Expected<void, XlsxError> failed{};
    // content.xml arrives as it inflates, piece by piece.
    auto streamed = package->stream_part("content.xml", kMaxPartBytes, [&](std::string_view piece) {
        // The callback can only say whether to go on, so the reader's error is kept outside it and
        // returned after streaming has stopped.
        failed = reader.feed(piece, false);
        return failed.has_value();
    });
    if (!streamed) return std::unexpected(std::move(streamed.error()));
    // Looked at before the test for a missing part, so a fault in the content is reported as
    // itself.
    if (!failed) return std::unexpected(std::move(failed.error()));
    if (!*streamed) return std::unexpected(XlsxError::invalid("ODS content.xml is missing"));
    // Needed even when each piece went through: only this call finds elements left open or a
    // spreadsheet that never came.
    if (auto last = reader.feed({}, true); !last) return std::unexpected(std::move(last.error()));
    if (result.workbook.sheets.size() == 0)
        return std::unexpected(XlsxError::invalid("ODS contains no worksheets"));
    return result;
}

}  // namespace calvix::xlsx
