// formats/csv/delimited_text.cpp — decoding, delimiter detection, the
// field splitter and the cell builder of delimited-text import.
#include "formats/csv/delimited_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <unordered_map>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/cell_input.h"
#include "core/cell_text_limit.h"
#include "core/unicode.h"
#include "core/wide_text_encoding.h"
#include "formats/shared/limits.h"
#include "formats/shared/ordered_cells.h"
#include "formats/shared/text_lists.h"
#include "formats/shared/utf16_text.h"
#include "formats/shared/xml/xml_utf8.h"
#include "model/cells/store_builder.h"
#include "model/sheet.h"

namespace calvix::xlsx {

namespace {

using namespace std::string_view_literals;

bool starts_with(std::string_view bytes, std::string_view prefix) noexcept {
    return bytes.substr(0, prefix.size()) == prefix;
}

// How a byte from 0x80 weighs in the choice between Windows-1252 and -1256.
enum class ByteClass : std::uint8_t {
    Neutral,       // the same character in both, or a direction mark there
    SharedLetter,  // à â ç è é ê ë î ï ô ù û ü in both
    Differing,     // another character in each, not an Arabic letter
    ArabicLetter,  // an Arabic letter or punctuation in Windows-1256
};

constexpr std::array<ByteClass, 128> byte_classes() {
    std::array<ByteClass, 128> classes{};
    for (auto& c : classes) c = ByteClass::ArabicLetter;
    const auto set = [&](unsigned from, unsigned to, ByteClass c) {
        for (unsigned b = from; b <= to; ++b) classes[b - 0x80] = c;
    };
    constexpr ByteClass N = ByteClass::Neutral;
    set(0x80, 0x80, N), set(0x82, 0x89, N), set(0x8B, 0x8C, N), set(0x91, 0x97, N);
    set(0x99, 0x99, N), set(0x9B, 0x9C, N), set(0xA0, 0xA0, N), set(0xA2, 0xA9, N);
    set(0xAB, 0xB9, N), set(0xBB, 0xBE, N), set(0xD7, 0xD7, N), set(0xF7, 0xF7, N);
    // Direction marks of Windows-1256 count nowhere either.
    set(0x9D, 0x9E, N), set(0xFD, 0xFE, N);
    constexpr ByteClass S = ByteClass::SharedLetter;
    set(0xE0, 0xE0, S), set(0xE2, 0xE2, S), set(0xE7, 0xEB, S), set(0xEE, 0xEF, S);
    set(0xF4, 0xF4, S), set(0xF9, 0xF9, S), set(0xFB, 0xFC, S);
    // Tatweel and the vowel marks differ but are no letters.
    constexpr ByteClass D = ByteClass::Differing;
    set(0xDC, 0xDC, D), set(0xF0, 0xF3, D), set(0xF5, 0xF6, D), set(0xF8, 0xF8, D);
    set(0xFA, 0xFA, D);
    return classes;
}

constexpr std::array<ByteClass, 128> kByteClasses = byte_classes();

bool ascii_letter(unsigned char b) noexcept {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The characters of decoded (well-formed UTF-8) text one at a time, with
// the byte range of each.
struct CharCursor {
    std::string_view text;
    std::size_t pos = 0;

    bool done() const noexcept { return pos >= text.size(); }
    // The next character; `pos` moves past it.
    char32_t next() noexcept {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            ++pos;
            return b;
        }
        return next_code_point(text, pos);
    }
};

// The state of one field while the text is split.
enum class FieldMode : std::uint8_t { Plain, Quoted, Closed };

}  // namespace

bool looks_like_windows_1256(std::string_view bytes) noexcept {
    std::uint64_t mixed = 0, differing = 0, arabic = 0, touching = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) continue;
        const int prev = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : -1;
        const int next = i + 1 < n ? static_cast<unsigned char>(bytes[i + 1]) : -1;
        const ByteClass c = kByteClasses[b - 0x80];
        if (c == ByteClass::Neutral) continue;
        if (c == ByteClass::SharedLetter) {
            if (prev >= 0x80 || next >= 0x80) ++mixed;
            continue;
        }
        // Ordinal indicators after a number (1ª, 2º).
        if ((b == 0xAA || b == 0xBA) && prev >= '0' && prev <= '9') continue;
        ++differing;
        if (c != ByteClass::ArabicLetter) continue;
        ++arabic;
        if ((prev >= 0 && ascii_letter(static_cast<unsigned char>(prev))) ||
            (next >= 0 && ascii_letter(static_cast<unsigned char>(next))))
            ++touching;
    }
    return arabic >= 2 && 10 * arabic >= 9 * differing && 10 * touching <= 3 * arabic &&
           20 * mixed <= arabic;
}

std::string decode_delimited_bytes(std::string_view bytes) {
    std::string text;
    const WideTextEncoding wide = detect_wide_text_encoding(bytes);
    const std::string_view body = bytes.substr(wide.mark_bytes);
    if (starts_with(bytes, "\xEF\xBB\xBF"sv)) {
        append_lossy_utf8(text, bytes.substr(3));
    } else if (wide.encoding == WideEncoding::Utf32Le || wide.encoding == WideEncoding::Utf32Be) {
        decode_utf32_lossy(body, wide.encoding == WideEncoding::Utf32Le, text);
    } else if (wide.encoding != WideEncoding::None) {
        text.reserve(body.size() / 2 * 3);
        decode_utf16_lossy(body, wide.encoding == WideEncoding::Utf16Le, text);
    } else if (is_well_formed_utf8(bytes)) {
        text.assign(bytes);
    } else {
        text = decode_single_byte(bytes, looks_like_windows_1256(bytes));
    }
    return text;
}

char32_t detect_delimiter(std::string_view text, char32_t quote) noexcept {
    constexpr std::array<char32_t, 3> kCandidates{U',', U';', U'\t'};
    char32_t best = U',';
    std::uint64_t best_min = 0, best_total = 0;
    for (const char32_t candidate : kCandidates) {
        CharCursor cursor{text};
        std::size_t chars = 0, lines = 0;
        std::uint64_t min = 0, total = 0, count = 0;
        bool inside = false, content = false;
        const auto record = [&] {
            if (content) {
                min = lines == 0 ? count : std::min(min, count);
                total += count;
                ++lines;
            }
            count = 0;
            content = false;
        };
        while (!cursor.done() && chars < kDelimiterSampleChars && lines < kDelimiterSampleLines) {
            const char32_t c = cursor.next();
            ++chars;
            if (c == quote) inside = !inside;
            if (c == U'\n' && !inside) {
                record();
                continue;
            }
            if (c != U'\r') content = true;
            if (c == candidate && !inside) ++count;
        }
        if (lines < kDelimiterSampleLines) record();
        if (lines == 0) continue;
        if (min != 0 && (min > best_min || (min == best_min && total > best_total))) {
            best = candidate;
            best_min = min;
            best_total = total;
        }
    }
    return best;
}

namespace {

// Turns finished records into the cells of the one sheet.
class CellBuilder {
  public:
    CellBuilder(model::StyleTable& styles, const DelimitedTextOptions& options, const Clock& clock,
                const DelimitedTextLimits& limits)
        : styles_(styles), options_(options), clock_(clock), limits_(limits) {}

    // Stores field `col` of row `row`; false past the cell budget. Fields
    // come in row-major order.
    bool add(std::uint32_t row, std::uint32_t col, std::string_view field) {
        if (field.empty()) return true;
        if (++stored_ > limits_.max_cells) return false;
        const std::string_view kept = within_cell_text_limit(field);
        cut_ = cut_ || kept.size() < field.size();
        field = kept;
        if (!options_.convert_values) {
            store_.add(row, col, model::Cell{texts_.text(field), {}, 0});
        } else {
            add_typed(row, col, field);
        }
        return true;
    }

    // Readies what storing `field` next will look at.
    void prefetch(std::string_view field) const noexcept {
        if (!options_.convert_values) texts_.prefetch(within_cell_text_limit(field));
    }

    // Some field was longer than a cell holds and was cut.
    bool cut() const noexcept { return cut_; }

    // The store of the cells; the shared texts' counts are exact from here on.
    model::CellStore take() {
        texts_.forget();
        return store_.take();
    }

  private:
    void add_typed(std::uint32_t row, std::uint32_t col, std::string_view field) {
        CellInput input = parse_cell_input(field, options_.date_1904, clock_);
        model::Cell cell{std::move(input.value), {}, 0};
        if (input.format) cell.style = style_for(*input.format);
        store_.add(row, col, std::move(cell));
    }

    std::uint32_t style_for(std::string_view format) {
        const auto it = format_styles_.find(format);
        if (it != format_styles_.end()) return it->second;
        const std::uint32_t style = styles_.with_num_fmt_text(0, format);
        format_styles_.emplace(format, style);
        return style;
    }

    model::StyleTable& styles_;
    const DelimitedTextOptions& options_;
    const Clock& clock_;
    const DelimitedTextLimits& limits_;
    model::StoreBuilder store_;
    std::uint64_t stored_ = 0;
    bool cut_ = false;
    RecentTexts texts_;
    // The formats come from static storage, so views of them stay valid.
    std::unordered_map<std::string_view, std::uint32_t> format_styles_;
};

// The bytes that end a run copied whole outside quotes: line breaks, the
// delimiter and the quote, and every byte from 0x80 when either of those is
// not ASCII.
class SpecialBytes {
  public:
    SpecialBytes(char32_t delimiter, char32_t quote) noexcept
        : high_(delimiter >= 0x80 || quote >= 0x80) {
        const char ascii_delimiter = delimiter < 0x80 ? static_cast<char>(delimiter) : '\n';
        const char ascii_quote = quote < 0x80 ? static_cast<char>(quote) : '\n';
        table_['\n'] = table_['\r'] = true;
        table_[static_cast<unsigned char>(ascii_delimiter)] = true;
        table_[static_cast<unsigned char>(ascii_quote)] = true;
        if (high_)
            for (std::size_t b = 0x80; b < 256; ++b) table_[b] = true;
#ifdef __SSE2__
        line_feed_ = _mm_set1_epi8('\n');
        carriage_return_ = _mm_set1_epi8('\r');
        delimiter_ = _mm_set1_epi8(ascii_delimiter);
        quote_ = _mm_set1_epi8(ascii_quote);
#endif
    }

    // The first special byte from `pos` on, or the end of `text`.
    std::size_t next(std::string_view text, std::size_t pos) const noexcept {
        const std::size_t size = text.size();
#ifdef __SSE2__
        // Sixteen bytes at a time while as many are left.
        for (; pos + 16 <= size; pos += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
            const __m128i hits = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, line_feed_), _mm_cmpeq_epi8(v, carriage_return_)),
                _mm_or_si128(_mm_cmpeq_epi8(v, delimiter_), _mm_cmpeq_epi8(v, quote_)));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            if (high_) mask |= static_cast<unsigned>(_mm_movemask_epi8(v));
            if (mask != 0) return pos + static_cast<std::size_t>(std::countr_zero(mask));
        }
#endif
        while (pos < size && !table_[static_cast<unsigned char>(text[pos])]) ++pos;
        return pos;
    }

  private:
    bool high_;
    std::array<bool, 256> table_{};
#ifdef __SSE2__
    __m128i line_feed_, carriage_return_, delimiter_, quote_;
#endif
};

// True when anything but line breaks is left from `pos` on.
bool holds_more_than_line_breaks(std::string_view text, std::size_t pos) noexcept {
    return text.find_first_not_of("\r\n"sv, pos) != std::string_view::npos;
}

}  // namespace

calvix::Expected<DelimitedTextImport, XlsxError> import_delimited_text(
    std::string_view bytes, const DelimitedTextOptions& options, const Clock& clock,
    const DelimitedTextLimits& limits) {
    // Well-formed UTF-8 without a byte-order mark is read where it lies.
    std::string decoded;
    std::string_view text = bytes;
    if (starts_with(bytes, "\xEF\xBB\xBF"sv) ||
        detect_wide_text_encoding(bytes).encoding != WideEncoding::None ||
        !is_well_formed_utf8(bytes)) {
        decoded = decode_delimited_bytes(bytes);
        text = decoded;
    }
    const char32_t quote = options.quote == 0 ? U'"' : char32_t{options.quote};
    const char32_t delimiter =
        options.delimiter == 0 ? detect_delimiter(text, quote) : char32_t{options.delimiter};
    if (delimiter == quote)
        return std::unexpected(XlsxError::invalid("the delimiter and quote character must differ"));

    DelimitedTextImport result{model::Workbook::without_sheets(), {}};
    model::Workbook& book = result.workbook;
    CellBuilder cells(book.styles.write(), options, clock, limits);
    const auto too_large = [] {
        return std::unexpected(XlsxError::too_large("the text holds more than 100 million cells"));
    };

    // Characters that need a look: line breaks, the delimiter, the quote.
    // Others are copied as bytes; a character from U+0080 is decoded only
    // when the delimiter or the quote is one.
    const bool wide_specials = delimiter >= 0x80 || quote >= 0x80;
    const SpecialBytes special(delimiter, quote);
    const int ascii_delimiter = delimiter < 0x80 ? static_cast<int>(delimiter) : -1;
    std::string field;
    // Appends the bytes of `text` from `from` to the field in progress, up
    // to kMaxDelimitedFieldBytes: the cell keeps no more of it, so however long the
    // field, it is never held whole.
    const auto take = [&](std::size_t from, std::size_t count) {
        if (field.size() < kMaxDelimitedFieldBytes)
            field.append(text, from, std::min(count, kMaxDelimitedFieldBytes - field.size()));
    };
    // A field that lies whole in the text, unquoted and ended by the
    // delimiter, a line break or the end: read where it lies, never copied.
    // Most fields are such; `field` then stays empty.
    std::string_view in_place;
    FieldMode mode = FieldMode::Plain;
    bool quoted_once = false;
    std::uint32_t row = 0, col = 0;
    bool fields_dropped = false;
    bool rows_dropped = false;

    // Stores field `col` when inside the sheet's width, and moves on to the
    // next column.
    const auto store_field = [&](std::string_view bytes) -> bool {
        if (col < limits.max_fields) {
            if (!cells.add(row, col, bytes)) return false;
        } else if (!bytes.empty()) {
            fields_dropped = true;
        }
        ++col;
        return true;
    };
    // Ends the field in progress.
    const auto end_field = [&]() -> bool {
        if (!store_field(in_place.empty() ? std::string_view(field) : in_place)) return false;
        field.clear();
        in_place = {};
        mode = FieldMode::Plain;
        quoted_once = false;
        return true;
    };

    std::size_t pos = 0;
    std::size_t record_start = 0;
    const std::size_t size = text.size();
    // Ends the record at the line break before `pos` (CR LF is one break).
    const auto end_record = [&](bool carriage_return) -> bool {
        if (carriage_return && pos < size && text[pos] == '\n') ++pos;
        if (!end_field()) return false;
        ++row;
        col = 0;
        record_start = pos;
        return true;
    };
    while (pos < size) {
        if (row >= limits.max_rows) {
            rows_dropped = holds_more_than_line_breaks(text, record_start);
            break;
        }
        // Fields at their start that end at the delimiter or a line break
        // with no quote or special character before: each stored in one
        // step, the fields of a plain record one after another.
        if (mode == FieldMode::Plain && field.empty() && !quoted_once) {
            std::size_t end = special.next(text, pos);
            auto b = end < size ? static_cast<unsigned char>(text[end]) : 0;
            while (b == ascii_delimiter && end < size) {
                const std::string_view plain = text.substr(pos, end - pos);
                pos = end + 1;
                end = special.next(text, pos);
                b = end < size ? static_cast<unsigned char>(text[end]) : 0;
                // The next field's shared-text slot is fetched while this
                // field is stored (a slot is mostly out of the first cache).
                cells.prefetch(text.substr(pos, end - pos));
                if (!store_field(plain)) return too_large();
            }
            if (end == size) {
                in_place = text.substr(pos);
                pos = end;
                break;
            }
            if (b == '\n' || b == '\r') {
                in_place = text.substr(pos, end - pos);
                pos = end + 1;
                if (!end_record(b == '\r')) return too_large();
                continue;
            }
        }
        // Runs of ordinary characters go into the field in one piece.
        if (mode != FieldMode::Quoted) {
            const std::size_t end = special.next(text, pos);
            if (end > pos) {
                take(pos, end - pos);
                pos = end;
                continue;
            }
        } else if (quote < 0x80) {
            const std::size_t end = std::min(text.find(static_cast<char>(quote), pos), size);
            if (end > pos) {
                take(pos, end - pos);
                pos = end;
                continue;
            }
        }
        const std::size_t at = pos;
        char32_t c;
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            c = b;
            ++pos;
        } else if (wide_specials) {
            c = next_code_point(text, pos);
        } else {
            // A run of non-ASCII bytes cannot hold a special character.
            std::size_t end = pos + 1;
            while (end < size && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
            take(pos, end - pos);
            pos = end;
            continue;
        }
        if (mode == FieldMode::Quoted) {
            if (c != quote) {
                take(at, pos - at);
                continue;
            }
            // A doubled quote is one quote; any other quote closes.
            if (pos < size && static_cast<unsigned char>(text[pos]) == quote && quote < 0x80) {
                take(pos, 1);
                ++pos;
                continue;
            }
            if (quote >= 0x80 && pos < size) {
                std::size_t peek = pos;
                if (next_code_point(text, peek) == quote) {
                    take(pos, peek - pos);
                    pos = peek;
                    continue;
                }
            }
            mode = FieldMode::Closed;
            continue;
        }
        if (c == quote && mode == FieldMode::Plain && field.empty() && !quoted_once) {
            mode = FieldMode::Quoted;
            quoted_once = true;
            continue;
        }
        if (c == delimiter) {
            if (!end_field()) return too_large();
            continue;
        }
        if (c == U'\n' || c == U'\r') {
            if (!end_record(c == U'\r')) return too_large();
            continue;
        }
        take(at, pos - at);
    }
    // The last record, unless it would be one empty field never quoted (a
    // final line break makes no extra row).
    if (!rows_dropped && row < limits.max_rows &&
        (col > 0 || !field.empty() || !in_place.empty() || quoted_once ||
         mode != FieldMode::Plain)) {
        if (!end_field()) return too_large();
    }
    if (rows_dropped) push_import_note(result.notes, kRowsLeftOutNote);
    if (fields_dropped) push_import_note(result.notes, kFieldsLeftOutNote);
    if (cells.cut()) push_import_note(result.notes, kCellTextCutNote);

    model::Sheet sheet("Sheet1");
    sheet.replace_cells(cells.take());
    (void)book.add_sheet(model::SheetPtr::make(std::move(sheet)));
    book.date_system = options.date_1904 ? model::DateSystem::D1904 : model::DateSystem::D1900;
    book.csv_delimiter = static_cast<std::uint8_t>(delimiter);
    return result;
}

}  // namespace calvix::xlsx
