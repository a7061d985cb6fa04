// Clipboard text read back into fields: quotes, carriage returns, the last
// row and the empty text.
#include "engine/command_families/edit/clipboard_text.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

// The fields as rows joined by "|" and fields by "/".
std::string fields(std::string_view text) {
    std::string out;
    ClipboardTextReader reader(text);
    TextField f;
    // The starting row is never compared, because the first field gets no separator.
    std::uint64_t row = 0;
    bool first = true;
    while (reader.next(f)) {
        // The separator goes in front of a field and depends on whether the row changed since the
        // previous one, so "a\n\nb" gives [a]|[]|[b].
        if (!first) out += f.row != row ? "|" : "/";
        first = false;
        row = f.row;
        // The brackets make an empty field visible: "a\t" ends in [], while a text with no fields
        // gives an empty string.
        out += "[" + std::string(f.text) + "]";
    }
    return out;
}

TEST(ClipboardTextTest, FieldsRowsAndQuotes) {
    struct Case {
        const char* text;
        const char* fields;
    };
    // A quote is special only where a field starts: "ab"cd loses its quotes, ab"cd" keeps them. An
    // unclosed quote runs on to the end of the text, line break included.
    const Case cases[] = {
        {"a\tb\nc\td\n", "[a]/[b]|[c]/[d]"},
        {"a\t", "[a]/[]"},
        {"a\n\nb", "[a]|[]|[b]"},
        {"a\r\nb\r\n", "[a]|[b]"},
        {"\"x\ty\"\tz", "[x\ty]/[z]"},
        {"\"say \"\"hi\"\"\"", "[say \"hi\"]"},
        {"\"ab\"cd", "[abcd]"},
        {"ab\"cd\"", "[ab\"cd\"]"},
        {"\r\"q\"", "[q]"},
        {"\"open\nquote", "[open\nquote]"},
        {"", ""},
        {"\"\"", ""},
        {"\n", "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(fields(c.text), c.fields) << c.text;
}

TEST(ClipboardTextTest, ShapeCountsRowsAndTheLongestRow) {
    // The final line break ends the row of d without starting a third, and cols is the width of
    // the widest row, 3, not of the last.
    const TextShape s = clipboard_text_shape("a\tb\tc\nd\n");
    EXPECT_EQ(s.rows, 2u);
    EXPECT_EQ(s.cols, 3u);
    const TextShape none = clipboard_text_shape("");
    EXPECT_EQ(none.rows, 0u);
    EXPECT_EQ(none.cols, 0u);
}

}  // namespace
}  // namespace calvix::engine
