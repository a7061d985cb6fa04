// formats/xlsx/tests/large_sheet_part_test.cpp — a worksheet part past the one-part
// limit opens, streamed and bounded by its inflation ratio and the package's
// budget; every other part keeps the limit, and an inflation bomb is still
// refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>

#include "core/sanitizer_build.h"
#include "formats/shared/package.h"
#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"

namespace calvix::xlsx {
namespace {

using testing::TestEntry;

// Cell markup that packs about as real sheets do (ten to one): `rows` rows of
// ten numbered cells.
std::string cell_rows(std::uint32_t first, std::uint32_t rows) {
    std::string out;
    for (std::uint32_t r = first; r < first + rows; ++r) {
        out += "<row r=\"" + std::to_string(r) + "\">";
        for (char c = 'A'; c < 'K'; ++c)
            out += std::string("<c r=\"") + c + std::to_string(r) + "\"><v>" +
                   std::to_string((r * 7 + static_cast<std::uint32_t>(c)) % 1000) + "</v></c>";
        out += "</row>";
    }
    return out;
}

std::uint64_t stream_all(Package& p, std::string_view name, calvix::Expected<bool, XlsxError>& r) {
    std::uint64_t got = 0;
    r = p.stream_sheet_part(name, [&](std::string_view piece) {
        got += piece.size();
        return true;
    });
    return got;
}

TEST(LargeSheetPart, AWorksheetStreamsPastTheOnePartLimitAndNoOtherPartDoes) {
    const std::string cells = cell_rows(1, 12000);
    ASSERT_GT(cells.size(), 3 * kMiB);
    const PackageLimits limits{.max_part_bytes = kMiB, .max_package_bytes = 16 * kMiB};
    Package p = Package::open(testing::hold_bytes(testing::build_zip(
                                  {{"xl/worksheets/sheet1.xml", cells}, {"xl/styles.xml", cells}})),
                              limits)
                    .value();
    calvix::Expected<bool, XlsxError> r;
    EXPECT_EQ(stream_all(p, "xl/worksheets/sheet1.xml", r), cells.size());
    ASSERT_TRUE(r && *r) << (r ? "" : r.error().display());
    auto styles = p.read_part("xl/styles.xml", 16 * kMiB);
    ASSERT_FALSE(styles);
    EXPECT_EQ(styles.error(), XlsxError::too_large("xl/styles.xml expands to " +
                                                   std::to_string(cells.size()) + " bytes"));
}

// Why streaming a lone worksheet part of `data` (declaring 10 bytes) under
// `limits` fails; empty when it does not.
std::string sheet_refusal(std::string data, const PackageLimits& limits) {
    Package p = Package::open(testing::hold_bytes(testing::build_zip(
                                  {{"xl/worksheets/sheet1.xml", std::move(data), true, 10}})),
                              limits)
                    .value();
    calvix::Expected<bool, XlsxError> r;
    stream_all(p, "xl/worksheets/sheet1.xml", r);
    return r ? std::string() : r.error().display();
}

TEST(LargeSheetPart, PastTheLimitTheRatioAndTheBudgetStillRefuse) {
    // Zeros pack about a thousand to one: past the part limit such a sheet is
    // a bomb, refused where the ratio ends (the part limit, as it packs to
    // less than a hundredth of it), whatever size it declares.
    EXPECT_EQ(sheet_refusal(std::string(4 * kMiB, '\0'),
                            {.max_part_bytes = kMiB, .max_package_bytes = 16 * kMiB}),
              XlsxError::too_large("xl/worksheets/sheet1.xml expands to more than 1048576 bytes")
                  .display());
    // Within the ratio but over what is left of the package's budget.
    EXPECT_EQ(
        sheet_refusal(cell_rows(1, 12000), {.max_part_bytes = kMiB, .max_package_bytes = 2 * kMiB}),
        XlsxError::too_large("xl/worksheets/sheet1.xml expands to more than 2097152 bytes")
            .display());
}

// The peak memory of the process so far (VmHWM), in bytes.
std::uint64_t peak_resident_bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// A sheet part past the one-part limit, as large files of other programs
// hold (600 MiB, past the default 512 MiB), opens streamed. Past its first
// rows its cells lie right of the grid and are dropped, so what the read
// keeps is small: its memory stays far below the part's size, which it never
// holds whole. At a sixteenth of the default limits and of that size the
// same reads, threads and bounds apply, in a second rather than in the
// minutes a sanitizer build takes over 600 MiB.
TEST(LargeSheetPart, ASheetPartPastThePartLimitOpensStreamed) {
    const PackageLimits limits{.max_part_bytes = kMaxPartBytes / 16,
                               .max_package_bytes = kMaxPackageBytes / 16};
    const std::uint64_t target = 600 * kMiB / 16;
    ASSERT_GT(target, limits.max_part_bytes);
    testing::StreamedPart part;
    const auto feed = [&](const std::string& text, bool last) { part.feed(text, last); };
    feed("<worksheet xmlns=\"" + testing::kMainNs + "\"><sheetData>" + cell_rows(1, 1000), false);
    std::string chunk;
    for (std::uint32_t r = 1001; part.size() < target; r += 1000) {
        chunk.clear();
        for (std::uint32_t k = r; k < r + 1000; ++k)
            chunk += "<row r=\"" + std::to_string(k) + "\"><c r=\"XFE" + std::to_string(k) +
                     "\"><v>" + std::to_string(k % 977) + "</v></c><c r=\"XFF" + std::to_string(k) +
                     "\"><v>" + std::to_string(k % 613) + "</v></c></row>";
        feed(chunk, false);
    }
    feed("</sheetData></worksheet>", true);
    const std::uint64_t size = part.size();
    ASSERT_GT(size, target);
    ASSERT_LT(size, limits.max_package_bytes);

    testing::PackageParts parts;
    parts.sheets.emplace_back("Sheet1", "");
    parts.extra.push_back(part.entry("xl/worksheets/sheet1.xml"));
    const std::string bytes = testing::build_package(parts);

    const std::uint64_t before = peak_resident_bytes();
    auto read = read_xlsx_package(bytes, limits);
    ASSERT_TRUE(read) << read.error().display();
    const model::Sheet& s = read->workbook.sheet(0);
    EXPECT_EQ(s.value_at(999, 9).as_number(), (1000 * 7 + 'J') % 1000);
    EXPECT_TRUE(s.value_at(1000, 0).is_empty());
#if !defined(CALVIX_ADDRESS_SANITIZER)
    // The sanitizer's allocator keeps freed memory in quarantine, so the
    // peak says nothing there.
    EXPECT_LT(peak_resident_bytes() - before, size / 3);
#endif
    bool dropped_note = false;
    for (const auto& note : read->notes)
        dropped_note = dropped_note || note.find("were dropped") != std::string::npos;
    EXPECT_TRUE(dropped_note);
}

}  // namespace
}  // namespace calvix::xlsx
