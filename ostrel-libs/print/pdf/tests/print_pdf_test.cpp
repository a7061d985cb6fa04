// ostrel-libs/print/pdf/tests/print_pdf_test.cpp — the cross-reference walk
// and the page tree reader over hand-built files.
#include "ostrel-libs/print/pdf/print_pdf.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "ostrel-libs/print/pdf/tests/pdf_fixture.h"
#include "ostrel-libs/print/pdf/xref.h"

namespace ostrel::print {
namespace {

using testing::one_page_pdf;
using testing::PdfFixture;
using testing::read_kept;

// Nearly all read errors start with this text. The one for a document without pages does not, and
// its test spells the message out in full.
const std::string kPrefix = "the print-ready PDF could not be read for printing: ";

// Success comes back as the word "read", so one string comparison covers both outcomes and a
// failed check prints the actual message.
std::string error_of(const std::string& bytes) {
    const auto pdf = read_print_pdf(bytes);
    return pdf ? std::string("read") : pdf.error();
}

// Catalog 1, pages 2 with the given kids text, then the given page objects.
std::string tree_pdf(const std::string& pages_body,
                     const std::vector<std::pair<std::uint32_t, std::string>>& objects,
                     const std::string& catalog_extra = "") {
    PdfFixture f;
    f.object(1, "<</Type /Catalog /Pages 2 0 R" + catalog_extra + ">>");
    f.object(2, pages_body);
    for (const auto& [n, body] : objects) f.object(n, body);
    // Object 30 lies below this size but is not written by the tests that name it, which makes 30
    // 0 R a reference to nothing.
    f.classic(" /Size 40 /Root 1 0 R");
    return f.bytes;
}

TEST(PrintPdfRead, AOnePageDocument) {
    const std::string bytes = one_page_pdf();
    const auto pdf = read_print_pdf(bytes);
    ASSERT_TRUE(pdf) << pdf.error();
    ASSERT_EQ(pdf->pages.size(), 1u);
    EXPECT_EQ(pdf->pages[0].id, (PdfObjectId{3, 0}));
    EXPECT_EQ(pdf->pages[0].media_box, (PdfBox{0, 0, 612, 792}));
    EXPECT_EQ(pdf->next_object_number, 5u);
    EXPECT_FALSE(pdf->xref_is_stream);
}

TEST(PrintPdfRead, CrossReferenceFailures) {
    // Three ways to lose the table: no startxref at all, one without a number behind it, and one
    // whose offset points into the header. The first two count as no table, the last as a damaged
    // one.
    EXPECT_EQ(error_of("%PDF-1.7\nnothing here"), kPrefix + "no cross-reference table");
    EXPECT_EQ(error_of("%PDF-1.7\nstartxref\nabc\n%%EOF"), kPrefix + "no cross-reference table");
    EXPECT_EQ(error_of("%PDF-1.7\nstartxref\n3\n%%EOF"),
              kPrefix + "the cross-reference table is damaged");
    PdfFixture f;
    f.object(1, "<<>>");
    const std::uint64_t at = f.bytes.size();
    // The subsection announces 600'000 entries and the trailer follows at once. The offset and the
    // Root are right, so the failure comes from the table itself.
    f.bytes += "xref\n0 600000\n";
    f.bytes += "trailer\n<</Root 1 0 R>>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    EXPECT_EQ(error_of(f.bytes), kPrefix + "the cross-reference table is damaged");
}

TEST(PrintPdfRead, TheLastStartxrefWinsAndAPrevLoopEndsQuietly) {
    std::string bytes = one_page_pdf();
    // A second revision whose trailer points back to itself.
    const std::uint64_t at = bytes.size();
    // The offset is taken before the section is appended, so Prev and startxref both name this
    // very section. The walk has to notice that it has been here already, or it would never end.
    bytes += "xref\n0 0\ntrailer\n<</Size 5 /Root 1 0 R /Prev " + std::to_string(at) +
             ">>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    // The newest section lists no object at all, so nothing resolves.
    EXPECT_EQ(error_of(bytes), kPrefix + "no document catalog");
    std::string chained = one_page_pdf();
    // The search runs from the end to find the last startxref, and 10 is the length of the keyword
    // with its line feed, which leaves the position on the first digit of the offset.
    const std::size_t first = chained.rfind("startxref\n") + 10;
    const std::string first_offset = chained.substr(first, chained.find('\n', first) - first);
    const std::uint64_t at2 = chained.size();
    // This section is just as empty as the one above, but its Prev leads to the first revision,
    // whose entries then resolve the catalog and the page.
    chained += "xref\n0 0\ntrailer\n<</Size 5 /Root 1 0 R /Prev " + first_offset +
               ">>\nstartxref\n" + std::to_string(at2) + "\n%%EOF\n";
    EXPECT_EQ(error_of(chained), "read");
}

TEST(PrintPdfRead, AFreeEntryInANewerSectionHidesTheObject) {
    std::string bytes = one_page_pdf();
    const std::size_t first = bytes.rfind("startxref\n") + 10;
    const std::string prev = bytes.substr(first, bytes.find('\n', first) - first);
    const std::uint64_t at = bytes.size();
    // The older table still gives an offset for object 3. The newer free entry must win over it,
    // otherwise a deleted page would come back. The entry is 20 bytes long with its two-byte line
    // end, as the format demands.
    bytes += "xref\n3 1\n0000000000 00001 f\r\ntrailer\n<</Size 5 /Root 1 0 R /Prev " + prev +
             ">>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    EXPECT_EQ(error_of(bytes), kPrefix + "a page is missing");
}

TEST(PrintPdfRead, AGarbledOlderSectionLeavesTheNewerEntries) {
    PdfFixture f;
    f.bytes += "garbage that is not a table\n";
    f.object(1, "<</Type /Catalog /Pages 2 0 R>>");
    f.object(2, "<</Type /Pages /Kids [3 0 R]>>");
    f.object(3, "<</Type /Page>>");
    // Prev names byte 9, where no table begins. The newest section lists the catalog, the page
    // tree and the page itself, so nothing is needed from the older one and the read goes on.
    f.classic(" /Size 4 /Root 1 0 R /Prev 9");
    EXPECT_EQ(error_of(f.bytes), "read");
}

std::string xref_stream_pdf(const std::string& w, const std::string& index, const std::string& rows,
                            bool object_stream = false) {
    PdfFixture f;
    std::string body;
    f.object(1, "<</Type /Catalog /Pages 2 0 R>>");
    f.object(2, "<</Type /Pages /Kids [3 0 R]>>");
    if (!object_stream) f.object(3, "<</Type /Page /MediaBox [0 0 100 200]>>");
    const std::uint64_t at = f.bytes.size();
    std::string data = rows;
    // Appends one row in the layout /W [1 2 1]: a type byte, two bytes with the high one first,
    // and one last byte. An offset of 300 becomes 0x01 0x2C. Two bytes reach up to 65'535, enough
    // for this small file.
    auto put = [&](int type, std::uint64_t field2, std::uint64_t field3) {
        data += static_cast<char>(type);
        data += static_cast<char>((field2 >> 8) & 0xFF);
        data += static_cast<char>(field2 & 0xFF);
        data += static_cast<char>(field3);
    };
    if (rows.empty()) {
        // Rows stand in the order of object numbers from 0. Type 0 marks the free entry, type 1 an
        // object at a byte offset in the file.
        put(0, 0, 0);
        put(1, f.offsets[1], 0);
        put(1, f.offsets[2], 0);
        put(1, f.offsets[3], 0);
    }
    f.bytes += "9 0 obj\n<</Type /XRef /W " + w + index + " /Size 10 /Root 1 0 R /Length " +
               std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream\nendobj\n";
    // The offset was taken before object 9 was written, so startxref leads to the header of the
    // stream object and not to its data.
    f.bytes += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
    return f.bytes;
}

TEST(PrintPdfRead, ACrossReferenceStreamAndShortData) {
    const std::string bytes = xref_stream_pdf("[1 2 1]", " /Index [0 4]", "");
    const auto pdf = read_print_pdf(bytes);
    ASSERT_TRUE(pdf) << pdf.error();
    EXPECT_TRUE(pdf->xref_is_stream);
    EXPECT_EQ(pdf->pages[0].media_box, (PdfBox{0, 0, 100, 200}));
    // The rows end at object 3, yet the next free number follows the Size of 10. Counting on from
    // the rows would hand out 9 in time, the number of the cross-reference stream itself.
    EXPECT_EQ(pdf->next_object_number, 10u);
    // Index announces ten objects, the data holds four rows: still readable.
    EXPECT_EQ(error_of(xref_stream_pdf("[1 2 1]", " /Index [0 10]", "")), "read");
}

TEST(PrintPdfRead, ObjectsInsideAnObjectStream) {
    PdfFixture f;
    f.object(1, "<</Type /Catalog /Pages 2 0 R>>");
    f.object(2, "<</Type /Pages /Kids [3 0 R 5 0 R]>>");
    // The header is pairs of object number and offset: object 3 at 0 and object 5 at 28, both
    // counted from First. "3 0 5 28 " is 9 characters, hence /First 9; the first dictionary takes
    // 27 and the space behind it one more, hence 28.
    const std::string content = "3 0 5 28 <</Type /Page /Rotate -90>> <</Type /Page /Rotate 450>>";
    // The zeroed structure matters: deflateInit reads the allocator fields, and null there selects
    // zlib's own allocator.
    z_stream z{};
    deflateInit(&z, 6);
    std::string out(256, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call with Z_FINISH has to take all the input, so the output buffer must be large enough
    // from the start. The content is 64 bytes and the buffer 256; the resize then cuts it to what
    // was written.
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    f.stream(4, "/Type /ObjStm /N 2 /First 9 /Filter /FlateDecode", out);
    const std::uint64_t at = f.bytes.size();
    std::string rows;
    auto put = [&](int type, std::uint64_t field2, std::uint64_t field3) {
        rows += static_cast<char>(type);
        rows += static_cast<char>((field2 >> 8) & 0xFF);
        rows += static_cast<char>(field2 & 0xFF);
        rows += static_cast<char>(field3);
    };
    put(0, 0, 0);
    put(1, f.offsets[1], 0);
    put(1, f.offsets[2], 0);
    // Type 2 means an object inside an object stream: the second field is the number of that
    // stream, 4, and the third the index within it. Object 3 is index 0 and object 5, two rows on,
    // index 1.
    put(2, 4, 0);
    put(1, f.offsets[4], 0);
    put(2, 4, 1);
    // There is no Index entry, so the rows count from object 0 up to Size. Only six of the ten are
    // present, which the reader accepts.
    f.bytes += "9 0 obj\n<</Type /XRef /W [1 2 1] /Size 10 /Root 1 0 R /Length " +
               std::to_string(rows.size()) + ">>\nstream\n" + rows +
               "\nendstream\nendobj\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    const auto pdf = read_print_pdf(f.bytes);
    ASSERT_TRUE(pdf) << pdf.error();
    ASSERT_EQ(pdf->pages.size(), 2u);
    // Rotations are brought into the range from 0 to 270: -90 + 360 = 270 and 450 - 360 = 90.
    EXPECT_EQ(pdf->pages[0].rotation, 270u);
    EXPECT_EQ(pdf->pages[1].rotation, 90u);
}

TEST(PrintPdfRead, InheritedBoxesAndTheirNormalisation) {
    // The parent's box names its upper right corner first. The pages that inherit it must see the
    // corners in order, as 0 0 612 792.
    const auto pdf = read_kept(
        tree_pdf("<</Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /MediaBox [612 792 0 0]>>",
                 {{3, "<</Type /Page>>"},
                  {4, "<</Type /Page /MediaBox [0 0 300 400] /CropBox [-10 -10 900 900]>>"},
                  {5, "<</Type /Page /MediaBox [100 100 100 200]>>"},
                  {6, "<</Type /Page /CropBox [700 700 800 800]>>"}}));
    ASSERT_TRUE(pdf) << pdf.error();
    EXPECT_EQ(pdf->pages[0].media_box, (PdfBox{0, 0, 612, 792}));
    EXPECT_EQ(pdf->pages[1].media_box, (PdfBox{0, 0, 300, 400}));
    // The crop box is cut to the media box: -10 to 900 in both directions becomes 0 to 300 and 0
    // to 400.
    EXPECT_EQ(pdf->pages[1].crop_box, (PdfBox{0, 0, 300, 400}));
    // This page's own box runs from 100 to 100 across and so has no width. It is passed over for
    // the inherited one.
    EXPECT_EQ(pdf->pages[2].media_box, (PdfBox{0, 0, 612, 792}));
    // The crop box lies wholly outside the media box. Cutting it would leave nothing, so the whole
    // media box stands in.
    EXPECT_EQ(pdf->pages[3].crop_box, (PdfBox{0, 0, 612, 792}));
}

TEST(PrintPdfRead, RotationAndUserUnit) {
    struct Case {
        const char* page;
        std::uint32_t rotation;
    };
    // Only whole numbers that are multiples of 90 turn the page: 45 and the real number 90.0 both
    // count as no rotation. A UserUnit of 1.0 is the default value and is accepted although it is
    // written as a real.
    const Case cases[] = {{"/Rotate -90", 270},
                          {"/Rotate 450", 90},
                          {"/Rotate 45", 0},
                          {"/Rotate 90.0", 0},
                          {"/UserUnit 1.0", 0}};
    for (const Case& c : cases) {
        const auto pdf = read_kept(one_page_pdf(std::string(" ") + c.page));
        ASSERT_TRUE(pdf) << c.page << pdf.error();
        EXPECT_EQ(pdf->pages[0].rotation, c.rotation) << c.page;
    }
    // A unit other than 1 changes the physical size of the page, so it is refused instead of
    // ignored, and a value that is not a number gets the same message.
    for (const char* bad : {" /UserUnit 2", " /UserUnit /One"})
        EXPECT_EQ(error_of(one_page_pdf(bad)),
                  kPrefix + "nondefault or invalid UserUnit is not supported");
}

TEST(PrintPdfRead, ContentsForms) {
    // Object 4 is an array, not a stream, so the reference on the first page has to be followed to
    // learn which form it is. The second page has an explicit null.
    const auto direct = read_kept(
        tree_pdf("<</Type /Pages /Kids [3 0 R 6 0 R]>>", {{3, "<</Type /Page /Contents 4 0 R>>"},
                                                          {4, "[5 0 R 5 0 R]"},
                                                          {5, "<</Length 0>>"},
                                                          {6, "<</Type /Page /Contents null>>"}}));
    ASSERT_TRUE(direct) << direct.error();
    const PdfObject* contents = dict_get(direct->pages[0].dictionary, "Contents");
    ASSERT_TRUE(contents);
    // The page dictionary now holds the array itself in place of the reference to it. Both
    // mentions of the same stream stay, since drawing it twice is legitimate.
    EXPECT_EQ(contents->kind, PdfKind::Array);
    EXPECT_EQ(contents->array.size(), 2u);
    // A null value equals an absent entry in PDF, so the key is gone from the dictionary.
    EXPECT_FALSE(dict_get(direct->pages[1].dictionary, "Contents"));
    EXPECT_EQ(error_of(tree_pdf("<</Type /Pages /Kids [3 0 R]>>",
                                {{3, "<</Type /Page /Contents [<<>>]>>"}})),
              kPrefix + "a content array must contain stream references");
    EXPECT_EQ(error_of(tree_pdf("<</Type /Pages /Kids [3 0 R]>>",
                                {{3, "<</Type /Page /Contents <<>> >>"}})),
              kPrefix + "page content must be a stream or an array of streams");
    // A reference that resolves to nothing gets a message of its own, apart from content of the
    // wrong kind.
    EXPECT_EQ(error_of(tree_pdf("<</Type /Pages /Kids [3 0 R]>>",
                                {{3, "<</Type /Page /Contents 30 0 R>>"}})),
              kPrefix + "page content is missing");
}

TEST(PrintPdfRead, PageTreeFailures) {
    // A node reached a second time counts as a loop even when it is a plain page listed twice.
    EXPECT_EQ(error_of(tree_pdf("<</Type /Pages /Kids [3 0 R 3 0 R]>>", {{3, "<</Type /Page>>"}})),
              kPrefix + "the page tree loops");
    EXPECT_EQ(error_of(tree_pdf("<</Type /Pages /Kids []>>", {})),
              "the print-ready PDF has no pages");
    EXPECT_EQ(error_of(tree_pdf("<</Type /Pages /Kids [3 0 R]>>", {})),
              kPrefix + "a page is missing");
    // 66 levels: node 2 and 3 … 67 nest, each with one kid.
    std::vector<std::pair<std::uint32_t, std::string>> deep;
    for (std::uint32_t n = 3; n <= 67; ++n)
        deep.emplace_back(n, "<</Type /Pages /Kids [" + std::to_string(n + 1) + " 0 R]>>");
    deep.emplace_back(68, "<</Type /Page>>");
    EXPECT_EQ(error_of(tree_pdf("<</Type /Pages /Kids [3 0 R]>>", deep)),
              kPrefix + "the page tree is too deep or too large");
    PdfFixture f;
    f.object(1, "<</Type /Catalog>>");
    f.classic(" /Size 2 /Root 1 0 R");
    // The two files differ in one step: here the trailer leads to a catalog that names no Pages,
    // below the trailer has no Root, so the catalog itself is not found.
    EXPECT_EQ(error_of(f.bytes), kPrefix + "no page tree");
    PdfFixture g;
    g.object(1, "<</Type /Catalog>>");
    g.classic(" /Size 2");
    EXPECT_EQ(error_of(g.bytes), kPrefix + "no document catalog");
}

TEST(PrintPdfRead, AnnotationFlags) {
    struct Case {
        const char* annots;
        // The second flag tells whether paper would show the annotations just as the screen does.
        // It is true when there are none that count.
        bool has, as_shown;
    };
    // Bit value 4 in F is the print flag and 2 is hidden, so 4 prints as shown, while 6 is hidden
    // and a missing F does not print. A list that can't be resolved is taken as the worse case:
    // annotations present and not as shown.
    const Case cases[] = {
        {" /Annots []", false, true},
        {" /Annots [<</Subtype /Text /F 4>>]", true, true},
        {" /Annots [<</Subtype /Text /F 6>>]", true, false},
        {" /Annots [<</Subtype /Text>>]", true, false},
        {" /Annots 30 0 R", true, false},
        // A link without an appearance never prints.
        {" /Annots [<</Subtype /Link /Rect [0 0 1 1]>>]", false, true},
        {" /Annots [<</Subtype /Link /AP <<>> >>]", true, false},
    };
    for (const Case& c : cases) {
        const auto pdf = read_kept(one_page_pdf(c.annots));
        ASSERT_TRUE(pdf) << c.annots;
        EXPECT_EQ(pdf->pages[0].has_annotations, c.has) << c.annots;
        EXPECT_EQ(pdf->pages[0].annotations_print_as_shown, c.as_shown) << c.annots;
    }
}

TEST(PrintPdfRead, ResourcesInheritedOnlyWithoutUsableOwnOnes) {
    const auto pdf =
        read_kept(tree_pdf("<</Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Resources <</Font <<>> >> >>",
                           {{3, "<</Type /Page /Resources 30 0 R>>"},
                            {4, "<</Type /Page /Resources <<>> >>"},
                            {5, "<</Type /Page>>"}}));
    ASSERT_TRUE(pdf) << pdf.error();
    // Page 3 has a Resources entry, but it leads to nothing, so the parent's are used. Page 4 has
    // an empty dictionary, which is usable and therefore hides the parent's.
    EXPECT_TRUE(pdf->pages[0].inherited_resources);
    EXPECT_FALSE(pdf->pages[1].inherited_resources);
    // Pointers are compared: pages that inherit from the same node share one object and hold no
    // copies of it.
    EXPECT_EQ(pdf->pages[0].inherited_resources.get(), pdf->pages[2].inherited_resources.get());
}

}  // namespace
}  // namespace ostrel::print
