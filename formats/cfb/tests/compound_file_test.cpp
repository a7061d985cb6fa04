// formats/cfb/tests/compound_file_test.cpp — opening compound files, reading
// their streams and every damage check: loops in the DIFAT, FAT, mini FAT
// and directory, chains into markers, truncation and declared sizes.
#include "formats/cfb/compound_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/cfb/cfb_builder.h"

namespace calvix::xlsx {
namespace {

using cfb_builder::Built;
using cfb_builder::Stream;

std::string pattern(std::size_t n, char seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7 + i / 251);
    return s;
}

// The error of reading `name`, or "" when it reads.
std::string read_error(const Built& built, std::string_view name) {
    auto file = CompoundFile::open(built.bytes);
    if (!file) return file.error();
    auto read = file->read_stream(name);
    return read ? "" : read.error();
}

TEST(CompoundFile, StreamsReadBackLargeSmallAndEmpty) {
    for (const std::uint16_t shift : {std::uint16_t{9}, std::uint16_t{12}}) {
        cfb_builder::Options options;
        options.sector_shift = shift;
        options.major_version = shift == 12 ? 4 : 3;
        const std::vector<Stream> streams = {{"Workbook", pattern(70000, 1)},
                                             {"small", pattern(300, 2)},
                                             {"empty", ""},
                                             {"exact", pattern(4096, 3)}};
        const Built built = cfb_builder::build(streams, options);
        auto file = CompoundFile::open(built.bytes);
        ASSERT_TRUE(file) << file.error();
        for (const Stream& s : streams) {
            auto read = file->read_stream(s.name);
            ASSERT_TRUE(read) << read.error();
            ASSERT_TRUE(read->has_value()) << s.name;
            EXPECT_EQ(**read, s.data) << s.name << " shift " << shift;
        }
        EXPECT_EQ(file->read_stream("absent").value(), std::nullopt);
    }
}

TEST(CompoundFile, ManyFatSectorsGoThroughTheDifatChain) {
    // 130 FAT sectors: 109 in the header, the rest in a DIFAT sector.
    const std::string big = pattern(130 * 128 * 512 - 200 * 512, 9);
    const Built built = cfb_builder::build({{"Workbook", big}});
    ASSERT_GT(built.fat_sectors.size(), 109u);
    auto file = CompoundFile::open(built.bytes);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->read_stream("Workbook").value(), big);
}

TEST(CompoundFile, EveryEntryOfABalancedTreeOverSeveralDirectorySectorsIsFound) {
    // 40 streams and a 133 KB workbook: ten directory sectors, and entries
    // reached only through left siblings, right siblings or both.
    std::vector<Stream> streams;
    for (int i = 0; i < 40; ++i)
        streams.push_back({"S" + std::to_string(i * 7919 % 1000), pattern(100 + i, i)});
    streams.insert(streams.begin() + 17, Stream{"Workbook", pattern(133 * 1024, 99)});
    streams.push_back({"Sub stream", "inside", true});
    cfb_builder::Options options;
    options.balanced_tree = true;
    const Built built = cfb_builder::build(streams, options);
    auto file = CompoundFile::open(built.bytes);
    ASSERT_TRUE(file) << file.error();
    ASSERT_GT(file->entries().size(), 4u * 10);
    const DirEntry& root = file->entries()[0];
    ASSERT_NE(file->entries()[root.child].name, "Workbook");
    for (const Stream& s : streams) {
        auto read = file->read_stream(s.name);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->has_value(), !s.in_storage) << s.name;
        if (*read) EXPECT_EQ(**read, s.data) << s.name;
    }
    EXPECT_TRUE(is_xls_compound_file(built.bytes));
}

TEST(CompoundFile, LookupIgnoresAsciiCaseAndSkipsSubStorages) {
    const Built built = cfb_builder::build(
        {{"Workbook", "top"}, {"Hidden", "inside", true}, {"\xC3\x89t\xC3\xA9", "x"}});
    auto file = CompoundFile::open(built.bytes);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->read_stream("workbook").value(), std::optional<std::string>("top"));
    EXPECT_EQ(file->read_stream("WORKBOOK").value(), std::optional<std::string>("top"));
    EXPECT_EQ(file->read_stream("Hidden").value(), std::nullopt);
    EXPECT_EQ(file->read_stream("Workboo").value(), std::nullopt);
}

TEST(CompoundFile, HeaderChecksInOrder) {
    const std::string good = cfb_builder::build({{"Workbook", "x"}}).bytes;
    const auto with_u16 = [&](std::size_t at, std::uint16_t v) {
        std::string b = good;
        b[at] = static_cast<char>(v), b[at + 1] = static_cast<char>(v >> 8);
        return b;
    };
    struct Case {
        std::string bytes;
        std::string_view error;
    };
    const Case cases[] = {
        {good.substr(0, 7), "missing signature"},
        {"PK\x03\x04" + good.substr(4), "missing signature"},
        {good.substr(0, 31), "truncated header"},
        {good.substr(0, 33), "truncated header"},
        {good.substr(0, 71), "truncated header"},
        {with_u16(0x1E, 10), "unsupported sector size"},
        {with_u16(0x1E, 10).substr(0, 40), "unsupported sector size"},
        {with_u16(0x20, 7), "unsupported mini sector size"},
    };
    for (const Case& c : cases) {
        auto file = CompoundFile::open(c.bytes);
        ASSERT_FALSE(file) << c.error;
        EXPECT_EQ(file.error(), "damaged compound file: " + std::string(c.error));
    }
}

TEST(CompoundFile, TableDamage) {
    const std::vector<Stream> streams = {{"Workbook", pattern(9000, 4)}, {"s", "abc"}};
    struct Case {
        const char* what;
        void (*damage)(Built&);
        std::string_view error;
    };
    const Case cases[] = {
        {"DIFAT points at itself",
         [](Built& b) {
             // The last sector's final word names that same sector.
             const auto last = static_cast<std::uint32_t>(b.bytes.size() / 512 - 2);
             b.put_u32(0x44, last);
             b.put_u32(0x48, 1);
             b.put_u32(b.sector_offset(last) + 508, last);
         },
         "DIFAT chain loops"},
        {"DIFAT outside the file",
         [](Built& b) {
             b.put_u32(0x44, 100000);
             b.put_u32(0x48, 1);
         },
         "DIFAT sector out of range"},
        {"header lists more FAT sectors than there are sectors",
         [](Built& b) {
             for (std::size_t i = 0; i < 109; ++i) b.put_u32(0x4C + 4 * i, 0);
         },
         "more FAT sectors than the file holds"},
        {"FAT sector outside the file", [](Built& b) { b.put_u32(0x4C, 99999); },
         "FAT sector out of range"},
        {"root entry of another type", [](Built& b) { b.bytes[b.entry_offset(0) + 0x42] = 1; },
         "missing root entry"},
        {"directory chain loops",
         [](Built& b) { b.put_u32(b.fat_entry_offset(b.directory_start), b.directory_start); },
         "sector chain loops"},
        {"mini FAT chain into a marker",
         [](Built& b) { b.put_u32(b.fat_entry_offset(b.mini_fat_start), 0xFFFFFFFD); },
         "broken sector chain"},
    };
    for (const Case& c : cases) {
        Built built = cfb_builder::build(streams);
        c.damage(built);
        auto file = CompoundFile::open(built.bytes);
        ASSERT_FALSE(file) << c.what;
        EXPECT_EQ(file.error(), "damaged compound file: " + std::string(c.error)) << c.what;
    }
}

TEST(CompoundFile, AFirstDifatSectorOfZeroWithNoneCountedIsNoSector) {
    // Writers that have no DIFAT sector may leave 0 in its place; sector 0
    // is then the first FAT sector, not a DIFAT one.
    const std::string workbook = pattern(133 * 1024, 6);
    Built built = cfb_builder::build({{"Workbook", workbook}, {"small", "abc"}});
    ASSERT_EQ(built.fat_sectors[0], 0u);
    built.put_u32(0x44, 0);
    ASSERT_EQ(built.bytes.substr(0x48, 4), std::string(4, '\0'));
    auto file = CompoundFile::open(built.bytes);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->read_stream("Workbook").value(), workbook);
    EXPECT_TRUE(is_xls_compound_file(built.bytes));
    // Counted, it is followed.
    built.put_u32(0x48, 1);
    EXPECT_FALSE(CompoundFile::open(built.bytes));
}

TEST(CompoundFile, AFirstMiniFatSectorOfZeroWithNoneCountedIsNoMiniFat) {
    const std::string workbook = pattern(133 * 1024, 7);
    Built built = cfb_builder::build({{"Workbook", workbook}});
    ASSERT_EQ(built.mini_fat_start, 0xFFFFFFFEu);
    built.put_u32(0x3C, 0);  // sector 0 is a FAT sector: its chain does not read
    ASSERT_EQ(built.bytes.substr(0x40, 4), std::string(4, '\0'));
    auto file = CompoundFile::open(built.bytes);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->read_stream("Workbook").value(), workbook);
    // Counted, the chain must read.
    built.put_u32(0x40, 1);
    auto counted = CompoundFile::open(built.bytes);
    ASSERT_FALSE(counted);
    EXPECT_EQ(counted.error(), "damaged compound file: broken sector chain");
}

TEST(CompoundFile, FreeHeaderSlotsAreSkipped) {
    Built built = cfb_builder::build({{"Workbook", pattern(5000, 5)}});
    ASSERT_EQ(built.fat_sectors.size(), 1u);
    built.put_u32(0x4C, 0xFFFFFFFF);
    built.put_u32(0x4C + 4, 0xFFFFFFFF);
    built.put_u32(0x4C + 8, built.fat_sectors[0]);
    EXPECT_EQ(read_error(built, "Workbook"), "");
}

TEST(CompoundFile, StreamChainDamage) {
    struct Case {
        const char* what;
        std::uint32_t next;  // what the stream's first FAT entry becomes
        std::string_view error;
    };
    const Case cases[] = {
        {"loop", 0, "sector chain loops"},  // 0: replaced by the start itself
        {"marker", 0xFFFFFFFD, "broken sector chain"},
        {"free marker", 0xFFFFFFFF, "broken sector chain"},
        {"past the FAT", 1000000, "sector missing from the FAT"},
        {"ends early", 0xFFFFFFFE,
         "a stream is shorter than its declared size (the file may be truncated)"},
    };
    for (const Case& c : cases) {
        Built built = cfb_builder::build({{"Workbook", pattern(9000, 6)}});
        const std::uint32_t start = built.starts[0];
        built.put_u32(built.fat_entry_offset(start), c.next == 0 ? start : c.next);
        EXPECT_EQ(read_error(built, "Workbook"), "damaged compound file: " + std::string(c.error))
            << c.what;
    }
}

TEST(CompoundFile, MiniChainDamage) {
    struct Case {
        std::uint32_t next;
        std::string_view error;
    };
    const Case cases[] = {
        {0, "mini sector chain loops"},
        {0xFFFFFFFC, "broken mini sector chain"},
        {5000, "mini sector missing from the mini FAT"},
        {30, "mini sector out of range"},  // in the mini FAT, past the mini stream
    };
    for (const Case& c : cases) {
        Built built = cfb_builder::build({{"s", pattern(200, 7)}, {"Workbook", pattern(5000, 8)}});
        const std::uint32_t start = built.starts[0];
        built.put_u32(built.sector_offset(built.mini_fat_start) + 4 * start,
                      c.next == 0 ? start : c.next);
        EXPECT_EQ(read_error(built, "s"), "damaged compound file: " + std::string(c.error));
    }
}

TEST(CompoundFile, DirectoryTreeLoops) {
    Built built = cfb_builder::build({{"a", "1"}, {"b", "2"}});
    built.put_u32(built.entry_offset(2) + 0x48, 1);  // b's right sibling is a
    EXPECT_EQ(read_error(built, "zzz"), "damaged compound file: directory tree loops");
}

// A Workbook stream the directory names, behind an entry whose links or
// name length its writer got wrong: each is found and read whole, and the
// file is told as a workbook.
TEST(CompoundFile, AStreamTheDirectoryNamesIsFoundWhateverItsLinksAndNameLength) {
    // Entry 1 (the summary) hangs under the root, Workbook (entry 2) as its
    // right sibling.
    const std::vector<Stream> streams = {{"\x05SummaryInformation", pattern(600, 3)},
                                         {"Workbook", pattern(133 * 1024, 4)}};
    struct Case {
        const char* what;
        std::size_t at;  // the field changed, in the first directory sector
        std::uint32_t value;
        bool wide;  // a 32-bit field, else 16-bit
    };
    const Built built = cfb_builder::build(streams);
    const Case cases[] = {
        {"a right sibling past the directory", built.entry_offset(1) + 0x48, 0x41414141, true},
        {"a right sibling back to the entry itself, Workbook its left",
         built.entry_offset(1) + 0x48, 1, true},
        {"a name length counting characters", built.entry_offset(2) + 0x40, 9, false},
        {"a name length past the name field", built.entry_offset(2) + 0x40, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built damaged = built;
        if (c.wide) {
            damaged.put_u32(c.at, c.value);
            // The loop case keeps Workbook reachable, as the left sibling.
            if (c.value == 1) damaged.put_u32(built.entry_offset(1) + 0x44, 2);
        } else {
            damaged.put_u16(c.at, static_cast<std::uint16_t>(c.value));
        }
        auto file = CompoundFile::open(damaged.bytes);
        ASSERT_TRUE(file) << file.error();
        auto read = file->read_stream("Workbook");
        ASSERT_TRUE(read) << read.error();
        ASSERT_TRUE(*read);
        EXPECT_TRUE(**read == streams[1].data);
        EXPECT_TRUE(is_xls_compound_file(damaged.bytes));
    }
    // Cut off the tree inside a storage, a stream is still not the root's.
    Built inner = cfb_builder::build({{"Workbook", "x", true}});
    inner.put_u32(inner.entry_offset(0) + 0x4C, 0xFFFFFFFF);
    auto file = CompoundFile::open(inner.bytes);
    ASSERT_TRUE(file);
    auto found = file->find_stream("Workbook");
    ASSERT_TRUE(found);
    EXPECT_FALSE(*found);
}

// A sibling link of the root's tree into a storage's own tree does not make
// the stream there the root's: only the root's own streams are taken, and
// the file is no workbook.
TEST(CompoundFile, ALinkIntoAStorageDoesNotTakeItsStream) {
    // Entry 1 the storage, 2 the top-level stream, 3 the Workbook inside.
    for (const std::uint32_t link : {0x44u, 0x48u}) {
        SCOPED_TRACE(link == 0x44u ? "left" : "right");
        Built built = cfb_builder::build({{"Other", "top"}, {"Workbook", "inside", true}});
        built.put_u32(built.entry_offset(2) + link, 3);
        auto file = CompoundFile::open(built.bytes);
        ASSERT_TRUE(file) << file.error();
        auto found = file->find_stream("Workbook");
        ASSERT_TRUE(found) << found.error();
        EXPECT_FALSE(*found);
        EXPECT_EQ(file->read_stream("Other").value(), std::optional<std::string>("top"));
        EXPECT_FALSE(is_xls_compound_file(built.bytes));
    }
}

// A directory of 100,000 entries (25,000 sectors) whose tree is one chain of
// right siblings ending at the Workbook: a long directory is within the
// reader's bound on it, so the Workbook is found and the file told as a
// workbook.
TEST(CompoundFile, AWorkbookAtTheEndOfALongDirectoryChainIsFound) {
    std::vector<Stream> streams;
    streams.reserve(100'000);
    for (int i = 1; i < 100'000; ++i) streams.push_back({"s" + std::to_string(i), ""});
    streams.push_back({"Workbook", pattern(5000, 2)});
    const Built built = cfb_builder::build(streams);
    auto file = CompoundFile::open(built.bytes);
    ASSERT_TRUE(file) << file.error();
    ASSERT_GE(file->entries().size(), 100'001u);
    auto read = file->read_stream("Workbook");
    ASSERT_TRUE(read) << read.error();
    ASSERT_TRUE(*read);
    EXPECT_TRUE(**read == streams.back().data);
    EXPECT_TRUE(is_xls_compound_file(built.bytes));
    // Damaged elsewhere, it is still told as a workbook, so that its import
    // says what is damaged rather than that no workbook is there.
    Built damaged = built;
    damaged.put_u16(0x20, 7);
    EXPECT_FALSE(CompoundFile::open(damaged.bytes));
    EXPECT_TRUE(is_xls_compound_file(damaged.bytes));
    // A directory chain that comes back on itself ends the walk.
    damaged.put_u32(damaged.fat_entry_offset(damaged.directory_start + 3000),
                    damaged.directory_start);
    EXPECT_FALSE(is_xls_compound_file(damaged.bytes));
}

TEST(CompoundFile, Truncation) {
    // The stream ends the file: 9000 bytes in 18 sectors, 216 of padding.
    const Built built = cfb_builder::build({{"Workbook", pattern(9000, 9)}});
    Built cut = built;
    cut.bytes.resize(built.bytes.size() - 216);
    EXPECT_EQ(read_error(cut, "Workbook"), "");
    cut.bytes.resize(built.bytes.size() - 217);
    EXPECT_EQ(read_error(cut, "Workbook"),
              "damaged compound file: a stream is shorter than its declared size (the file may "
              "be truncated)");
    // Cut inside an earlier sector: the chain goes on after a short one.
    cut.bytes.resize(built.bytes.size() - 1000);
    EXPECT_EQ(read_error(cut, "Workbook"),
              "damaged compound file: sector out of range (the file may be truncated)");
}

TEST(CompoundFile, DeclaredSizes) {
    // Version 3 ignores the high half; version 4 reads it.
    Built built = cfb_builder::build({{"Workbook", pattern(5000, 10)}});
    built.put_u32(built.entry_offset(1) + 0x7C, 0xDEADBEEF);
    EXPECT_EQ(read_error(built, "Workbook"), "");
    built.put_u16(0x1A, 4);
    EXPECT_EQ(read_error(built, "Workbook"), "the workbook stream is larger than 1 GiB");
    // A 4 KB file declaring 1 GiB is read as far as it goes and no further;
    // one byte more is refused before any read.
    built = cfb_builder::build({{"Workbook", pattern(5000, 10)}});
    built.put_u32(built.entry_offset(1) + 0x78, 0x40000000);
    EXPECT_EQ(read_error(built, "Workbook"),
              "damaged compound file: a stream is shorter than its declared size (the file may "
              "be truncated)");
    built.put_u32(built.entry_offset(1) + 0x78, 0x40000001);
    EXPECT_EQ(read_error(built, "Workbook"), "the workbook stream is larger than 1 GiB");
}

TEST(CompoundFile, ChainReadStopsAtItsLimit) {
    const Built built = cfb_builder::build({{"Workbook", pattern(9000, 11)}});
    auto file = CompoundFile::open(built.bytes);
    ASSERT_TRUE(file);
    auto part = file->read_sector_chain(built.starts[0], 1000);
    ASSERT_TRUE(part) << part.error();
    EXPECT_EQ(part->size(), 1024u);  // whole sectors, one past the limit at most
}

TEST(XlsCompoundFile, WorkbookOrBookStream) {
    struct Case {
        std::vector<Stream> streams;
        bool xls;
    };
    const Case cases[] = {
        {{{"Workbook", "x"}}, true},
        {{{"Book", "x"}}, true},
        {{{"BOOK", "x"}}, true},
        {{{"WordDocument", "x"}}, false},
        {{{"Workbook", "x", true}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_xls_compound_file(cfb_builder::build(c.streams).bytes), c.xls)
            << c.streams[0].name;
    // A damaged file that still names a workbook stream counts, so that its
    // import says what is damaged; one that names none does not.
    Built damaged = cfb_builder::build({{"Workbook", "x"}});
    damaged.put_u16(0x20, 7);
    EXPECT_TRUE(is_xls_compound_file(damaged.bytes));
    Built other = cfb_builder::build({{"WordDocument", "x"}});
    other.put_u16(0x20, 7);
    EXPECT_FALSE(is_xls_compound_file(other.bytes));
    EXPECT_FALSE(is_xls_compound_file("not a compound file"));
    // Every header cut short, down to the signature alone, is read within
    // its bytes (a 74-byte one once read past its end).
    const std::string whole = cfb_builder::build({{"Workbook", "x"}}).bytes;
    for (std::size_t size = 0; size <= 0x200; ++size) {
        // A block of its own size, so that a read past its end is caught.
        const std::vector<char> cut(whole.begin(), whole.begin() + size);
        EXPECT_FALSE(is_xls_compound_file(std::string_view(cut.data(), cut.size()))) << size;
    }
}

TEST(EncryptedPackageRecognition, NamesFoundByTheWalkOrTheFallback) {
    EXPECT_TRUE(is_encrypted_package(
        cfb_builder::build({{"EncryptionInfo", "i"}, {"EncryptedPackage", "p"}}).bytes));
    EXPECT_TRUE(is_encrypted_package(cfb_builder::build({{"encryptioninfo", "i"}}).bytes));
    EXPECT_TRUE(is_encrypted_package(
        cfb_builder::build({{"Workbook", "w"}, {"EncryptedPackage", pattern(5000, 1)}}).bytes));
    EXPECT_FALSE(is_encrypted_package(cfb_builder::build({{"Workbook", "w"}}).bytes));
    // The walk decides even when the name's bytes occur in a stream.
    std::string utf16;
    for (const char c : std::string_view("EncryptedPackage")) utf16 += c, utf16 += '\0';
    EXPECT_FALSE(is_encrypted_package(cfb_builder::build({{"Workbook", utf16}}).bytes));
    // A file the walk cannot read falls back to the byte search.
    Built odd = cfb_builder::build({{"EncryptionInfo", "i"}});
    odd.put_u16(0x1E, 10);
    EXPECT_TRUE(is_encrypted_package(odd.bytes));
    Built plain = cfb_builder::build({{"Workbook", "w"}});
    plain.put_u16(0x1E, 10);
    EXPECT_FALSE(is_encrypted_package(plain.bytes));
    EXPECT_FALSE(is_encrypted_package(""));
}

}  // namespace
}  // namespace calvix::xlsx
