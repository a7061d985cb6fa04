// The capped text buffer: writes up to the cap, refusals past it.
#include "engine/command_families/edit/capped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix::engine {
namespace {

// Fills a buffer to within a few bytes of its cap and checks what each kind of write does there. A
// single character goes in whole or not at all, while a formatted write keeps the pieces that
// fitted before the refused one. A refused write leaves the buffer usable.
CappedText filled(std::size_t n) {
    CappedText t;
    EXPECT_TRUE(t.write_str(std::string(n, 'x')));
    return t;
}

TEST(CappedText, CharactersAtTheLastByte) {
    CappedText t = filled(CappedText::kCap - 1);
    EXPECT_FALSE(t.write_char(U'\u00e9'));  // two bytes: refused whole
    EXPECT_EQ(t.size(), CappedText::kCap - 1);
    EXPECT_TRUE(t.write_char(U'a'));
    EXPECT_EQ(t.size(), CappedText::kCap);
    EXPECT_FALSE(t.write_char(U'a'));
    EXPECT_FALSE(t.write_str("b"));
    // An empty string needs no room, so it succeeds even in a full buffer.
    EXPECT_TRUE(t.write_str(""));
    EXPECT_FALSE(t.write_fmt(std::int64_t{1}));
    EXPECT_EQ(t.size(), CappedText::kCap);
}

TEST(CappedText, EncodesCharactersAndStopsFormattedWrites) {
    CappedText t;
    // One character each of one, two, three and four UTF-8 bytes.
    for (char32_t c : {U'A', U'\u00e9', U'\u20ac', U'\U0001F600'}) EXPECT_TRUE(t.write_char(c));
    EXPECT_EQ(t.text(), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // A surrogate and a value above 0x10FFFF have no UTF-8 form.
    EXPECT_FALSE(t.write_char(0xD800));
    EXPECT_FALSE(t.write_char(0x110000));

    CappedText near = filled(CappedText::kCap - 3);
    // Three bytes are free: "<td" takes them, ">" is refused and the later pieces are not written.
    EXPECT_FALSE(near.write_fmt("<td", ">", std::int64_t{42}, "</td>"));
    EXPECT_EQ(near.size(), CappedText::kCap);  // what fitted stays
    EXPECT_EQ(near.text().substr(near.size() - 3), "<td");
    EXPECT_TRUE(t.write_fmt(U'<', "b", std::int64_t{-7}, ">"));
    EXPECT_TRUE(t.text().ends_with("<b-7>"));
}

}  // namespace
}  // namespace calvix::engine
