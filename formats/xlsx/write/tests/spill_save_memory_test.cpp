// formats/xlsx/write/tests/spill_save_memory_test.cpp — the memory a save of a
// whole-column spill takes: its million cached values are written as the
// sheet part is made, so the save holds little more than the part itself.
// Measured in a process of its own, which has freed nothing big that the
// save could reuse unseen; peaks mean nothing under the sanitizers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/tests/peak_memory.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"

// A namespace of its own: the tests compile in batches with others.
namespace calvix::xlsx::spill_save_memory_tests {
namespace {

// In a child process: C1:C10 the numbers 1 to 10 and K1 =C:C*2, saved as
// xlsx; says what the save held at its peak against the sheet part's size
// and exits 0 when that was at most twice the part (it is some 1.3 times;
// a map of the values gathered before the part takes 3.6 times).
[[noreturn]] void save_whole_column_spill() {
    testing::XlsxFilesRegistered registered;
    engine::Engine engine;
    if (!engine::run_command(engine, "file.new", {})) std::exit(2);
    for (int r = 1; r <= 10; ++r)
        if (!engine::run_command(engine, "cell.set",
                                 {{"cell", "C" + std::to_string(r)}, {"input", std::to_string(r)}}))
            std::exit(2);
    if (!engine::run_command(engine, "cell.set", {{"cell", "K1"}, {"input", "=C:C*2"}}))
        std::exit(2);
    const model::Workbook& book = (*engine.active_document())->workbook();
    std::uint64_t held = 0;
    std::string bytes;
    {
        const engine::PeakSince peak;
        auto written = write_xlsx_package(book, WorkbookFlavor::Xlsx, "spill.xlsx");
        held = peak.bytes();
        if (!written) std::exit(2);
        bytes = std::move(written->bytes);
    }
    const auto parts = testing::read_all_parts(bytes);
    if (!parts) std::exit(2);
    const std::uint64_t part = parts->at("xl/worksheets/sheet1.xml").size();
    std::fprintf(stderr, "held %llu MiB for a sheet part of %llu MiB\n",
                 static_cast<unsigned long long>(held >> 20),
                 static_cast<unsigned long long>(part >> 20));
    std::exit(part > 40 * (std::uint64_t{1} << 20) && held <= 2 * part ? 0 : 1);
}

TEST(SpillSaveMemory, AWholeColumnSpillSavesWithinItsPartsSize) {
    SKIP_UNDER_SANITIZERS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(save_whole_column_spill(), ::testing::ExitedWithCode(0), "held");
}

}  // namespace
}  // namespace calvix::xlsx::spill_save_memory_tests
