// Automatic row heights: fonts, wrapping, merges, hidden columns, custom rows.
#include "engine/row_heights/row_auto_height.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/plain_evaluation.h"
#include "core/speed_devices.h"
#include "core/unicode.h"
#include "engine/row_heights/line_batch.h"
#include "engine/row_heights/wrapped_lines.h"
#include "engine/text_metrics/estimate_text_width.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

struct Book {
    model::Workbook wb;
    std::uint32_t style(float size, bool wrap = false, bool bold = false) {
        model::Style s;
        s.font.size = size;
        s.font.bold = bold;
        s.align.wrap = wrap;
        return wb.styles.write().intern(s);
    }
    void put(std::uint32_t r, std::uint32_t c, Value v, std::uint32_t style) {
        ASSERT_TRUE(wb.sheet_mut(0).set_cell(r, c, model::Cell{std::move(v), {}, style}));
    }
    void text(std::uint32_t r, std::uint32_t c, std::string_view t, std::uint32_t style) {
        put(r, c, Value::text_from_str(t), style);
    }
    std::optional<model::LineInfo> info(std::uint32_t r) const {
        const auto& rows = *wb.sheet(0).rows;
        const auto it = rows.find(r);
        if (it == rows.end()) return std::nullopt;
        return it->second;
    }
    std::optional<float> height(std::uint32_t r) const {
        const auto i = info(r);
        return i ? i->size : std::nullopt;
    }
    void measure(std::uint32_t r) { update_row_auto_height(wb, 0, r); }
};

TEST(OneLineHeight, WorkedValues) {
    const std::pair<float, float> cases[] = {
        {11, 20.0f}, {10, 18.1818f}, {12, 22.0f}, {14, 25.4545f}, {20, 36.3636f}};
    for (const auto& [size, px] : cases) EXPECT_NEAR(one_line_height(size), px, 1e-3) << size;
}

TEST(RowAutoHeight, LargeFontRaisesAndRemovingItClearsTheEntry) {
    Book b;
    b.text(0, 0, "short", 0);
    b.measure(0);
    EXPECT_FALSE(b.info(0));
    b.text(0, 1, "big", b.style(20));
    b.measure(0);
    ASSERT_TRUE(b.height(0));
    EXPECT_NEAR(*b.height(0), 36.3636f, 1e-3);
    b.text(0, 1, "big", 0);
    b.measure(0);
    EXPECT_FALSE(b.info(0));
}

TEST(RowAutoHeight, BlankStyledCells) {
    Book b;
    b.put(0, 0, Value(), b.style(16));
    b.measure(0);
    EXPECT_NEAR(b.height(0).value_or(0), one_line_height(16), 1e-4);
    b.put(1, 0, Value(), b.style(10, true));  // wrap makes the row measured, 10 pt stays default
    b.measure(1);
    EXPECT_FALSE(b.info(1));
}

TEST(RowAutoHeight, WrappedLines) {
    Book b;
    const std::uint32_t wrap = b.style(11, true);
    b.text(0, 0, "a\nb", wrap);
    b.measure(0);
    EXPECT_EQ(b.height(0), 41.0f);
    b.text(1, 0, "a\r\nb\nc\n", wrap);
    b.measure(1);
    EXPECT_EQ(b.height(1), 59.0f);
    // Words wrap at the column's width less the margin.
    b.wb.sheet_mut(0).cols.write()[1].size = 60.0f;
    b.text(2, 1, "alpha beta gamma", wrap);  // each word fits alone, not two together
    b.measure(2);
    EXPECT_EQ(b.height(2), 59.0f);
    // One line of wrapped text keeps the one-line height.
    b.text(3, 0, "x", wrap);
    b.measure(3);
    EXPECT_FALSE(b.info(3));
}

TEST(RowAutoHeight, HiddenColumnReachesTheCap) {
    Book b;
    b.wb.sheet_mut(0).cols.write()[0].hidden = true;
    b.text(0, 0, "a few words of wrapped text", b.style(11, true));
    b.measure(0);
    EXPECT_EQ(b.height(0), kMaxAutoRowHeight);
}

TEST(RowAutoHeight, CellsInsideMergesAreIgnored) {
    Book b;
    b.wb.sheet_mut(0).merges.write().push_back(RangeRef{{0, 0}, {1, 0}});
    b.wb.sheet_mut(0).merges.write().push_back(RangeRef{{0, 1}, {0, 1}});  // one cell: no merge
    b.text(0, 0, "a\nb\nc", b.style(11, true));
    b.measure(0);
    EXPECT_FALSE(b.info(0));
    b.text(0, 1, "a\nb", b.style(11, true));
    b.measure(0);
    EXPECT_EQ(b.height(0), 41.0f);
}

TEST(RowAutoHeight, CustomRowsKeepTheirHeightAndHiddenRowsKeepTheirEntry) {
    Book b;
    model::LineInfo custom;
    custom.size = 50.0f;
    custom.custom = true;
    b.wb.sheet_mut(0).rows.write()[0] = custom;
    b.text(0, 0, "x", b.style(30));
    b.measure(0);
    EXPECT_EQ(b.height(0), 50.0f);

    model::LineInfo hidden;
    hidden.size = 40.0f;
    hidden.hidden = true;
    b.wb.sheet_mut(0).rows.write()[1] = hidden;
    b.text(1, 0, "x", 0);
    b.measure(1);
    ASSERT_TRUE(b.info(1));
    EXPECT_TRUE(b.info(1)->hidden);
    EXPECT_FALSE(b.info(1)->size);
}

TEST(RowAutoHeight, NearTheDefaultStoresNoHeight) {
    Book b;
    b.wb.sheet_mut(0).default_row_height = 21.9f;
    b.text(0, 0, "x", b.style(12));  // 22 px: within half a pixel
    b.measure(0);
    EXPECT_FALSE(b.info(0));
}

TEST(RowAutoHeight, UnchangedRowLeavesTheSheetShared) {
    Book b;
    b.text(0, 0, "x", b.style(20));
    b.measure(0);
    const model::Workbook before = b.wb;
    b.measure(0);
    b.measure(5);
    update_row_auto_height(b.wb, 7, 0);  // no such sheet
    EXPECT_TRUE(b.wb.shares_sheet(0, before));
}

TEST(RowAutoHeight, NotANumberFontSizeIsCapped) {
    Book b;
    b.text(0, 0, "x", b.style(std::numeric_limits<float>::quiet_NaN()));
    b.measure(0);
    EXPECT_EQ(b.height(0), kMaxAutoRowHeight);
}

// The line count as it was first written: each word found by decoding code
// point after code point, then measured on its own by estimate_text_width.
// wrapped_line_count adds the widths up as it scans; the counts must agree
// to the last bit.
double reference_line_count(std::string_view text, float size, bool bold, float avail) {
    double total = 0;
    const float blank = estimate_text_width(" ", size, bold);
    for_each_paragraph_line(text, [&](std::string_view line) {
        double n = 1;
        float used = 0.0f;
        std::size_t i = 0;
        while (i < line.size()) {
            std::size_t word_start = i;
            while (i < line.size()) {
                std::size_t j = i;
                if (!is_white_space(next_code_point(line, j))) break;
                i = j;
                word_start = i;
            }
            while (i < line.size()) {
                std::size_t j = i;
                if (is_white_space(next_code_point(line, j))) break;
                i = j;
            }
            if (i == word_start) continue;
            const float w =
                estimate_text_width(line.substr(word_start, i - word_start), size, bold);
            place_wrapped_word(w, blank, avail, n, used);
        }
        total += n;
    });
    return std::max(total, 1.0);
}

// Texts of words, white space of every kind (tabs, CR, LF, no-break and
// ideographic spaces), accented and wide letters, stray and cut UTF-8 bytes.
std::string random_text(std::uint64_t& seed) {
    static constexpr std::string_view kPieces[] = {"the",
                                                   "Workbook",
                                                   "i",
                                                   "MW",
                                                   "fit.",
                                                   "1998",
                                                   "(a,b)",
                                                   "caf\xC3\xA9",
                                                   " ",
                                                   "  ",
                                                   "\t",
                                                   "\n",
                                                   "\r\n",
                                                   "\r",
                                                   "\v",
                                                   "\xC2\xA0",
                                                   "\xE3\x80\x80",
                                                   "\xE4\xB8\xAD\xE6\x96\x87",
                                                   "\xF0\x9F\x98\x80",
                                                   "\xC3",
                                                   "\x80",
                                                   "\xE2\x82",
                                                   "\xED\xA0\x80",
                                                   "\xFF",
                                                   "averyveryverylongwordthatwillnotfit",
                                                   "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm",
                                                   "-",
                                                   "!",
                                                   "\xE2\x80\x83",
                                                   "|"};
    const auto next = [&seed](std::uint64_t bound) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (seed >> 33) % bound;
    };
    std::string text;
    const std::uint64_t pieces = next(60);
    for (std::uint64_t i = 0; i < pieces; ++i) {
        text += kPieces[next(std::size(kPieces))];
        if (next(3) != 0) text += ' ';
    }
    return text;
}

// Counted with each word's width worked out, and with the widths of a run
// of measures kept over every text, whose fonts change and come back.
TEST(WrappedLineCount, MatchesWordByWordMeasuring) {
    for (const bool plain : {false, true}) {
        const PlainEvaluation scope(plain);  // with the wide chunks and without
        SCOPED_TRACE(plain ? "plain evaluation" : "wide chunks");
        std::uint64_t seed = 12345;
        WordWidths widths;
        for (int i = 0; i < 20000; ++i) {
            const std::string text = random_text(seed);
            const float size = static_cast<float>(6 + (seed >> 40) % 30) * 0.5f;
            const bool bold = ((seed >> 20) & 1) != 0;
            const float avail = static_cast<float>(1 + (seed >> 44) % 400) * 0.75f;
            const double expected = reference_line_count(text, size, bold, avail);
            ASSERT_EQ(wrapped_line_count(text, size, bold, avail), expected)
                << "text " << i << " at " << size << " pt, " << avail << " px";
            ASSERT_EQ(wrapped_line_count(text, size, bold, avail, widths), expected)
                << "text " << i << " at " << size << " pt, " << avail << " px, widths kept";
        }
    }
}

// Every ASCII byte in words of one to twenty of it, set at widths a few
// pixels apart: a byte measured apart from its own width, or a word's end
// missed in a run of ASCII, moves a line's end somewhere.
TEST(WrappedLineCount, EveryAsciiByteMeasuresAsItsWidth) {
    for (int byte = 1; byte < 128; ++byte) {
        const char c = static_cast<char>(byte);
        std::string text;
        for (int length = 1; length <= 20; ++length) {
            text.append(static_cast<std::size_t>(length), c);
            text += length % 3 == 0 ? "\t" : " ";
        }
        WordWidths widths;
        for (float avail = 4.0f; avail < 400.0f; avail += 3.25f) {
            const double expected = reference_line_count(text, 11.0f, byte % 2 == 0, avail);
            ASSERT_EQ(wrapped_line_count(text, 11.0f, byte % 2 == 0, avail), expected)
                << "byte " << byte << " at " << avail << " px";
            ASSERT_EQ(wrapped_line_count(text, 11.0f, byte % 2 == 0, avail, widths), expected)
                << "byte " << byte << " at " << avail << " px, widths kept";
        }
    }
}

// Characters of two bytes, white spaces of two and three bytes, stray and
// cut bytes, line ends (one cutting a character in two), each at every
// place of a run of words across the first three chunks of 64 bytes (split
// between two of them too), lines of white space only and words wider than
// the width table holds: each count the word-by-word one, alone, with the
// widths kept and in a batch.
TEST(WrappedLineCount, BytesOfEveryKindAtEveryPlaceOfAChunk) {
    static constexpr std::string_view kPieces[] = {
        "\xC3\xA9",     "\xC2\xA0",     "\xC2\x85",
        "\xC2",         "\x80",         "\xC3\xA9\xA9",
        "\xC0\x80",     "\xC1\xBF",     "\xDF\xBF",
        "\xC3\xC3\xA9", "\xE2\x80\x83", "\xE4\xB8\xAD",
        "\xFF",         "\xC2\xC2\xA0", "\xC2\xA0\xC2\xA0\xC2\x85 \xC3\xBC",
        "\xC2\xAB",     "\t\r\v\f",     "\n",
        "\r\n\n",       "\xC3\n\xA9",   "\xC2\r\n\xA0"};
    const std::string filler =
        "the Wales 13.5% (1998) na\xC3\xAFve i MW fit, well-known caf\xC3\xA9 workbook ";
    std::vector<std::string> texts;
    for (const std::string_view piece : kPieces) {
        for (std::size_t at = 0; at <= 200; ++at) {
            std::string text;
            while (text.size() < at) text += filler;
            text.resize(at);
            text += piece;
            text += "wide word ";
            text += filler;
            texts.push_back(text);
            texts.push_back(text.substr(0, at + piece.size()));  // the piece last
        }
    }
    texts.push_back(std::string(150, ' '));
    texts.push_back(std::string(70, '\t') + std::string(70, ' '));
    std::string no_break;
    for (int i = 0; i < 80; ++i) no_break += "\xC2\xA0";
    texts.push_back(no_break);
    texts.push_back(std::string(300, 'm') + " " + std::string(1000, 'i') + " a " +
                    std::string(25, 'W'));
    for (const bool plain : {false, true}) {
        const PlainEvaluation scope(plain);  // with the wide chunks and without
        SCOPED_TRACE(plain ? "plain evaluation" : "wide chunks");
        WordWidths widths;
        WrappedLineBatch batch;
        for (const float avail : {3.0f, 40.0f, 100.5f, 279.0f, 1000.0f}) {
            batch.clear();
            for (const std::string& text : texts) batch.add(text, 11.0f, false, avail, widths);
            batch.count();
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const double expected = reference_line_count(texts[i], 11.0f, false, avail);
                ASSERT_EQ(wrapped_line_count(texts[i], 11.0f, false, avail), expected)
                    << "text " << i << " at " << avail << " px";
                ASSERT_EQ(wrapped_line_count(texts[i], 11.0f, false, avail, widths), expected)
                    << "text " << i << " at " << avail << " px, widths kept";
                ASSERT_EQ(batch.lines(i), expected)
                    << "text " << i << " at " << avail << " px, batch";
            }
        }
    }
}

// Texts counted in batches of one to a hundred, in fonts and widths that
// change from text to text (lines wider than the column, widths that are not
// a number, texts too long for a lane among them), and the batch reused:
// each count is the word-by-word one.
TEST(WrappedLineBatch, CountsWhatWordByWordMeasuringCounts) {
    for (const bool plain : {false, true}) {
        const PlainEvaluation scope(plain);  // with the wide chunks and without
        SCOPED_TRACE(plain ? "plain evaluation" : "wide chunks");
        std::uint64_t seed = 777;
        WordWidths widths;
        WrappedLineBatch batch;
        struct Case {
            std::string text;
            float size;
            bool bold;
            float avail;
        };
        for (int round = 0; round < 400; ++round) {
            const std::size_t count = 1 + (seed >> 37) % 100;
            std::vector<Case> cases;
            for (std::size_t i = 0; i < count; ++i) {
                Case c{random_text(seed), static_cast<float>(6 + (seed >> 40) % 30) * 0.5f,
                       ((seed >> 20) & 1) != 0, static_cast<float>(1 + (seed >> 44) % 400) * 0.75f};
                if ((seed >> 30) % 97 == 0) c.avail = std::numeric_limits<float>::quiet_NaN();
                if ((seed >> 31) % 211 == 0) {
                    const std::string piece = c.text + " ";
                    while (c.text.size() <= 17000) c.text += piece;
                }
                cases.push_back(std::move(c));
            }
            batch.clear();
            for (const Case& c : cases) batch.add(c.text, c.size, c.bold, c.avail, widths);
            batch.count();
            ASSERT_EQ(batch.size(), cases.size());
            for (std::size_t i = 0; i < cases.size(); ++i) {
                const Case& c = cases[i];
                const double expected = reference_line_count(c.text, c.size, c.bold, c.avail);
                // Both not a number, or the same count.
                if (std::isnan(expected)) {
                    EXPECT_TRUE(std::isnan(batch.lines(i))) << "round " << round << " text " << i;
                    continue;
                }
                ASSERT_EQ(batch.lines(i), expected) << "round " << round << " text " << i << " at "
                                                    << c.size << " pt, " << c.avail << " px";
            }
        }
    }
}

TEST(RowAutoHeights, ManyRowsStoreWhatOneByOneStores) {
    // Rows of wrapped texts in several fonts and formats, formulas shown as
    // text, merges and stated rows: measured together on four threads and
    // one by one, the two sheets hold the same rows.
    Book b;
    const std::uint32_t styles[] = {b.style(11, true), b.style(14, true, true), b.style(9, true),
                                    b.style(20), b.style(11)};
    model::Style quoted;
    quoted.align.wrap = true;
    quoted.num_fmt = model::SharedText("\"text: \"@");
    const std::uint32_t with_section = b.wb.styles.write().intern(quoted);
    model::Sheet& sheet = b.wb.sheet_mut(0);
    sheet.cols.write()[2].size = 30.0f;
    sheet.cols.write()[3].hidden = true;
    sheet.merges.write().push_back(RangeRef{{10, 0}, {12, 1}});
    model::LineInfo custom;
    custom.size = 50.0f;
    custom.custom = true;
    sheet.rows.write()[20] = custom;
    sheet.rows.write()[21].size = 99.0f;
    std::uint64_t seed = 99;
    // Texts whose storage many cells share, as cells of one shared string
    // do: in every font and column width, each counted on its own terms.
    const Value shared[] = {Value::text_from_str(random_text(seed)),
                            Value::text_from_str(random_text(seed)),
                            Value::text_from_str(random_text(seed))};
    std::vector<std::uint32_t> rows;
    for (std::uint32_t r = 0; r < 600; ++r) {
        for (std::uint32_t c = 0; c < 5; ++c) {
            const std::uint32_t style = (r + c) % 7 == 6 ? with_section : styles[(r * 3 + c) % 5];
            if ((r * 7 + c) % 4 == 1) {
                b.put(r, c, shared[(r + c) % 3], style);
            } else if ((r + c) % 11 == 0) {
                b.put(r, c, Value::number(r * 1.5), style);
            } else if ((r + c) % 13 == 0) {
                ASSERT_TRUE(b.wb.sheet_mut(0).set_cell(
                    r, c,
                    model::Cell{
                        Value::text_from_str("x"),
                        model::FormulaPtr::make(model::Formula::from_text("A1&\" and \"&B1")),
                        style}));
            } else {
                b.text(r, c, random_text(seed), style);
            }
        }
        rows.push_back(r);
    }
    for (const bool show_formulas : {false, true}) {
        b.wb.sheet_mut(0).show_formulas = show_formulas;
        model::Workbook one = b.wb;
        for (const std::uint32_t r : rows) update_row_auto_height(one, 0, r);
        model::Workbook many = b.wb;
        update_row_auto_heights(many, 0, rows, 4);
        const model::LineMap& want = *one.sheet(0).rows;
        const model::LineMap& got = *many.sheet(0).rows;
        ASSERT_EQ(want.size(), got.size());
        for (auto w = want.begin(), g = got.begin(); w != want.end(); ++w, ++g) {
            ASSERT_EQ(w->first, g->first);
            EXPECT_EQ(w->second, g->second) << "row " << w->first;
        }
        // Measured again, nothing changes and the sheet stays shared.
        const model::Workbook before = many;
        update_row_auto_heights(many, 0, rows, 4);
        EXPECT_TRUE(many.shares_sheet(0, before));
        // Without the measurer's shortcuts and the wide word scan, the same
        // rows; the doors of both asked each time.
        DeviceCounts switch_off, switch_on;
        {
            const DeviceTally tally;
            model::Workbook again = b.wb;
            update_row_auto_heights(again, 0, rows, 4);
            switch_off = tally.counts();
        }
        model::Workbook plain = b.wb;
        {
            const DeviceTally tally;
            const PlainEvaluation off;
            update_row_auto_heights(plain, 0, rows, 4);
            switch_on = tally.counts();
        }
        EXPECT_EQ(unchecked_devices(DeviceComparison::RowHeights, switch_off, switch_on), "");
        const model::LineMap& measured_plain = *plain.sheet(0).rows;
        ASSERT_EQ(want.size(), measured_plain.size());
        for (auto w = want.begin(), p = measured_plain.begin(); w != want.end(); ++w, ++p) {
            ASSERT_EQ(w->first, p->first);
            EXPECT_EQ(w->second, p->second) << "row " << w->first << ", plain";
        }
    }
}

}  // namespace
}  // namespace calvix::engine
