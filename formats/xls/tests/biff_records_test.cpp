// formats/xls/tests/biff_records_test.cpp — record splitting, CONTINUE joins and
// the field and string readers across fragment boundaries.
#include "formats/xls/biff_records.h"

#include <gtest/gtest.h>

#include <deque>

#include "formats/xls/tests/xls_builder.h"

namespace calvix::xlsx {
namespace {

using xls_builder::Data;
using xls_builder::record;

// The first record of `stream`; the bytes it borrows stay alive for the
// rest of the test program.
BiffRecord only_record(std::string stream) {
    // A deque does not move the strings it already holds when another is appended, so the views
    // inside records returned earlier stay valid. A vector would relocate them.
    static std::deque<std::string> kept;
    BiffStream s(kept.emplace_back(std::move(stream)));
    auto r = s.read_record();
    EXPECT_TRUE(r && *r);
    // A failed read is reported above and then yields an empty record, so the caller's own
    // expectations still run instead of dereferencing nothing.
    return r && *r ? **r : BiffRecord{};
}

// A header is four bytes. Three bytes are a truncated header, a header declaring 10 bytes with 9
// behind it is a truncated record, and an empty stream is a plain end: success holding no record.
TEST(BiffRecords, HeadersAndTruncation) {
    BiffStream three(std::string("\x01\x02\x03", 3));
    auto a = three.read_record();
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error().message, "XLS: truncated record header");
    const std::string short_data = Data().u16(0x0203).u16(10).zeros(9).s;
    BiffStream nine(short_data);
    auto b = nine.read_record();
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error().message, "XLS: truncated record");
    BiffStream empty("");
    auto c = empty.read_record();
    ASSERT_TRUE(c);
    EXPECT_FALSE(*c);
}

TEST(BiffRecords, ContinueRecordsJoin) {
    const std::string stream = record(0x00FC, "ab") + record(0x003C, "c") + record(0x003C, "") +
                               record(0x003C, "d") + record(0x0203, "x");
    BiffStream s(stream);
    auto first = s.read_record();
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->record_type, 0x00FC);
    // The record's own data and three CONTINUE records give four fragments; the empty one counts
    // too and must not stop the join.
    EXPECT_EQ((*first)->fragments.size(), 4u);
    RecordCursor c(**first);
    EXPECT_EQ(c.read_rest(), "abcd");
    auto next = s.read_record();
    ASSERT_TRUE(next && *next);
    EXPECT_EQ((*next)->record_type, 0x0203);
    // A CONTINUE at the start is a record of its own type.
    const BiffRecord lone = only_record(record(0x003C, "z"));
    EXPECT_EQ(lone.record_type, 0x003C);
}

TEST(BiffRecords, NumbersStraddleFragments) {
    // The low two bytes end one fragment and the high two open the next: 78 56 | 34 12 reads as
    // 0x12345678.
    const BiffRecord r = only_record(record(0x0001, "\x78\x56") + record(0x003C, "\x34\x12"));
    RecordCursor c(r);
    EXPECT_EQ(*c.read_u32(), 0x12345678u);
    auto past = c.read_u8();
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().message, "XLS: record is shorter than its contents");
}

TEST(BiffRecords, OptionByteIsReadAgainAtABoundary) {
    // Two 16-bit characters, the second continued as 8-bit.
    const BiffRecord r = only_record(record(0x0204, Data().u16(2).u8(1).bytes({0x41, 0x00}).s) +
                                     record(0x003C, Data().bytes({0x00, 0x42}).s));
    // The count of 2 covers both fragments. 41 00 is a 16-bit "A"; the CONTINUE data then opens
    // with option byte 0, so 42 alone is "B".
    RecordCursor c(r);
    EXPECT_EQ(*c.read_string(), "AB");
    // The other way round: 8-bit, then continued as 16-bit.
    const BiffRecord w = only_record(record(0x0204, Data().u16(2).u8(0).u8('x').s) +
                                     record(0x003C, Data().u8(1).u16(0x00E9).s));
    // Here the option byte 1 switches to 16-bit, and E9 00 becomes the two UTF-8 bytes C3 A9.
    RecordCursor cw(w);
    EXPECT_EQ(*cw.read_string(), "x\xC3\xA9");
}

TEST(BiffRecords, RichStringRuns) {
    // The option 0x08 announces a run count, here 2. At four bytes a run, eight bytes must follow
    // the single character, so a tail of seven is one short.
    const auto rich = [](std::size_t tail) {
        return record(0x00FC, Data().u16(1).u8(0x08).u16(2).u8('a').zeros(tail).s);
    };
    const BiffRecord seven = only_record(rich(7));
    RecordCursor c7(seven);
    auto a = c7.read_rich_string();
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error().message, "XLS: string formatting runs past the end of the record");
    const BiffRecord eight = only_record(rich(8));
    RecordCursor c8(eight);
    EXPECT_EQ(*c8.read_rich_string(), "a");
    EXPECT_EQ(c8.remaining(), 0u);
}

TEST(BiffRecords, StringCountLimit) {
    BiffRecord r;
    r.record_type = 0x0204;
    // The record really holds 1,048,577 characters, one over 2^20, so the refusal comes from the
    // limit and not from a lack of data.
    const std::string big(1048577, 'q');
    r.fragments = {big};
    RecordCursor over(r);
    auto a = over.read_chars(1048577, false);
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error().message, "XLS: string too long");
    RecordCursor at(r);
    EXPECT_EQ(at.read_chars(1048576, false)->size(), 1048576u);
    // A count past the record fails without reserving the count.
    const BiffRecord two = only_record(record(0x0204, "ab"));
    RecordCursor small(two);
    auto b = small.read_chars(1000000, false);
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error().message, "XLS: record is shorter than its contents");
}

TEST(BiffRecords, CharactersDecode) {
    // 0xD800 is a surrogate without its partner, which UTF-8 cannot encode; it decodes to U+FFFD,
    // the bytes EF BF BD.
    const BiffRecord lone = only_record(record(0x0204, Data().u16(0xD800).s));
    RecordCursor c(lone);
    EXPECT_EQ(*c.read_chars(1, true), "\xEF\xBF\xBD");
    const BiffRecord latin = only_record(record(0x0204, "\xE9"));
    RecordCursor l(latin);
    EXPECT_EQ(*l.read_chars(1, false), "\xC3\xA9");
}

TEST(BiffRecords, BofOfAnotherVersionIsNoBof) {
    // The substream field holds a valid 0x10, but the record type is 0x0009 and not 0x0809, so the
    // type alone decides the refusal.
    auto bof = read_bof(only_record(record(0x0009, Data().u16(0).u16(0x10).s)));
    ASSERT_FALSE(bof);
    EXPECT_EQ(bof.error().message, "XLS: a substream does not start with a BOF record");
    auto ok = read_bof(only_record(xls_builder::bof(0x0010)));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->version, 0x0600);
    EXPECT_EQ(ok->substream, 0x0010);
}

}  // namespace
}  // namespace calvix::xlsx
