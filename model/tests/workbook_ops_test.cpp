// model/tests/workbook_ops_test.cpp — the workbook operations: sheet-name
// rules and default names, finding sheets, names and tables, object ids, and
// keeping calls of LAMBDA names spelled as the names are.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "formula/parser.h"
#include "formula/printer.h"
#include "model/defined_name.h"
#include "model/lambda_calls.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/slicer.h"
#include "model/objects/sparkline.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::model {
namespace {

// A workbook whose sheets have these names, in order.
Workbook book_with_sheets(const std::vector<std::string>& names) {
    // The book starts with no sheets, so a name's position in the list is its sheet index, which
    // the tests below rely on. Names go through add_sheet and its rules, so this helper can't
    // build a book with a reserved or repeated name.
    Workbook book = Workbook::without_sheets();
    for (const std::string& name : names) book.add_sheet(name).value();
    return book;
}

// The count is of pieces, not bytes: repeat("\xC3\xA9", 31) gives 62 bytes but 31 characters,
// which is what the length cases need.
std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out.append(piece);
    return out;
}

// -- Sheet names ---------------------------------------------------------------

constexpr const char* kBlank = "A sheet name can't be blank.";
// The tests compare these messages with error() in full, so a change of wording in the workbook
// code has to be made here too.
constexpr const char* kTooLong = "A sheet name can't be longer than 31 characters.";
constexpr const char* kCharacters =
    "A sheet name can't contain any of these characters: : \\ / ? * [ ]";
constexpr const char* kApostrophe = "A sheet name can't begin or end with an apostrophe.";
constexpr const char* kReserved = "\"History\" is a reserved name.";
constexpr const char* kTaken = "That name is already taken. Try a different one.";

TEST(WorkbookOpsTest, SheetNameRulesApplyInOrderWithTheirMessages) {
    const Workbook book = book_with_sheets({"Sheet1", "Data", "Ümlaut"});
    struct Case {
        std::string name;
        const char* message;  // null: accepted
    };
    // Some cases break two rules at once to fix the order of the checks: 31 letters and a colon
    // are both too long and a bad character, and the length is reported. 31 three-byte characters
    // take 93 bytes and still pass, so the limit can't be counted in bytes. The quoted 'History'
    // fails for its apostrophes, which are not stripped first.
    const Case cases[] = {
        {"", kBlank},
        {"   ", nullptr},  // spaces only are not blank
        {repeat("a", 31), nullptr},
        {repeat("a", 32), kTooLong},
        {repeat("a", 31) + ":", kTooLong},      // length is checked before characters
        {repeat("\xC3\xA9", 31), nullptr},      // 31 two-byte characters
        {repeat("\xE2\x82\xAC", 31), nullptr},  // 31 three-byte characters
        {repeat("\xF0\x9F\x98\x80", 32), kTooLong},
        {"a:b", kCharacters},
        {"a\\b", kCharacters},
        {"a/b", kCharacters},
        {"a?b", kCharacters},
        {"a*b", kCharacters},
        {"a[b", kCharacters},
        {"a]b", kCharacters},
        {"'Q1", kApostrophe},
        {"Q1'", kApostrophe},
        {"'", kApostrophe},
        {"Bob's", nullptr},
        {"'[", kCharacters},  // characters come before apostrophes
        {"History", kReserved},
        {"HISTORY", kReserved},
        {"history", kReserved},
        {"History2", nullptr},
        {" History", nullptr},
        {"'History'", kApostrophe},
        {"data", kTaken},
        {"SHEET1", kTaken},
        {"ümlaut", nullptr},  // only ASCII letters are folded
        {"Ümlaut", kTaken},
        {"Data ", nullptr},  // checked exactly as given, not trimmed
    };
    for (const Case& c : cases) {
        const auto result = book.check_sheet_name(c.name);
        if (c.message) {
            // The assertion has to come before error() is read, because a result that holds a
            // value has no error to read. A failed ASSERT leaves the whole test, so later cases
            // are not run.
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(result.error(), c.message) << c.name;
        } else {
            // The streamed error() is evaluated only when the expectation fails, and then the
            // result does hold an error.
            EXPECT_TRUE(result.has_value()) << c.name << ": " << result.error();
        }
    }
}

TEST(WorkbookOpsTest, ASheetMayTakeItsOwnNameInAnotherCase) {
    const Workbook book = book_with_sheets({"Sheet1", "Sheet2", "Data", "Other"});
    // The second argument is the index of a sheet whose own name doesn't count as taken. "DATA"
    // passes for sheet 2, which is Data itself, but "data" is refused for sheet 3, because the
    // match is then another sheet. With no index given, any match refuses the name.
    EXPECT_TRUE(book.check_sheet_name("DATA", 2).has_value());
    const auto refused = book.check_sheet_name("data", 3);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), kTaken);
    EXPECT_FALSE(book.check_sheet_name("DATA").has_value());
    // `except` does not lift the other rules.
    EXPECT_EQ(book.check_sheet_name("History", 2).error(), kReserved);
}

TEST(WorkbookOpsTest, AddSheetAppendsOnlyNamesThatPassTheRules) {
    Workbook book = Workbook::new_workbook();
    struct Case {
        std::string name;
        const char* message;  // null: added at the end
    };
    // The cases run in order on one growing book. "DATA" is taken only because the first case
    // added "Data", and "sheet1" because a new workbook starts with Sheet1. Moving a case can
    // change its expected result.
    const Case cases[] = {
        {"Data", nullptr},    {"", kBlank},         {repeat("a", 32), kTooLong},
        {"a/b", kCharacters}, {"'Q1", kApostrophe}, {"history", kReserved},
        {"DATA", kTaken},     {"sheet1", kTaken},   {"Bob's", nullptr},
    };
    for (const Case& c : cases) {
        // The count before the call is the index an appended sheet must get: 1 for "Data", then 2
        // for "Bob's", as the refusals between them leave the count alone.
        const std::size_t before = book.sheets.size();
        const auto added = book.add_sheet(c.name);
        if (c.message) {
            ASSERT_FALSE(added.has_value()) << c.name;
            EXPECT_EQ(added.error(), c.message) << c.name;
            EXPECT_EQ(book.sheets.size(), before) << c.name;
        } else {
            ASSERT_TRUE(added.has_value()) << c.name << ": " << added.error();
            EXPECT_EQ(*added, before) << c.name;
            EXPECT_EQ(book.sheet(before).name, c.name);
        }
    }
    EXPECT_EQ(book.sheet_index("bob's"), 2u);
}

TEST(WorkbookOpsTest, AddingASheetHandleSharesItAndChecksItsName) {
    const Workbook source = book_with_sheets({"Sheet1", "Data"});
    Workbook book = Workbook::new_workbook();
    // This overload takes a handle to an existing sheet. Both books then hold the same sheet, not
    // an equal copy, which shares_sheet confirms.
    ASSERT_EQ(book.add_sheet(source.sheets[1]), 1u);
    EXPECT_TRUE(book.shares_sheet(1, source, 1));
    // A second "Sheet1" is refused even as a ready-made sheet.
    const auto refused = book.add_sheet(source.sheets[0]);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), kTaken);
    EXPECT_EQ(book.sheets.size(), 2u);
    // A refused handle must not be kept anywhere: the source book is still the only holder of its
    // Sheet1.
    EXPECT_EQ(source.sheets[0].use_count(), 1u);
}

TEST(WorkbookOpsTest, NextSheetNameIsTheFirstFreeDefaultName) {
    struct Case {
        std::vector<std::string> sheets;
        const char* next;
    };
    // The search takes the lowest free number, not one past the highest: Sheet1 and sheet3 leave 2
    // free. Only an exact spelling, ignoring ASCII case, uses up a number, so "Sheet01" doesn't
    // block "Sheet1". The long run of nines doesn't fit in 64 bits and must not disturb the
    // search.
    const Case cases[] = {
        {{}, "Sheet1"},
        {{"Sheet1"}, "Sheet2"},
        {{"Sheet1", "sheet3"}, "Sheet2"},
        {{"SHEET1", "Sheet2"}, "Sheet3"},
        {{"Sheet01", "Sheet 1", "Sheet1x", "Sheet"}, "Sheet1"},  // none of these is Sheet1
        {{"Sheet3", "Sheet2", "Sheet1"}, "Sheet4"},
        {{"Sheet2", "Sheet99999999999999999999999"}, "Sheet1"},
        {{"Data", "Sheet1", "Sheet2", "Sheet4"}, "Sheet3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(book_with_sheets(c.sheets).next_sheet_name(), c.next) << c.sheets.size();
    }
}

TEST(WorkbookOpsTest, SheetIndexFindsTheFirstMatchIgnoringAsciiCaseOnly) {
    const Workbook book = book_with_sheets({"Data", "Ärger", "Sums"});
    // The result is a position in the sheet list. The whole name has to match, so "Dat" doesn't
    // find "Data", and a failed search gives nullopt, not an index past the end.
    EXPECT_EQ(book.sheet_index("data"), 0u);
    EXPECT_EQ(book.sheet_index("SUMS"), 2u);
    EXPECT_EQ(book.sheet_index("Ärger"), 1u);
    EXPECT_EQ(book.sheet_index("ärger"), std::nullopt);
    EXPECT_EQ(book.sheet_index("Dat"), std::nullopt);
    EXPECT_EQ(book.sheet_index(""), std::nullopt);
}

TEST(WorkbookOpsTest, SheetLookupsFollowAddsAndRenames) {
    Workbook book = book_with_sheets({"Data", "Sums"});
    EXPECT_EQ(book.sheet_index("sums"), 1u);  // the first look-up builds the index
    ASSERT_TRUE(book.add_sheet("Extra"));
    EXPECT_EQ(book.sheet_index("EXTRA"), 2u);
    EXPECT_FALSE(book.check_sheet_name("extra"));
    // A rename through write access, and one made on a sheet held across a
    // look-up.
    book.sheet_mut(0).name = "Input";
    EXPECT_EQ(book.sheet_index("data"), std::nullopt);
    EXPECT_EQ(book.sheet_index("input"), 0u);
    // The reference is taken before the look-up and used to rename after it. An index thrown away
    // only when sheet_mut is called would be rebuilt by that look-up and would still answer to
    // "sums" after the rename.
    Sheet& held = book.sheet_mut(1);
    EXPECT_EQ(book.sheet_index("sums"), 1u);
    held.name = "Totals";
    EXPECT_EQ(book.sheet_index("totals"), 1u);
    EXPECT_EQ(book.sheet_index("sums"), std::nullopt);
    // Name checks must see the rename as well: once no sheet is called "Sums", the name is free
    // again.
    EXPECT_TRUE(book.check_sheet_name("Sums"));
    // Many sheets renamed between look-ups.
    for (std::size_t i = 0; i < 100; ++i) ASSERT_TRUE(book.add_sheet("S" + std::to_string(i)));
    // Three sheets come before these, so S0 stands at index 3 and the sheet renamed to T99 at 3 +
    // 99 = 102.
    for (std::size_t i = 0; i < 100; ++i) book.sheet_mut(3 + i).name = "T" + std::to_string(i);
    EXPECT_EQ(book.sheet_index("s5"), std::nullopt);
    EXPECT_EQ(book.sheet_index("t99"), 102u);
    // A copy renames on its own.
    Workbook copy = book;
    // The copy starts with the same sheets as the book. Write access has to give it a sheet of its
    // own first, or the rename would show up in the book too.
    copy.sheet_mut(2).name = "Other";
    EXPECT_EQ(copy.sheet_index("other"), 2u);
    EXPECT_EQ(book.sheet_index("other"), std::nullopt);
    EXPECT_EQ(book.sheet_index("extra"), 2u);
    // Two sheets that came to share a name: the first is found.
    book.sheet_mut(1).name = "INPUT";
    // Writing to name directly skips the rules of add_sheet, so sheets 0 and 1 now have names that
    // fold to the same text. When sheet 0 is renamed, the look-up has to find sheet 1, which the
    // earlier match had hidden.
    EXPECT_EQ(book.sheet_index("input"), 0u);
    book.sheet_mut(0).name = "First";
    EXPECT_EQ(book.sheet_index("input"), 1u);
}

// -- Names and tables ------------------------------------------------------------

DefinedName name(std::string text, std::optional<std::uint64_t> scope, std::string formula = "1") {
    // The values are given by position, so they have to follow the order of DefinedName's fields.
    // The scope is a sheet index, or nullopt for a name that holds in the whole workbook.
    return DefinedName{std::move(text), scope, std::move(formula), "", false, {}};
}

TEST(WorkbookOpsTest, FindNamePrefersTheSheetsOwnNameAndNeverAnotherSheets) {
    Workbook book = book_with_sheets({"A", "B", "C"});
    // The two spellings of "rate" differ only in scope. From sheet 1 the search gives that sheet's
    // own 0.1. From sheets 0 and 2 it falls back to the workbook-wide 0.2. "Only2" belongs to
    // sheet 2, so from sheet 0 nothing is found and the result is null.
    book.names.write() = {name("Rate", 1, "0.1"), name("rate", std::nullopt, "0.2"),
                          name("Only2", 2)};
    struct Case {
        const char* name;
        std::uint64_t sheet;
        const char* formula;  // null: not found
    };
    const Case cases[] = {
        {"RATE", 1, "0.1"}, {"rate", 0, "0.2"},    {"Rate", 2, "0.2"},
        {"only2", 2, "1"},  {"Only2", 0, nullptr}, {"Rat", 1, nullptr},
    };
    for (const Case& c : cases) {
        const DefinedName* found = book.find_name(c.name, c.sheet);
        if (!c.formula) {
            EXPECT_EQ(found, nullptr) << c.name << " from " << c.sheet;
        } else {
            ASSERT_NE(found, nullptr) << c.name << " from " << c.sheet;
            EXPECT_EQ(found->formula, c.formula) << c.name << " from " << c.sheet;
        }
    }
}

TEST(WorkbookOpsTest, FindNameTakesTheFirstOfEqualSpellings) {
    Workbook book = book_with_sheets({"A"});
    // The sheet's own names are listed last on purpose: scope has to outweigh list order, and
    // order decides only within one scope. Sheet 7 isn't in the book. The search accepts the index
    // and goes on to the workbook-wide names, giving "first".
    book.names.write() = {name("x", std::nullopt, "first"), name("X", std::nullopt, "second"),
                          name("X", 0, "scoped"), name("x", 0, "scoped second")};
    EXPECT_EQ(book.find_name("X", 0)->formula, "scoped");
    EXPECT_EQ(book.find_name("X", 7)->formula, "first");
}

// -- Sheet order -----------------------------------------------------------------

std::vector<std::string> sheet_names_of(const Workbook& book) {
    std::vector<std::string> out;
    for (const SheetPtr& sheet : book.sheets) out.push_back(sheet->name);
    return out;
}

// The sheet each sheet-scoped name belongs to, by the sheet's name, in list
// order ("*" for a workbook-wide name).
std::vector<std::string> name_owners(const Workbook& book) {
    // Scopes are stored as indexes, which shift when sheets move. Turning each one back into a
    // sheet name lets a test say that "InB" still belongs to B, whatever index B has by then.
    std::vector<std::string> out;
    for (const DefinedName& n : *book.names)
        out.push_back(n.name + "@" + (n.scope ? book.sheet(*n.scope).name : std::string("*")));
    return out;
}

TEST(WorkbookOpsTest, InsertingASheetKeepsNamesAndTheActiveSheetOnTheirSheets) {
    struct Case {
        std::size_t at;
        std::size_t placed;
        std::vector<std::string> order;
    };
    // Sheets at or after the insertion point move up by one, and the scopes and the active index
    // must move with them. Inserting at 1 turns scope 2 of "InC" into 3 and scope 1 of "InB" into
    // 2, while "InA" stays at 0. A position past the end, such as 99, is cut to the sheet count,
    // here 3.
    const Case cases[] = {
        {0, 0, {"New", "A", "B", "C"}},
        {1, 1, {"A", "New", "B", "C"}},
        {3, 3, {"A", "B", "C", "New"}},
        {99, 3, {"A", "B", "C", "New"}},
    };
    for (const Case& c : cases) {
        Workbook book = book_with_sheets({"A", "B", "C"});
        book.names.write() = {name("InA", 0), name("All", std::nullopt), name("InC", 2),
                              name("InB", 1)};
        book.active_sheet.set(1);
        const auto placed = book.insert_sheet(c.at, "New");
        ASSERT_TRUE(placed) << c.at;
        EXPECT_EQ(*placed, c.placed) << c.at;
        EXPECT_EQ(sheet_names_of(book), c.order) << c.at;
        EXPECT_EQ(name_owners(book), (std::vector<std::string>{"InA@A", "All@*", "InC@C", "InB@B"}))
            << c.at;
        EXPECT_EQ(book.sheet(book.active_sheet.get()).name, "B") << c.at;
        // The look-up by name follows the new positions.
        EXPECT_EQ(book.sheet_index("new"), c.placed) << c.at;
        // C started at index 2, so it moves to 3 unless the new sheet went in after it.
        EXPECT_EQ(book.sheet_index("c"), c.placed <= 2 ? 3u : 2u) << c.at;
    }
}

TEST(WorkbookOpsTest, InsertingASheetRefusesBadNamesChangingNothing) {
    Workbook book = book_with_sheets({"A", "B"});
    // The copy keeps the names from before the refused calls, to compare with afterwards. The
    // calls use both forms, a plain name and a ready-made sheet, and both have to apply the name
    // rules.
    const Workbook before = book;
    const auto taken = book.insert_sheet(0, "b");
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error(), "That name is already taken. Try a different one.");
    EXPECT_FALSE(book.insert_sheet(1, SheetPtr::make("History")));
    EXPECT_FALSE(book.insert_sheet(1, ""));
    EXPECT_EQ(sheet_names_of(book), sheet_names_of(before));
    // A shared sheet goes in as itself.
    const SheetPtr shared = SheetPtr::make("C");
    ASSERT_TRUE(book.insert_sheet(0, shared));
    EXPECT_TRUE(book.sheets[0].same(shared));
}

TEST(WorkbookOpsTest, RemovingASheetDropsItsNamesAndMovesTheActiveSheetAsTabsDo) {
    struct Case {
        std::size_t remove;
        std::uint64_t active;
        const char* active_after;  // by name
    };
    // Removing the active sheet activates the one that took its place, the
    // one before it when it was last; otherwise the active sheet stays.
    const Case cases[] = {
        {1, 1, "C"}, {3, 3, "C"}, {0, 2, "C"}, {2, 1, "B"}, {0, 0, "B"},
    };
    // For example, removing sheet 0 while sheet 2 is active has to lower the active index to 1, so
    // that it still points to C. Removing sheet 2 while sheet 1 is active leaves the index as it
    // is.
    for (const Case& c : cases) {
        Workbook book = book_with_sheets({"A", "B", "C", "D"});
        book.names.write() = {name("InB", 1), name("InD", 3), name("All", std::nullopt),
                              name("InA", 0), name("InC", 2)};
        book.active_sheet.set(c.active);
        ASSERT_TRUE(book.remove_sheet(c.remove)) << c.remove;
        std::vector<std::string> owners = {"InB@B", "InD@D", "All@*", "InA@A", "InC@C"};
        // The "@" makes the match fall on the owner. Removing sheet 1 gives "@B", which drops
        // "InB@B" from the expected list and keeps the others, "All@*" among them, in their old
        // order.
        const std::string gone = std::string("@") + "ABCD"[c.remove];
        std::erase_if(owners, [&](const std::string& o) { return o.ends_with(gone); });
        EXPECT_EQ(name_owners(book), owners) << c.remove;
        EXPECT_EQ(book.sheet(book.active_sheet.get()).name, c.active_after) << c.remove;
        EXPECT_EQ(book.sheet_index(std::string(1, "ABCD"[c.remove])), std::nullopt);
    }
    Workbook one = book_with_sheets({"Only"});
    // Two failures are told apart: removing the only sheet is refused through the result, while an
    // index with no sheet throws. The index has to be checked first, since with one sheet left
    // both would apply.
    EXPECT_FALSE(one.remove_sheet(0));
    EXPECT_EQ(one.sheets.size(), 1u);
    EXPECT_THROW((void)one.remove_sheet(1), std::out_of_range);
}

TEST(WorkbookOpsTest, MovingASheetKeepsNamesAndTheActiveSheetOnTheirSheets) {
    struct Case {
        std::size_t from;
        std::size_t to;
        std::size_t placed;
        std::vector<std::string> order;
    };
    // The target is the index the sheet has after the move, not a gap in the old order: moving B
    // from 1 to 2 gives A, C, B, D. A target past the end means the last place, so 10 becomes 3.
    const Case cases[] = {
        {0, 10, 3, {"B", "C", "D", "A"}},
        {3, 0, 0, {"D", "A", "B", "C"}},
        {1, 2, 2, {"A", "C", "B", "D"}},
        {2, 2, 2, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        Workbook book = book_with_sheets({"A", "B", "C", "D"});
        book.names.write() = {name("InD", 3), name("InA", 0), name("InC", 2), name("InB", 1)};
        book.active_sheet.set(2);
        EXPECT_EQ(book.move_sheet(c.from, c.to), c.placed) << c.from << "->" << c.to;
        EXPECT_EQ(sheet_names_of(book), c.order) << c.from << "->" << c.to;
        EXPECT_EQ(name_owners(book), (std::vector<std::string>{"InD@D", "InA@A", "InC@C", "InB@B"}))
            << c.from << "->" << c.to;
        EXPECT_EQ(book.sheet(book.active_sheet.get()).name, "C") << c.from << "->" << c.to;
        // The expected index is the distance to "A" in the expected order, while the look-up asks
        // for "a". The name look-up therefore has to follow the move and still ignore case.
        EXPECT_EQ(book.sheet_index("a"),
                  std::find(c.order.begin(), c.order.end(), "A") - c.order.begin());
    }
}

TEST(WorkbookOpsTest, ReorderingSheetsLeavesOtherVersionsAlone) {
    Workbook book = book_with_sheets({"A", "B", "C"});
    book.names.write() = {name("InB", 1)};
    const Workbook before = book;
    // The order goes from A, B, C to X, A, B, C, then to C, X, A, B, and removing index 2 takes
    // out A. B ends at index 2, but the earlier copy must keep scope 1 for "InB". C is only moved,
    // so both versions still share it.
    ASSERT_TRUE(book.insert_sheet(0, "X"));
    book.move_sheet(3, 0);
    ASSERT_TRUE(book.remove_sheet(2));
    EXPECT_EQ(sheet_names_of(book), (std::vector<std::string>{"C", "X", "B"}));
    EXPECT_EQ(sheet_names_of(before), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ((*before.names)[0].scope, 1u);
    EXPECT_EQ(before.sheet_index("c"), 2u);
    EXPECT_TRUE(book.shares_sheet(0, before, 2));
}

Table table(std::string name, std::uint32_t id) {
    Table t;
    t.id = id;
    t.name = std::move(name);
    return t;
}

TEST(WorkbookOpsTest, FindTableWalksSheetsThenTablesInOrder) {
    Workbook book = book_with_sheets({"A", "B", "C"});
    // Sheet order comes before the position within a sheet. "Costs" is second on sheet 1 and
    // "COSTS" first on sheet 2, yet the search gives {1, 1}, the sheet index followed by the
    // table's index there.
    book.sheet_mut(1).tables.write() = {table("Sales", 1), table("Costs", 2)};
    book.sheet_mut(2).tables.write() = {table("COSTS", 3), table("Staff", 4)};
    EXPECT_EQ(book.find_table("sales"), (TableLocation{1, 0}));
    EXPECT_EQ(book.find_table("costs"), (TableLocation{1, 1}));
    EXPECT_EQ(book.find_table("STAFF"), (TableLocation{2, 1}));
    EXPECT_EQ(book.find_table("Sale"), std::nullopt);
}

// -- Object ids --------------------------------------------------------------------

TEST(WorkbookOpsTest, NextObjectIdIsOneMoreThanTheLargestOfAnyKindOnAnySheet) {
    Workbook book = book_with_sheets({"A", "B"});
    EXPECT_EQ(book.next_object_id(), 1u);

    // The largest id may be of another kind and on another sheet than the rest: chart 7 on the
    // first sheet outweighs table 3 on the second, so the next id is 8.
    Chart chart;
    chart.id = 7;
    book.sheet_mut(0).charts.write().push_back(chart);
    book.sheet_mut(1).tables.write().push_back(table("T", 3));
    EXPECT_EQ(book.next_object_id(), 8u);

    Image image;
    image.id = 20;
    Shape shape;
    shape.id = 21;
    Slicer slicer;
    slicer.id = 22;
    // The objects are added one at a time with ids 20, 21 and 22, so that each kind is tested
    // alone. If shapes were left out of the search, the answer would stay at 21 after the shape is
    // added.
    book.sheet_mut(1).images.write().push_back(image);
    EXPECT_EQ(book.next_object_id(), 21u);
    book.sheet_mut(0).shapes.write().push_back(shape);
    EXPECT_EQ(book.next_object_id(), 22u);
    book.sheet_mut(1).slicers.write().push_back(slicer);
    EXPECT_EQ(book.next_object_id(), 23u);
}

TEST(WorkbookOpsTest, PivotTablesAndSparklinesAreOutsideTheIdSpace) {
    Workbook book = book_with_sheets({"A"});
    book.sheet_mut(0).pivots.write().emplace_back();
    book.sheet_mut(0).sparklines.write().emplace_back();
    EXPECT_EQ(book.next_object_id(), 1u);
}

TEST(WorkbookOpsTest, ObjectIdsNeverWrapRound) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    Workbook book = book_with_sheets({"A", "Data"});
    book.sheet_mut(0).tables.write().push_back(table("T", 5));
    Chart chart;
    chart.id = kMax - 1;
    book.sheet_mut(1).charts.write().push_back(chart);
    // The largest value can itself be given out: with kMax - 1 in use, kMax is still free. Only
    // when kMax is in use is there nothing left, as adding one would wrap round to 0.
    EXPECT_EQ(book.next_object_id(), kMax);

    struct Case {
        const char* what;
        const char* message;
    };
    const Case cases[] = {
        {"table",
         "No object id is left: the table `Sales` on sheet `Data` already has id 4294967295, the "
         "largest an object "
         "id can be."},
        {"shape",
         "No object id is left: a shape on sheet `Data` already has id 4294967295, the largest an "
         "object id can be."},
    };
    for (const Case& c : cases) {
        // Each case fills a copy, so the table with id kMax from the first case is not there to be
        // reported in the second.
        Workbook full = book;
        // The conversion makes the comparison one of text. Comparing the two character pointers
        // directly would compare addresses.
        if (std::string_view(c.what) == "table") {
            full.sheet_mut(1).tables.write().push_back(table("Sales", kMax));
        } else {
            Shape shape;
            shape.id = kMax;
            full.sheet_mut(1).shapes.write().push_back(shape);
        }
        const auto next = full.next_object_id();
        ASSERT_FALSE(next.has_value()) << c.what;
        EXPECT_EQ(next.error(), c.message);
    }
}

// -- LAMBDA names ------------------------------------------------------------------

formula::Expr parse(std::string_view text) {
    auto tree = formula::parse_formula(text);
    // EXPECT is used because an ASSERT can only stand in a function that returns void. On a text
    // that doesn't parse, the failure is recorded and the caller gets a default Expr.
    EXPECT_TRUE(tree.has_value()) << text;
    return tree ? *tree : formula::Expr();
}

Workbook book_with_lambdas() {
    Workbook book = Workbook::new_workbook();
    // The forms vary on purpose. "Twice" shows that LAMBDA may be in lower case and have no equals
    // sign. "NotOne" has a space before the bracket and does not count as a LAMBDA name. The list
    // positions 0 to 4 matter too, since a later test appends names and reads them from index 5.
    book.names.write() = {
        name("Rate", std::nullopt, "0.2"),
        name("AddTax", 0, "=LAMBDA(x, x*1.2)"),
        name("ADDTAX", std::nullopt, "=LAMBDA(x, x*1.3)"),  // same spelling folded: the first wins
        name("Twice", std::nullopt, "lambda(f, f(f(1)))"),
        name("NotOne", std::nullopt, "LAMBDA (x, x)"),
    };
    return book;
}

TEST(WorkbookOpsTest, CallsOfLambdaNamesTakeTheNamesSpelling) {
    const Workbook book = book_with_lambdas();
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The parser puts the name of a called function in capitals, so "=notone(1)" comes out as
    // "NOTONE(1)" when no LAMBDA name matches. Respelling also has to reach nested calls and keep
    // empty arguments, as in "AddTax(A1,)". The printed text has no leading equals sign.
    const Case cases[] = {
        {"=addtax(A1)", "AddTax(A1)"},
        {"=SUM(addtax(twice(2)),1)", "SUM(AddTax(Twice(2)),1)"},
        {"=IF(A1,ADDTAX(A1,),0)", "IF(A1,AddTax(A1,),0)"},
        {"=notone(1)", "NOTONE(1)"},  // not a LAMBDA name
        {"=rate(1)", "RATE(1)"},      // a name, but no LAMBDA
        {"=addtax", "addtax"},        // a bare name is not a call
        {"=SUM(1,2)", "SUM(1,2)"},
    };
    for (const Case& c : cases) {
        const formula::Expr tree = parse(c.typed);
        const formula::Expr respelled = respell_lambda_calls(tree, book);
        EXPECT_EQ(formula::formula_text(respelled), c.stored) << c.typed;
    }
}

TEST(WorkbookOpsTest, TreesNeedingNoRespellingComeBackUntouched) {
    const formula::Expr tree = parse("=addtax(A1)+SUM(B1:B4)");
    const Workbook no_lambdas = Workbook::new_workbook();
    // same_tree asks for the same tree, not one that prints alike, so a needless rebuild would
    // fail here. Respelling a tree that is already spelled right has to give back that tree as
    // well.
    EXPECT_TRUE(respell_lambda_calls(tree, no_lambdas).same_tree(tree));

    const Workbook book = book_with_lambdas();
    const formula::Expr spelled = respell_lambda_calls(tree, book);
    EXPECT_FALSE(spelled.same_tree(tree));
    EXPECT_TRUE(respell_lambda_calls(spelled, book).same_tree(spelled));
    const formula::Expr plain = parse("=SUM(B1:B4)");
    EXPECT_TRUE(respell_lambda_calls(plain, book).same_tree(plain));
}

Cell formula_cell(std::string_view text, double value, std::uint32_t style) {
    return Cell{Value::number(value), FormulaPtr::make(Formula::from_text(text)), style};
}

TEST(WorkbookOpsTest, RespellingAWorkbookRewritesOnlyTheFormulasThatCallLambdaNames) {
    Workbook book = book_with_lambdas();
    book.add_sheet("Plain").value();
    Sheet& sheet = book.sheet_mut(0);
    EXPECT_TRUE(sheet.set_cell(0, 0, formula_cell("=addtax(A2)", 12, 4)));
    EXPECT_TRUE(sheet.set_cell(1, 0, formula_cell("=SUM(A3:A9)", 5, 0)));
    EXPECT_TRUE(sheet.set_cell(2, 0, formula_cell("=twice(1", 0, 0)));  // does not parse
    Formula array = Formula::from_text("=TWICE(B1:B2)");
    // Rows and columns count from 0, so this range is B4:B5 and its first cell, (3, 1), is where
    // the formula is stored below.
    array.set_array(RangeRef{{3, 1}, {4, 1}});
    array.set_dynamic(true);
    EXPECT_TRUE(
        sheet.set_cell(3, 1, Cell{Value::number(7), FormulaPtr::make(std::move(array)), 2}));
    // A formula kept without its tree is parsed for the respelling.
    EXPECT_TRUE(sheet.set_cell(
        70, 3, Cell{Value(), FormulaPtr::make(Formula::with_text("addtax(1)", std::nullopt)), 0}));
    EXPECT_TRUE(
        sheet.set_cell(130, 0, formula_cell("=SUM(1)", 1, 0)));  // a band without LAMBDA calls
    EXPECT_TRUE(
        book.sheet_mut(1).set_cell(0, 0, formula_cell("=addTAX", 1, 0)));  // a name, not a call
    // The five names from book_with_lambdas come first, so these three stand at indexes 5, 6 and
    // 7. A respelled formula is printed anew from its tree and loses its equals sign and spaces.
    // The other two must keep their text character for character.
    book.names.write().push_back(name("Uses", std::nullopt, "=  addtax(Sheet1!$A$1)"));
    book.names.write().push_back(name("Keeps", std::nullopt, "=  SUM( 1 , 2 )"));
    book.names.write().push_back(name("Broken", std::nullopt, "=addtax("));

    // The copy is taken once the set-up is complete, so a difference found later comes from the
    // respelling alone. The two formula handles let the checks ask for the same record, not just
    // equal text.
    const Workbook before = book;
    const FormulaPtr sum = before.sheet(0).cells().get(1, 0)->formula;
    const FormulaPtr broken = before.sheet(0).cells().get(2, 0)->formula;
    book.respell_lambda_calls();

    const Sheet& after = book.sheet(0);
    CellPtr a1 = after.cells().get(0, 0);
    EXPECT_EQ(a1->formula->text(), "AddTax(A2)");
    // A formula carries its text and may carry a parsed tree. Both have to get the new spelling,
    // or they would disagree. The stored value 12 and style 4 belong to the cell and must survive
    // the change of formula.
    ASSERT_TRUE(a1->formula->parsed_tree() != nullptr);
    EXPECT_EQ(formula::formula_text(*a1->formula->parsed_tree()), "AddTax(A2)");
    EXPECT_EQ(a1->value.as_number(), 12.0);
    EXPECT_EQ(a1->style, 4u);

    CellPtr b4 = after.cells().get(3, 1);
    EXPECT_EQ(b4->formula->text(), "Twice(B1:B2)");
    ASSERT_NE(b4->formula->array(), nullptr);
    // The new formula must also take over the array range and the dynamic flag, which are kept
    // apart from the text and would be lost if it were built from the text alone.
    EXPECT_EQ(*b4->formula->array(), (RangeRef{{3, 1}, {4, 1}}));
    EXPECT_TRUE(b4->formula->dynamic());
    EXPECT_EQ(b4->style, 2u);
    EXPECT_EQ(after.cells().get(70, 3)->formula->text(), "AddTax(1)");

    // Formulas that call no LAMBDA name, and texts that do not parse, keep
    // their very record.
    EXPECT_TRUE(after.cells().get(1, 0)->formula.same(sum));
    EXPECT_TRUE(after.cells().get(2, 0)->formula.same(broken));
    // Untouched sheets and bands stay shared; the old version is unchanged.
    EXPECT_TRUE(book.shares_sheet(1, before));
    EXPECT_FALSE(book.shares_sheet(0, before));
    // The cell was typed as "=addtax(A2)". The capitals come from parsing it in from_text, so they
    // are the spelling the older version has to keep.
    EXPECT_EQ(before.sheet(0).cells().get(0, 0)->formula->text(), "ADDTAX(A2)");
    EXPECT_EQ(after.cells().band(2), before.sheet(0).cells().band(2));
    EXPECT_NE(after.cells().band(1), before.sheet(0).cells().band(1));

    const std::vector<DefinedName>& names = *book.names;
    EXPECT_EQ(names[5].formula, "AddTax(Sheet1!$A$1)");
    EXPECT_EQ(names[6].formula, "=  SUM( 1 , 2 )");
    EXPECT_EQ(names[7].formula, "=addtax(");
    // A LAMBDA name's own formula is looked at too, but this one calls no LAMBDA name, so its text
    // stays as it was, equals sign included.
    EXPECT_EQ(names[1].formula, "=LAMBDA(x, x*1.2)");
    EXPECT_EQ((*before.names)[5].formula, "=  addtax(Sheet1!$A$1)");
}

TEST(WorkbookOpsTest, RespellingAWorkbookWithoutLambdaNamesChangesNothing) {
    Workbook book = Workbook::new_workbook();
    EXPECT_TRUE(book.sheet_mut(0).set_cell(0, 0, formula_cell("=myfn(1)", 1, 0)));
    // "myfn" matches the call in the cell but isn't a LAMBDA, so the call keeps the parser's
    // capitals, "MYFN(1)". The sheet and the name list must still be shared with the copy, not
    // replaced by equal ones.
    book.names.write().push_back(name("myfn", std::nullopt, "=SUM(1)"));
    const Workbook before = book;
    book.respell_lambda_calls();
    EXPECT_TRUE(book.shares_sheet(0, before));
    EXPECT_TRUE(book.names.same(before.names));
    EXPECT_EQ(book.sheet(0).cells().get(0, 0)->formula->text(), "MYFN(1)");
}

}  // namespace
}  // namespace calvix::model
