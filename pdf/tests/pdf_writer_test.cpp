// pdf/tests/pdf_writer_test.cpp — the writer's bytes: numbers, strings,
// run-length encoding, object numbering and the cross-reference table,
// pages, fonts, images and links; every file passes qpdf --check.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>

#include "pdf/pdf_document.h"
#include "pdf/tests/pdf_readers.h"

namespace calvix::pdf {
namespace {

// Checks the PDF writer down to its exact bytes, from single numbers and strings up to whole
// files. The run-length tests hold the encoder against fixed vectors, then against a decoder and a
// slow reference encoder written here, on data from seeded generators so that a failure can be
// repeated. Page operation tests read the text a call added to the page's content. File tests
// write a document, search the result for the expected object text and mostly finish by handing it
// to qpdf. Page coordinates count y from the top, while the expected output counts it from the
// bottom.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

// Gives a view, not a copy. A temporary string passed here lives until the end of the full
// expression, so the call may stand directly inside another call's arguments, but a stored span
// would outlive its bytes.
std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

void expect_qpdf_accepts(const std::string& file) {
    // Without qpdf this returns quietly and the calling test still counts with its other checks;
    // TESSARY_NEED_TOOL would skip that whole test instead.
    if (!test::have_tool("qpdf")) return;
    // The file must exist until the tool has finished, so the object stays named in this scope; a
    // temporary would be removed before the command runs.
    const test::PdfFile pdf(file);
    const test::ToolRun run = test::run_tool("qpdf --check " + pdf.path());
    // The status is the raw result of pclose, and zero means a normal exit with code 0. qpdf exits
    // with another code for warnings too, so a file it merely warns about fails here.
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(PdfNumber, RoundsToThousandths) {
    // Values are held to 10,000,000 either way, non-finite ones become 0, and a result that rounds
    // to zero carries no minus sign. The float nearest 0.0005 lies slightly above it, so it rounds
    // up to 0.001, while 0.0004 drops to 0.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {2.0f, "2"},
        {1e9f, "10000000"},
        {-1e9f, "-10000000"},
        {0.0004f, "0"},
        {0.0005f, "0.001"},
        {NAN, "0"},
        {INFINITY, "0"},
        {-0.0f, "0"},
        {612, "612"},
        {12.5f, "12.5"},
        {1.0f / 3, "0.333"},
        {-0.75f, "-0.75"},
        {-0.0004f, "0"},
        {595.28f, "595.28"},
        {841.89f, "841.89"},
        {12345.678f, "12345.678"},
        {-9000.5f, "-9000.5"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(pdf_number(x), text) << x;
}

TEST(PdfStrings, LiteralAndTextStrings) {
    EXPECT_EQ(pdf_literal_string("a(b)"), "(a\\(b\\))");
    // Literal strings hold one byte per character: é is 0xE9, octal 351, and € takes 0x80, octal
    // 200. The newline below has no place in this form and turns into a question mark.
    EXPECT_EQ(pdf_literal_string("Café"), "(Caf\\351)");
    EXPECT_EQ(pdf_literal_string("a\nb\\"), "(a?b\\\\)");
    EXPECT_EQ(pdf_literal_string("€"), "(\\200)");
    // Text beyond ASCII switches the whole string to UTF-16 in hex, led by the FEFF mark; plain
    // ASCII stays a literal string.
    EXPECT_EQ(pdf_text_string("é"), "<FEFF00E9>");
    EXPECT_EQ(pdf_text_string("Ümsatz (Q1)"), "<FEFF00DC006D007300610074007A00200028005100310029>");
    // A character above FFFF needs a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
    // ten bits give D83D and lower ten DE00.
    EXPECT_EQ(pdf_text_string("\xF0\x9F\x98\x80"), "<FEFFD83DDE00>");
    // Long text is cut, here from 2,000 characters to 1,024.
    EXPECT_EQ(pdf_text_string(std::string(2'000, 'a')), "(" + std::string(1'024, 'a') + ")");
    EXPECT_EQ(pdf_text_string("a\\b"), "(a\\\\b)");
}

TEST(RunLengthEncode, RunsAndLiterals) {
    // Empty input still yields the end marker 0x80.
    EXPECT_EQ(run_length_encode(as_bytes("")), bytes({0x80}));
    // A run of n bytes is written as 257 - n and the byte, a literal of n bytes as n - 1 and the
    // bytes. So AA gives 0xFF and the literal BC gives 0x01.
    EXPECT_EQ(run_length_encode(as_bytes("AABC")), bytes({0xFF, 'A', 0x01, 'B', 'C', 0x80}));
    // A run holds at most 128 bytes, so 300 zeros split into 128, 128 and 44: 257 - 128 is 0x81
    // and 257 - 44 is 0xD5.
    EXPECT_EQ(run_length_encode(as_bytes(std::string(300, '\0'))),
              bytes({0x81, 0, 0x81, 0, 0xD5, 0, 0x80}));
    EXPECT_EQ(run_length_encode(as_bytes("b")), bytes({0x00, 'b', 0x80}));
    // A pair inside a literal run stays in it; three equal bytes end it.
    EXPECT_EQ(run_length_encode(as_bytes("abbcddd")),
              bytes({0x03, 'a', 'b', 'b', 'c', 0xFE, 'd', 0x80}));
    // With 129 different bytes, the first literal fills up at 128 and the last byte needs a
    // literal of its own. The second length byte therefore sits at index 1 + 128 = 129, and the
    // end marker brings the size to 132.
    std::string distinct;
    for (int i = 0; i < 129; ++i) distinct += static_cast<char>(i);
    const std::string encoded = run_length_encode(as_bytes(distinct));
    ASSERT_EQ(encoded.size(), 1 + 128 + 1 + 1 + 1u);
    EXPECT_EQ(static_cast<unsigned char>(encoded[0]), 127);
    EXPECT_EQ(static_cast<unsigned char>(encoded[129]), 0);
}

// Decodes RunLengthDecode data, to check the encoder round-trips.
std::string run_length_decode(const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
        const auto len = static_cast<unsigned char>(in[i++]);
        // The marker ends decoding and whatever follows it is ignored. Input that ends without a
        // marker decodes as well, so a round trip alone does not prove that the marker is there.
        if (len == 128) break;
        if (len < 128) {
            out.append(in, i, len + 1u);
            i += len + 1u;
        } else {
            // The count reverses the encoder's sum: 0xFF stands for 2 copies and 0x81 for 128.
            out.append(257u - len, in[i++]);
        }
    }
    return out;
}

TEST(RunLengthEncode, RoundTripsRandomData) {
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        std::string data;
        const int n = static_cast<int>(rng() % 600);
        // In every third round the bytes take just two values, which makes many runs; the other
        // rounds draw from 200 values and are mostly literals. A size of 0 can come up too.
        for (int i = 0; i < n; ++i) data += static_cast<char>(rng() % (round % 3 == 0 ? 2 : 200));
        EXPECT_EQ(run_length_decode(run_length_encode(as_bytes(data))), data);
    }
}

TEST(RunLengthEncode, LiteralStopsJustBeforeThreeEqualBytes) {
    // Bytes with no two equal neighbours, then three equal bytes at `at`:
    // the first literal holds exactly the bytes before them (at most 128),
    // wherever they fall in a literal and near the end of the data.
    for (const std::size_t size : {std::size_t{300}, std::size_t{12}}) {
        // Position 0 is left out because the data would then open with a run, and the first length
        // byte would not describe a literal.
        for (std::size_t at = 1; at + 3 <= size; ++at) {
            std::string data;
            for (std::size_t i = 0; i < size; ++i) data += static_cast<char>(i % 2 ? 'a' : 'b');
            // The letter z is not in the alternating pattern, so the run is exactly three long
            // wherever it is put.
            data[at] = data[at + 1] = data[at + 2] = 'z';
            const std::string encoded = run_length_encode(as_bytes(data));
            // With the triple at 5 the first length byte is 4; with it at 200 the literal is cut
            // at 128 bytes and the byte is 127.
            EXPECT_EQ(static_cast<unsigned char>(encoded[0]), std::min<std::size_t>(at, 128) - 1)
                << size << " " << at;
            EXPECT_EQ(run_length_decode(encoded), data) << size << " " << at;
        }
    }
}

// The encoding exactly as its rules say it, one byte at a time.
std::string run_length_reference(const std::string& in) {
    std::string out;
    const std::size_t n = in.size();
    const auto triple = [&](std::size_t j) {
        return j + 2 < n && in[j] == in[j + 1] && in[j + 1] == in[j + 2];
    };
    for (std::size_t i = 0; i < n;) {
        std::size_t run = 1;
        while (run < 128 && i + run < n && in[i + run] == in[i]) ++run;
        // Two equal bytes are enough for a run when they stand at the start of a step, though not
        // inside a literal: "bba" opens with a run, while "abb" is one literal of three bytes.
        if (run >= 2) {
            out += static_cast<char>(257 - run);
            out += in[i];
            i += run;
            continue;
        }
        // The byte at i is known to differ from its successor, so it belongs to the literal and
        // the scan starts one further on. For "abbcddd" the scan stops at index 4, where the
        // triple begins, giving length byte 3.
        std::size_t j = i + 1;
        while (j < n && j - i < 128 && !triple(j)) ++j;
        out += static_cast<char>(j - i - 1);
        out.append(in, i, j - i);
        i = j;
    }
    out += static_cast<char>(128);
    return out;
}

// Runs of random lengths (1 to 300) of random bytes from a small or a wide
// alphabet (at least 2), and stretches of up to 2,000 alternating bytes that
// make long literals, so repeats, pairs, triples and literals meet at every
// distance from the 16-byte blocks, from the encoder's steps and from the end.
std::string random_runs(std::mt19937& rng, std::size_t size, unsigned alphabet) {
    std::string data;
    while (data.size() < size) {
        // Caps each stretch so that the result has exactly the requested size, which the picture
        // test relies on to match its pixel count.
        const std::size_t left = size - data.size();
        if (rng() % 8 == 0) {
            const auto a = static_cast<char>(rng() % alphabet);
            // The neighbouring value, wrapped at the end of the alphabet: with 3 letters, 2 is
            // paired with 0. An alphabet of one would make both bytes equal, and the stretch would
            // be a run instead of a literal.
            const auto b = static_cast<char>((static_cast<unsigned char>(a) + 1) % alphabet);
            for (std::size_t i = std::min<std::size_t>(1 + rng() % 2'000, left); i > 0; --i)
                data += i % 2 ? a : b;
            continue;
        }
        // One time in four the run may reach 300, past the 128 a single code can hold; otherwise
        // it is 1 to 3 bytes, so pairs and triples are frequent. Neighbouring runs may draw the
        // same byte and join.
        const std::size_t length = rng() % 4 == 0 ? 1 + rng() % 300 : 1 + rng() % 3;
        data.append(std::min(length, left), static_cast<char>(rng() % alphabet));
    }
    return data;
}

TEST(RunLengthEncode, MatchesTheRulesByteForByte) {
    std::mt19937 rng(11);
    for (int round = 0; round < 400; ++round) {
        const std::size_t size = rng() % (round % 4 == 0 ? 5'000 : 200);
        // Odd rounds use 3 byte values and even rounds all 256. The rounds with sizes up to 4,999
        // are multiples of four, so they always have the wide alphabet.
        const std::string data = random_runs(rng, size, round % 2 ? 3 : 256);
        ASSERT_EQ(run_length_encode(as_bytes(data)), run_length_reference(data))
            << round << " " << size;
    }
}

TEST(PdfDocument, PageSidesAreClamped) {
    PdfDocument doc;
    // Sides are held between 3 and 14,400. A side that is not finite takes the default instead,
    // 612 for the width and 792 for the height.
    const std::tuple<float, float, float, float> cases[] = {
        {2, 20'000, 3, 14'400}, {NAN, 500, 612, 500}, {500, INFINITY, 500, 792}};
    for (const auto& [w, h, ew, eh] : cases) {
        const PdfPage& page = doc.add_page(w, h);
        EXPECT_EQ(page.width, ew);
        EXPECT_EQ(page.height, eh);
    }
}

TEST(WritePdf, EmptyDocumentLayout) {
    const std::string file = write_pdf(PdfDocument{});
    // The comment line of four bytes above 127 tells transfer tools that the file is binary.
    EXPECT_TRUE(file.starts_with("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"));
    // A document without pages is written with one blank default page: its content is object 4 and
    // the page itself object 5, after three objects that come first in every numbering checked
    // here.
    EXPECT_NE(file.find("4 0 obj\n<< /Length 0 >>\nstream\nendstream\nendobj\n"),
              std::string::npos);
    EXPECT_NE(
        file.find("5 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources "
                  "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << >> >> /Contents 4 0 R >>"),
        std::string::npos);
    // Six entries are the free entry 0 and objects 1 to 5; /Size counts the same way.
    EXPECT_NE(file.find("xref\n0 6\n0000000000 65535 f \n"), std::string::npos);
    EXPECT_NE(file.find("/Size 6"), std::string::npos);
    EXPECT_NE(file.find("3 0 obj\n<< /Producer (Tessary PDF) /Creator (Tessary) >>"),
              std::string::npos);
    EXPECT_TRUE(file.ends_with("%%EOF\n"));
    expect_qpdf_accepts(file);
}

TEST(WritePdf, CrossReferenceEntriesPointAtTheirObjects) {
    PdfDocument doc;
    doc.title = "Report";
    doc.add_page(612, 792).text(72, 100, 11, PdfStandardFont::Helvetica, 0, "Hi");
    doc.add_page(300, 300).fill_rect(1, 1, 10, 10, 0xFF);
    const std::string file = write_pdf(std::move(doc));
    // The leading newline in the search keeps it from matching inside "startxref"; adding 1 moves
    // from that newline to the x, the offset startxref must name.
    const std::size_t xref = file.rfind("\nxref\n") + 1;
    const std::size_t startxref = file.find("startxref\n", xref);
    EXPECT_EQ(std::stoul(file.substr(startxref + 10)), xref);
    // Skips "xref" with its newline and "0 ", seven characters, to reach the entry count.
    const std::size_t count = std::stoul(file.substr(xref + 7));
    // Entries are exactly 20 bytes each, so the entry of object n starts (n - 1) * 20 after this
    // point. A change to the line ending would shift them all.
    const std::size_t entries = file.find('\n', xref + 5) + 1 + 20;  // after the free entry
    for (std::size_t n = 1; n < count; ++n) {
        const std::string entry = file.substr(entries + (n - 1) * 20, 20);
        EXPECT_TRUE(entry.ends_with(" 00000 n \n")) << entry;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        // The length is that of the number plus the six characters of " 0 obj".
        EXPECT_EQ(file.substr(offset, std::to_string(n).size() + 6), std::to_string(n) + " 0 obj")
            << n;
    }
    EXPECT_NE(file.find("/Title (Report)"), std::string::npos);
    // The author was never set, and an empty field leaves no key behind.
    EXPECT_EQ(file.find("/Author"), std::string::npos);
    expect_qpdf_accepts(file);
}

TEST(WritePdf, ObjectNumbersFollowFontsImagesPagesAndLinks) {
    PdfDocument doc;
    PdfPage& one = doc.add_page(612, 792);
    // Bold is used first yet gets object 5 and Helvetica object 4: fonts are numbered in their
    // fixed order, not by first use.
    one.text(10, 10, 10, PdfStandardFont::HelveticaBold, 0, "b");
    one.text(10, 30, 10, PdfStandardFont::Helvetica, 0, "a");
    // The second pixel's alpha of 254 is what makes the picture need a soft mask, and with it
    // object 7.
    const std::uint8_t rgba[16] = {1, 2, 3, 255, 4, 5, 6, 254, 7, 8, 9, 255, 0, 0, 0, 255};
    one.draw_image(50, 100, 200, 150, rgba, 2, 2);
    // The é is percent-encoded as its two UTF-8 bytes, and the parenthesis is escaped because the
    // address sits in a literal string.
    doc.add_page(612, 792).add_uri_link(10, 10, 50, 20, "https://example.com/é(");
    const std::string file = write_pdf(std::move(doc));
    EXPECT_NE(file.find("4 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding"),
              std::string::npos);
    EXPECT_NE(file.find("5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold"),
              std::string::npos);
    EXPECT_NE(file.find("6 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace "
                        "/DeviceRGB /BitsPerComponent 8 /SMask 7 0 R /Filter /RunLengthDecode"),
              std::string::npos);
    EXPECT_NE(file.find("7 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace "
                        "/DeviceGray"),
              std::string::npos);
    // After the fonts 4 and 5 and the picture 6 and 7, each page takes its content, itself and
    // then its links: 8 and 9 for the first page, 10, 11 and 12 for the second.
    EXPECT_NE(file.find("9 0 obj\n<< /Type /Page"), std::string::npos);
    EXPECT_NE(
        file.find("/Font << /F1 4 0 R /F2 5 0 R >> /XObject << /Im1 6 0 R >> >> /Contents 8 0 R"),
        std::string::npos);
    EXPECT_NE(file.find("/Contents 10 0 R /Annots [12 0 R ] >>"), std::string::npos);
    EXPECT_NE(
        file.find("12 0 obj\n<< /Type /Annot /Subtype /Link /Rect [10 762 60 782] /Border [0 0 0] "
                  "/A << /S /URI /URI (https://example.com/%C3%A9\\() >> >>"),
        std::string::npos);
    EXPECT_NE(file.find("/Size 13"), std::string::npos);
    // The matrix scales the unit square to 200 by 150 and puts its lower edge at 792 - 100 - 150 =
    // 542.
    EXPECT_NE(file.find("q 200 0 0 150 50 542 cm /Im1 Do Q\n"), std::string::npos);
    expect_qpdf_accepts(file);
}

TEST(WritePdf, OpenStatesCloseAndCjkFontsTakeThreeObjects) {
    PdfDocument doc;
    PdfPage& page = doc.add_page(612, 792);
    page.save();
    page.save();
    page.save();
    page.restore();
    // Three saves less one restore leave two states open, and the writer closes them with the two
    // Q lines expected at the end of the stream.
    EXPECT_EQ(page.depth, 2u);
    // Helvetica is asked for but neither character is in it, so the text goes to the CJK font
    // alone. That font takes object 4, with its descendant and descriptor as 5 and 6.
    page.text(10, 10, 10, PdfStandardFont::Helvetica, 0, "中文");
    const std::string file = write_pdf(std::move(doc));
    EXPECT_NE(file.find("Q\nQ\nendstream"), std::string::npos);
    EXPECT_NE(file.find("4 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding "
                        "/UniGB-UTF16-H /DescendantFonts [5 0 R] >>"),
              std::string::npos);
    EXPECT_NE(file.find("6 0 obj\n<< /Type /FontDescriptor /FontName /STSong-Light"),
              std::string::npos);
    EXPECT_NE(file.find("/Font << /F13 4 0 R >>"), std::string::npos);
    expect_qpdf_accepts(file);
}

TEST(WritePdf, PageLinksResolveOrAreDropped) {
    PdfDocument doc;
    // Page indexes count from 0, and the target need not exist yet: links are resolved when the
    // file is written.
    doc.add_page(612, 792).add_page_link(0, 0, 10, 10, 1, 72, 100);
    doc.pages[0].add_page_link(0, 0, 10, 10, 5, 72, 100);
    doc.add_page(612, 500);
    const std::string file = write_pdf(std::move(doc));
    // The height comes from the target page, not from the page holding the link: 500 - 100 = 400.
    // The page is object 8 because the first page used 4, 5 and 6 for its one surviving link; the
    // dropped link takes no number.
    EXPECT_NE(file.find("/Dest [8 0 R /XYZ 72 400 null]"), std::string::npos);
    EXPECT_EQ(file.find("/Dest [", file.find("/Dest [") + 1), std::string::npos);
    expect_qpdf_accepts(file);
}

TEST(PdfPageOps, ExactOperators) {
    PdfDocument doc;
    PdfPage& p = doc.add_page(612, 792);
    // Takes the content and leaves it empty, so each check sees just what was drawn since the
    // previous one. An empty result proves that all the calls in between wrote nothing.
    auto last = [&] {
        std::string c = std::exchange(p.content, std::string());
        return c;
    };
    p.fill_rect(10, 20, 100, 50, 0xF2F2F2);
    // 0xF2 is 242, and 242 / 255 rounds to 0.949. The lower edge is 792 - 20 - 50 = 722.
    EXPECT_EQ(last(), "0.949 0.949 0.949 rg\n10 722 100 50 re f\n");
    p.fill_rect(10, 20, 0, 50, 1);
    p.fill_rect(10, 20, -1, 50, 1);
    p.fill_rect(NAN, 20, 5, 50, 1);
    EXPECT_EQ(last(), "");
    // Unlike a fill, an outline keeps its negative width.
    p.stroke_rect(10, 20, -5, 5, 0.3f, 0xA0A0A0);
    EXPECT_EQ(last(), "0.627 0.627 0.627 RG\n0.3 w [] 0 d\n10 767 -5 5 re S\n");
    p.stroke_rect(0, 0, 1, 1, NAN, 0x0000FF);
    // Red sits in the lowest byte of a colour, so 0x0000FF is pure red. The width that is not a
    // number becomes 0.
    EXPECT_EQ(last(), "1 0 0 RG\n0 w [] 0 d\n0 791 1 1 re S\n");
    const float nan_dash[] = {3, NAN}, zero_dash[] = {0, 0}, neg_dash[] = {2, -1};
    const float ten[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // A pattern with a value that is not finite, or with nothing but zeros, gives an empty text, a
    // solid line. A negative entry counts as 0, and entries after the eighth are cut.
    EXPECT_EQ(pdf_dash_array(nan_dash), "");
    EXPECT_EQ(pdf_dash_array(zero_dash), "");
    EXPECT_EQ(pdf_dash_array(neg_dash), "2 0");
    EXPECT_EQ(pdf_dash_array(ten), "1 2 3 4 5 6 7 8");
    p.line(0, 0, 10, 10, 1, 0, neg_dash);
    EXPECT_EQ(last(), "0 0 0 RG\n1 w [2 0] 0 d\n0 792 m 10 782 l S\n");
    const PdfPoint pts[] = {{10, 20}, {30, 92}};
    p.polyline(pts, 1, 0);
    EXPECT_EQ(last(), "0 0 0 RG\n1 w [] 0 d 1 j\n10 772 m 30 700 l  S\n");
    // One point makes no line. The polygon below has two points and neither fill nor stroke, so
    // this check does not tell which of the two stops it.
    p.polyline(std::span(pts, 1), 1, 0);
    p.polygon(pts, std::nullopt, std::nullopt);
    EXPECT_EQ(last(), "");
    const PdfPoint tri[] = {{0, 0}, {10, 0}, {5, 5}};
    p.polygon(tri, 0xFF, std::nullopt);
    EXPECT_TRUE(last().ends_with("h f\n"));
    p.polygon(tri, 0xFF, PdfStroke{0, 1});
    EXPECT_TRUE(last().ends_with("h B\n"));
    p.circle(100, 100, 0, 1, std::nullopt);
    EXPECT_EQ(last(), "");
    p.circle(100, 100, 10, 0, std::nullopt);
    // The circle starts at its rightmost point, (110, 692), and is made of curves whose control
    // points lie about 0.5523 of the radius away: 692 + 5.523 = 697.523.
    EXPECT_TRUE(last().starts_with("0 0 0 rg\n110 692 m 110 697.523 105.523 702 100 702 c"));
    p.clip_rect(5, 5, -5, 10);
    // A negative clip width is written as 0 rather than dropped, so the clip still takes effect
    // and leaves no area to draw in.
    EXPECT_EQ(last(), "5 777 0 10 re W n\n");
    // No state is open, so there is nothing to close; a stray Q would make the content invalid.
    p.restore();
    EXPECT_EQ(last(), "");
}

TEST(PdfPageOps, ContentBoundDropsLaterDrawing) {
    PdfDocument doc;
    PdfPage& p = doc.add_page(612, 792);
    p.content.assign(kMaxContentBytes, ' ');
    // The bound is tested before writing: content exactly at the limit still takes one more
    // operation whole, and the ones after it are dropped.
    p.fill_rect(0, 0, 1, 1, 0);
    EXPECT_GT(p.content.size(), kMaxContentBytes);
    const std::size_t size = p.content.size();
    p.fill_rect(0, 0, 1, 1, 0);
    p.text(10, 10, 10, PdfStandardFont::Courier, 0, "x");
    EXPECT_EQ(p.content.size(), size);
    EXPECT_TRUE(p.fonts_used[8]) << "the font stays marked";
    p.save();
    // Saving still writes its two bytes past the bound.
    EXPECT_EQ(p.content.size(), size + 2);
}

TEST(PdfText, RunsPerFontAndTheMatrix) {
    PdfDocument doc;
    PdfPage& p = doc.add_page(612, 792);
    auto last = [&] { return std::exchange(p.content, std::string()); };
    p.text(72, 100, 11, PdfStandardFont::Helvetica, 0, "Hi");
    EXPECT_EQ(last(), "BT\n0 0 0 rg\n1 0 0 1 72 692 Tm\n/F1 11 Tf\n(Hi) Tj\nET\n");
    p.text(72, 100, 11, PdfStandardFont::HelveticaBold, 0, "Total 合計");
    EXPECT_EQ(
        last(),
        "BT\n0 0 0 rg\n1 0 0 1 72 692 Tm\n/F2 11 Tf\n(Total ) Tj\n/F13 11 Tf\n<54088A08> Tj\nET\n");
    EXPECT_TRUE(p.fonts_used[1] && p.fonts_used[12]);
    // Covers three things at once: the size is held to 10,000, the font switches back for a single
    // Latin character, and the tab becomes a space.
    p.text(0, 0, 20'000, PdfStandardFont::Helvetica, 0, "中?文\tStraße(x)");
    EXPECT_EQ(last(),
              "BT\n0 0 0 rg\n1 0 0 1 0 792 Tm\n/F13 10000 Tf\n<4E2D> Tj\n/F1 10000 Tf\n(?) Tj\n"
              "/F13 10000 Tf\n<6587> Tj\n/F1 10000 Tf\n( Stra\\337e\\(x\\)) Tj\nET\n");
    p.text(0, 0, 0, PdfStandardFont::Helvetica, 0, "x");
    p.text(0, 0, -1, PdfStandardFont::Helvetica, 0, "x");
    p.text(NAN, 0, 10, PdfStandardFont::Helvetica, 0, "x");
    p.text(0, 0, 10, PdfStandardFont::Helvetica, 0, "");
    EXPECT_EQ(last(), "");
    p.text(0, 0, 10, PdfStandardFont::Helvetica, 0, "x", NAN);
    // An angle that is not a number leaves the text upright instead of dropping it, though a
    // position that is not a number does drop it.
    EXPECT_NE(last().find("\n1 0 0 1 0 792 Tm\n"), std::string::npos);
    p.text(0, 0, 10, PdfStandardFont::Helvetica, 0, "x", static_cast<float>(M_PI / 2));
    // A quarter turn sends the text's own x axis to (0, -1), down the page. The cosine is not
    // exactly zero in floating point, and rounding must yield a plain 0.
    EXPECT_NE(last().find("\n0 -1 1 0 0 792 Tm\n"), std::string::npos);
}

TEST(PdfImages, ChecksAndSoftMasks) {
    PdfDocument doc;
    PdfPage& p = doc.add_page(612, 792);
    std::vector<std::uint8_t> opaque(16, 255);
    p.draw_image(0, 0, 10, 10, opaque, 2, 2);
    ASSERT_EQ(p.images.size(), 1u);
    EXPECT_FALSE(p.images[0].alpha);
    // Byte 7 is the alpha of the second pixel; a single value below 255 is enough to call for a
    // mask.
    opaque[7] = 254;
    p.draw_image(0, 0, 10, 10, opaque, 2, 2);
    ASSERT_EQ(p.images.size(), 2u);
    EXPECT_TRUE(p.images[1].alpha);
    EXPECT_NE(p.content.find("/Im2 Do Q"), std::string::npos);
    p.draw_image(0, 0, 10, 10, std::span(opaque.data(), 15), 2, 2);  // too few bytes
    p.draw_image(0, 0, 0, 10, opaque, 2, 2);
    p.draw_image(0, 0, 10, 10, opaque, 0, 2);
    p.draw_image(0, 0, 10, 10, opaque, 8'000, 5'001);  // over the pixel limit, checked first
    EXPECT_EQ(p.images.size(), 2u);
    expect_qpdf_accepts(write_pdf(std::move(doc)));
}

// Each picture's stream is as long as its /Length says and decodes to its
// pixels, flat ones (whose encoding has fewer digits than the worst case)
// and noisy ones alike, with the soft mask beside it.
TEST(PdfImages, StreamsHoldTheirLengthAndPixels) {
    struct Case {
        std::uint32_t side;
        bool flat;
    };
    const Case cases[] = {{1, true},   {3, false},  {40, true},
                          {40, false}, {300, true}, {120, false}};
    for (const auto& [side, flat] : cases) {
        std::mt19937 rng(side);
        std::vector<std::uint8_t> rgba(std::size_t{side} * side * 4);
        // Flat pictures have colour 90 and alpha 200. The alpha must be below 255 somewhere in
        // each case, or no mask would be written and the count of two streams would fail.
        for (std::size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = flat ? static_cast<std::uint8_t>(i % 4 == 3 ? 200 : 90)
                           : static_cast<std::uint8_t>(rng());
        std::string rgb, alpha;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgb.append(reinterpret_cast<const char*>(&rgba[i]), 3);
            alpha += static_cast<char>(rgba[i + 3]);
        }
        PdfDocument doc;
        doc.add_page(612, 792).draw_image(0, 0, 100, 100, rgba, side, side);
        const std::string file = write_pdf(std::move(doc));
        std::vector<std::string> decoded;
        const std::string key = "/Filter /RunLengthDecode /Length ";
        for (std::size_t at = file.find(key); at != std::string::npos;
             at = file.find(key, at + 1)) {
            const std::size_t length = std::stoul(file.substr(at + key.size()));
            // The text searched for is 11 characters long, so this is the first byte of the
            // stream's data.
            const std::size_t data = file.find(" >>\nstream\n", at) + 11;
            EXPECT_EQ(file.substr(data + length, 11), "\nendstream\n") << side << " " << flat;
            decoded.push_back(run_length_decode(file.substr(data, length)));
        }
        ASSERT_EQ(decoded.size(), 2u) << side << " " << flat;
        // The mask's stream comes before the colours' in the file although its object number is
        // higher; the cross-reference table makes that order legal.
        EXPECT_EQ(decoded[0], alpha) << side << " " << flat;
        EXPECT_EQ(decoded[1], rgb) << side << " " << flat;
        expect_qpdf_accepts(file);
    }
}

// A picture of several MiB is encoded in steps straight into the file; its
// streams are byte for byte the encoding of its pixels at once.
TEST(PdfImages, LargePictureStreamsEqualTheWholeEncoding) {
    // Gives 4,320,000 bytes of colour and 1,440,000 of alpha. The alpha values are just 0 and 1,
    // so the picture has a mask.
    constexpr std::uint32_t kSide = 1'200;
    std::mt19937 rng(5);
    const std::string rgb = random_runs(rng, std::size_t{kSide} * kSide * 3, 4);
    const std::string alpha = random_runs(rng, std::size_t{kSide} * kSide, 2);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(alpha.size() * 4);
    for (std::size_t p = 0; p < alpha.size(); ++p) {
        rgba.insert(rgba.end(), rgb.begin() + static_cast<std::ptrdiff_t>(p * 3),
                    rgb.begin() + static_cast<std::ptrdiff_t>(p * 3 + 3));
        rgba.push_back(static_cast<std::uint8_t>(alpha[p]));
    }
    PdfDocument doc;
    doc.add_page(612, 792).draw_image(0, 0, 100, 100, rgba, kSide, kSide);
    const std::string file = write_pdf(std::move(doc));
    std::vector<std::string> streams;
    const std::string key = "/Filter /RunLengthDecode /Length ";
    for (std::size_t at = file.find(key); at != std::string::npos; at = file.find(key, at + 1)) {
        const std::size_t length = std::stoul(file.substr(at + key.size()));
        streams.push_back(file.substr(file.find(" >>\nstream\n", at) + 11, length));
    }
    ASSERT_EQ(streams.size(), 2u);
    // Compared as a truth value, so that a mismatch does not print megabytes of data.
    EXPECT_TRUE(streams[0] == run_length_encode(as_bytes(alpha)));
    EXPECT_TRUE(streams[1] == run_length_encode(as_bytes(rgb)));
    // The comparison above would miss a fault shared by encoding in steps and at once; the
    // reference encoder does not share that code.
    EXPECT_TRUE(streams[1] == run_length_reference(rgb));
}

TEST(PdfLinks, SchemesLimitsAndClipping) {
    PdfDocument doc;
    PdfPage& p = doc.add_page(612, 792);
    // The scheme is matched without regard to case and the address is kept as written. The right
    // edge, 600 + 50, is cut to the page's width.
    p.add_uri_link(600, 10, 50, 10, "HTTPS://example.com");
    ASSERT_EQ(p.links.size(), 1u);
    EXPECT_EQ(std::get<std::string>(p.links[0].target), "HTTPS://example.com");
    EXPECT_EQ(p.links[0].x2, 612);
    // In turn: a scheme that is not accepted, no scheme, nothing after the colon, and a control
    // character.
    for (const char* refused : {"ftp://x", "nocolon", "http:", "http://a\x01"})
        p.add_uri_link(10, 10, 10, 10, refused);
    // The address is 4,097 bytes long, over the limit.
    p.add_uri_link(10, 10, 10, 10, "http://" + std::string(4'090, 'a'));
    // Ends exactly at the left edge, -20 + 20 = 0, so no area is left on the page.
    p.add_uri_link(-20, 10, 20, 10, "http://left");
    p.add_uri_link(10, 10, 0, 10, "http://empty");
    EXPECT_EQ(p.links.size(), 1u);
    p.add_uri_link(10, 10, 10, 10, "mailto:a@b.c");
    for (int i = 0; i < 4'100; ++i) p.add_page_link(10, 10, 10, 10, 0, 1, 1);
    EXPECT_EQ(p.links.size(), kMaxPageLinks);
    // The limit counts per page, so a full first page does not stop the second.
    doc.add_page(612, 792).add_uri_link(1, 1, 1, 1, "http://other");
    EXPECT_EQ(doc.pages[1].links.size(), 1u);
    expect_qpdf_accepts(write_pdf(std::move(doc)));
}

// Random operations, non-finite and huge values among them: the file still
// passes the checker.
TEST(PdfWriterProperty, RandomOperationsStillMakeValidFiles) {
    TESSARY_NEED_TOOL("qpdf");
    std::mt19937 rng(11);
    const float specials[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0, -0.0f, 1e-7f};
    // One value in four is a special one; the rest run from about -167 to 500 in thirds. The cast
    // to int comes before the subtraction, which would wrap on an unsigned number. The order in
    // which a call's arguments are evaluated is unspecified, so another compiler may build
    // different files from the same seed.
    auto value = [&]() -> float {
        if (rng() % 4 == 0) return specials[rng() % std::size(specials)];
        return static_cast<float>(static_cast<int>(rng() % 2'000) - 500) / 3.0f;
    };
    for (int round = 0; round < 6; ++round) {
        PdfDocument doc;
        doc.title = round % 2 ? "Ümsatz" : "";
        for (int page_index = 0; page_index < 3; ++page_index) {
            PdfPage& p = doc.add_page(value(), value());
            for (int op = 0; op < 300; ++op) {
                const float dash[] = {value(), value()};
                const PdfPoint pts[] = {{value(), value()}, {value(), value()}, {value(), value()}};
                switch (rng() % 11) {
                    case 0:
                        p.save();
                        break;
                    case 1:
                        p.restore();
                        break;
                    case 2:
                        p.clip_rect(value(), value(), value(), value());
                        break;
                    case 3:
                        p.fill_rect(value(), value(), value(), value(), rng());
                        break;
                    case 4:
                        p.stroke_rect(value(), value(), value(), value(), value(), rng());
                        break;
                    case 5:
                        p.line(value(), value(), value(), value(), value(), rng(), dash);
                        break;
                    case 6:
                        // The cast is needed because braces refuse to narrow the generator's
                        // result type.
                        p.polygon(pts, rng(), PdfStroke{static_cast<PdfColor>(rng()), value()});
                        break;
                    case 7:
                        p.circle(value(), value(), value(), rng(), std::nullopt);
                        break;
                    case 8:
                        // Picks from the first 12 fonts; the CJK font at index 12 is reached
                        // through the Chinese character in the text.
                        p.text(value(), value(), value(), static_cast<PdfStandardFont>(rng() % 12),
                               rng(), rng() % 5 ? "x(é)中\\" : "", value());
                        break;
                    case 9:
                        p.add_uri_link(value(), value(), value(), value(), "http://x.y/é");
                        break;
                    default:
                        // Targets run from 0 to 4 in a document of three pages, so some links
                        // point at no page and must be dropped.
                        p.add_page_link(value(), value(), value(), value(), rng() % 5, value(),
                                        value());
                        break;
                }
            }
            for (int i = 0; i < 4'097; ++i) p.add_page_link(1, 1, 1, 1, 0, 0, 0);
        }
        const std::string file = write_pdf(std::move(doc));
        // Searches the whole file, so test text containing these letters in lower case would fail
        // it too.
        EXPECT_EQ(file.find("nan"), std::string::npos);
        EXPECT_EQ(file.find("inf"), std::string::npos);
        expect_qpdf_accepts(file);
    }
}

}  // namespace
}  // namespace calvix::pdf
