// engine/files/tests/file_memory_test.cpp — the memory that writing and
// reading workbook files take, measured in the process: a sheet's text is
// streamed into its file and never held whole, a refusal at the size limit
// holds no text up to the limit, a JSON workbook's huge macro list opens
// within a memory limit, and an open or a save that runs out of memory
// fails with a message while the process goes on. Peaks and address-space
// limits mean nothing under the sanitizers (their shadow memory and
// quarantine), so these run in builds without them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/tests/address_space_cap.h"
#include "engine/files/delimited_writer.h"
#include "engine/files/tests/peak_memory.h"
#include "engine/files/tests/sheet_book.h"
#include "engine/files/tests/temp_folder.h"
#include "engine/files/workbook_encoding.h"
#include "engine/files/workbook_loading.h"
#include "engine/json_format/workbook_file.h"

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

// Saves and exports as CSV and as a web page write the text into the file
// as it is made.
TEST(FileMemoryTest, CsvAndHtmlFilesAreWrittenAsTheirTextIsMade) {
    SKIP_UNDER_SANITIZERS();
    SheetBook b;
    fill_long_rows(b, 96);
    TempFolder dir;
    for (const auto& [format, name] :
         {std::pair{FileFormat::Csv, "long.csv"}, std::pair{FileFormat::Html, "long.html"}}) {
        const std::string path = dir.file(name);
        const PeakSince peak;
        auto written = write_workbook_file(b.wb, path, format);
        const std::uint64_t held = peak.bytes();
        ASSERT_TRUE(written) << name << ": " << written.error();
        EXPECT_GT(written->size, 95 * kMiB) << name;
        EXPECT_LT(held, 32 * kMiB) << name << " held " << held / kMiB << " MiB for 96 MiB";
    }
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

// The text of a JSON workbook of one empty sheet whose "macros" is `macros`.
std::string json_workbook_with_macros(const std::string& macros) {
    std::string text = workbook_to_json(model::Workbook()).value().joined();
    const std::size_t end = text.rfind('}');
    text.insert(end, ",\"macros\":" + macros);
    return text;
}

// In a child process: a 60 MB JSON workbook whose "macros" holds 30 million
// zeros opens within 768 MB of address space (its list was built as values
// at some twenty times its text), every entry counted in the note.
[[noreturn]] void open_huge_macro_list() {
    std::string macros = "[0";
    macros.reserve(60'000'002);
    for (int i = 1; i < 30'000'000; ++i) macros += ",0";
    macros += ']';
    const std::string text = json_workbook_with_macros(macros);
    std::string().swap(macros);
    if (!calvix::memory_limit::cap_address_space(std::uint64_t{768} << 20)) std::exit(2);
    auto opened = open_workbook_file("macros.json", SniffedBytes(text), std::nullopt, false);
    if (!opened) {
        std::fprintf(stderr, "refused: %s\n", opened.error().text.c_str());
        std::exit(1);
    }
    for (const std::string& note : opened->notes) std::fprintf(stderr, "%s\n", note.c_str());
    std::fprintf(stderr, "opened %zu sheet\n", opened->workbook.sheets.size());
    std::exit(0);
}

TEST(FileMemoryTest, HugeMacroListOpensWithinAMemoryLimit) {
    SKIP_UNDER_SANITIZERS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(open_huge_macro_list(), ::testing::ExitedWithCode(0),
                "30000000 macros in the workbook couldn't be opened(.|\n)*opened 1 sheet");
}

// Removes `file` and then the child's folder, which std::exit would leave
// behind (it destroys no local: a 100 MB page each run), by hand and without
// allocating, as the child may have no memory left; whether the folder was
// then empty: a save leaves nothing else beside its target.
bool remove_before_exit(const TempFolder& dir, const std::string& file) {
    ::unlink(file.c_str());
    return ::rmdir(dir.path.c_str()) == 0;
}

// 25,000 texts of 4,000 characters: 100 MB.
model::Workbook book_of_long_texts() {
    model::Workbook book;
    for (std::uint32_t row = 0; row < 25'000; ++row)
        (void)book.sheet_mut(0).set_value(
            row, 0,
            Value::text_from_str(std::string(4000, static_cast<char>('a' + row % 26)) +
                                 std::to_string(row)));
    return book;
}

// In a child process: with memory for little more than the file, opening a
// workbook of 100 MB of texts fails with its message while saving it as a
// page succeeds (the page is written as it is made), and the process goes
// on.
[[noreturn]] void open_and_save_beyond_memory() {
    const model::Workbook book = book_of_long_texts();
    const std::string text = workbook_to_json(book).value().joined();
    TempFolder dir;
    const std::string page = dir.file("page.html");
    if (!calvix::memory_limit::cap_address_space(std::uint64_t{64} << 20)) std::exit(2);
    auto opened = open_workbook_file("texts.json", SniffedBytes(text), std::nullopt, false);
    std::fprintf(stderr, "open: %s\n", opened ? "opened" : opened.error().text.c_str());
    auto saved = write_workbook_file(book, page, FileFormat::Html);
    std::fprintf(stderr, "save: %s\n", saved ? "saved" : saved.error().c_str());
    if (saved) std::fprintf(stderr, "page: %zu MB\n", saved->size / 1'000'000);
    std::fprintf(stderr, "folder: %s\n", remove_before_exit(dir, page) ? "clean" : "left files");
    std::exit(0);
}

TEST(FileMemoryTest, OpenAndSaveThatRunOutOfMemoryFailWithAMessage) {
    SKIP_UNDER_SANITIZERS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(open_and_save_beyond_memory(), ::testing::ExitedWithCode(0),
                "open: We can't open 'texts.json': there is not enough memory to read it(.|\n)*"
                "save: saved(.|\n)*page: 10[0-9] MB(.|\n)*folder: clean");
}

// In a child process that has freed nothing big (memory freed by an earlier
// failure would serve a page written in pieces): with next to no memory
// left, a save fails with its message, its target left as it was.
[[noreturn]] void save_without_memory() {
    const model::Workbook book = book_of_long_texts();
    TempFolder dir;
    const std::string kept = dir.file("kept.html");
    write_whole(kept, "before");
    if (!calvix::memory_limit::cap_address_space(std::uint64_t{64} << 10)) std::exit(2);
    auto refused = write_workbook_file(book, kept, FileFormat::Html);
    std::fprintf(stderr, "save: %s\n", refused ? "saved" : refused.error().c_str());
    std::fprintf(stderr, "target: %s\n", read_whole(kept).c_str());
    std::fprintf(stderr, "folder: %s\n", remove_before_exit(dir, kept) ? "clean" : "left files");
    std::exit(0);
}

TEST(FileMemoryTest, ASaveWithNoMemoryLeftFailsWithAMessageAndKeepsItsTarget) {
    SKIP_UNDER_SANITIZERS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(save_without_memory(), ::testing::ExitedWithCode(0),
                "save: kept.html: there is not enough memory to write it; the file was left as it "
                "was(.|\n)*target: before(.|\n)*folder: clean");
}

}  // namespace
}  // namespace calvix::engine
