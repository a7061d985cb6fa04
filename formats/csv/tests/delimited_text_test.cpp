// formats/csv/tests/delimited_text_test.cpp — encodings, delimiter
// detection, quoting, typing and the bounds of delimited-text import.
#include "formats/csv/delimited_text.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "formats/xlsx/tests/long_text.h"
#include "model/sheet.h"

namespace calvix::xlsx {
namespace {

using namespace std::string_view_literals;
using Rows = std::vector<std::vector<std::string>>;

// The sheet's cells as rows of their input texts, "" where no cell is.
Rows grid(const model::Workbook& book) {
    Rows rows;
    const model::CellStore& cells = book.sheet(0).cells();
    const auto extent = cells.extent();
    if (!extent) return rows;
    for (std::uint32_t r = 0; r <= extent->end.row; ++r) {
        std::vector<std::string> row;
        for (std::uint32_t c = 0; c <= extent->end.col; ++c) {
            model::CellPtr cell = cells.get(r, c);
            row.push_back(cell ? cell->input_text() : "");
        }
        while (!row.empty() && row.back().empty()) row.pop_back();
        rows.push_back(std::move(row));
    }
    return rows;
}

DelimitedTextImport imported(std::string_view bytes, DelimitedTextOptions options = {},
                             const DelimitedTextLimits& limits = {}) {
    options.convert_values = false;
    const FixedClock clock(0.0);
    auto result = import_delimited_text(bytes, options, clock, limits);
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().display());
    return std::move(*result);
}

TEST(DetectDelimiter, TheCandidateOnEveryLineWithTheHighestMinimumThenTotal) {
    struct Case {
        std::string_view text;
        char32_t delimiter;
    };
    const Case cases[] = {
        {"a;b,c;d\ne;f;g,h\n", U';'},      // commas only inside some fields
        {"a,b,c;d;e\nf,g,h;i;j\n", U','},  // a tie: the earlier candidate wins
        {"a;b;c\nd,e\nf;g\n", U','},       // one line lacks the semicolon
        {"letters only", U','},
        {"a\tb\tc\n\r\nd\te\tf", U'\t'},   // a line of carriage returns is skipped
        {"\"a;b\",c\n\"d;e\",f\n", U','},  // inside quotes nothing counts
        {"", U','},
    };
    for (const Case& c : cases) EXPECT_EQ(detect_delimiter(c.text, U'"'), c.delimiter) << c.text;
}

TEST(DetectDelimiter, SamplesTwentyLines) {
    // Twenty lines with semicolons, then lines without: the sample ends first.
    std::string text;
    for (int i = 0; i < 20; ++i) text += "a;b\n";
    for (int i = 0; i < 5; ++i) text += "a,b,c\n";
    EXPECT_EQ(detect_delimiter(text, U'"'), U';');
    text = "x,y\n" + text;  // now the sample has a line without a semicolon
    EXPECT_EQ(detect_delimiter(text, U'"'), U',');
}

TEST(DelimitedText, DelimiterEqualToTheQuoteIsRefused) {
    DelimitedTextOptions options;
    options.quote = ',';
    const auto refused = import_delimited_text("a,b\nc,d\n", options);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), XlsxError::invalid("the delimiter and quote character must differ"));
    options.delimiter = '\t';
    EXPECT_EQ(grid(imported("a,b\nc,d\n", options).workbook), (Rows{{"a,b"}, {"c,d"}}));
}

TEST(DelimitedText, QuotingAndRecords) {
    struct Case {
        std::string_view text;
        Rows rows;
    };
    const Case cases[] = {
        {"a,\"b,c\",d", {{"a", "b,c", "d"}}},
        {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        {"a,b\"c\"", {{"a", "b\"c\""}}},
        {"\"ab\"cd,e", {{"abcd", "e"}}},
        {"\"ab\"c\"d", {{"abc\"d"}}},  // a quote after the closing one is literal
        {"x\r\ny\rz\n", {{"x"}, {"y"}, {"z"}}},
        {"x\n\ny", {{"x"}, {}, {"y"}}},
        {"x\n", {{"x"}}},
        {"\"line\nbreak\",b", {{"line\nbreak", "b"}}},
        {"\"open to the end,x\ny", {{"open to the end,x\ny"}}},
        {"a,,c\n,\n", {{"a", "", "c"}}},  // empty fields make no cell
    };
    for (const Case& c : cases) {
        DelimitedTextOptions options;
        options.delimiter = ',';
        EXPECT_EQ(grid(imported(c.text, options).workbook), c.rows) << c.text;
    }
}

using Fields = std::map<std::pair<std::uint32_t, std::uint32_t>, std::string>;

// The non-empty fields of `text` by the splitting rules, read one byte at a
// time (an ASCII delimiter and quote, so no other byte is special).
Fields fields_one_byte_at_a_time(std::string_view text, char delimiter, char quote) {
    Fields out;
    std::string field;
    enum class Mode { Plain, Quoted, Closed } mode = Mode::Plain;
    bool quoted_once = false;
    std::uint32_t row = 0, col = 0;
    const auto end_field = [&] {
        if (!field.empty()) out[{row, col}] = field;
        ++col;
        field.clear();
        mode = Mode::Plain;
        quoted_once = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (mode == Mode::Quoted) {
            if (c != quote) {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == quote) {
                field += quote;
                ++i;
            } else {
                mode = Mode::Closed;
            }
        } else if (c == quote && mode == Mode::Plain && field.empty() && !quoted_once) {
            mode = Mode::Quoted;
            quoted_once = true;
        } else if (c == delimiter) {
            end_field();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            end_field();
            ++row;
            col = 0;
        } else {
            field += c;
        }
    }
    if (col > 0 || !field.empty() || quoted_once || mode != Mode::Plain) end_field();
    return out;
}

Fields imported_fields(std::string_view text, char delimiter, char quote) {
    DelimitedTextOptions options;
    options.delimiter = static_cast<std::uint8_t>(delimiter);
    options.quote = static_cast<std::uint8_t>(quote);
    const DelimitedTextImport result = imported(text, options);
    Fields out;
    const model::CellStore& cells = result.workbook.sheet(0).cells();
    const auto extent = cells.extent();
    if (!extent) return out;
    for (std::uint32_t r = 0; r <= extent->end.row; ++r) {
        for (std::uint32_t c = 0; c <= extent->end.col; ++c) {
            if (model::CellPtr cell = cells.get(r, c))
                out[{r, c}] = std::string(cell->value.as_text());
        }
    }
    return out;
}

// Texts made of short and long runs, delimiters, quotes and line breaks in
// any order: the importer, which stores most fields where they lie and
// skips runs sixteen bytes at a time, splits them as the byte-at-a-time
// reading does.
TEST(DelimitedText, SplitsAsReadingOneByteAtATime) {
    const std::vector<std::string> pieces = {
        ",",
        ",",
        ";",
        "\"",
        "\"\"",
        "\n",
        "\r",
        "\r\n",
        "a",
        "bc",
        "def",
        "\xC3\xA9",
        "'",
        " ",
        "0123456789abcdef",
        "0123456789abcdefg",
        "0123456789abcdef0123456789abcdefXY",
    };
    std::mt19937 random(20261228);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
        const char delimiter = round % 3 == 2 ? ';' : ',';
        const char quote = round % 5 == 4 ? '\'' : '"';
        ASSERT_EQ(imported_fields(text, delimiter, quote),
                  fields_one_byte_at_a_time(text, delimiter, quote))
            << ::testing::PrintToString(text);
    }
}

TEST(DelimitedText, EncodingsDecodeToTheSameCells) {
    const std::string utf8 = "caf\xC3\xA9;\xD8\xB9\n";
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    const char16_t units[] = u"caf\u00E9;\u0639\n";
    for (const char16_t u : std::u16string_view(units)) {
        le += static_cast<char>(u & 0xFF), le += static_cast<char>(u >> 8);
        be += static_cast<char>(u >> 8), be += static_cast<char>(u & 0xFF);
    }
    const Rows expected{{"caf\xC3\xA9", "\xD8\xB9"}};
    EXPECT_EQ(grid(imported(utf8).workbook), expected);
    EXPECT_EQ(grid(imported("\xEF\xBB\xBF" + utf8).workbook), expected);
    EXPECT_EQ(grid(imported(le).workbook), expected);
    EXPECT_EQ(grid(imported(be + "\x00").workbook), expected);  // odd final byte
    // Invalid UTF-8 after a byte-order mark becomes U+FFFD.
    EXPECT_EQ(grid(imported("\xEF\xBB\xBF"
                            "a\xFF")
                       .workbook),
              (Rows{{"a\xEF\xBF\xBD"}}));
}

// The text in UTF-16 or UTF-32 of either byte order, with or without its
// byte-order mark.
std::string wide_bytes(std::u32string_view text, int unit_bytes, bool little_endian, bool mark) {
    std::u32string units;
    if (mark) units += U'\uFEFF';
    for (const char32_t c : text) {
        if (unit_bytes == 2 && c > 0xFFFF) {
            units += static_cast<char32_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char32_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += c;
        }
    }
    std::string out;
    for (const char32_t u : units)
        for (int k = 0; k < unit_bytes; ++k)
            out += static_cast<char>(u >> (8 * (little_endian ? k : unit_bytes - 1 - k)));
    return out;
}

TEST(DelimitedText, WideEncodingsAreToldFromTheirBytes) {
    // Semicolons, so the delimiter is found in the decoded text; a letter
    // past the first plane, so UTF-32 is not read as UTF-16 pairs.
    const std::u32string_view text = U"name;caf\u00E9\n\U0001F600;x\n";
    const Rows expected{{"name", "caf\xC3\xA9"}, {"\xF0\x9F\x98\x80", "x"}};
    struct Case {
        int unit_bytes;
        bool little_endian, mark;
    };
    const Case cases[] = {
        {4, true, true},                      // FF FE 00 00: UTF-32LE, not UTF-16LE with NULs
        {4, false, true},                     // 00 00 FE FF
        {4, true, false},                     // NULs in three bytes of four, not read as UTF-16
        {4, false, false}, {2, true, false},  // NULs in every odd byte
        {2, false, false},                    // NULs in every even byte
        {2, true, true},   {2, false, true},
    };
    for (const Case& c : cases) {
        const std::string bytes = wide_bytes(text, c.unit_bytes, c.little_endian, c.mark);
        const DelimitedTextImport import = imported(bytes);
        EXPECT_EQ(grid(import.workbook), expected) << ::testing::PrintToString(bytes);
        EXPECT_EQ(import.workbook.csv_delimiter, ';');
    }
}

TEST(DelimitedText, UnmarkedUtf16NeedsMostlyAsciiUnitsAndNoNulUnit) {
    struct Case {
        std::string_view bytes;
        std::string_view first_cell;
    };
    const Case cases[] = {
        {"a\0b\0"sv, "ab"},  // one field of two letters
        {"\0a\0b"sv, "ab"},
        // A NUL unit is no text: the bytes are read as they are.
        {"a\0\0\0b\0"sv, "a\0\0\0b\0"sv},
        // Half the units ASCII is not more than half.
        {"a\0\xE9\x4E"sv, "a\0\xC3\xA9N"sv},
    };
    for (const Case& c : cases) {
        const Rows rows = grid(imported(c.bytes).workbook);
        ASSERT_FALSE(rows.empty()) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(rows[0][0], c.first_cell) << ::testing::PrintToString(c.bytes);
    }
}

TEST(DelimitedText, CodePageChoice) {
    struct Case {
        std::string_view bytes;
        std::string_view first_cell;
    };
    const Case cases[] = {
        {"caf\xE9", "caf\xC3\xA9"},  // Windows-1252
        // Arabic words in Windows-1256 separated by spaces.
        {"\xC7\xE1\xD3\xE1\xC7\xE3 \xDA\xE1\xED\xDF\xE3",
         "\xD8\xA7\xD9\x84\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 "
         "\xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85"},
        // Two Arabic-letter bytes each touching an ASCII letter stay 1252.
        {"a\xC7 b\xD3", "a\xC3\x87 b\xC3\x93"},
        // An ordinal indicator after a digit counts nowhere.
        {"1\xAA \xC7\xE1 \xD3\xE1", "1\xDA\xBE \xD8\xA7\xD9\x84 \xD8\xB3\xD9\x84"},
    };
    for (const Case& c : cases) {
        const Rows rows = grid(imported(c.bytes).workbook);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0][0], c.first_cell);
    }
}

TEST(DelimitedText, TypedFieldsWithTheirFormats) {
    const FixedClock clock(0.0);
    DelimitedTextOptions options;
    const auto typed = import_delimited_text("1,TRUE,2024-01-31,12%,=A1+1,12%", options, clock);
    ASSERT_TRUE(typed.has_value());
    const model::Workbook& book = typed->workbook;
    const model::CellStore& cells = book.sheet(0).cells();
    EXPECT_TRUE(cells.get(0, 0)->value.eq(Value::number(1)));
    EXPECT_TRUE(cells.get(0, 1)->value.eq(Value::boolean(true)));
    EXPECT_TRUE(cells.get(0, 2)->value.eq(Value::number(45322)));
    EXPECT_NE(cells.get(0, 2)->style, 0u);
    EXPECT_TRUE(cells.get(0, 3)->value.eq(Value::number(0.12)));
    EXPECT_EQ(book.styles->get(cells.get(0, 3)->style).num_fmt.view(), "0%");
    // A field starting "=" is text, never a formula.
    EXPECT_TRUE(cells.get(0, 4)->value.eq(Value::text_from_str("=A1+1")));
    EXPECT_FALSE(cells.get(0, 4)->has_formula());
    // One style per format text.
    EXPECT_EQ(cells.get(0, 5)->style, cells.get(0, 3)->style);

    options.convert_values = false;
    const auto text = import_delimited_text("1,TRUE,2024-01-31,12%", options, clock);
    ASSERT_TRUE(text.has_value());
    for (std::uint32_t c = 0; c < 4; ++c) {
        EXPECT_TRUE(text->workbook.sheet(0).cells().get(0, c)->value.is_text());
        EXPECT_EQ(text->workbook.sheet(0).cells().get(0, c)->style, 0u);
    }
}

TEST(DelimitedText, DatesWithoutAYearTakeTheInjectedClock) {
    // 2030-06-15 00:00, local civil time.
    const FixedClock clock(1907712000000.0);
    const auto typed = import_delimited_text("5-Jan", {}, clock);
    ASSERT_TRUE(typed.has_value());
    EXPECT_TRUE(typed->workbook.sheet(0).cells().get(0, 0)->value.eq(Value::number(47488)));
}

TEST(DelimitedText, WorkbookSettings) {
    DelimitedTextOptions options;
    options.date_1904 = true;
    const DelimitedTextImport result = imported("a;b\nc;d\n", options);
    EXPECT_EQ(result.workbook.sheets.size(), 1u);
    EXPECT_EQ(result.workbook.sheet(0).name, "Sheet1");
    EXPECT_EQ(result.workbook.csv_delimiter, std::optional<std::uint8_t>(';'));
    EXPECT_EQ(result.workbook.date_system, model::DateSystem::D1904);
    EXPECT_TRUE(result.notes.empty());
}

TEST(DelimitedText, HighDelimiterAndQuoteAreCharacters) {
    // 0xA7 stands for U+00A7, written in UTF-8 as C2 A7.
    DelimitedTextOptions options;
    options.delimiter = 0xA7;
    options.quote = 0xB4;
    EXPECT_EQ(grid(imported("a\xC2\xA7\xC2\xB4x\xC2\xA7y\xC2\xB4\xC2\xB4\xC2\xB4\xC2\xA7\xC3\xA9",
                            options)
                       .workbook),
              (Rows{{"a", "x\xC2\xA7y\xC2\xB4", "\xC3\xA9"}}));
}

TEST(DelimitedText, RowsPastTheLimitAreLeftOutWithANote) {
    DelimitedTextLimits limits;
    limits.max_rows = 3;
    const DelimitedTextImport exact = imported("1\n2\n3\n\n", {}, limits);
    EXPECT_EQ(grid(exact.workbook).size(), 3u);
    EXPECT_TRUE(exact.notes.empty());
    const DelimitedTextImport over = imported("1\n2\n3\n4\n5\n", {}, limits);
    EXPECT_EQ(grid(over.workbook), (Rows{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(over.notes, (ImportNotes{std::string(kRowsLeftOutNote)}));
    EXPECT_EQ(kRowsLeftOutNote,
              "Only the first 1,048,576 rows were imported; the rest of the file was left out.");
}

TEST(DelimitedText, FieldsPastTheLimitAreLeftOutWithANote) {
    DelimitedTextLimits limits;
    limits.max_fields = 2;
    const DelimitedTextImport trailing = imported("a,b,\nc,d\n", {}, limits);
    EXPECT_TRUE(trailing.notes.empty());  // only an empty field went
    const DelimitedTextImport over = imported("a,b,c,d\ne,f\n", {}, limits);
    EXPECT_EQ(grid(over.workbook), (Rows{{"a", "b"}, {"e", "f"}}));
    EXPECT_EQ(over.notes, (ImportNotes{std::string(kFieldsLeftOutNote)}));
    EXPECT_EQ(kFieldsLeftOutNote,
              "Some rows have more than 16,384 fields; the fields past the 16,384th were left "
              "out.");
}

TEST(DelimitedText, SheetWidthIsKeptAtItsFullBound) {
    std::string line;
    for (int i = 0; i < 20000; ++i) line += "x,";
    const DelimitedTextImport result = imported(line);
    EXPECT_EQ(result.workbook.sheet(0).cells().len(), 16384u);
    EXPECT_EQ(result.notes.size(), 1u);
}

TEST(DelimitedText, MoreCellsThanTheBudgetIsTooLarge) {
    DelimitedTextLimits limits;
    limits.max_cells = 4;
    EXPECT_TRUE(import_delimited_text("1,2\n3,4\n,,\n", {}, system_clock(), limits).has_value());
    const auto refused = import_delimited_text("1,2\n3,4\n5\n", {}, system_clock(), limits);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), XlsxError::too_large("the text holds more than 100 million cells"));
}

// Many rows over many bands, with texts that repeat (shared between cells)
// beside texts that never do, some rows skipped and some ending early: every
// cell must hold its own text, typed or not.
TEST(DelimitedText, LongFilesKeepEveryCell) {
    std::string text;
    Rows expected;
    for (int r = 0; r < 20000; ++r) {
        if (r % 97 == 0) {
            text += "\n";
            expected.push_back({});
            continue;
        }
        const std::string code = "code" + std::to_string(r % 37);
        const std::string unique = "u" + std::to_string(r * 7919);
        const std::string flag = r % 2 ? "yes" : "no";
        if (r % 5 == 0) {
            text += code + "\n";
            expected.push_back({code});
        } else {
            text += code + "," + unique + ",\"" + flag + "\"\n";
            expected.push_back({code, unique, flag});
        }
    }
    while (!expected.empty() && expected.back().empty()) expected.pop_back();
    for (const bool typed : {false, true}) {
        DelimitedTextOptions options;
        options.delimiter = ',';
        options.convert_values = typed;
        const FixedClock clock(0.0);
        auto result = import_delimited_text(text, options, clock);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(grid(result->workbook), expected) << typed;
    }
}

// Every text cell's count is the number of cells holding its storage once
// the import is done: nothing made on the way (shared texts handed out in
// batches, blocks of texts) is left counted.
TEST(DelimitedText, SharedTextsAreCountedExactly) {
    std::string text;
    const std::string long_text(80, 'L');
    for (int r = 0; r < 6000; ++r) {
        text += "code" + std::to_string(r % 37) + ",u" + std::to_string(r * 7919) + ",\"" +
                (r % 2 ? "yes" : "no") + "\"," + long_text + std::to_string(r % 3) + ",x\n";
    }
    const DelimitedTextImport result = imported(text);
    const model::CellStore& cells = result.workbook.sheet(0).cells();
    // A count stands for every text of a block: it is the number of cells
    // holding one of them.
    std::map<std::uintptr_t, std::uint32_t> holders;
    std::map<const char*, std::uint32_t> sharing;
    for (std::uint32_t r = 0; r < 6000; ++r) {
        for (std::uint32_t c = 0; c < 5; ++c) {
            model::CellPtr cell = cells.get(r, c);
            ASSERT_TRUE(cell && cell->value.is_text()) << r << "," << c;
            ++holders[cell->value.count_id()];
            ++sharing[cell->value.as_text().data()];
        }
    }
    // "x" is one shared text from its second meeting on.
    EXPECT_EQ(sharing[cells.get(1, 4)->value.as_text().data()], 5999u);
    for (std::uint32_t r = 0; r < 6000; ++r) {
        for (std::uint32_t c = 0; c < 5; ++c) {
            const Value& value = cells.get(r, c)->value;
            ASSERT_EQ(value.use_count(), holders[value.count_id()]) << r << "," << c;
        }
    }
}

// A field far longer than a cell keeps, plain (read where it lies) or quoted
// (gathered piece by piece), as text or typed: the cell keeps its first
// characters and the import says so once; the fields around it are whole.
TEST(DelimitedText, ALongFieldIsCutToTheCellsLimitWithANote) {
    struct Case {
        std::uint64_t bytes;
        bool quoted;
        bool typed;
    };
    const Case cases[] = {
        {1'000'000, false, false}, {1'000'000, true, true},     {64'000'000, true, false},
        {64'000'000, false, true}, {600'000'000, false, false}, {600'000'000, true, false},
    };
    const std::string kept = testing::long_text_kept();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.bytes << (c.quoted ? " quoted" : "") << (c.typed ? " typed" : ""));
        std::string bytes;
        bytes.reserve(c.bytes + 16);
        bytes += "x,";
        if (c.quoted) bytes += '"';
        testing::append_long_text(bytes, c.bytes);
        if (c.quoted) bytes += '"';
        bytes += ",y\nz";
        DelimitedTextOptions options;
        options.delimiter = ',';
        options.convert_values = c.typed;
        const FixedClock clock(0.0);
        auto result = import_delimited_text(bytes, options, clock);
        bytes = {};
        ASSERT_TRUE(result) << result.error().display();
        const model::Sheet& sheet = result->workbook.sheet(0);
        EXPECT_EQ(sheet.value_at(0, 1).as_text(), kept);
        EXPECT_EQ(sheet.value_at(0, 0).as_text(), "x");
        EXPECT_EQ(sheet.value_at(0, 2).as_text(), "y");
        EXPECT_EQ(sheet.value_at(1, 0).as_text(), "z");
        EXPECT_EQ(result->notes, (ImportNotes{std::string(kCellTextCutNote)}));
    }
}

}  // namespace
}  // namespace calvix::xlsx
