// The pages of a file's bytes handed back behind a reading and read in again
// from the file, or refused once the file has changed.
#include "engine/files/file_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "engine/files/read_file.h"
#include "engine/files/tests/temp_folder.h"

namespace calvix::engine {
namespace {

std::string file_text(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 97) % 26);
    return text;
}

// `text`, once written to `path`.
std::string written(const std::string& path, std::string text) {
    write_whole(path, text);
    return text;
}

// A file of `size` bytes, read whole, and its pages; `at` is the first page
// boundary in the bytes, which the ranges of the tests count from.
struct ReadFile {
    explicit ReadFile(std::size_t size)
        : path(dir.file("book.xlsx")),
          text(written(path, file_text(size))),
          bytes(*read_file_checked(path)),
          pages(bytes, path) {
        const auto data = reinterpret_cast<std::uintptr_t>(bytes.data());
        p0 = ((data + page - 1) & ~(page - 1)) - data;
        at = bytes.data() + p0;
    }

    TempFolder dir;
    std::string path;
    std::string text;
    std::string bytes;
    FilePages pages;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::size_t p0 = 0;
    char* at = nullptr;
};

TEST(FilePages, HandsBackWholePagesAndReadsThemInAgain) {
    ReadFile f(300'000);
    FilePages& pages = f.pages;
    const std::size_t page = f.page;
    char* const at = f.at;

    // Less than a page, or no whole page inside: nothing goes.
    pages.release(at + 10, at + 10 + page / 2);
    pages.release(at + 10, at + 2 * page - 1);
    EXPECT_EQ(pages.released_bytes(), 0u);
    // Two ranges that meet are one; only the pages wholly inside them go.
    pages.release(at + 100, at + 20 * page + 5);
    pages.release(at + 20 * page, at + 40 * page);
    EXPECT_EQ(pages.released_bytes(), 39 * page);
    EXPECT_EQ(at[page - 1], f.text[f.p0 + page - 1]);  // the first page, cut, stays
    EXPECT_EQ(at[2 * page], '\0');                     // handed back: zeros until read in

    // A restore reads in the pages of its range, and only those.
    ASSERT_TRUE(pages.restore(at + 5 * page + 3, at + 6 * page));
    EXPECT_EQ(pages.released_bytes(), 38 * page);
    EXPECT_EQ(f.bytes.compare(f.p0 + 5 * page, page, f.text, f.p0 + 5 * page, page), 0);
    ASSERT_TRUE(pages.restore(f.bytes.data(), f.bytes.data() + f.bytes.size()));
    EXPECT_EQ(pages.released_bytes(), 0u);
    EXPECT_EQ(f.bytes, f.text);
}

TEST(FilePages, AFileChangedSinceItWasReadIsNotReadAgain) {
    ReadFile f(200'000);
    f.pages.release(f.at, f.at + 10 * f.page);
    ASSERT_EQ(f.pages.released_bytes(), 10 * f.page);

    // Another program writes the file over in place.
    write_whole(f.path, file_text(200'001));
    EXPECT_FALSE(f.pages.restore(f.at, f.at + 10 * f.page));
    EXPECT_EQ(f.pages.released_bytes(), 10 * f.page);
    // A range that holds nothing handed back needs no reading.
    EXPECT_TRUE(f.pages.restore(f.at + 20 * f.page, f.at + 30 * f.page));
}

TEST(FilePages, BytesNotReadFromTheFileAreNeverHandedBack) {
    TempFolder dir;
    const std::string path = dir.file("book.xlsx");
    write_whole(path, file_text(100'000));
    std::string bytes = file_text(200'000);  // not what the file holds
    FilePages pages(bytes, path);
    pages.release(bytes.data(), bytes.data() + bytes.size());
    EXPECT_EQ(pages.released_bytes(), 0u);
    EXPECT_EQ(bytes, file_text(200'000));
}

}  // namespace
}  // namespace calvix::engine
