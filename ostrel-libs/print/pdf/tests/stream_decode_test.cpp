// ostrel-libs/print/pdf/tests/stream_decode_test.cpp — FlateDecode with its
// tolerances and cap, and the PNG predictors.
#include "ostrel-libs/print/pdf/stream_decode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "ostrel-libs/print/pdf/pdf_lexer.h"

namespace ostrel::print {
namespace {

// Compresses `data` in one call and returns exactly the bytes produced. The default window of 15
// bits gives a zlib stream with its header and Adler-32 trailer, while a negative value such as
// -15 gives bare deflate data with neither.
std::string deflate(std::string_view data, int window_bits = 15) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
    // With at least `deflateBound` bytes of room, a single Z_FINISH call can write the whole
    // stream, so no output loop is needed.
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // This reaches zlib's function and not the helper again: `z_stream` is a global type, so
    // argument-dependent lookup adds the global `deflate` to the candidates.
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The result of the parse is dereferenced unchecked, so `text` has to be a well-formed dictionary.
PdfDictionary dict(std::string_view text) {
    PdfLexer lexer;
    lexer.data = text;
    return parse_object(lexer, 0)->dictionary;
}

TEST(StreamDecode, NoFilterCopiesTheData) {
    ParseBudget budget;
    const std::string raw(20, 'x');
    EXPECT_EQ(decode_stream(dict("<<>>"), raw, budget), raw);
    // Data without a filter is charged to the budget as well, byte for byte.
    EXPECT_EQ(budget.decoded_bytes, 20u);
}

TEST(StreamDecode, FlateToleratesABadChecksumAndAMissingHeader) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    std::string zlib = deflate(text);
    // The checksum fills the last four bytes, and XOR with a nonzero value is certain to change it
    // while the compressed data stays intact.
    zlib.back() ^= 0x55;  // the Adler-32 checksum
    ParseBudget budget;
    EXPECT_EQ(decode_stream(dict("<</Filter /FlateDecode>>"), zlib, budget), text);
    // Covers the short filter name, a filter array of one element and data without a zlib header
    // in one call.
    EXPECT_EQ(decode_stream(dict("<</Filter [/Fl]>>"), deflate(text, -15), budget), text);
}

TEST(StreamDecode, AStreamPastTheCapSetsTheBudgetFlag) {
    // A run of 20 MiB of zeros compresses to a tiny fraction of that, so it is the decoded size
    // that meets the cap, not the input size.
    const std::string big(20 * 1024 * 1024, '\0');
    ParseBudget budget;
    EXPECT_FALSE(decode_stream(dict("<</Filter /FlateDecode>>"), deflate(big), budget));
    EXPECT_TRUE(budget.exceeded);
}

// The data is valid deflate output each time, so the refusal comes from the dictionary. The clear
// flag lets a caller tell an unreadable stream from an exhausted budget.
TEST(StreamDecode, UnsupportedFiltersAreUnreadableWithoutTheFlag) {
    for (const char* d : {"<</Filter [/FlateDecode /FlateDecode]>>", "<</Filter /ASCIIHexDecode>>",
                          "<</Filter 3>>"}) {
        ParseBudget budget;
        EXPECT_FALSE(decode_stream(dict(d), deflate("abc"), budget)) << d;
        EXPECT_FALSE(budget.exceeded) << d;
    }
}

TEST(StreamDecode, PngPredictorRowsAndParameters) {
    const PdfDictionary columns4 = dict("<</Predictor 12 /Columns 4>>");
    // Two rows of a type byte and four bytes: Up adds the row above.
    std::string data =
        std::string("\x00\x01\x02\x03\x04", 5) + std::string("\x02\x01\x01\x01\x01", 5);
    const auto out = apply_png_predictor(data, &columns4, 1 << 20);
    ASSERT_TRUE(out);
    // The first row has type 0 and passes unchanged even though Predictor is 12, so the type byte
    // of each row picks the filter. The second row gives 1+1, 2+1, 3+1 and 4+1, and both type
    // bytes are gone from the output.
    EXPECT_EQ(*out, std::string("\x01\x02\x03\x04\x02\x03\x04\x05", 8));
    // Eleven bytes are not a whole number of five-byte rows.
    EXPECT_FALSE(apply_png_predictor(data + "x", &columns4, 1 << 20));
    std::string bad_type = data;
    // Index 5 is the type byte of the second row, and the PNG row types end at 4.
    bad_type[5] = 5;
    EXPECT_FALSE(apply_png_predictor(bad_type, &columns4, 1 << 20));
    for (const char* p : {"<</Predictor 12 /BitsPerComponent 3>>", "<</Predictor 12 /Colors 33>>",
                          "<</Predictor 2>>"}) {
        const PdfDictionary d = dict(p);
        EXPECT_FALSE(apply_png_predictor("\x00\x01", &d, 1 << 20)) << p;
    }
    const PdfDictionary one = dict("<</Predictor 1>>");
    // Predictor 1 means no prediction, so the data comes back whole with no type bytes expected in
    // it.
    EXPECT_EQ(apply_png_predictor("abc", &one, 1 << 20), "abc");
}

TEST(StreamDecode, PaethAndAverageFollowTheirNeighbours) {
    const PdfDictionary d = dict("<</Predictor 15 /Columns 2>>");
    // Row 1 None 10 20; row 2 Average: 5 + floor((0+10)/2) = 10, 5 + floor((10+20)/2) = 20;
    // row 3 Paeth: left 0/up 10/ul 0 picks up; then left 12, up 20, ul 10 picks up (p = 22).
    const std::string data = std::string("\x00\x0a\x14", 3) + std::string("\x03\x05\x05", 3) +
                             std::string("\x04\x02\x01", 3);
    const auto out = apply_png_predictor(data, &d, 1 << 20);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, std::string("\x0a\x14\x0a\x14\x0c\x15", 6));
}

}  // namespace
}  // namespace ostrel::print
