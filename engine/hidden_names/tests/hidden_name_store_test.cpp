// The hidden-name store: naming, encoding, reading back and refusing.
#include "engine/hidden_names/hidden_name_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/limits.h"
#include "engine/hidden_names/data_name.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// Exercises the store from the bottom up: classifying names, filtering them, encoding text into
// formulas, then whole write and read cycles on a workbook. Each test builds its own names or
// workbook, so they share no state and can run in any order. The helper below makes a name in one
// expression; leaving out its scope gives a workbook-scoped name, while a scope of 0 is a real
// sheet scope. Damaged data is made by editing the name list directly, since the store's own
// writers would not produce it.
model::DefinedName name(std::string text, std::string formula, bool hidden,
                        std::optional<std::uint64_t> scope = {}) {
    model::DefinedName n;
    n.name = std::move(text);
    n.formula = std::move(formula);
    n.hidden = hidden;
    n.scope = scope;
    return n;
}

// Reduces the workbook to its name texts in stored order, so one comparison checks both which
// names remain and where they stand.
std::vector<std::string> name_texts(const model::Workbook& wb) {
    std::vector<std::string> out;
    for (const auto& n : *wb.names) out.push_back(n.name);
    return out;
}

TEST(DataName, Classification) {
    struct Case {
        const char* text;
        DataName::Kind kind;
        const char* key;
        std::uint32_t chunk;
    };
    using K = DataName::Kind;
    // The refused rows each break one rule: a leading zero, no digits, an empty key, ten digits, a
    // letter among the digits, a slot prefix with nothing after it. Accepted keys keep the case
    // they were written in, as `Watch` shows.
    const Case cases[] = {
        {"_cx_k_0", K::Chunk, "k", 0},
        {"_CX_k_9", K::Chunk, "k", 9},
        {"_cx_macro_12_0", K::Chunk, "macro_12", 0},
        {"_cx_k_123456789", K::Chunk, "k", 123456789},
        {"_cx_k_01", K::Ordinary, "", 0},
        {"_cx_k_", K::Ordinary, "", 0},
        {"_cx__0", K::Ordinary, "", 0},
        {"_cx_k_1234567890", K::Ordinary, "", 0},
        {"_cx_k_1a", K::Ordinary, "", 0},
        {"_qv_", K::Ordinary, "", 0},
        {"_qv_watch", K::Slot, "watch", 0},
        {"_QV_Watch", K::Slot, "Watch", 0},
        {"Sales", K::Ordinary, "", 0},
    };
    for (const Case& c : cases) {
        const DataName d = parse_data_name(c.text);
        EXPECT_EQ(d.kind, c.kind) << c.text;
        EXPECT_EQ(d.key, c.key) << c.text;
        EXPECT_EQ(d.chunk, c.chunk) << c.text;
    }
}

TEST(DataName, WhichNamesCount) {
    // The four names cover the combinations that matter: a visible chunk, a hidden chunk, a
    // visible slot, and a hidden slot that fails through its scope alone.
    const std::vector<model::DefinedName> names = {
        name("_cx_theme_2", "\"a\"", false), name("_cx_notes_0", "\"a\"", true),
        name("_qv_watch", "\"[]\"", false), name("_qv_views", "\"[]\"", true, 0)};
    EXPECT_FALSE(is_data_name(names, "_cx_theme_2"));  // visible chunk
    EXPECT_TRUE(is_data_name(names, "_CX_NOTES_0"));
    EXPECT_TRUE(is_data_name(names, "_qv_watch"));   // slots count visible too
    EXPECT_FALSE(is_data_name(names, "_qv_views"));  // sheet-scoped
    EXPECT_FALSE(is_data_name(names, "Other"));

    // The keys are lower case as is_store_name_of requires; `_qv_WATCH` still matches because the
    // parsed key is folded first.
    const std::set<std::string> keys = {"theme", "watch", "views"};
    EXPECT_FALSE(is_store_name_of(names[0], keys));
    // The same text as the first name, now hidden: the flag alone turns the answer.
    EXPECT_TRUE(is_store_name_of(name("_cx_theme_2", "", true), keys));
    EXPECT_TRUE(is_store_name_of(name("_qv_WATCH", "", false), keys));
    EXPECT_FALSE(is_store_name_of(names[3], keys));
}

TEST(DataName, RemovalFiltersKeepOrder) {
    std::vector<model::DefinedName> names = {
        name("a", "1", false), name("_qv_watch", "1", true), name("_QV_watch", "1", true),
        name("_qv_watch", "1", false, 2), name("b", "1", false)};
    // Both exact matches go, the hidden one and the visible one of sheet 2, as neither flag nor
    // scope is looked at.
    remove_watch_name(names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].name, "a");
    EXPECT_EQ(names[1].name, "_QV_watch");  // byte-exact: case matters
    EXPECT_EQ(names[2].name, "b");
}

TEST(EncodeHiddenText, LiteralAndFormulaLimits) {
    // No formulas at all, not one formula holding an empty literal.
    EXPECT_TRUE(encode_hidden_text("").empty());
    EXPECT_EQ(encode_hidden_text("abc"), std::vector<std::string>{"\"abc\""});
    const std::string a255(255, 'a');
    EXPECT_EQ(encode_hidden_text(a255), std::vector<std::string>{'"' + a255 + '"'});
    // 255 units fill a literal exactly, so the 256th character opens a second one in the same
    // formula.
    EXPECT_EQ(encode_hidden_text(a255 + "b"), std::vector<std::string>{'"' + a255 + "\"&\"b\""});
    // 300 quotes: 255 and 45, each written doubled.
    EXPECT_EQ(encode_hidden_text(std::string(300, '"')),
              std::vector<std::string>{'"' + std::string(510, '"') + "\"&\"" +
                                       std::string(90, '"') + '"'});
    // A control character costs 5 units and is written escaped; a character
    // above U+FFFF costs 2.
    EXPECT_EQ(encode_hidden_text("a\x07"), std::vector<std::string>{"\"a\xEF\xB7\x90"
                                                                    "0007\""});
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The first two emoji bring the literal to 254 units; the third would make 256 and moves whole
    // into the next literal.
    const auto emojis = encode_hidden_text(std::string(250, 'x') + emoji + emoji + emoji);
    ASSERT_EQ(emojis.size(), 1u);
    EXPECT_NE(emojis[0].find("\"&\""), std::string::npos);  // 250 + 3 * 2 > 255
    // Long texts split into formulas of at most 8,192 UTF-16 units.
    const auto chunks = encode_hidden_text(std::string(20'000, 'z'));
    // A full literal takes 257 units with its quotes, and 258 with the "&" before it. 31 of them
    // make 257 + 30 * 258 = 7,997 units, or 7,905 characters of text, so 20,000 characters need
    // three formulas.
    ASSERT_EQ(chunks.size(), 3u);
    // The text is plain ASCII, so bytes and UTF-16 units agree and size() can stand for the
    // length.
    for (const auto& f : chunks) EXPECT_LE(f.size(), kFormulaMaxUnits);
    // Shows the first formula was filled as far as it goes: one more full literal, 7,997 + 258 =
    // 8,255, would pass the bound.
    EXPECT_GT(chunks[0].size() + 258, kFormulaMaxUnits);
}

TEST(EncodeHiddenText, FlushLiteralChunkJoinsOrStartsAPiece) {
    struct Case {
        std::size_t piece_units;  // the current piece: that many 'p' (none when 0)
        std::size_t chunk_units;  // the open literal: a quote and that many 'c'
        bool new_piece;           // the piece moves to the list first
    };
    // The closing quote and the opening one add 2 to each chunk: 8,187 + 1 + 5 = 8,193 is one too
    // many, and 8,000 + 1 + 255 = 8,256 is well over. The last row closes at 8,193 units and is
    // still taken, because the piece is empty.
    const Case cases[] = {
        {0, 3, false},                          // the first chunk of a piece has no "&"
        {10, 3, false},     {8'186, 3, false},  // 8,186 + "&" + 5 = 8,192 fits
        {8'187, 3, true},                       // one more and it does not
        {8'000, 253, true}, {0, 8'191, false},  // an empty piece takes any chunk
    };
    for (const Case& c : cases) {
        // Starts with an entry already in the list, so the test also sees that a moved piece is
        // appended after it.
        std::vector<std::string> pieces{"earlier"};
        std::string piece(c.piece_units, 'p');
        std::size_t piece_units = c.piece_units;
        std::string chunk = '"' + std::string(c.chunk_units, 'c');
        std::size_t literal_units = c.chunk_units;
        flush_literal_chunk(pieces, chunk, literal_units, piece, piece_units);
        const std::string closed = '"' + std::string(c.chunk_units, 'c') + '"';
        EXPECT_EQ(chunk, "\"");
        EXPECT_EQ(literal_units, 0u);
        if (c.new_piece) {
            ASSERT_EQ(pieces.size(), 2u) << c.piece_units;
            EXPECT_EQ(pieces[1], std::string(c.piece_units, 'p'));
            EXPECT_EQ(piece, closed);
        } else {
            ASSERT_EQ(pieces.size(), 1u) << c.piece_units;
            EXPECT_EQ(piece,
                      c.piece_units ? std::string(c.piece_units, 'p') + '&' + closed : closed);
        }
        // Holds because all the characters used are ASCII, one byte and one unit each.
        EXPECT_EQ(piece_units, piece.size()) << c.piece_units;
    }
    // Units are UTF-16 units: "é" is one, though two bytes.
    std::vector<std::string> pieces;
    std::string piece, chunk = "\"\xC3\xA9";
    std::size_t units = 0, literal = 1;
    flush_literal_chunk(pieces, chunk, literal, piece, units);
    // Two quotes and one letter; counting bytes would have given 4.
    EXPECT_EQ(units, 3u);
}

TEST(LiteralContents, ReadsLiteralsSkipsTheRest) {
    // The "&" lies between literals and is skipped, while the doubled quote inside the second one
    // yields a single quote.
    EXPECT_EQ(literal_contents("\"ab\"&\"c\"\"d\""), "abc\"d");
    EXPECT_EQ(literal_contents("x&\"ab"), "ab");
    // A formula without quotes has no literal, so a name holding a number reads as empty text.
    EXPECT_EQ(literal_contents("123"), "");
}

TEST(HiddenTexts, StoreAndReadBack) {
    model::Workbook wb;
    const HiddenText notes[] = {{"notes", "abc"}};
    ASSERT_TRUE(store_hidden_texts(wb, notes));
    ASSERT_EQ(wb.names->size(), 1u);
    const model::DefinedName& n = wb.names->front();
    EXPECT_EQ(n.name, "_cx_notes_0");
    EXPECT_EQ(n.formula, "\"abc\"");
    EXPECT_EQ(n.comment, "Tessary data");
    EXPECT_TRUE(n.hidden);
    EXPECT_FALSE(n.scope);
    // The key was stored as `notes`; the lookup ignores ASCII case.
    EXPECT_EQ(read_hidden_text(wb, "NOTES"), "abc");
    EXPECT_EQ(read_hidden_text(wb, "other"), std::nullopt);
}

TEST(HiddenTexts, RoundTripsAwkwardTexts) {
    // In the first text a real U+FDD0 stands before `0041`. Had the mark been written unescaped,
    // reading would take the two together for an escape and return `A`.
    const std::string texts[] = {
        std::string("tab\there\nline\r\x01\x1f") + "\xEF\xB7\x90" + "0041 stays",
        "\xEF\xBF\xBE\xEF\xBF\xBF \xF0\x9F\x98\x80 \"quoted\"",
        std::string(30'000, 'q') + "\x02",
    };
    for (const std::string& text : texts) {
        model::Workbook wb;
        const HiddenText entry[] = {{"k.1_x", text}};
        ASSERT_TRUE(store_hidden_texts(wb, entry));
        EXPECT_EQ(read_hidden_text(wb, "k.1_x"), text);
    }
}

TEST(HiddenTexts, GapEndsTheTextAndMissingChunkZeroFallsBackToTheSlot) {
    model::Workbook wb;
    // 18,000 characters make three chunks, since one formula holds 7,905 of them. The change from
    // `a` to `b` makes a wrong join visible.
    const std::string text = std::string(9000, 'a') + std::string(9000, 'b');
    const HiddenText entry[] = {{"k", text}};
    ASSERT_TRUE(store_hidden_texts(wb, entry));
    auto& names = wb.names.write();
    ASSERT_GE(names.size(), 3u);
    // The names were appended in chunk order, so position 1 holds chunk 1; chunks 0 and 2 remain.
    names.erase(names.begin() + 1);  // chunk 1
    const auto partial = read_hidden_text(wb, "k");
    ASSERT_TRUE(partial);
    // Chunk 2 must not be joined straight after chunk 0: the result is a true beginning of the
    // text, just shorter.
    EXPECT_EQ(*partial, text.substr(0, partial->size()));
    EXPECT_LT(partial->size(), text.size());

    names.erase(names.begin());  // chunk 0
    // Chunk 2 is still present but can't start a text, and no slot exists yet.
    EXPECT_EQ(read_hidden_text(wb, "k"), std::nullopt);
    names.push_back(name("_qv_k", "\"slot\"\"text\"", false));
    EXPECT_EQ(read_hidden_text(wb, "k"), "slot\"text");
    // A visible chunk and a sheet-scoped chunk do not count.
    names.push_back(name("_cx_k_0", "\"visible\"", false));
    names.push_back(name("_cx_k_0", "\"scoped\"", true, 0));
    // If either new name counted as chunk 0, it would win over the slot and change the result.
    EXPECT_EQ(read_hidden_text(wb, "k"), "slot\"text");
}

TEST(HiddenTexts, RefusalsChangeNothing) {
    struct Case {
        std::vector<HiddenText> entries;
        std::string message;
    };
    // The last case puts a valid entry before the blocked one. Its key `ok` has an old slot in the
    // workbook, so a store that wrote entry by entry would lose it before failing. The message
    // quotes the existing name in its own spelling, `_CX_`.
    const Case cases[] = {
        {{{"my key", "x"}}, "`my key` can't name workbook data: use letters, digits, `_` and `.`"},
        {{{"", "x"}}, "`` can't name workbook data: use letters, digits, `_` and `.`"},
        {{{std::string(201, 'k'), "x"}},
         "`" + std::string(201, 'k') +
             "` can't name workbook data: use letters, digits, `_` and `.`"},
        {{{"a", "x"}, {"A", "y"}}, "`A` is given twice."},
        {{{"big", std::string(kHiddenTextMaxChars + 1, 'x')}},
         "The data is too large to keep in the workbook (4 MB at most)."},
        {{{"ok", "x"}, {"notes", "y"}},
         "The workbook has a defined name '_CX_notes_0', which Tessary needs for its own data. "
         "Rename it first."},
    };
    for (const Case& c : cases) {
        model::Workbook wb;
        wb.names.write() = {name("_qv_ok", "\"old\"", true), name("_CX_notes_0", "\"1\"", false)};
        const auto before = *wb.names;
        const auto result = store_hidden_texts(wb, c.entries);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.message);
        // Compares the names in full, so a changed formula or flag would show as well as a missing
        // name.
        EXPECT_EQ(*wb.names, before);
    }
}

TEST(HiddenTexts, WritingReplacesChunksAndSlotButKeepsOtherNamesInOrder) {
    model::Workbook wb;
    wb.names.write() = {name("first", "1", false), name("_cx_notes_0", "\"old\"", true),
                        name("_QV_notes", "\"slot\"", false), name("_cx_notes_5", "\"x\"", true),
                        name("last", "2", false)};
    const HiddenText entry[] = {{"Notes", "new"}};
    ASSERT_TRUE(store_hidden_texts(wb, entry));
    // The old chunk 5 goes although the new text fills just chunk 0; left behind, it could later
    // be joined to a longer text. The new name takes the key's case from the entry and goes to the
    // end.
    EXPECT_EQ(name_texts(wb), (std::vector<std::string>{"first", "last", "_cx_Notes_0"}));
    const HiddenText empty[] = {{"notes", ""}};
    ASSERT_TRUE(store_hidden_texts(wb, empty));
    // Storing the empty text is how a key is cleared: its old names are removed and none are
    // added.
    EXPECT_EQ(name_texts(wb), (std::vector<std::string>{"first", "last"}));
}

TEST(HiddenJson, SlotsRoundTripAndBrokenSlotsReadAsNull) {
    model::Workbook wb;
    const json value = {{"z", 1}, {"a", {"x\"y", 2.5, -3}}};
    store_hidden_json(wb, "_qv_watch", value);
    ASSERT_EQ(wb.names->size(), 1u);
    // The quote inside `x"y` is escaped twice: JSON writes it as a backslash and a quote, then the
    // literal doubles that quote. The keys come out sorted because the library's default object
    // type orders them.
    EXPECT_EQ(wb.names->front().formula, "\"{\"\"a\"\":[\"\"x\\\"\"y\"\",2.5,-3],\"\"z\"\":1}\"");
    EXPECT_TRUE(wb.names->front().hidden);
    EXPECT_EQ(load_hidden_json(wb, "_qv_watch"), value);
    EXPECT_TRUE(load_hidden_json(wb, "_qv_other").is_null());

    // One character without quotes is refused before any parsing; the next case is well quoted but
    // is not JSON.
    wb.names.write() = {name("_qv_watch", "x", true)};
    EXPECT_TRUE(load_hidden_json(wb, "_qv_watch").is_null());
    wb.names.write() = {name("_qv_watch", "\"{bad\"", true)};
    EXPECT_TRUE(load_hidden_json(wb, "_qv_watch").is_null());
    // The first name of that exact text wins, whatever its scope.
    wb.names.write() = {name("_qv_watch", "\"[1]\"", false, 0), name("_qv_watch", "\"[2]\"", true)};
    EXPECT_EQ(load_hidden_json(wb, "_qv_watch"), json::array({1}));
    store_hidden_json(wb, "_qv_watch", json::array({3}));
    // Both earlier names were replaced, the sheet-scoped one included, and the new one belongs to
    // the workbook.
    ASSERT_EQ(wb.names->size(), 1u);
    EXPECT_FALSE(wb.names->front().scope);
}

TEST(HiddenJson, ChunkedJsonReadsOrNone) {
    model::Workbook wb;
    const HiddenText entries[] = {{"good", "{\"a\":[1,2]}"}, {"bad", "{nope"}};
    // Storing doesn't look at the content, so text that is not JSON is accepted here and refused
    // on reading.
    ASSERT_TRUE(store_hidden_texts(wb, entries));
    EXPECT_EQ(read_hidden_json(wb, "good"), json::parse("{\"a\":[1,2]}"));
    EXPECT_EQ(read_hidden_json(wb, "bad"), std::nullopt);
    EXPECT_EQ(read_hidden_json(wb, "none"), std::nullopt);
}

TEST(HiddenJson, NestingPastTheLimitReadsAsNone) {
    // A file may hold anything in these names: 100,000 levels of nesting
    // are refused before a tree is built (a copy or a save of one would
    // exhaust the stack), while data at the limit reads back.
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // The two middle values of interest sit on either side of the bound: the limit itself must
    // read back, one level more must not.
    for (const std::size_t depth : {std::size_t{100'000}, kMaxJsonDepth + 1, kMaxJsonDepth}) {
        SCOPED_TRACE(depth);
        const bool fits = depth <= kMaxJsonDepth;
        const std::string text = nested(depth);
        model::Workbook wb;
        const HiddenText entry[] = {{"deep", text}};
        // Writing succeeds at each depth, because the size of the text is checked but not its
        // nesting.
        ASSERT_TRUE(store_hidden_texts(wb, entry));
        EXPECT_EQ(read_hidden_json(wb, "deep").has_value(), fits);
        // Brackets need no doubling, so the text can be quoted as it is. The slot is added next to
        // the chunks to try the second reader, which finds it by its exact name.
        wb.names.write().push_back(name("_qv_deep", '"' + text + '"', true));
        EXPECT_EQ(load_hidden_json(wb, "_qv_deep").is_array(), fits);
    }
}

}  // namespace
}  // namespace calvix::engine
