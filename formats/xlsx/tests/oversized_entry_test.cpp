// formats/xlsx/tests/oversized_entry_test.cpp — finding the entry that makes a
// package too large: only the first 200,000 entries count, entries with a bad
// local header are passed over, archives that do not open give none.
#include <gtest/gtest.h>

#include "formats/shared/tests/zip_builder.h"
#include "formats/shared/zip_archive.h"

namespace calvix::xlsx {
namespace {

using testing::TestEntry;

constexpr std::uint32_t k600MB = 600'000'000;

std::vector<TestEntry> small_entries(std::size_t count) {
    std::vector<TestEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        entries.emplace_back("e" + std::to_string(i), "", false);
    return entries;
}

TEST(OversizedZipEntry, OnlyTheFirstTwoHundredThousandEntriesAreVisited) {
    std::vector<TestEntry> entries = small_entries(300000);
    entries[250000] = TestEntry("big.xml", "x", false, k600MB);
    EXPECT_EQ(find_oversized_zip_entry(testing::build_zip(entries)), std::nullopt);
    entries[10] = TestEntry("early.xml", "x", false, k600MB);
    EXPECT_EQ(find_oversized_zip_entry(testing::build_zip(entries)),
              (OversizedEntry{"early.xml", k600MB}));
}

TEST(OversizedZipEntry, LimitIsAboveFiveHundredTwelveMiB) {
    const std::uint32_t limit = 512u * 1024 * 1024;
    EXPECT_EQ(find_oversized_zip_entry(
                  testing::build_zip({TestEntry("a", "x", false, limit), TestEntry("b", "")})),
              std::nullopt);
    EXPECT_EQ(find_oversized_zip_entry(testing::build_zip({TestEntry("a", "x", false, limit + 1)})),
              (OversizedEntry{"a", limit + 1}));
}

// A worksheet may reach the package's budget when its packed size allows:
// only past that is it named.
TEST(OversizedZipEntry, AWorksheetIsOverOnlyPastWhatItsPackedSizeAllows) {
    const std::uint32_t gib = 1024u * 1024 * 1024;
    // Stored, so 8 MiB packed: it may inflate a hundredfold, to 800 MiB.
    const std::string packed(8u << 20, 'p');
    const auto sheet = [](std::string data, std::uint32_t size) {
        return testing::build_zip(
            {TestEntry("xl/worksheets/sheet1.xml", std::move(data), false, size)});
    };
    EXPECT_EQ(find_oversized_zip_entry(sheet(packed, k600MB)), std::nullopt);
    // One packed byte may not claim 600 MB.
    EXPECT_EQ(find_oversized_zip_entry(sheet("x", k600MB)),
              (OversizedEntry{"xl/worksheets/sheet1.xml", k600MB}));
    EXPECT_EQ(find_oversized_zip_entry(sheet(packed, gib + 1)),
              (OversizedEntry{"xl/worksheets/sheet1.xml", gib + 1, 100 * (8u << 20)}));
    EXPECT_EQ(find_oversized_zip_entry(
                  testing::build_zip({TestEntry("xl/styles.xml", "x", false, k600MB)})),
              (OversizedEntry{"xl/styles.xml", k600MB}));
}

TEST(OversizedZipEntry, BadLocalHeadersAreSkippedAndDamagedArchivesGiveNone) {
    std::string bytes = testing::build_zip(
        {TestEntry("first", "x", false, k600MB), TestEntry("second", "y", false, k600MB + 1)});
    bytes[0] = 'X';  // the first local header's signature
    EXPECT_EQ(find_oversized_zip_entry(bytes), (OversizedEntry{"second", k600MB + 1}));
    EXPECT_EQ(find_oversized_zip_entry("not a zip"), std::nullopt);
    EXPECT_EQ(find_oversized_zip_entry(bytes.substr(0, bytes.size() - 3)), std::nullopt);
}

}  // namespace
}  // namespace calvix::xlsx
