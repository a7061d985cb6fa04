// The CSV and TSV writer: layout from A1, number text, quoting and the size
// limit.
#include "engine/files/delimited_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/display/cell_text.h"
#include "engine/files/tests/sheet_book.h"

namespace calvix::engine {
namespace {

struct DelimitedWriterBook : SheetBook {
    std::string csv(std::uint8_t delimiter = 0, std::size_t limit = kDelimitedLimit) {
        auto out = write_delimited_text(wb.sheet(0), delimiter, limit, wb);
        EXPECT_TRUE(out.has_value()) << (out ? "" : out.error().text);
        return out ? *out : std::string();
    }
};

TEST(DelimitedWriter, StartsAtA1AndPadsEveryRow) {
    DelimitedWriterBook b;
    b.put(2, 2, Value::number(5));
    EXPECT_EQ(b.csv(), ",,\r\n,,\r\n,,5\r\n");
}

TEST(DelimitedWriter, EmptySheetGivesNothing) {
    DelimitedWriterBook b;
    EXPECT_EQ(b.csv(), "");
}

TEST(DelimitedWriter, SparseRowsAndGaps) {
    DelimitedWriterBook b;
    b.text(0, 1, "b");
    b.put(3, 0, Value::number(1));
    b.put(3, 3, Value::number(2));
    b.put(5, 2, Value::boolean(true));
    EXPECT_EQ(b.csv(), ",b,,\r\n,,,\r\n,,,\r\n1,,,2\r\n,,,\r\n,,TRUE,\r\n");
}

TEST(DelimitedWriter, GeneralNumbersAtFullPrecisionOthersAsDisplayed) {
    DelimitedWriterBook b;
    const std::uint32_t two = b.format("0.00");
    const std::uint32_t general_lower = b.format("general");
    b.put(0, 0, Value::number(0.1 + 0.2));
    b.put(0, 1, Value::number(0.1 + 0.2), two);
    b.put(0, 2, Value::number(1e21));
    b.put(0, 3, Value::number(1e-7));
    b.put(0, 4, Value::number(-42));
    b.put(0, 5, Value::number(123456789012.5), general_lower);
    EXPECT_EQ(b.csv(),
              "0.30000000000000004,0.30,1000000000000000000000,0.0000001,-42,123456789012.5\r\n");
}

TEST(DelimitedWriter, QuotingRules) {
    struct Case {
        std::string_view text;
        std::uint8_t delimiter;
        std::string_view line;
    };
    const Case cases[] = {
        {"a,\"b\"", 0, "\"a,\"\"b\"\"\"\r\n"},
        {"two\nlines", 0, "\"two\nlines\"\r\n"},
        {"cr\rhere", 0, "\"cr\rhere\"\r\n"},
        {"1,5", ';', "1,5\r\n"},
        {"x;y", ';', "\"x;y\"\r\n"},
        {" padded ", 0, " padded \r\n"},
        {"=SUM(A1)", 0, "=SUM(A1)\r\n"},  // formula-like text stays raw
        {"+1", 0, "+1\r\n"},
        {"@x", 0, "@x\r\n"},
        {"a\tb", 9, "\"a\tb\"\r\n"},
        {"\xC2\xA7 sign", 167, "\"\xC2\xA7 sign\"\r\n"},
    };
    for (const Case& c : cases) {
        DelimitedWriterBook b;
        b.text(0, 0, c.text);
        EXPECT_EQ(b.csv(c.delimiter), c.line) << c.text;
    }
}

TEST(DelimitedWriter, NumberHoldingTheDelimiterIsQuoted) {
    DelimitedWriterBook b;
    b.put(0, 0, Value::number(1.5));
    b.put(0, 1, Value::number(-2));
    EXPECT_EQ(b.csv('.'), "\"1.5\".-2\r\n");
    EXPECT_EQ(b.csv('-'), "1.5-\"-2\"\r\n");
    EXPECT_EQ(b.csv('5'), "\"1.5\"5-2\r\n");
    // A number field that would pass the limit is refused, not cut.
    auto over = write_delimited_text(b.wb.sheet(0), 0, 5, b.wb);
    ASSERT_FALSE(over);
    EXPECT_NE(over.error().text.find("stopped at row 1"), std::string::npos);
}

TEST(DelimitedWriter, TwoByteDelimiterBetweenFields) {
    DelimitedWriterBook b;
    b.put(0, 0, Value::number(1));
    b.put(0, 2, Value::number(3));
    EXPECT_EQ(b.csv(167),
              "1\xC2\xA7\xC2\xA7"
              "3\r\n");
}

TEST(DelimitedWriter, SpilledValuesAndFormulaResults) {
    DelimitedWriterBook b;
    b.sheet().spill_values.write()[CellRef{0, 1}] = Value::number(7);
    b.sheet().spill_values.write()[CellRef{1, 0}] = Value::text_from_str("s");
    b.sheet().spill_ranges.write()[RangeRef{{0, 0}, {1, 1}}] = CellRef{0, 0};
    b.put(0, 0, Value::number(1));
    EXPECT_EQ(b.csv(), "1,7\r\ns,\r\n");
}

TEST(DelimitedWriter, TextThroughGeneralMatchesDisplay) {
    DelimitedWriterBook b;
    b.text(0, 0, "plain");
    b.put(0, 1, Value::error(ErrorKind::Div0));
    const std::string out = b.csv();
    EXPECT_EQ(out, cell_display_text(b.wb, b.wb.sheet(0), 0, 0) + "," +
                       cell_display_text(b.wb, b.wb.sheet(0), 0, 1) + "\r\n");
}

TEST(DelimitedWriter, MinimumSizeRefusedBeforeReading) {
    DelimitedWriterBook b;
    b.put(1048575, 16383, Value::number(1));
    auto out = write_delimited_text(b.wb.sheet(0), 0, kDelimitedLimit, b.wb);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().text,
              "the CSV would be at least 16385 MiB (1048576 rows by 16384 columns), over the "
              "limit of 512 MiB; export a smaller range");
    auto shown = sheet_to_delimited(b.wb, b.wb.sheet(0), 0);
    ASSERT_FALSE(shown);
    EXPECT_TRUE(shown.error().starts_with("the file is too large: the CSV would be at least"));
}

TEST(DelimitedWriter, LimitIsInclusiveAndNamesTheRow) {
    DelimitedWriterBook b;
    b.text(0, 0, "abc");
    b.text(1, 0, "defgh");
    // "abc\r\n" is 5 bytes, "defgh\r\n" 7: 12 in all.
    auto exact = write_delimited_text(b.wb.sheet(0), 0, 12, b.wb);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), 12u);
    auto over = write_delimited_text(b.wb.sheet(0), 0, 11, b.wb);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().text,
              "the CSV would be more than 0 MiB (stopped at row 2), over the limit of 0 MiB; "
              "export a smaller range");
}

// Texts that are looked at sixteen and eight bytes at a time: a byte that
// asks for quotes at any place of a text of any length quotes it, with its
// quotes written twice; a text of none of them, of bytes next to them in
// value, stays as it is.
TEST(DelimitedWriter, QuotesFoundAtEveryPlaceOfLongTexts) {
    for (const std::uint8_t delimiter : {std::uint8_t{0}, std::uint8_t{';'}}) {
        const char delim = delimiter == 0 ? ',' : ';';
        for (std::size_t size = 1; size <= 41; ++size) {
            DelimitedWriterBook plain;
            std::string text;
            for (std::size_t i = 0; i < size; ++i) text += "!#\x0B\x0C\x0E+-:<\xC3\xA9"[i % 11];
            plain.text(0, 0, text);
            EXPECT_EQ(plain.csv(delimiter), text + "\r\n") << size;
            for (std::size_t at = 0; at < size; ++at) {
                for (const char special : {'"', '\n', '\r', delim}) {
                    DelimitedWriterBook b;
                    std::string with(size, 'a');
                    with[at] = special;
                    b.text(0, 0, with);
                    std::string want = "\"";
                    for (const char c : with)
                        want += c == '"' ? std::string("\"\"") : std::string(1, c);
                    EXPECT_EQ(b.csv(delimiter), want + "\"\r\n") << size << " " << at;
                }
            }
        }
    }
}

// Long texts written on one thread are handed on about a megabyte at a time,
// never held whole; joined, the pieces are the one text, and a limit met in
// a later piece refuses at the same row as the slices on threads do.
TEST(DelimitedWriter, OneThreadHandsOnItsTextAPieceAtATime) {
    DelimitedWriterBook b;
    const std::string sentence(300, 'w');
    for (std::uint32_t row = 0; row < 12'000; ++row)
        b.put(row, row % 3, Value::text_from_str(sentence + std::to_string(row)));
    std::vector<std::string> pieces;
    const auto keep = [&](std::string&& piece) { pieces.push_back(std::move(piece)); };
    ASSERT_TRUE(write_delimited_pieces(b.wb.sheet(0), 0, kDelimitedLimit, b.wb, keep, 1));
    ASSERT_GE(pieces.size(), 3u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LT(piece.size(), (std::size_t{3} << 20) / 2);
        EXPECT_TRUE(piece.ends_with("\r\n"));
        joined += piece;
    }
    auto sliced = write_delimited_text(b.wb.sheet(0), 0, kDelimitedLimit, b.wb, 3);
    ASSERT_TRUE(sliced);
    EXPECT_TRUE(joined == *sliced);
    const std::size_t limit = joined.size() - 100;
    auto refused = write_delimited_pieces(b.wb.sheet(0), 0, limit, b.wb, keep, 1);
    auto refused_sliced = write_delimited_text(b.wb.sheet(0), 0, limit, b.wb, 3);
    ASSERT_FALSE(refused);
    ASSERT_FALSE(refused_sliced);
    EXPECT_EQ(refused.error().text, refused_sliced.error().text);
    EXPECT_NE(refused.error().text.find("(stopped at row 12000)"), std::string::npos);
}

// Slices of long texts are cut by the bytes their rows take, not by their
// count of cells: each is about the slice size asked for, so the few held
// at once stay a few of those, and joined they are the one pass's text.
TEST(DelimitedWriter, SlicesOfLongTextsKeepToTheirSize) {
    DelimitedWriterBook b;
    const std::string sentence(400, 'w');
    for (std::uint32_t row = 0; row < 20'000; ++row)
        b.put(row, 0, Value::text_from_str(sentence + std::to_string(row)));
    constexpr std::uint64_t kSlice = std::uint64_t{512} << 10;
    std::vector<std::string> pieces;
    const auto keep = [&](std::string&& piece) { pieces.push_back(std::move(piece)); };
    ASSERT_TRUE(write_delimited_pieces(b.wb.sheet(0), 0, kDelimitedLimit, b.wb, keep, 2, kSlice));
    ASSERT_GE(pieces.size(), 10u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), kSlice * 5 / 4);
        joined += piece;
    }
    auto one = write_delimited_text(b.wb.sheet(0), 0, kDelimitedLimit, b.wb, 1);
    ASSERT_TRUE(one);
    EXPECT_TRUE(joined == *one);
}

// Rows of texts so long that a few of them fill a slice are cut a few rows
// a slice, as their sampled size says, never by a floor of many rows: a
// slice of them stays about the size asked for, and the pieces are the one
// pass's bytes.
TEST(DelimitedWriter, SlicesOfVeryLongTextsAreAFewRowsEach) {
    DelimitedWriterBook b;
    const Value text = Value::text_from_str(std::string(4000, 'w'));  // shared by every row
    constexpr std::uint32_t kRows = 20'000;
    for (std::uint32_t row = 0; row < kRows; ++row) {
        b.put(row, 0, text);
        b.put(row, 1, Value::number(row));
    }
    constexpr std::uint64_t kSlice = std::uint64_t{64} << 10;
    const auto digest = [](std::uint64_t& hash, std::string_view piece) {
        for (const char c : piece) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    };
    std::uint64_t sliced = 14695981039346656037u;
    std::size_t pieces = 0;
    std::size_t largest = 0;
    ASSERT_TRUE(write_delimited_pieces(
        b.wb.sheet(0), 0, kDelimitedLimit, b.wb,
        [&](std::string&& piece) {
            ++pieces;
            largest = std::max(largest, piece.size());
            digest(sliced, piece);
        },
        4, kSlice));
    EXPECT_LE(largest, kSlice * 5 / 4);
    EXPECT_GE(pieces, std::size_t{kRows} * 4000 / kSlice);
    std::uint64_t one = 14695981039346656037u;
    ASSERT_TRUE(write_delimited_pieces(
        b.wb.sheet(0), 0, kDelimitedLimit, b.wb, [&](std::string&& piece) { digest(one, piece); },
        1));
    EXPECT_EQ(sliced, one);
}

// A sheet large enough to be written in slices on several threads: gaps,
// blank rows, quoted texts, formats and spilled values across the slice
// edges come out as the one pass writes them, and so does a refusal.
TEST(DelimitedWriter, SlicesOnThreadsGiveTheOnePassBytes) {
    DelimitedWriterBook b;
    const std::uint32_t two = b.format("0.00");
    const std::uint32_t date = b.format("d-mmm-yy");
    for (std::uint32_t row = 0; row < 12'000; ++row) {
        if (row % 1'000 == 999) continue;  // blank rows, one at many slice edges
        for (std::uint32_t col = 0; col < 8; ++col) {
            if ((row + col) % 7 == 3) continue;
            switch ((row * 8 + col) % 5) {
                case 0:
                    b.put(row, col, Value::number(row * 0.5 - col), two);
                    break;
                case 1:
                    b.text(row, col, row % 3 ? "a, \"b\"" : "line\nbreak");
                    break;
                case 2:
                    b.put(row, col, Value::number(40'000 + row), date);
                    break;
                case 3:
                    b.put(row, col, Value::boolean(row % 2 == 0));
                    break;
                default:
                    b.put(row, col, Value::number(1.0 / (row + 1)));
            }
        }
    }
    for (const std::uint32_t row : {0u, 511u, 512u, 5'000u, 11'999u})
        b.sheet().spill_values.write()[CellRef{row, 9}] = Value::number(row);

    auto one = write_delimited_text(b.wb.sheet(0), 0, kDelimitedLimit, b.wb, 1);
    ASSERT_TRUE(one);
    for (const unsigned threads : {2u, 3u, 8u}) {
        auto sliced = write_delimited_text(b.wb.sheet(0), 0, kDelimitedLimit, b.wb, threads);
        ASSERT_TRUE(sliced) << threads;
        EXPECT_TRUE(*sliced == *one) << threads << " threads";
    }
    // Small slices, made and handed on in several waves: in order, the same
    // bytes; and a refusal found in a later wave is the one pass's.
    std::vector<std::string> pieces;
    const auto keep = [&](std::string&& piece) { pieces.push_back(std::move(piece)); };
    ASSERT_TRUE(write_delimited_pieces(b.wb.sheet(0), 0, kDelimitedLimit, b.wb, keep, 2, 4096));
    EXPECT_GT(pieces.size(), 8u);  // more slices than one wave of two threads holds
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_TRUE(joined == *one);
    for (const std::size_t limit : {one->size() - 1, one->size() / 3}) {
        pieces.clear();
        auto refused = write_delimited_pieces(b.wb.sheet(0), 0, limit, b.wb, keep, 2, 4096);
        auto refused_one = write_delimited_text(b.wb.sheet(0), 0, limit, b.wb, 1);
        ASSERT_FALSE(refused);
        ASSERT_FALSE(refused_one);
        EXPECT_EQ(refused.error().text, refused_one.error().text);
    }

    // A sink that fails stops the threads still making slices, and its
    // failure is the writer's.
    std::size_t taken = 0;
    const auto fail_third = [&](std::string&&) {
        if (++taken == 3) throw std::runtime_error("disk gone");
    };
    EXPECT_THROW(
        (void)write_delimited_pieces(b.wb.sheet(0), 0, kDelimitedLimit, b.wb, fail_third, 3, 4096),
        std::runtime_error);
    EXPECT_EQ(taken, 3u);

    auto tsv = write_delimited_text(b.wb.sheet(0), '\t', kDelimitedLimit, b.wb, 1);
    auto tsv_sliced = write_delimited_text(b.wb.sheet(0), '\t', kDelimitedLimit, b.wb, 4);
    ASSERT_TRUE(tsv && tsv_sliced);
    EXPECT_TRUE(*tsv == *tsv_sliced);

    // Over the limit only once the slices are joined, and inside one slice.
    for (const std::size_t limit : {one->size() - 1, one->size() / 3}) {
        auto refused_one = write_delimited_text(b.wb.sheet(0), 0, limit, b.wb, 1);
        auto refused = write_delimited_text(b.wb.sheet(0), 0, limit, b.wb, 4);
        ASSERT_FALSE(refused_one);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().text, refused_one.error().text);
    }
}

}  // namespace
}  // namespace calvix::engine
