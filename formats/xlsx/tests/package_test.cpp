// Tests of package access: part names, the zip container under hostile
// input, size limits counted on produced bytes, relationships and content
// types. Packages are built in memory by the test's own zip writer.
#include "formats/shared/package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/shared/content_types.h"
#include "formats/shared/part_name.h"
#include "formats/shared/relationships.h"
#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/tests/zeroing_pages.h"

namespace calvix::xlsx {
namespace {

using testing::build_zip;
using testing::TestEntry;

// Opens archives made by build_zip, many with forged sizes, checksums or headers, and compares the
// exact error or bytes that come back. Opening judges the directory, the entry count, the names
// and the local headers; reading judges sizes, CRC and the DEFLATE stream, and charges the bytes
// produced to used(). The open_ok and read_ok helpers unwrap a success, open_error and read_error
// a failure. The relationship and content-type tests read their parts through packages opened the
// same way. A failed open_ok aborts, as it has no package to return.
Package open_ok(std::string bytes, const PackageLimits& limits = {}) {
    auto p = Package::open(testing::hold_bytes(std::move(bytes)), limits);
    EXPECT_TRUE(p.has_value()) << (p ? "" : p.error().display());
    if (!p) std::abort();
    return std::move(*p);
}

// An archive that opens against expectation gives a default error, so the caller's own comparison
// still runs and reports.
XlsxError open_error(const std::string& bytes, const PackageLimits& limits = {}) {
    auto p = Package::open(bytes, limits);
    EXPECT_FALSE(p.has_value());
    return p ? XlsxError{} : p.error();
}

// The result has two layers: the outer one tells whether the read failed, the inner one whether
// the part exists. Either kind of miss is recorded as a test failure and gives empty text.
std::string read_ok(Package& p, std::string_view name) {
    auto r = p.read_part(name, 512 * kMiB);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().display());
    EXPECT_TRUE(r && r->has_value()) << name;
    return r && *r ? **r : std::string();
}

// A missing part is a successful read without a value, so it does not count as an error here.
XlsxError read_error(Package& p, std::string_view name, std::uint64_t limit = 512 * kMiB) {
    auto r = p.read_part(name, limit);
    EXPECT_FALSE(r.has_value()) << name;
    return r ? XlsxError{} : r.error();
}

TEST(PartName, KeysSplitsAndTargets) {
    EXPECT_EQ(part_key("/XL/Workbook.xml"), "xl/workbook.xml");
    EXPECT_EQ(part_key("\\\\xl\\Sheet1.XML"), "xl/sheet1.xml");
    // Only ASCII letters are folded; the capital Ü stays as it is.
    EXPECT_EQ(part_key("Ünï.xml"), "Ünï.xml");

    const SplitPartName s = split_part_name("//xl/worksheets/sheet1.xml");
    EXPECT_EQ(s.folder, "xl/worksheets");
    EXPECT_EQ(s.file, "sheet1.xml");
    // A name without a slash has no folder at all, which is told apart from an empty folder name.
    EXPECT_EQ(split_part_name("book.xml").folder, std::nullopt);

    // A target is resolved against the folder of its source part. A leading slash starts from the
    // root, backslashes act as slashes, and dot segments, empty segments and the fragment are
    // dropped. Steps above the root have no effect: three of them from xl still give a.xml.
    struct Case {
        std::optional<std::string_view> folder;
        const char* target;
        const char* part;
    } cases[] = {
        {"xl/drawings", "../media/image1.png", "xl/media/image1.png"},
        {"xl", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl", "/xl/styles.xml", "xl/styles.xml"},
        {"xl", "..\\..\\..\\a.xml", "a.xml"},
        {"xl", "./x//y.xml#frag", "xl/x/y.xml"},
        {std::nullopt, "xl/workbook.xml", "xl/workbook.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolve_part_target(c.folder, c.target), c.part) << c.target;
}

TEST(Package, PartsFoundInAnyCaseAndSlashStyle) {
    Package p = open_ok(
        build_zip({{"xl/workbook.xml", "<workbook/>"}, {"xl/Styles.xml", "styles", false}}));
    EXPECT_EQ(read_ok(p, "/xl/workbook.xml"), "<workbook/>");
    EXPECT_EQ(read_ok(p, "XL\\WORKBOOK.XML"), "<workbook/>");
    EXPECT_EQ(read_ok(p, "xl/styles.xml"), "styles");
    EXPECT_EQ(read_ok(p, "xl/Styles.xml"), "styles");
    EXPECT_TRUE(p.has_part("Xl/StYlEs.xml"));
    auto missing = p.read_part("xl/none.xml", 100);
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->has_value());
}

TEST(Package, TwoEntriesOfOneNameAreRefused) {
    // Readers differ on which copy wins, so one file would show two workbooks.
    struct Case {
        const char* first;
        const char* second;
    } cases[] = {
        {"xl/styles.xml", "xl/styles.xml"},
        {"xl/Styles.xml", "xl/styles.xml"},
        {"xl/worksheets/sheet1.xml", "XL/WORKSHEETS/SHEET1.XML"},
        {"xl/sharedStrings.xml", "xl\\sharedStrings.xml"},
    };
    for (const Case& c : cases) {
        // The two copies are kept apart by another entry, so a check of neighbouring entries alone
        // would not find them.
        const std::string zip = build_zip({{"xl/workbook.xml", "<workbook/>"},
                                           {c.first, "first", false},
                                           {"[Content_Types].xml", "<Types/>"},
                                           {c.second, "second"}});
        // The message quotes the second name as the archive spells it, such as
        // XL/WORKSHEETS/SHEET1.XML, not its folded key.
        EXPECT_EQ(
            open_error(zip),
            XlsxError::zip(std::string("invalid Zip archive: duplicate entry `") + c.second + "`"))
            << c.first << " / " << c.second;
    }
    // Names that only look alike are distinct parts.
    Package p = open_ok(build_zip(
        {{"xl/a.xml", "a", false}, {"xl/a.xml.rels", "b", false}, {"xl/b/a.xml", "c", false}}));
    EXPECT_EQ(read_ok(p, "xl/a.xml"), "a");
}

TEST(Package, EntryCountLimit) {
    std::vector<TestEntry> entries;
    for (int i = 0; i < 3; ++i) entries.push_back({"p" + std::to_string(i), "x", false});
    const PackageLimits two{.max_entries = 2};
    // The message gives the number of entries found, not the limit.
    EXPECT_EQ(open_error(build_zip(entries), two), XlsxError::too_large("3 zip entries"));
}

TEST(Package, DefaultEntryCountLimitIsTwoHundredThousand) {
    std::vector<TestEntry> entries(200000);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = std::to_string(i);
        entries[i].deflate = false;
    }
    // The limit is inclusive: 200,000 entries open, and the one added next is refused.
    EXPECT_TRUE(Package::open(build_zip(entries)).has_value());
    entries.push_back({"last", "", false});
    EXPECT_EQ(open_error(build_zip(entries)), XlsxError::too_large("200001 zip entries"));
}

TEST(Package, DeclaredSizeOverTheLimitFailsAtOnce) {
    // The fourth field is the size the entry claims. 600 MiB is over the 512 MiB that read_error
    // allows, so the read fails before the few real bytes are inflated.
    Package p = open_ok(build_zip({{"big.xml", "small", true, 600 * kMiB}}));
    EXPECT_EQ(read_error(p, "big.xml"),
              XlsxError::too_large("big.xml expands to " + std::to_string(600 * kMiB) + " bytes"));
    // The declared size alone does not spend the budget.
    EXPECT_EQ(p.used(), 0u);
}

TEST(Package, ProducedBytesCountNotDeclaredOnes) {
    // A ten-byte claim that inflates to 3 MiB stops at a 1 MiB part limit.
    const std::string zeros(3 * kMiB, '\0');
    const PackageLimits limits{.max_part_bytes = kMiB};
    Package p = open_ok(build_zip({{"bomb.xml", zeros, true, 10}, {"ok.xml", "fine"}}), limits);
    EXPECT_EQ(read_error(p, "bomb.xml"),
              XlsxError::too_large("bomb.xml expands to more than 1048576 bytes"));
    // The budget is charged with what was inflated, one piece past the part's
    // limit at most: the later parts still read, missing ones are none.
    EXPECT_GT(p.used(), kMiB);
    EXPECT_LE(p.used(), kMiB + 256 * 1024);
    // A part that hit its limit does not spoil the package, so a reader may skip it and go on.
    EXPECT_EQ(read_ok(p, "ok.xml"), "fine");
    auto missing = p.read_part("gone.xml", 100);
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->has_value());
}

TEST(Package, PackageBudgetSpansParts) {
    const PackageLimits limits{.max_package_bytes = 100};
    Package p = open_ok(build_zip({{"a", std::string(60, 'a')},
                                   {"b", std::string(40, 'b')},
                                   {"c", std::string(1, 'c')},
                                   {"empty", ""}}),
                        limits);
    EXPECT_EQ(read_ok(p, "a").size(), 60u);
    // 60 + 40 bytes fill the budget of 100 exactly, which is still allowed; the single byte of c
    // is the first one over.
    EXPECT_EQ(read_ok(p, "b").size(), 40u);
    EXPECT_EQ(read_error(p, "c"), XlsxError::too_large("package expands to more than 1 GB"));
}

TEST(Package, CallerLimitIsHonoured) {
    // The claim of 5 bytes passes the limit of 10, so only the count taken while inflating the 20
    // real bytes can stop the read. The message therefore says more than 10 and names no full
    // size.
    Package p = open_ok(build_zip({{"rels", std::string(20, 'r'), true, 5}}));
    EXPECT_EQ(read_error(p, "rels", 10),
              XlsxError::too_large("rels expands to more than 10 bytes"));
}

TEST(Package, DamagedEntryDataIsAZipError) {
    const std::string text = "<worksheet>some data</worksheet>";
    std::string truncated = testing::deflate_raw(text);
    // The fields after the data are the deflate flag, the declared size and the declared CRC. The
    // text is 32 bytes long, so claims of 100 and of 10 miss it on either side, and the first case
    // keeps the right size but a wrong checksum.
    struct Case {
        TestEntry entry;
        const char* message;
    } cases[] = {
        {{"crc.xml", text, true, std::nullopt, 0x12345678}, "crc.xml: CRC error"},
        {{"size.xml", text, false, 100}, "size.xml: the data does not match its declared size"},
        // Deflated entries are inflated whole first: one that inflates to
        // another size than it declares fails as the piecewise inflate does.
        {{"short.xml", text, true, 100}, "short.xml: the data does not match its declared size"},
        {{"long.xml", text, true, 10}, "long.xml: the data does not match its declared size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.name);
        Package p = open_ok(build_zip({c.entry, {"next.xml", "<next/>"}}));
        EXPECT_EQ(read_error(p, c.entry.name), XlsxError::zip(c.message));
        // Charged with no more than it inflated: the next part still reads.
        EXPECT_LE(p.used(), text.size());
        EXPECT_EQ(read_ok(p, "next.xml"), "<next/>");
    }
    // Deflated data cut short, stored as if it were whole.
    std::string zip = build_zip({{"cut.xml", text}});
    const std::string good = testing::deflate_raw(text);
    // Packing the same text again gives the bytes to search for in the archive. If build_zip
    // packed it in another way, the search would find nothing and the assertion would end the
    // test.
    const std::size_t at = zip.find(good);
    ASSERT_NE(at, std::string::npos);
    // Only the second half of the stream is overwritten, so the headers and the directory stay
    // intact and the archive still opens.
    for (std::size_t i = at + good.size() / 2; i < at + good.size(); ++i) zip[i] = '\xFF';
    Package p = open_ok(zip);
    const XlsxError e = read_error(p, "cut.xml");
    // Which check the overwritten bytes trip depends on the stream, so only the kind and the part
    // name are fixed here.
    EXPECT_EQ(e.kind, XlsxError::Kind::Zip);
    EXPECT_TRUE(e.message.starts_with("cut.xml: ")) << e.message;
}

// The DEFLATE streams an entry is inflated from piece by piece: what a
// damaged stream is called, read ahead and in turn alike, and streams that
// read whole (stored blocks, bytes after the last block).
TEST(Package, DeflateStreamsEndAsTheyShould) {
    std::string text;
    for (int i = 0; text.size() < 200'000; ++i) text += "<c r='A" + std::to_string(i) + "'/>";
    const std::string packed = testing::deflate_raw(text);
    // The entries below carry finished streams, so the checksum and size of the inflated text are
    // worked out here and declared with each of them.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    const auto size = static_cast<std::uint32_t>(text.size());
    // DEFLATE reads bits from the low end. 0x07 is 1 for the final block, then 11 for type 3. 0x03
    // is final with type 1, fixed codes; the next seven bits are 0000001, a copy of length 3, at
    // distance 1 with nothing written yet. In 0x1B 0x03 the eight code bits are 11000110, or 198,
    // and 280 + (198 - 192) is 286.
    struct Case {
        const char* what;
        std::string stream;  // raw DEFLATE, declared to inflate to `text`
        const char* end;     // "read", or the error after the part's name
    } cases[] = {
        {"whole", packed, "read"},
        {"stored blocks", testing::deflate_raw(text, 0), "read"},
        {"bytes after the last block", packed + "trailing bytes", "read"},
        {"cut short", packed.substr(0, packed.size() / 2), "unexpected end of compressed data"},
        {"no data", "", "unexpected end of compressed data"},
        // A final block of the reserved type 3.
        {"reserved block type", "\x07", "invalid block in compressed data"},
        // A fixed-code block whose first symbol copies from before the start.
        {"distance before the start", std::string("\x03\x02\x00\x00", 4),
         "invalid distance in compressed data"},
        // A fixed-code block with the literal/length code 286, which no
        // stream may use.
        {"unused length code", std::string("\x1B\x03\x00", 3), "invalid code in compressed data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEntry entry{"s.xml", c.stream, true, size, crc};
        // The data is already a DEFLATE stream and has to go into the archive as it stands;
        // packing it again would hide the damage inside an intact stream.
        entry.packed = true;
        const std::string zip = build_zip({entry});
        for (const bool ahead : {false, true}) {
            PackageLimits limits;
            // Zero turns reading ahead on for the part and the largest value leaves it off, so
            // each stream is inflated in both ways and must end alike.
            limits.read_ahead_bytes = ahead ? 0 : UINT64_MAX;
            Package p = open_ok(zip, limits);
            std::string got;
            auto r = p.stream_part("s.xml", 512 * kMiB, [&](std::string_view piece) {
                got += piece;
                return true;
            });
            if (std::string_view(c.end) == "read") {
                ASSERT_TRUE(r.has_value()) << r.error().display();
                EXPECT_EQ(got, text);
            } else {
                ASSERT_FALSE(r.has_value());
                EXPECT_EQ(r.error(), XlsxError::zip(std::string("s.xml: ") + c.end));
            }
        }
    }
}

// Reading a part ahead on a thread hands the reader the same pieces and
// ends the same way as reading it in turn: intact parts, a part damaged
// midway, one past its limit, one past the package's budget, a reader that
// stops early, and a part that lies about its size.
TEST(Package, ReadingAheadGivesTheSamePiecesAndEnds) {
    // More than 3 MiB of text arrives in several pieces, which gives the early stop and the limits
    // below something to cut into.
    std::string text;
    for (int i = 0; text.size() < 3 * kMiB; ++i) text += "<row r='" + std::to_string(i) + "'/>";
    std::string damaged = build_zip({{"s.xml", text}});
    {
        const std::string packed = testing::deflate_raw(text);
        const std::size_t at = damaged.find(packed);
        ASSERT_NE(at, std::string::npos);
        // The first half stays readable, so pieces are handed over before the damage is met, and
        // both ways of reading must agree on them.
        for (std::size_t i = at + packed.size() / 2; i < at + packed.size(); ++i) {
            damaged[i] = '\xFF';
        }
    }
    struct Case {
        const char* what;
        std::string zip;
        PackageLimits limits;
        std::uint64_t limit;            // the caller's limit on the part
        std::size_t stop_after = 1000;  // pieces the reader takes before it stops
    };
    const std::string intact = build_zip({{"s.xml", text}});
    // The case past the caller's limit claims 10 bytes on purpose: with its true size it would be
    // refused at once and hand over no pieces to compare.
    const Case cases[] = {
        {"intact", intact, {}, 512 * kMiB},
        {"damaged midway", damaged, {}, 512 * kMiB},
        {"past the caller's limit", build_zip({{"s.xml", text, true, 10}}), {}, kMiB},
        {"past the budget", intact, {.max_package_bytes = 2 * kMiB}, 512 * kMiB},
        {"the reader stops", intact, {}, 512 * kMiB, 3},
        {"declared small", build_zip({{"s.xml", text, true, 10}}), {}, 512 * kMiB},
        {"declared large", build_zip({{"s.xml", text, true, 3 * kMiB + 7}}), {}, 512 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Index 0 holds the run read in turn, index 1 the run read ahead.
        std::vector<std::string> pieces[2];
        std::string ends[2];
        std::uint64_t used[2] = {};
        for (const int ahead : {0, 1}) {
            PackageLimits limits = c.limits;
            limits.read_ahead_bytes = ahead ? 0 : UINT64_MAX;
            Package p = open_ok(c.zip, limits);
            auto r = p.stream_part("s.xml", c.limit, [&](std::string_view piece) {
                pieces[ahead].emplace_back(piece);
                // The piece is stored before the count is checked, so a stop_after of 3 keeps
                // three pieces and then returns false.
                return pieces[ahead].size() < c.stop_after;
            });
            // Read, absent and failed are folded into one string, so that the two runs can be
            // compared directly, error text included.
            ends[ahead] = r ? (*r ? "read" : "absent") : r.error().display();
            used[ahead] = p.used();
        }
        EXPECT_EQ(pieces[0], pieces[1]);
        EXPECT_EQ(ends[0], ends[1]);
        // The budget charged may not depend on how far a thread had run ahead of the reader,
        // notably when the reader stops after three pieces.
        EXPECT_EQ(used[0], used[1]);
        // Two runs that both delivered nothing would also be equal, so each case has to hand over
        // at least one piece.
        EXPECT_FALSE(pieces[0].empty());
    }
}

TEST(Package, UnsafeNamesAreRefused) {
    // Names are judged by segment, after backslashes are taken as slashes. Even a/.. is refused,
    // though it would not leave the package, and so are drive letters and control characters.
    for (const char* name : {"../evil.xml", "xl/../../evil.xml", "xl/./a.xml", "xl\\..\\a.xml",
                             "C:/windows/a.xml", "c:a.xml", "xl/a\x01.xml", "..", "a/.."}) {
        const XlsxError e = open_error(build_zip({{name, "x"}}));
        EXPECT_EQ(e.kind, XlsxError::Kind::Zip) << name;
        EXPECT_TRUE(e.message.starts_with("invalid part name `")) << e.message;
    }
    // The control byte is replaced by a question mark, so the message stays printable.
    EXPECT_EQ(open_error(build_zip({{"a\x01", "x"}})), XlsxError::zip("invalid part name `a?`"));
    // Two dots inside a longer segment are ordinary characters. A leading slash and a folder entry
    // ending in a slash are accepted too.
    EXPECT_TRUE(Package::open(build_zip({{"/xl/a..b.xml", "x"}, {"xl/", ""}})).has_value());
}

TEST(Package, OverlappingEntriesAreRefused) {
    TestEntry shared{"b.xml", "same"};
    // The second entry points at the data of entry 0, so two directory records claim the same
    // bytes, even though both would read well on their own.
    shared.share_data_of = 0;
    EXPECT_EQ(open_error(build_zip({{"a.xml", "same"}, shared})),
              XlsxError::zip("invalid Zip archive: overlapping entries"));
}

TEST(Package, BadLocalHeaderIsRefused) {
    std::string zip = build_zip({{"a.xml", "data"}});
    // Byte 0 begins the signature of the first local header, while the directory at the end of the
    // file is untouched. Opening compares the two and refuses the whole archive, where
    // find_oversized_zip_entry only passes over such an entry.
    zip[0] = 'X';
    EXPECT_EQ(open_error(zip), XlsxError::zip("invalid Zip archive: bad local header of `a.xml`"));
}

TEST(Package, TruncatedOrCorruptArchivesFailCleanly) {
    const std::string zip = build_zip({{"[Content_Types].xml", "<Types/>"},
                                       {"xl/workbook.xml", "<workbook/>", false},
                                       {"xl/styles.xml", std::string(300, 's')}});
    EXPECT_EQ(open_error(""), XlsxError::zip("invalid Zip archive: the file is too short"));
    // Each shorter prefix, from nothing up to one byte missing, has lost part of the record that
    // ends the archive, so none may open.
    for (std::size_t n = 0; n < zip.size(); ++n) {
        auto p = Package::open(std::string_view(zip).substr(0, n));
        ASSERT_FALSE(p.has_value()) << n;
        EXPECT_EQ(p.error().kind, XlsxError::Kind::Zip);
    }
    // Every single-byte change either opens (and then every read succeeds or
    // fails cleanly) or fails as a zip error.
    for (std::size_t i = 0; i < zip.size(); ++i) {
        std::string bad = zip;
        // Flipping with a value other than zero changes the byte whatever it was, so no round
        // tests the intact archive.
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        auto p = Package::open(bad);
        if (!p) {
            // Only an XML error is ruled out here, as opening parses no XML. A changed count or
            // size may also be reported as too large.
            EXPECT_NE(p.error().kind, XlsxError::Kind::Xml);
            continue;
        }
        // The results are dropped because a changed byte may or may not damage an entry; the loop
        // shows that each read returns at all.
        for (std::size_t e = 0; e < p->archive().size(); ++e) {
            (void)p->read_part(p->archive().entry(e).name, 512 * kMiB);
        }
    }
}

TEST(Package, ForgedCentralDirectoryCountsAndOffsets) {
    std::string zip = build_zip({{"a.xml", "x"}});
    // The end record without a comment is 22 bytes and closes the file, so this is where it
    // starts.
    const std::size_t end = zip.size() - 22;
    // Offsets count from the start of the end record: 4 is the disk number, 10 the total entry
    // count, 12 the size of the central directory and 16 its offset. The count is 0xFFFE because
    // 0xFFFF is the mark of a Zip64 archive.
    struct Case {
        std::size_t at;
        std::uint32_t value;
        int width;
        const char* message;
    } cases[] = {
        {end + 10, 0xFFFE, 2,
         "invalid Zip archive: the central directory is too small for its entries"},
        {end + 16, 0x7FFFFFF0, 4,
         "invalid Zip archive: the central directory lies outside the file"},
        {end + 12, 0x7FFFFFF0, 4,
         "invalid Zip archive: the central directory lies outside the file"},
        {end + 4, 1, 2, "unsupported Zip archive: split archives"},
    };
    for (const Case& c : cases) {
        std::string bad = zip;
        std::string v;
        if (c.width == 2) {
            testing::put16(v, c.value);
        } else {
            testing::put32(v, c.value);
        }
        // As many bytes are replaced as the value takes up, so the file keeps its length and the
        // other fields stay in place.
        bad.replace(c.at, v.size(), v);
        EXPECT_EQ(open_error(bad), XlsxError::zip(c.message));
    }
}

TEST(Package, ReadXmlPartNamesThePart) {
    // The byte C3 opens a two-byte UTF-8 sequence, but the bracket after it is not a continuation
    // byte, so decoding fails before the markup matters.
    Package p =
        open_ok(build_zip({{"xl/workbook.xml", "<a><b>\xC3(</b></a>"}, {"ok.xml", "<r/>"}}));
    auto bad = p.read_xml_part("xl/workbook.xml");
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().kind, XlsxError::Kind::Xml);
    EXPECT_TRUE(
        bad.error().message.starts_with("xl/workbook.xml: cannot decode input using UTF-8"));
    auto ok = p.read_xml_part("ok.xml");
    ASSERT_TRUE(ok.has_value() && ok->has_value());
    EXPECT_EQ((*ok)->name, "r");
    // As with read_part, a missing part is a success without a value and not an error.
    auto none = p.read_xml_part("nothing.xml");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
}

// The trailing slash lets a short type name such as image be appended directly.
constexpr const char* kRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The body goes in unescaped, so callers have to pass finished markup.
std::string rels_xml(const std::string& body) {
    return "<Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           body + "</Relationships>";
}

TEST(Relationships, RelsPartNames) {
    EXPECT_EQ(rels_part_name("/xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
    // An empty source name stands for the package itself, whose relationships sit at the root.
    EXPECT_EQ(rels_part_name(""), "_rels/.rels");
    EXPECT_EQ(rels_part_name("book.xml"), "_rels/book.xml.rels");
}

TEST(Relationships, BothViews) {
    // Five elements go in and three come out: one has no Id and one no Target, and both are
    // dropped. The last has no Type and is kept with an empty one.
    const std::string body = std::string("<Relationship Id='rId1' Type='") + kRelType +
                             "image' Target='../media/image1.png'/>"
                             "<Relationship Id='rId2' Type='" +
                             kRelType +
                             "hyperlink' Target='http://example.com/a b' TargetMode='EXTERNAL'/>"
                             "<Relationship Type='x' Target='no-id'/>"
                             "<Relationship Id='rId4' Type='x'/>"
                             "<Relationship Id='rId5' Target='/xl/abs.xml'/>";
    Package p = open_ok(build_zip({{"xl/drawings/_rels/drawing1.xml.rels", rels_xml(body)}}));
    auto rels = relationships_of(p, "xl/drawings/drawing1.xml");
    ASSERT_TRUE(rels.has_value());
    // The fields are the id, the last segment of the type, the resolved target, the external flag
    // and the target as written. An external target is left unresolved, and its TargetMode is
    // matched in any letter case.
    EXPECT_EQ(*rels,
              (std::vector<PartRelationship>{
                  {"rId1", "image", "xl/media/image1.png", false, "../media/image1.png"},
                  {"rId2", "hyperlink", "http://example.com/a b", true, "http://example.com/a b"},
                  {"rId5", "", "xl/abs.xml", false, "/xl/abs.xml"},
              }));
    auto kept = read_kept_relationships(p, "/xl/drawings/drawing1.xml");
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->size(), 3u);
    // This view keeps the full type address, where relationships_of cuts it to its last segment.
    EXPECT_EQ((*kept)[0].type, std::string(kRelType) + "image");
    EXPECT_EQ((*kept)[2].type, "");
    EXPECT_TRUE((*kept)[1].external);
}

TEST(Relationships, MalformedOrMissingRels) {
    Package p = open_ok(build_zip({{"xl/_rels/workbook.xml.rels", "<Relationships><"}}));
    // The two views differ on broken markup: this one gives an empty list, so reading can go on,
    // while read_kept_relationships reports the error with the name of the relationship part.
    auto reader = relationships_of(p, "xl/workbook.xml");
    ASSERT_TRUE(reader.has_value());
    EXPECT_TRUE(reader->empty());
    auto kept = read_kept_relationships(p, "xl/workbook.xml");
    ASSERT_FALSE(kept.has_value());
    EXPECT_TRUE(
        kept.error().starts_with("xl/_rels/workbook.xml.rels: the file contains invalid XML: "))
        << kept.error();
    auto none = relationships_of(p, "xl/other.xml");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(Relationships, KeptViewTakesAtMostTenThousand) {
    std::string body;
    // The loop includes 10000 itself and so writes 10,001 elements, one more than the kept view
    // takes. The other view returns them all.
    for (int i = 0; i <= 10000; ++i) {
        body += "<Relationship Id='r" + std::to_string(i) + "' Target='t'/>";
    }
    Package p = open_ok(build_zip({{"_rels/.rels", rels_xml(body)}}));
    EXPECT_EQ(read_kept_relationships(p, "").error(), "_rels/.rels: too many relationships");
    EXPECT_EQ(relationships_of(p, "")->size(), 10001u);
}

TEST(ContentTypes, DefaultsOverridesAndStrict) {
    const std::string types =
        "<Types><Default Extension='PNG' ContentType='image/png'/>"
        "<Default Extension='xml' ContentType='application/xml'/>"
        "<Default Extension='xml' ContentType='later/xml'/>"
        "<Default ContentType='no/extension'/>"
        "<Override PartName='/XL/Workbook.xml' ContentType='wb'/></Types>";
    Package p = open_ok(build_zip({{"[Content_Types].xml", types}}));
    const ContentTypes ct = read_content_types(p);
    EXPECT_TRUE(ct.keep_parts);
    EXPECT_FALSE(ct.strict);
    // Extensions are lower-cased, the later of two equal ones wins, and a Default without an
    // extension is left out. Override names are folded in the way part_key folds them.
    EXPECT_EQ(ct.defaults,
              (std::map<std::string, std::string>{{"png", "image/png"}, {"xml", "later/xml"}}));
    EXPECT_EQ(ct.overrides, (std::map<std::string, std::string>{{"xl/workbook.xml", "wb"}}));

    // The address of the officeDocument relationship type marks the package as strict. That clears
    // keep_parts, although the content types are the same as before.
    const std::string strict_rels = rels_xml(
        "<Relationship Id='rId1' "
        "Type='http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument' "
        "Target='xl/workbook.xml'/>");
    Package s = open_ok(build_zip({{"[Content_Types].xml", types}, {"_rels/.rels", strict_rels}}));
    const ContentTypes sct = read_content_types(s);
    EXPECT_TRUE(sct.strict);
    EXPECT_FALSE(sct.keep_parts);

    // Without a content-types part, or with one that is empty, keep_parts is false and the reading
    // itself does not fail.
    Package none = open_ok(build_zip({{"_rels/.rels", rels_xml("")}}));
    EXPECT_FALSE(read_content_types(none).keep_parts);
    Package broken = open_ok(build_zip({{"[Content_Types].xml", ""}}));
    EXPECT_FALSE(read_content_types(broken).keep_parts);
}

// A large part read hands back the compressed bytes it went through, inflated
// whole or piece by piece; read again, it is read in again first and gives
// the same bytes, or fails plainly when it cannot be read in.
TEST(Package, AReadingHandsBackWhatItHasReadAndReadsItInAgain) {
    std::string text;
    // Numbers from a fixed seed are the same on each run and pack poorly, so several MiB stay
    // compressed for the release check below. The seed must not be zero, as the shifts and XORs
    // would then give zero for ever.
    std::uint64_t x = 88172645463325252ULL;
    while (text.size() < 12 * kMiB) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        text += "<v>" + std::to_string(x) + "</v>";
    }
    for (const bool pieces : {false, true}) {
        SCOPED_TRACE(pieces ? "piece by piece" : "whole");
        std::string zip = build_zip({{"big.xml", text}, {"small.xml", "<a/>"}});
        testing::ZeroingPages pages(zip);
        PackageLimits limits;
        limits.read_ahead_bytes = pieces ? 0 : UINT64_MAX;
        // The package keeps using this object during later reads, so pages and zip are declared
        // before it and outlive it.
        limits.pages = &pages;
        auto opened = Package::open(zip, limits);
        ASSERT_TRUE(opened.has_value());
        Package& p = *opened;
        // The text or the error comes back as one value, so each read below can be compared in a
        // single line.
        const auto read = [&](std::string_view name) {
            std::string got;
            auto r = p.stream_part(name, 512 * kMiB, [&](std::string_view piece) {
                got += piece;
                return true;
            });
            return r ? calvix::Expected<std::string, XlsxError>(std::move(got))
                     : std::unexpected(r.error());
        };
        EXPECT_EQ(read("big.xml"), text);
        EXPECT_GT(pages.released, 4 * kMiB);
        // Releasing what big.xml went through must leave the bytes of its neighbour readable.
        EXPECT_EQ(read("small.xml"), "<a/>");
        EXPECT_EQ(read("big.xml"), text);
        // From here on the released bytes cannot be read in again, so the read has to end in an
        // error and not in text inflated from whatever the memory now holds.
        pages.refuse = true;
        EXPECT_EQ(read("big.xml").error(),
                  XlsxError::zip("big.xml: the file changed or could not be read again"));
    }
}

}  // namespace
}  // namespace calvix::xlsx
