// functions/tests/text_join_slice_test.cpp — CONCATENATE, CONCAT, TEXTJOIN,
// LEFT, RIGHT, MID, LEN, LOWER and UPPER, and the shared rules of text
// arguments and text results.
#include <gtest/gtest.h>

#include <string>

#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions::testing {
namespace {

// Checks the joining, slicing, length and case functions by calling them by name and comparing the
// result, shown as a string, with the expected one. The table tests pass rows to expect_calls: a
// function name, its arguments and the output, with texts in quotes and errors as their codes. The
// length tests build their long texts first and use call_named directly. The sharing test compares
// storage instead, because a shown string cannot tell a copy from the original. The constant here
// is the error fed in to see which argument wins.
const Value kTextJoinSliceNA = err(ErrorKind::NA);

// Values become text before they are measured: 1/3 is "0." plus 15 digits, so 17 characters, TRUE
// has 4 and a blank cell has none.
TEST(TextArguments, ReadingRules) {
    expect_calls({
        // Numbers read in General form: 1/3 has 15 significant digits.
        {"LEN", {written(num(1.0 / 3.0))}, "17"},
        {"LEN", {written(boolean(true))}, "4"},
        {"LEN", {cells(Value())}, "0"},
        {"LEN", {written(kTextJoinSliceNA)}, "#N/A"},
        // Byte versions count characters.
        {"LENB", {written(txt("é"))}, "1"},
        {"LEFTB", {written(txt("éa")), written(num(1))}, "\"é\""},
        {"LEN", {written(txt("a😀b"))}, "3"},
    });
}

// A result may hold 32,767 characters. LEFT must cut its count of 1e9 down to the text's length,
// and the extra 2 in the expected size are the quotes that show puts round a text. A join that
// would go over returns #VALUE!, not a shortened text.
TEST(TextResults, CharacterCapAndJoinBudget) {
    const std::string at_cap(32767, 'a');
    EXPECT_EQ(show(call_named("LEFT", {written(txt(at_cap)), written(num(1e9))})).size(),
              32767u + 2);
    EXPECT_EQ(show(call_named("CONCATENATE", {written(txt(at_cap)), written(txt("b"))})),
              "#VALUE!");
    // 32,767 four-byte characters fill the byte budget exactly.
    std::string emoji;
    for (int i = 0; i < 32767; ++i) emoji += "😀";
    const Value big = txt(emoji);
    // Taking LEN of the joined value proves the join succeeded, since an error would come through
    // as its code, and it keeps the compared string short.
    EXPECT_EQ(show(call_named("LEN", {written(call_named("CONCATENATE", {written(big)}))})),
              "32767");
    // One byte more fails.
    EXPECT_EQ(show(call_named("CONCATENATE", {written(big), written(txt("a"))})), "#VALUE!");
    // Both pieces sit in one array, so the running total has to span elements as well as
    // arguments.
    EXPECT_EQ(show(call_named("CONCAT", {written(arr(1, 2, {big, txt("a")}))})), "#VALUE!");
    EXPECT_EQ(show(call_named("TEXTJOIN", {written(txt("")), written(boolean(true)), written(big),
                                           written(txt("a"))})),
              "#VALUE!");
}

// Of two errors in a call, the first in argument order is returned. Delimiters are taken in
// rotation: four items leave three gaps, filled with , then ; then , again.
TEST(Joining, Cases) {
    // The blank in the middle separates the cases: CONCAT adds nothing for it, while TEXTJOIN
    // drops it or keeps it as an empty item, giving "a,,b", depending on its second argument.
    const Value range = arr(3, 1, {txt("a"), Value(), txt("b")});
    expect_calls({
        {"CONCATENATE",
         {written(txt("a")), written(num(1)), written(boolean(false))},
         "\"a1FALSE\""},
        {"CONCATENATE",
         {written(txt("a")), written(kTextJoinSliceNA), written(err(ErrorKind::Div0))},
         "#N/A"},
        // Lifted over an array argument: one joined text per element.
        {"CONCATENATE",
         {written(arr(1, 2, {txt("x"), txt("y")})), written(txt("!"))},
         "{\"x!\",\"y!\"}"},
        {"CONCAT", {cells(range), written(num(2))}, "\"ab2\""},
        {"CONCAT", {cells(arr(1, 2, {txt("a"), kTextJoinSliceNA}))}, "#N/A"},
        {"TEXTJOIN", {written(txt(",")), written(boolean(true)), cells(range)}, "\"a,b\""},
        {"TEXTJOIN", {written(txt(",")), written(boolean(false)), cells(range)}, "\"a,,b\""},
        // Several delimiters are used in turn.
        {"TEXTJOIN",
         {written(arr(1, 2, {txt(","), txt(";")})), written(boolean(true)), written(txt("a")),
          written(txt("b")), written(txt("c")), written(txt("d"))},
         "\"a,b;c,d\""},
        {"TEXTJOIN",
         {cells(Value()), written(boolean(true)), written(txt("a")), written(txt("b"))},
         "\"ab\""},
        // An error anywhere among the items wins, even when empties are skipped.
        {"TEXTJOIN",
         {written(txt(",")), written(boolean(true)),
          cells(arr(1, 2, {txt("a"), kTextJoinSliceNA}))},
         "#N/A"},
        {"TEXTJOIN",
         {written(arr(1, 2, {txt(","), kTextJoinSliceNA})), written(boolean(true)),
          written(txt("a"))},
         "#N/A"},
        {"TEXTJOIN", {written(txt(",")), written(txt("maybe")), written(txt("a"))}, "#VALUE!"},
        {"TEXTJOIN",
         {written(txt(",")), written(boolean(true)), cells(arr(1, 2, {Value(), Value()}))},
         "\"\""},
    });
}

TEST(Slicing, Cases) {
    // Counts are truncated, so 2.9 takes two characters, but the sign is tested first: -0.5 is
    // refused although truncation would make it 0. Starts are 1-based and count characters, so in
    // "naïve café" position 4 is v and five characters give "ve ca". A start past the end gives an
    // empty text, even at 1e10.
    expect_calls({
        {"LEFT", {written(txt("abc"))}, "\"a\""},
        {"LEFT", {written(txt("abc")), written(num(0))}, "\"\""},
        {"LEFT", {written(txt("abc")), written(num(2.9))}, "\"ab\""},
        {"LEFT", {written(txt("abc")), written(num(-1))}, "#VALUE!"},
        {"LEFT", {written(txt("abc")), written(num(1e12))}, "\"abc\""},
        {"LEFT", {written(txt("abc")), written(txt("x"))}, "#VALUE!"},
        {"RIGHT", {written(txt("ab😀")), written(num(1))}, "\"😀\""},
        {"RIGHT", {written(txt("abc")), written(num(5))}, "\"abc\""},
        {"RIGHT", {written(txt("abc")), written(num(-0.5))}, "#VALUE!"},
        {"MID", {written(txt("abcdef")), written(num(2)), written(num(3))}, "\"bcd\""},
        {"MID", {written(txt("aé😀z")), written(num(2)), written(num(2))}, "\"é😀\""},
        // The start is checked before the count is read.
        {"MID", {written(txt("abc")), written(num(0)), written(kTextJoinSliceNA)}, "#VALUE!"},
        {"MID", {written(txt("abc")), written(num(10)), written(num(1))}, "\"\""},
        {"MID", {written(txt("abc")), written(num(1e10)), written(num(1))}, "\"\""},
        {"MID", {written(txt("abc")), written(num(1)), written(num(-1))}, "#VALUE!"},
        {"MID", {written(txt("naïve café")), written(num(4)), written(num(5))}, "\"ve ca\""},
        {"MID", {written(kTextJoinSliceNA), written(num(0)), written(num(1))}, "#N/A"},
    });
}

TEST(Slicing, AnUnchangedTextIsSharedNotCopied) {
    // Already upper case, with one inner space and nothing to strip, so each call expected to
    // share storage has nothing to change. The count of 9 used below exceeds its five characters.
    const Value t = txt("ABC 1");
    for (const char* name : {"LEFT", "RIGHT"}) {
        EXPECT_TRUE(call_named(name, {written(t), written(num(9))}).same_storage(t)) << name;
    }
    EXPECT_TRUE(call_named("MID", {written(t), written(num(1)), written(num(9))}).same_storage(t));
    for (const char* name : {"UPPER", "TRIM", "CLEAN", "ASC"}) {
        EXPECT_TRUE(call_named(name, {written(t)}).same_storage(t)) << name;
    }
    EXPECT_TRUE(call_named("SUBSTITUTE", {written(t), written(txt("x")), written(txt("y"))})
                    .same_storage(t));
    // LOWER has to change ABC, so it needs new storage. This also shows that same_storage can
    // answer false.
    EXPECT_FALSE(call_named("LOWER", {written(t)}).same_storage(t));
}

// Case mapping can change the length: ß becomes SS, so six characters turn into seven. A capital
// sigma at the end of a word becomes ς, checked for each word and not just at the end of the text.
// The single character ǆ maps to the full capital Ǆ.
TEST(CaseMapping, Cases) {
    expect_calls({
        {"UPPER", {written(txt("straße"))}, "\"STRASSE\""},
        {"LEN", {written(call_named("UPPER", {written(txt("straße"))}))}, "7"},
        {"LOWER", {written(txt("ΟΔΟΣ"))}, "\"οδος\""},
        {"LOWER", {written(txt("ABC def"))}, "\"abc def\""},
        {"LOWER", {written(txt("ΟΔΟΣ ΟΔΟΣ"))}, "\"οδος οδος\""},
        {"UPPER", {written(txt("ǆemal"))}, "\"ǄEMAL\""},
        {"UPPER", {written(num(1.5))}, "\"1.5\""},
        {"UPPER", {written(kTextJoinSliceNA)}, "#N/A"},
    });
}

}  // namespace
}  // namespace calvix::functions::testing
