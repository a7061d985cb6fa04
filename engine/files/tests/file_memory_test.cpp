// engine/files/tests/file_memory_test.cpp — the memory that writing and
// reading workbook files take, measured in the process: a sheet's text is
// streamed into its file and never held whole, and a refusal at the size
// limit holds no text up to the limit. Peaks mean nothing under the
// sanitizers (their shadow memory and quarantine), so these run in builds
// without them.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/delimited_writer.h"
#include "engine/files/tests/peak_memory.h"
#include "engine/files/tests/sheet_book.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/files/workbook_encoding.h"

namespace calvix::engine {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A sheet whose CSV text is about `mib` MiB: rows of one long text, shared
// by every cell so that the sheet itself takes little memory, and a number.
void fill_long_rows(SheetBook& b, std::uint64_t mib) {
    const Value text = Value::text_from_str(std::string(4000, 'w'));
    const auto rows = static_cast<std::uint32_t>(mib * kMiB / 4010);
    for (std::uint32_t row = 0; row < rows; ++row) {
        b.put(row, 0, text);
        b.put(row, 1, Value::number(row));
    }
}

// Saves and exports as CSV write the text into the file as it is made.
TEST(FileMemoryTest, CsvFileIsWrittenAsItsTextIsMade) {
    SKIP_UNDER_SANITIZERS();
    SheetBook b;
    fill_long_rows(b, 96);
    TempFolder dir;
    const std::string path = dir.file("long.csv");
    const PeakSince peak;
    auto written = write_workbook_file(b.wb, path, FileFormat::Csv);
    const std::uint64_t held = peak.bytes();
    ASSERT_TRUE(written) << written.error();
    EXPECT_GT(written->size, 95 * kMiB);
    EXPECT_LT(held, 32 * kMiB) << "held " << held / kMiB << " MiB for a 96 MiB text";
}

// A text past the limit is refused while it streams: finding the row it
// stops at holds a piece at a time, not the text up to the limit.
TEST(FileMemoryTest, RefusalAtTheLimitHoldsNoTextUpToIt) {
    SKIP_UNDER_SANITIZERS();
    SheetBook b;
    fill_long_rows(b, 96);
    for (const unsigned threads : {1u, 4u}) {
        const PeakSince peak;
        auto written = write_delimited_pieces(
            b.wb.sheet(0), 0, 64 * kMiB, b.wb, [](std::string&&) {}, threads);
        const std::uint64_t held = peak.bytes();
        ASSERT_FALSE(written) << threads;
        EXPECT_NE(written.error().text.find("stopped at row"), std::string::npos);
        EXPECT_LT(held, 32 * kMiB) << threads << " threads held " << held / kMiB << " MiB";
    }
}

}  // namespace
}  // namespace calvix::engine
