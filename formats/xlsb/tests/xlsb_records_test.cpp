// formats/xlsb/tests/xlsb_records_test.cpp — record headers, extension blocks
// and the field readers of XLSB parts.
#include "formats/xlsb/xlsb_records.h"

#include <gtest/gtest.h>

#include "formats/xlsb/tests/xlsb_builder.h"

namespace calvix::xlsx {
namespace {

using namespace xlsb_test;

// The types of the records a part yields, or the error's message.
std::string read_all(std::string_view bytes, ImportNotes* notes_out = nullptr) {
    XlsbRecordReader reader(bytes);
    ImportNotes notes;
    std::string types;
    while (true) {
        auto r = reader.next_record(notes);
        // An error replaces everything collected so far, so a case that fails partway compares
        // against the message alone.
        if (!r) return r.error().display();
        // A successful result without a record marks the end of the part, which is distinct from
        // an error.
        if (!*r) break;
        types += std::to_string((*r)->type) + ":" + std::to_string((*r)->payload.size()) + " ";
    }
    // Notes reach the caller only after a clean end; on an error `notes_out` keeps what it held.
    if (notes_out) *notes_out = notes;
    return types;
}

// An alternate-content payload naming one version.
std::string one_version() {
    // The explicit length 2 keeps the zero byte, which would otherwise end the literal. The two
    // bytes give the count 1, and the number after them is that one version.
    return std::string("\x01\x00", 2) + u32(0);
}

// Builds the expected text through the same factory and `display` as a real error, so the cases
// compare whole rendered messages and not fragments.
std::string invalid_display(std::string_view detail) {
    return XlsxError::invalid("XLSB: " + std::string(detail)).display();
}

// Types and sizes are stored in groups of seven bits, lowest first, with the high bit saying that
// another byte follows. A type takes at most two bytes and a size at most four. So 0x80 0x81 is 0
// + (1 << 7) = 128, and the size 0x81 0x01 is 1 + (1 << 7) = 129. A two-byte type whose value
// would fit in one byte, such as 0x80 0x00, is refused.
TEST(XlsbRecords, Headers) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes;
        std::string result;
    };
    // The `sv` suffix keeps embedded zero bytes, so "\x80\x00"sv is two bytes long. The last two
    // cases stop after a complete type with no size, and in the middle of a two-byte type.
    const Case cases[] = {
        {"", ""},
        {"\x80\x00"sv, invalid_display("invalid two-byte record type")},
        {"\x80\x81\x00"sv, "128:0 "},  // the high bit of the second byte is ignored
        {"\x05\x02xy\x06\x00"sv, "5:2 6:0 "},
        {"\x05\x81\x01"sv, invalid_display("truncated record or string")},  // 129 bytes declared
        {"\x05\xFF\xFF\xFF\xFF"sv, invalid_display("truncated record or string")},  // 268,435,455
        // A size in all four bytes: the fourth byte's high bit does not go on.
        {"\x05\x81\x80\x80\x80z\x06\x00"sv, "5:1 6:0 "},
        {"\x05"sv, invalid_display("truncated record or string")},
        {"\x85"sv, invalid_display("truncated record or string")},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.bytes), c.result) << c.result;
    // A payload of 2,097,152 bytes needs the fourth size byte.
    const std::string big = std::string("\x05\x80\x80\x80\x01") + std::string(1 << 21, 'p');
    EXPECT_EQ(read_all(big), "5:2097152 ");
}

// Records 35 and 36 open and close one kind of block, 37 and 38 the other. Records 7 and 9 lie
// inside blocks and must not surface, and three skipped blocks still leave a single note.
TEST(XlsbRecords, ExtensionBlocksAreSkippedWithOneNote) {
    ImportNotes notes;
    const std::string part = rec(5) + rec(35, u32(0)) + rec(7, "x") + rec(37, one_version()) +
                             rec(9) + rec(38) + rec(36) + rec(35, u32(0)) + rec(36) + rec(6);
    EXPECT_EQ(read_all(part, &notes), "5:0 6:0 ");
    EXPECT_EQ(notes, (ImportNotes{std::string(kXlsbBlocksNote)}));

    struct Case {
        std::string bytes;
        std::string error;
    };
    // Closers must match the kind of the innermost open block and carry no payload. Openers are
    // checked for exact length: 35 holds one four-byte value, while 37 holds a two-byte count and
    // that many four-byte values, so a count of 2 followed by four bytes is truncated.
    const Case cases[] = {
        {rec(36), "mismatched extension block end"},
        {rec(37, one_version()) + rec(36), "mismatched extension block end"},
        {rec(35, u32(0)) + rec(36, "x"), "mismatched extension block end"},
        {rec(35, "abc"), "truncated record or string"},
        {rec(35, u32(0) + "x"), "unexpected bytes after record payload"},
        {rec(37, std::string("\x00\x00", 2)), "empty alternate-content version list"},
        {rec(37, std::string("\x02\x00", 2) + u32(0)), "truncated record or string"},
        {rec(37, one_version() + "x"), "unexpected bytes after record payload"},
        {rec(35, u32(0)), "unterminated extension block"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.bytes), invalid_display(c.error)) << c.error;
}

TEST(XlsbRecords, SixtyFourNestedBlocksAndNoMore) {
    std::string nested;
    for (int i = 0; i < 64; ++i) nested += rec(35, u32(0));
    // `nested` stays unclosed for the second check, where the 65th opener must fail at once with
    // the depth error and not with the one for an unterminated block.
    std::string closed = nested;
    for (int i = 0; i < 64; ++i) closed += rec(36);
    EXPECT_EQ(read_all(closed), "");
    EXPECT_EQ(read_all(nested + rec(35, u32(0))),
              invalid_display("extension blocks nested too deeply"));
}

// The part holds 1 opener, 7 inner records and 1 closer, 9 in all. A limit of 9 passes and 8
// fails, although no record is ever handed out, so blocks cannot hide records from the limit. One
// `next_record` call walks the whole block, which is why a single call shows either result.
TEST(XlsbRecords, RecordCountCoversSkippedRecords) {
    std::string part = rec(35, u32(0));
    for (int i = 0; i < 7; ++i) part += rec(5);
    part += rec(36);
    ImportNotes notes;
    XlsbRecordReader exact(part, 9);
    EXPECT_EQ(exact.next_record(notes).value(), std::nullopt);
    XlsbRecordReader over(part, 8);
    EXPECT_EQ(over.next_record(notes).error(),
              XlsxError::too_large("XLSB part contains too many records"));
}

// Blocks after the closing record are still skipped and allowed, but they must be complete. An
// ordinary record there is an error, and so is a nonzero first argument even when no bytes remain.
TEST(XlsbRecords, ExpectEnd) {
    ImportNotes notes;
    // The reader views its bytes: each part outlives its reader.
    const std::string closed = rec(35, u32(0)) + rec(36);
    XlsbRecordReader after_block(closed);
    EXPECT_TRUE(after_block.expect_end(0, notes));
    const std::string open = rec(35, u32(0));
    XlsbRecordReader open_block(open);
    EXPECT_EQ(open_block.expect_end(0, notes).error().message,
              "XLSB: unterminated extension block");
    const std::string extra = rec(5);
    XlsbRecordReader more(extra);
    EXPECT_EQ(more.expect_end(0, notes).error().message, "XLSB: records after part end");
    XlsbRecordReader payload("");
    EXPECT_EQ(payload.expect_end(1, notes).error().message, "XLSB: records after part end");
}

TEST(XlsbCursor, WideStrings) {
    const std::string empty_bytes = u32(0);
    XlsbCursor empty{empty_bytes};
    EXPECT_EQ(empty.wide_string(5, false).value(), std::optional<std::string>(""));
    const std::string null_string_bytes = u32(0xFFFFFFFF);
    XlsbCursor null_string{null_string_bytes};
    EXPECT_EQ(null_string.wide_string(5, true).value(), std::nullopt);
    // The same four bytes mean null only when the caller allows it. Otherwise they are the length
    // 4,294,967,295, which is over the limit of 5.
    const std::string not_nullable_bytes = u32(0xFFFFFFFF);
    XlsbCursor not_nullable{not_nullable_bytes};
    EXPECT_EQ(not_nullable.wide_string(5, false).error(),
              XlsxError::too_large("XLSB string length exceeds its limit"));
    // Limits count UTF-16 units, not characters or UTF-8 bytes: the character outside the basic
    // plane takes two units, so this text fills the limit of 3 exactly and comes out as five
    // bytes.
    const std::string pair_bytes = wide(u"a\U0001D11E");
    XlsbCursor pair{pair_bytes};
    EXPECT_EQ(pair.wide_text(3).value(), "a\xF0\x9D\x84\x9E");
    // The three broken forms are a high surrogate at the end, a low surrogate with no high one
    // before it, and a high surrogate followed by an ordinary character.
    for (const std::u16string_view bad : {u"\xD834", u"\xDD1Ex", u"\xD834x"}) {
        const std::string c_bytes = wide(bad);
        XlsbCursor c{c_bytes};
        EXPECT_EQ(c.wide_text(5).error().message, "XLSB: invalid UTF-16 string");
    }
    const std::string too_long_bytes = wide(u"abc");
    XlsbCursor too_long{too_long_bytes};
    EXPECT_FALSE(too_long.wide_text(2));
}

// The first byte holds flags: 1 announces formatting runs after the text, 2 phonetic data, 0
// neither. Only the text is returned. Two runs of four bytes account for the eight 'r' bytes, so
// `finish` finds nothing left.
TEST(XlsbCursor, RichStrings) {
    const std::string runs_bytes =
        std::string("\x01", 1) + wide("ab") + u32(2) + std::string(8, 'r');
    XlsbCursor runs{runs_bytes};
    EXPECT_EQ(runs.rich_string().value(), "ab");
    EXPECT_TRUE(runs.finish());
    // Phonetic data: whatever follows in the record is dropped.
    const std::string phonetic_bytes =
        std::string("\x02", 1) + wide("ab") + wide("x") + u32(1) + std::string(10, 'p') + "extra";
    XlsbCursor phonetic{phonetic_bytes};
    EXPECT_EQ(phonetic.rich_string().value(), "ab");
    EXPECT_TRUE(phonetic.finish());
    // Without the phonetic flag nothing is dropped, so the same trailing bytes stay unread and
    // `finish` reports them.
    const std::string plain_bytes = std::string("\x00", 1) + wide("ab") + "extra";
    XlsbCursor plain{plain_bytes};
    EXPECT_EQ(plain.rich_string().value(), "ab");
    EXPECT_EQ(plain.finish().error().message, "XLSB: unexpected bytes after record payload");
    // 0x8000 is 32,768 runs, yet no run bytes follow. Getting the limit error and not a truncation
    // error shows that the count is checked before the runs are read.
    const std::string many_bytes = std::string("\x01", 1) + wide("ab") + u32(0x8000);
    XlsbCursor many{many_bytes};
    EXPECT_EQ(many.rich_string().error().message, "XLSB: too many rich-text runs");
    const std::string many_phonetic_bytes =
        std::string("\x02", 1) + wide("ab") + wide("") + u32(32768);
    XlsbCursor many_phonetic{many_phonetic_bytes};
    EXPECT_EQ(many_phonetic.rich_string().error().message, "XLSB: too many phonetic runs");
}

}  // namespace
}  // namespace calvix::xlsx
