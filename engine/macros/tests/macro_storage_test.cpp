// Macros stored in workbook names and the JSON file's list: grouping and order
// of stored macros, limits and notes, kept newer-format macros, and storing
// them again in a copy.
#include "engine/macros/macro_storage.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/hidden_names/hidden_name_store.h"
#include "engine/json_format/macro_records.h"
#include "model/limits.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using nlohmann::json;

// A macro with a name and no steps, in the form the writer gives it, so it reads back without any
// fault.
json definition(std::string name) {
    return to_json_value(model::Macro::named(name));
}

// Stores `value` under `key` in hidden chunk names.
void store(model::Workbook& book, std::string key, const json& value) {
    // One entry passed as a span of length one. A failed ASSERT leaves only this helper, not the
    // calling test, which then goes on with the value not stored.
    const HiddenText entry{std::move(key), value.dump()};
    ASSERT_TRUE(store_hidden_texts(book, std::span(&entry, 1)));
}

// Keeps the stored order, so comparing the result checks the order of the macros as well as their
// names.
std::vector<std::string> names_of(const model::Workbook& book) {
    std::vector<std::string> out;
    for (const auto& macro : *book.macros) out.push_back(macro.name);
    return out;
}

// The formula holds the text x, which is not JSON, so such a name can also stand for a damaged
// stored macro. `scope` is a sheet number, and 0 is a real sheet; only an empty value means the
// whole workbook.
model::DefinedName plain_name(std::string name, bool hidden = false,
                              std::optional<std::uint64_t> scope = std::nullopt) {
    model::DefinedName d;
    d.name = std::move(name);
    d.formula = "\"x\"";
    d.hidden = hidden;
    d.scope = scope;
    return d;
}

// A "_cx_" name ends in a chunk number, which is left out of the key, while a "_qv_" name is all
// key after its prefix. Keys are lower case. The number is read apart from the key: "+007" stays
// in the key but counts as 7, and 18446744073709551616, one past the largest 64-bit value, gives a
// key without a number.
TEST(MacroStorage, NameKeys) {
    const struct {
        model::DefinedName name;
        std::optional<std::string> key;
        std::optional<std::uint64_t> number;
    } cases[] = {
        {plain_name("_cx_Macro_7_0", true), "macro_7", 7},
        {plain_name("_qv_macro_+007", true), "macro_+007", 7},
        {plain_name("_cx_macro__0", true), "macro_", std::nullopt},
        {plain_name("_cx_macro_x1_0", true), "macro_x1", std::nullopt},
        {plain_name("_cx_macro_7_0", false), std::nullopt, std::nullopt},
        {plain_name("_cx_macro_7_0", true, 0), std::nullopt, std::nullopt},
        {plain_name("_cx_macr_7_0", true), std::nullopt, std::nullopt},
        {plain_name("_qv_macro_18446744073709551616", true), "macro_18446744073709551616",
         std::nullopt},
    };
    for (const auto& c : cases) {
        auto key = parse_macro_name_key(c.name);
        EXPECT_EQ(key.has_value(), c.key.has_value()) << c.name.name;
        // With either side empty there is nothing more to compare, and reading the missing value
        // would be invalid.
        if (!key || !c.key) continue;
        EXPECT_EQ(key->key, *c.key);
        EXPECT_EQ(key->number, c.number) << c.name.name;
    }
}

// Seven is stored before Two but loads after it: the number in the key decides, not the order of
// the names in the workbook.
TEST(MacroStorage, LoadsGroupsInNumberOrderAndRemovesTheirNames) {
    model::Workbook book;
    store(book, "macro_7", definition("Seven"));
    store(book, "macro_2", definition("Two"));
    auto& names = book.names.write();
    names.push_back(plain_name("_cx_macro_3_0", false));    // visible: an ordinary name
    names.push_back(plain_name("_cx_macro_4_0", true, 0));  // sheet-scoped: ordinary
    names.push_back(plain_name("Total"));
    const auto notes = load_macros_from_names(book);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(names_of(book), (std::vector<std::string>{"Two", "Seven"}));
    std::vector<std::string> left;
    for (const auto& name : *book.names) left.push_back(name.name);
    // The hidden chunk names are used up by loading, while the visible, the sheet-scoped and the
    // ordinary name stay in their old order.
    EXPECT_EQ(left, (std::vector<std::string>{"_cx_macro_3_0", "_cx_macro_4_0", "Total"}));
}

// "Report" from the JSON list takes its name first, so "REPORT" from the hidden names gets the
// suffix, even with the lowest possible number in its key.
TEST(MacroStorage, JsonListComesFirstAndDuplicatesGetSuffixes) {
    model::Workbook book;
    store(book, "macro_0", definition("REPORT"));
    book.pending_macros.push_back(definition("Report").dump());
    book.pending_macros.push_back(json{{"v", 2}, {"name", "Future"}}.dump());
    book.pending_macros.push_back(json{{"name", ""}}.dump());  // damaged
    const auto notes = load_macros_from_names(book);
    // The list is emptied by loading, including its damaged entry, so a second load would not add
    // the same macros again.
    EXPECT_TRUE(book.pending_macros.empty());
    EXPECT_EQ(names_of(book), (std::vector<std::string>{"Report", "REPORT (2)"}));
    ASSERT_EQ(book.kept_macros->size(), 1u);
    EXPECT_EQ((*book.kept_macros)[0].get()["name"], "Future");
    // The note on newer-format macros comes before the one on damaged macros; the tests below rely
    // on that order when they index the notes.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "1 macro in the workbook was made by a newer version of Tessary: this "
                         "version can't show or run it, and saving keeps it unchanged.",
                         "1 macro in the workbook couldn't be opened: it is damaged or over the "
                         "limits (1000 macros, 10000 steps each, Repeat and If nested 4 deep, 64 "
                         "MB of text together)."}));
}

TEST(MacroStorage, LimitsAndDamage) {
    model::Workbook book;
    // One more than the limit of 1000: the last is dropped and counted in the same note as damaged
    // ones.
    for (int i = 0; i < 1001; ++i)
        book.pending_macros.push_back(definition("M" + std::to_string(i)).dump());
    auto notes = load_macros_from_names(book);
    EXPECT_EQ(book.macros->size(), 1000u);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("1 macro in the workbook couldn't be opened: it is"));

    // 999 macros and 5 kept: one kept macro stays, four are dropped.
    model::Workbook mixed;
    // The limit of 1000 counts macros and kept macros together, 999 + 5 = 1004 here. Readable
    // macros get their places first, then kept ones in list order, which leaves room for K0 only.
    for (int i = 0; i < 999; ++i)
        mixed.pending_macros.push_back(definition("M" + std::to_string(i)).dump());
    for (int i = 0; i < 5; ++i)
        mixed.pending_macros.push_back(json{{"v", 3}, {"name", "K" + std::to_string(i)}}.dump());
    notes = load_macros_from_names(mixed);
    EXPECT_EQ(mixed.kept_macros->size(), 1u);
    EXPECT_EQ((*mixed.kept_macros)[0].get()["name"], "K0");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes[1].starts_with("4 macros in the workbook couldn't be opened: they are"));

    // A stored macro without chunk 0, and one that isn't JSON.
    model::Workbook damaged;
    auto& names = damaged.names.write();
    model::DefinedName orphan = plain_name("_cx_macro_1_1", true);
    names.push_back(orphan);
    names.push_back(plain_name("_qv_macro_2", true));  // "x" is no JSON
    notes = load_macros_from_names(damaged);
    // Names of stored macros are removed even when nothing could be read from them, so they aren't
    // met again at the next load.
    EXPECT_TRUE(damaged.names->empty());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("2 macros in the workbook couldn't be opened"));

    // Entries the file's reader passed over count with the damaged ones; an
    // entry whose text does not read again is damaged.
    model::Workbook passed;
    // Two unreadable texts plus the two already passed over make the 4 in the note. "{} x" starts
    // with a complete object, so this also checks that text left over after a value makes the
    // entry damaged.
    passed.pending_macros = {definition("Kept").dump(), "[1,", "{} x"};
    passed.pending_macros_dropped = 2;
    notes = load_macros_from_names(passed);
    EXPECT_EQ(names_of(passed), (std::vector<std::string>{"Kept"}));
    // The count is cleared once reported, or the next load would report the same entries again.
    EXPECT_EQ(passed.pending_macros_dropped, 0u);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(notes[0].starts_with("4 macros in the workbook couldn't be opened")) << notes[0];
}

// A stored macro is file data: one nested far past the JSON limit (a valid
// macro with a deep extra member, a newer-format one, deep objects) is
// dropped with the note, and the workbook then saves and reads back. One of
// a newer format within a macro's depth limit is kept.
TEST(MacroStorage, MacrosNestedPastTheLimitAreDroppedAndTheWorkbookSaves) {
    const std::string good = definition("Good").dump();
    // Splices a member into the text of an object by reopening it. The object must already have a
    // member, because a comma is put first.
    const auto with_member = [](std::string object, const std::string& member) {
        object.pop_back();  // the closing brace
        return object + ",\"x\":" + member + "}";
    };
    // arrays(3) is "[[[]]]": the depth is the number of brackets opened, with nothing inside the
    // innermost.
    const auto arrays = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    std::string objects;
    for (int i = 0; i < 200'000; ++i) objects += "{\"x\":";
    objects += "1" + std::string(200'000, '}');
    const std::string newer = R"({"v":99,"name":"Future"})";
    struct Case {
        std::string text;
        bool kept;
    };
    const Case cases[] = {
        {with_member(good, arrays(1'000'000)), false},
        {with_member(newer, arrays(1'000'000)), false},
        {with_member(newer, arrays(100'000)), false},
        {with_member(good, objects), false},
        // The definition's own object is one level: at a macro's depth limit
        // it is kept, one deeper it is not.
        {with_member(newer, arrays(model::kMacroJsonDepth - 1)), true},
        {with_member(newer, arrays(model::kMacroJsonDepth)), false},
    };
    // Each case goes through load, store and load again, so a definition that loads but can't be
    // written back is caught as well.
    for (const Case& c : cases) {
        // The longest texts are over two million characters, so only their start goes into a
        // failure message.
        SCOPED_TRACE(c.text.substr(0, 40));
        model::Workbook book;
        // The sound macro stands beside the deep one in every case, to show that dropping one
        // entry leaves its neighbour alone.
        const HiddenText entries[] = {{"macro_0", good}, {"macro_1", c.text}};
        ASSERT_TRUE(store_hidden_texts(book, entries));
        const auto notes = load_macros_from_names(book);
        EXPECT_EQ(names_of(book), (std::vector<std::string>{"Good"}));
        EXPECT_EQ(book.kept_macros->size(), c.kept ? 1u : 0u);
        ASSERT_EQ(notes.size(), 1u);
        // There is exactly one note either way: a kept macro gives the newer-format note and a
        // dropped one gives the damage note, so the start of the text tells which path was taken.
        EXPECT_EQ(notes[0].starts_with("1 macro in the workbook couldn't be opened"), !c.kept)
            << notes[0];
        EXPECT_TRUE(book.names->empty());

        auto stored = store_macros_in_names(book);
        // The result has two layers: the outer one says whether storing worked, the inner one
        // whether a changed copy was needed at all. Both must hold before the double dereference
        // below.
        ASSERT_TRUE(stored && stored->has_value());
        model::Workbook written = std::move(**stored);
        // The dropped macro was never stored again, so the second load has no damage to report;
        // only a kept macro still brings its note.
        EXPECT_TRUE(load_macros_from_names(written).size() == (c.kept ? 1u : 0u));
        EXPECT_EQ(names_of(written), (std::vector<std::string>{"Good"}));
        EXPECT_EQ(written.kept_macros->size(), book.kept_macros->size());
    }
}

// Success with an empty inner value tells the caller to save the workbook it already has, since
// there are no macros to store and no old names to clear.
TEST(MacroStorage, StoringLeavesAPlainWorkbookAlone) {
    model::Workbook book;
    book.names.write().push_back(plain_name("Total"));
    auto stored = store_macros_in_names(book);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->has_value());

    // A stale stored-macro name goes, in the copy only.
    book.names.write().push_back(plain_name("_cx_macro_5_0", true));
    stored = store_macros_in_names(book);
    ASSERT_TRUE(stored && stored->has_value());
    // The copy holds only "Total", while the original still has both names.
    EXPECT_EQ((*stored)->names->size(), 1u);
    EXPECT_EQ(book.names->size(), 2u);
}

// Numbers are given to the macros first and then go on through the kept ones. The visible name
// holds key 0, so One, Two and Future get 1, 2 and 3.
TEST(MacroStorage, StoreSkipsKeysInUseAndRoundTrips) {
    model::Workbook book;
    book.macros.set({model::Macro::named("One"), model::Macro::named("Two")});
    book.kept_macros.set({JsonValue(json{{"v", 2}, {"name", "Future"}, {"extra", {1, 2}}})});
    book.names.write().push_back(plain_name("_qv_macro_0", false));  // visible: key in use
    auto stored = store_macros_in_names(book);
    ASSERT_TRUE(stored && stored->has_value()) << (stored ? "" : stored.error());
    model::Workbook written = std::move(**stored);
    // In the copy the macros live in the hidden names alone, so both lists are empty until it is
    // loaded again.
    EXPECT_TRUE(written.macros->empty());
    EXPECT_TRUE(written.kept_macros->empty());
    EXPECT_EQ(read_hidden_json(written, "macro_1").value()["name"], "One");
    EXPECT_EQ(read_hidden_json(written, "macro_2").value()["name"], "Two");
    // The member `extra` belongs to a format this version can't read; finding it intact shows that
    // a kept macro is stored as it came.
    EXPECT_EQ(read_hidden_json(written, "macro_3").value()["extra"], json({1, 2}));
    EXPECT_EQ(book.macros->size(), 2u);  // the document's own workbook is untouched

    const auto notes = load_macros_from_names(written);
    EXPECT_EQ(names_of(written), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(written.kept_macros->size(), 1u);
    // This one note is for the kept macro; nothing was lost on the way through the names.
    EXPECT_EQ(notes.size(), 1u);
    ASSERT_EQ(written.names->size(), 1u);
    EXPECT_EQ((*written.names)[0].name, "_qv_macro_0");
}

// The good macro comes first, yet the whole call fails: one macro that can't be written refuses
// the store rather than giving a copy without it. The permission is refused for the blank inside
// it.
TEST(MacroStorage, StoreRefusesABrokenMacro) {
    model::Workbook book;
    model::Macro bad = model::Macro::named("Bad");
    bad.permissions.push_back("no spaces");
    book.macros.set({model::Macro::named("Good"), bad});
    auto stored = store_macros_in_names(book);
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error(),
              "A permission must be a command id (letters, digits, . and _): 'no spaces'");
}

}  // namespace
}  // namespace calvix::engine
