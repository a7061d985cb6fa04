// formats/xlsx/write/tests/package_archive_test.cpp — the written archive: entry
// order, fixed dates, CRCs, the ZIP64 form, content types, and that other
// readers (ours and Python's zipfile) open it.
#include "formats/xlsx/write/package_archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/shared/package.h"
#include "formats/shared/zip_archive.h"
#include "formats/xlsx/write/tests/write_test_support.h"

namespace calvix::xlsx {
namespace {

using testing::read_all_parts;
using testing::run_python;

// Writes small packages with write_package_archive and examines the result as raw bytes, through
// ZipArchive, through the shared part reader and, where python3 can be run, through its zipfile
// module. ZIP header fields are little-endian, which is how u16_at joins two bytes; the casts keep
// bytes from 0x80 up from being sign-extended. The writer adds [Content_Types].xml itself as the
// first entry, so entry counts are one above the number of parts added. It also consumes the
// package, so each archive starts from a fresh one.
std::uint16_t u16_at(const std::string& b, std::size_t pos) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[pos]) |
                                      static_cast<unsigned char>(b[pos + 1]) << 8);
}

// The parts are added out of archive order on purpose of the rank check, and the two .rels parts
// carry no content type of their own.
PackageParts sample_package() {
    PackageParts package(2);
    package.add_default_content_type("xml", "application/xml");
    package.add("docProps/custom.xml", "<a/>", "ct/custom");
    package.add("xl/worksheets/sheet1.xml", "<worksheet/>", "ct/sheet");
    package.add("xl/workbook.xml", "<workbook/>", "ct/workbook");
    package.add("docProps/core.xml", "<core/>", "ct/core");
    package.add("xl/styles.xml", "<styles/>", "ct/styles");
    package.add("xl/_rels/workbook.xml.rels", "<Relationships/>");
    package.add("_rels/.rels", "<Relationships/>");
    return package;
}

TEST(PackageArchive, EntriesComeInRankOrderWithFixedDatesAndCorrectCrcs) {
    auto bytes = write_package_archive(sample_package());
    ASSERT_TRUE(bytes) << bytes.error().display();
    auto archive = ZipArchive::open(*bytes, 100);
    ASSERT_TRUE(archive) << archive.error().display();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < archive->size(); ++i) names.push_back(archive->entry(i).name);
    // Rank decides before the order of adding: _rels/.rels was added last and comes second. The
    // two docProps parts keep the order they were added in, custom.xml before core.xml, against
    // the alphabet.
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels",
                                               "xl/_rels/workbook.xml.rels", "xl/workbook.xml",
                                               "xl/worksheets/sheet1.xml", "xl/styles.xml",
                                               "docProps/custom.xml", "docProps/core.xml"}));
    // Every local header: method 8, time 0, date 1980-01-01; the reader
    // checks each CRC and size as it inflates.
    for (std::size_t i = 0; i < archive->size(); ++i) {
        const ZipEntry& e = archive->entry(i);
        EXPECT_EQ(e.method, 8);
        // A local header is 30 fixed bytes, then the name, then the extra field, then the data.
        // Counting back from the data finds its start only because these small entries have no
        // extra field.
        const std::size_t local = e.data_offset - 30 - e.name.size();
        EXPECT_EQ(u16_at(*bytes, local + 8), 8);
        EXPECT_EQ(u16_at(*bytes, local + 10), 0);
        // A ZIP date packs years since 1980 from bit 9, the month from bit 5 and the day below: 0,
        // 1 and 1 give 32 + 1 = 0x21. A fixed date keeps the bytes independent of when the file is
        // saved.
        EXPECT_EQ(u16_at(*bytes, local + 12), 0x0021);
    }
    auto parts = read_all_parts(*bytes);
    ASSERT_TRUE(parts) << parts.error();
    EXPECT_EQ((*parts)["xl/styles.xml"], "<styles/>");
}

// Extensions are registered as xml, rels, png, jpeg and come out sorted, while overrides keep the
// order of adding, b.xml before a.xml. A part without a content type, such as none.bin, gets no
// Override, and the type is escaped as an attribute value.
TEST(PackageArchive, ContentTypesListDefaultsByExtensionThenOverridesInOrder) {
    PackageParts package(1);
    for (const char* ext : {"xml", "rels", "png", "jpeg"})
        package.add_default_content_type(ext, std::string("t/") + ext);
    package.add_default_content_type("png", "other");  // the first registration wins
    package.add("b.xml", "x", "t/b&c");
    package.add("a.xml", "x", "t/a");
    package.add("none.bin", "x");
    EXPECT_EQ(content_types_xml(package),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"jpeg\" ContentType=\"t/jpeg\"/>"
              "<Default Extension=\"png\" ContentType=\"t/png\"/>"
              "<Default Extension=\"rels\" ContentType=\"t/rels\"/>"
              "<Default Extension=\"xml\" ContentType=\"t/xml\"/>"
              "<Override PartName=\"/b.xml\" ContentType=\"t/b&amp;c\"/>"
              "<Override PartName=\"/a.xml\" ContentType=\"t/a\"/></Types>");
}

TEST(PackageArchive, SameBytesWhateverTheThreadCount) {
    // Three full slices and five bytes more, so the text is no whole number of slices and the last
    // one is very short.
    const std::string big = testing::sheet_like_text(3 * kDeflateSliceBytes + 5);
    std::string first;
    for (unsigned threads : {1u, 4u}) {
        PackageParts package(threads);
        package.add("xl/worksheets/sheet1.xml", big, "ct");
        auto bytes = write_package_archive(std::move(package));
        ASSERT_TRUE(bytes);
        // The round with one thread supplies the reference that the round with four is held
        // against.
        if (first.empty()) first = *bytes;
        EXPECT_EQ(*bytes, first);
    }
}

TEST(PackageArchive, Zip64FormFromTheThresholdOn) {
    // The threshold is lowered so that small parts take the large-file
    // form: a part of exactly the threshold does, one byte less does not.
    PackageParts package(1);
    package.add("small.xml", std::string(99, 'a'));
    package.add("edge.xml", std::string(100, 'b'));
    auto bytes = write_package_archive(std::move(package), 100);
    ASSERT_TRUE(bytes);
    auto archive = ZipArchive::open(*bytes, 100);
    ASSERT_TRUE(archive) << archive.error().display();
    ASSERT_EQ(archive->size(), 3u);
    // Entry 0 is the content types part; the two added parts follow in the order of adding.
    const ZipEntry& small = archive->entry(1);
    const ZipEntry& edge = archive->entry(2);
    EXPECT_EQ(small.uncompressed_size, 99u);
    EXPECT_EQ(edge.uncompressed_size, 100u);
    // The local header's extra-field length: 0 below the threshold, 20 (the
    // ZIP64 field with both sizes) from it on.
    auto extra_length = [&](const ZipEntry& e) {
        // Counting back from the data, as above, would need the extra field's length, which is
        // what is sought here. Instead each local header signature is tried, and the one followed
        // by the entry's name at offset 30 is taken.
        std::size_t local = 0;
        const std::string needle = "PK\x03\x04";
        for (std::size_t p = bytes->find(needle); p != std::string::npos;
             p = bytes->find(needle, p + 1)) {
            if (bytes->compare(p + 30, e.name.size(), e.name) == 0) local = p;
        }
        return u16_at(*bytes, local + 28);
    };
    EXPECT_EQ(extra_length(small), 0);
    // Two bytes of field id, two of field length and two sizes of eight bytes make 20.
    EXPECT_EQ(extra_length(edge), 20);
    auto parts = read_all_parts(*bytes);
    ASSERT_TRUE(parts) << parts.error();
    EXPECT_EQ((*parts)["edge.xml"], std::string(100, 'b'));
    // Without python3 only this extra check falls away; the rest of the test still counts.
    if (auto checked = run_python(*bytes); checked) {
        EXPECT_EQ(*checked, "ok 3");
    }
}

TEST(PackageArchive, PythonZipfileOpensTheArchiveAndChecksEveryCrc) {
    auto bytes = write_package_archive(sample_package());
    ASSERT_TRUE(bytes);
    auto checked = run_python(*bytes);
    if (!checked) GTEST_SKIP() << "python3 is not available";
    // Seven parts from sample_package and the content types part.
    EXPECT_EQ(*checked, "ok 8");
}

TEST(PackageArchive, AnEntryNameTooLongForTheFormatIsAZipError) {
    PackageParts package(1);
    package.add(std::string(70000, 'n'), "x");
    // The header holds the name's length in 16 bits, at most 65,535, so 70,000 cannot be stored.
    // The writer must report that and not cut the length down.
    auto bytes = write_package_archive(std::move(package));
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().kind, XlsxError::Kind::Zip);
}

// Streamed into a sink, the archive is the same bytes, in the ZIP64 form as
// in the plain one, with small entries gathered and large ones handed over
// alone.
TEST(PackageArchive, StreamedArchiveIsTheSameBytes) {
    // Bytes that do not compress, so the entry stays large.
    std::string noise(300'000, '\0');
    // A fixed seed gives the same noise on every run. The top byte is used because the low bits of
    // such a generator repeat after short periods.
    std::uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    // Called once for each form, since the writer takes the package over.
    const auto package = [&] {
        PackageParts parts = sample_package();
        parts.add("xl/media/noise.bin", noise, "ct/noise");
        for (int i = 0; i < 20; ++i)
            parts.add("xl/small" + std::to_string(i) + ".xml", "<s/>", "ct/small");
        return parts;
    };
    // At a threshold of 100 the 300,000 bytes of noise take the ZIP64 form, while the tiny parts
    // stay in the plain one.
    for (const std::uint64_t threshold : {kZip64Threshold, std::uint64_t{100}}) {
        SCOPED_TRACE(threshold);
        auto whole = write_package_archive(package(), threshold);
        ASSERT_TRUE(whole) << whole.error().display();
        std::vector<std::string> pieces;
        auto streamed = write_package_archive(
            package(), [&pieces](std::string&& piece) { pieces.push_back(std::move(piece)); },
            threshold);
        ASSERT_TRUE(streamed) << streamed.error().display();
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary archive.
        EXPECT_TRUE(joined == *whole);
        // Headers before the noise, the noise itself, and what follows.
        EXPECT_EQ(pieces.size(), 3u);
    }
}

}  // namespace
}  // namespace calvix::xlsx
