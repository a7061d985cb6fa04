// engine/tests/review_commands_test.cpp — tests of the review commands.
//
// The review commands through the registry: stepping through threaded
// comments, note conversion and the comment switches, sheet and workbook
// protection with their passwords, allow-edit ranges, the accessibility
// check and the statistics.
#include "engine/tests/edit_fixture.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/protection/edit_range.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine::test {
namespace {

class ReviewTest : public EditTest {
  protected:
    void add_sheet(const char* name) { ASSERT_TRUE(doc().workbook_mut().add_sheet(name)); }
    void comment(std::size_t sheet, const char* a1, bool threaded) {
        model::Comment c;
        c.author = "Ann";
        c.text = model::SharedText(std::string_view("t"));
        c.threaded = threaded;
        c.visible = !threaded;
        doc().workbook_mut().sheet_mut(sheet).comments.write()[*parse_cell_ref(a1)] = c;
    }
    void go(std::size_t sheet, const char* a1) {
        doc().set_active_sheet(sheet);
        doc().selection = Selection::at(*parse_cell_ref(a1));
    }
    const model::SheetProtection* protection(std::size_t s = 0) {
        return sheet(s).protection->has_value() ? &**sheet(s).protection : nullptr;
    }
};

TEST_F(ReviewTest, NextAndPreviousWalkThreadedCommentsOnVisibleSheets) {
    add_sheet("Sheet2");
    add_sheet("Hidden");
    comment(0, "B2", true);
    comment(0, "A5", true);
    comment(0, "C3", false);
    comment(1, "C1", true);
    comment(2, "A1", true);
    doc().workbook_mut().sheet_mut(2).visibility = model::SheetVisibility::Hidden;
    go(0, "A1");
    const std::size_t undo = doc().undo.size();
    std::vector<Json> walk;
    for (int i = 0; i < 4; ++i) walk.push_back(ok("review.nextComment"));
    EXPECT_EQ(Json(walk), Json::parse(R"([{"sheet":"Sheet1","cell":"B2"},
        {"sheet":"Sheet1","cell":"A5"},{"sheet":"Sheet2","cell":"C1"},
        {"sheet":"Sheet1","cell":"B2"}])"));
    EXPECT_EQ(doc().selection, Selection::at(*parse_cell_ref("B2")));
    EXPECT_EQ(doc().undo.size(), undo);
    go(0, "B3");
    EXPECT_EQ(ok("review.previousComment")["cell"], "B2");
    go(0, "B3");
    EXPECT_EQ(ok("review.nextComment")["cell"], "A5");
    go(0, "A1");
    EXPECT_EQ(ok("review.previousComment"), (Json{{"sheet", "Sheet2"}, {"cell", "C1"}}));
}

TEST_F(ReviewTest, NotesOnlyAreNotStepsUntilConverted) {
    add_sheet("Hidden");
    comment(0, "D4", false);
    comment(1, "A1", false);
    doc().workbook_mut().sheet_mut(1).visibility = model::SheetVisibility::Hidden;
    EXPECT_EQ(fails("review.nextComment"),
              "command `review.nextComment` is not available right now: there are no comments in "
              "this workbook");
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(ok("review.convertToComments"), (Json{{"converted", 2}}));
    EXPECT_EQ(doc().undo.size(), undo + 1);
    const model::Comment& c = sheet(0).comments->at(*parse_cell_ref("D4"));
    EXPECT_TRUE(c.threaded);
    EXPECT_FALSE(c.visible);
    EXPECT_EQ(c.author, "Ann");
    EXPECT_TRUE(sheet(1).comments->at(CellRef{}).threaded) << "hidden sheets are converted";
    go(0, "D4");
    EXPECT_EQ(ok("review.nextComment")["cell"], "D4") << "the only one is reached by wrapping";
    EXPECT_EQ(ok("review.convertToComments"), (Json{{"converted", 0}}));
    EXPECT_EQ(doc().undo.size(), undo + 1);
    ok("edit.undo");
    EXPECT_FALSE(sheet(0).comments->at(*parse_cell_ref("D4")).threaded);
}

TEST_F(ReviewTest, SwitchesToggleWithoutHistory) {
    const std::size_t undo = doc().undo.size();
    const std::size_t journal = engine.journal.entries.size();
    EXPECT_EQ(ok("review.showComments"), (Json{{"on", true}}));
    EXPECT_EQ(ok("review.showComments"), (Json{{"on", false}}));
    EXPECT_EQ(ok("review.showComments", {{"on", "yes"}}), (Json{{"on", true}}));
    EXPECT_EQ(ok("review.showAllNotes", {{"on", false}}), (Json{{"on", false}}));
    EXPECT_EQ(ok("review.showAllNotes"), (Json{{"on", true}}));
    EXPECT_TRUE(engine.comments_pane_shown);
    EXPECT_TRUE(engine.all_notes_shown);
    EXPECT_EQ(doc().undo.size(), undo);
    EXPECT_EQ(engine.journal.entries.size(), journal);
}

TEST_F(ReviewTest, ProtectSheetFlagsAndRepeats) {
    EXPECT_TRUE(ok("review.protectSheet").is_null());
    const model::SheetProtection* p = protection();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->select_locked && p->select_unlocked);
    EXPECT_FALSE(p->format_cells || p->sort || p->autofilter || p->has_password());
    ok("review.protectSheet", {{"selectLockedCells", false}, {"formatCells", true}});
    ok("review.protectSheet", {{"sort", true}, {"formatCells", "true"}});
    p = protection();
    EXPECT_FALSE(p->select_locked) << "kept from the last protection";
    EXPECT_TRUE(p->select_unlocked);
    EXPECT_TRUE(p->sort);
    EXPECT_FALSE(p->format_cells) << "a text is not a boolean, and options are not carried";
    ok("review.protectSheet", {{"password", ""}});
    EXPECT_FALSE(protection()->has_password());
    EXPECT_TRUE(ok("review.unprotectSheet", {{"password", "anything"}}).is_null());
    EXPECT_EQ(protection(), nullptr);
    const std::size_t undo = doc().undo.size();
    EXPECT_TRUE(ok("review.unprotectSheet").is_null()) << "an unprotected sheet succeeds";
    EXPECT_EQ(doc().undo.size(), undo);
}

TEST_F(ReviewTest, SheetPasswordsGetFreshSaltsAndAreChecked) {
    add_sheet("Other");
    ok("review.protectSheet", {{"password", "pw 1"}});
    ok("review.protectSheet", {{"password", "pw 1"}, {"sheet", "Other"}});
    const auto& a = *protection(0)->password;
    const auto& b = *protection(1)->password;
    ASSERT_NE(a.iterated(), nullptr);
    EXPECT_EQ(a.iterated()->algorithm, "SHA-512");
    EXPECT_EQ(a.iterated()->spin_count, 100'000u);
    EXPECT_NE(a.iterated()->salt, b.iterated()->salt);
    EXPECT_NE(a.iterated()->hash, b.iterated()->hash);
    EXPECT_EQ(a.verify("pw 1"), true);
    EXPECT_EQ(b.verify("pw 1"), true);

    EXPECT_EQ(fails("review.protectSheet"),
              "The sheet is protected with a password. Unprotect it first (Review › Unprotect "
              "Sheet).");
    EXPECT_EQ(fails("review.unprotectSheet"), "The password you supplied is not correct.");
    EXPECT_EQ(fails("review.unprotectSheet", {{"password", "pw 2"}}),
              "The password you supplied is not correct.");
    ok("review.unprotectSheet", {{"password", "pw 1"}});
    EXPECT_EQ(protection(0), nullptr);
    for (const auto& e : engine.journal.entries)
        EXPECT_FALSE(e.params.get().contains("password")) << e.id;
}

TEST_F(ReviewTest, LegacyAndUnusableHashesGoThroughTheSameCheck) {
    std::uint64_t h = model::kStoredSheetHashBasis;
    for (const char c : std::string_view("old")) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    model::SheetProtection legacy;
    legacy.password_hash = h;
    doc().workbook_mut().sheet_mut(0).protection.write() = legacy;
    EXPECT_NE(fails("review.protectSheet").find("protected with a password"), std::string::npos);
    EXPECT_EQ(fails("review.unprotectSheet", {{"password", "new"}}),
              "The password you supplied is not correct.");
    ok("review.unprotectSheet", {{"password", "old"}});
    EXPECT_EQ(protection(), nullptr);

    model::SheetProtection heavy;
    heavy.password =
        model::PasswordHash(model::PasswordHash::Iterated{"SHA-512", "AA==", "AA==", 20'000'000});
    doc().workbook_mut().sheet_mut(0).protection.write() = heavy;
    EXPECT_NE(fails("review.unprotectSheet", {{"password", "x"}}).find("spin count"),
              std::string::npos);
}

TEST_F(ReviewTest, WorkbookStructureToggles) {
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(ok("review.protectWorkbook"), (Json{{"on", true}}));
    EXPECT_FALSE(wb().structure_password);
    EXPECT_EQ(ok("review.protectWorkbook"), (Json{{"on", false}}));
    ok("review.protectWorkbook", {{"on", true}, {"password", "s3"}});
    ASSERT_TRUE(wb().structure_password);
    const model::PasswordHash stored = *wb().structure_password;
    const std::size_t after = doc().undo.size();
    EXPECT_EQ(after, undo + 3);
    EXPECT_EQ(ok("review.protectWorkbook", {{"on", true}, {"password", "other"}}),
              (Json{{"on", true}}));
    EXPECT_EQ(*wb().structure_password, stored);
    EXPECT_EQ(doc().undo.size(), after);
    EXPECT_EQ(fails("review.protectWorkbook", {{"on", false}}),
              "The password you supplied is not correct.");
    EXPECT_EQ(fails("review.protectWorkbook", {{"on", false}, {"password", "S3"}}),
              "The password you supplied is not correct.");
    EXPECT_TRUE(wb().protected_structure);
    EXPECT_EQ(ok("review.protectWorkbook", {{"password", "s3"}}), (Json{{"on", false}}));
    EXPECT_FALSE(wb().structure_password);
}

TEST_F(ReviewTest, EditRangesAddModifyDeleteUnlock) {
    const auto titles = [&] {
        std::vector<std::string> out;
        for (const auto& r : *sheet().edit_ranges) out.push_back(r.title);
        return out;
    };
    doc().workbook_mut().sheet_mut(0).edit_ranges.write() = {
        {"Range1", {}, std::nullopt, std::nullopt}, {"range2", {}, std::nullopt, std::nullopt}};
    ok("review.allowEditRanges", {{"action", "add"}, {"range", "A1:B2"}});
    ok("review.allowEditRanges",
       {{"action", "add"}, {"title", "  Budget "}, {"range", "C1,D4:D5"}});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Range1", "range2", "Range3", "Budget"}));
    EXPECT_EQ(fails("review.allowEditRanges", {{"action", "add"}, {"title", "BUDGET"}}),
              "invalid parameters for `review.allowEditRanges`: a range titled `BUDGET` already "
              "exists");
    const Json listed = ok("review.allowEditRanges", {{"action", 7}});
    EXPECT_EQ(listed[3], Json::parse(R"({"title":"Budget","range":"C1,D4:D5","password":false,
                                          "unlocked":true})"));
    doc().selection = Selection::at(*parse_cell_ref("F6"));
    ok("review.allowEditRanges", {{"action", "add"}, {"title", "Sel"}});
    const std::vector<RangeRef> f6{RangeRef{{5, 5}, {5, 5}}};
    EXPECT_EQ(sheet().edit_ranges->back().ranges, f6);

    ok("review.allowEditRanges",
       {{"action", "modify"}, {"title", "budget"}, {"newTitle", "budget"}, {"password", "k"}});
    EXPECT_EQ((*sheet().edit_ranges)[3].title, "budget");
    ok("review.allowEditRanges", {{"action", "modify"}, {"title", "budget"}, {"range", "E1"}});
    EXPECT_TRUE((*sheet().edit_ranges)[3].password) << "kept without `password`";
    ok("review.allowEditRanges", {{"action", "modify"}, {"title", "Sel"}, {"password", "x"}});
    ok("review.allowEditRanges", {{"action", "modify"}, {"title", "Sel"}, {"password", ""}});
    EXPECT_FALSE(sheet().edit_ranges->back().password) << "an empty password removes it";
    EXPECT_EQ(fails("review.allowEditRanges", {{"action", "modify"}, {"title", "nope"}}),
              "invalid parameters for `review.allowEditRanges`: no range titled `nope`");
    EXPECT_EQ(fails("review.allowEditRanges", {{"action", "delete"}}),
              "invalid parameters for `review.allowEditRanges`: missing `title`");
    EXPECT_EQ(fails("review.allowEditRanges", {{"action", "Add"}}),
              "invalid parameters for `review.allowEditRanges`: unknown action `Add`");

    ok("review.protectSheet");
    EXPECT_EQ(fails("review.allowEditRanges", {{"action", "delete"}, {"title", "Range1"}}),
              "Unprotect the sheet to change its edit ranges.");
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(fails("review.allowEditRanges",
                    {{"action", "unlock"}, {"title", "budget"}, {"password", "K"}}),
              "The password you supplied is not correct.");
    const Json unlocked = ok("review.allowEditRanges",
                             {{"action", "unlock"}, {"title", "BUDGET"}, {"password", "k"}});
    EXPECT_EQ(unlocked[3]["unlocked"], true);
    ok("review.allowEditRanges", {{"action", "unlock"}, {"title", "budget"}, {"password", "k"}});
    EXPECT_EQ(doc().unlocked_ranges.size(), 1u);
    EXPECT_EQ(doc().undo.size(), undo);
    ok("review.unprotectSheet");
    ok("review.allowEditRanges", {{"action", "delete"}, {"title", "range1"}});
    EXPECT_EQ(titles().front(), "range2");
    for (const auto& e : engine.journal.entries) EXPECT_NE(e.id, "review.allowEditRanges");
}

TEST_F(ReviewTest, AccessibilityAndStatistics) {
    EXPECT_EQ(ok("review.checkAccessibility"),
              Json::parse(R"([{"sheet":"Sheet1","issue":"Default sheet name"}])"));
    const Json empty = ok("review.workbookStatistics");
    EXPECT_TRUE(empty["sheet"]["endOfSheet"].is_null());
    EXPECT_EQ(empty["sheet"]["cellsWithData"], 0);

    ok("sheet.rename", {{"name", "sheet1"}});
    add_sheet("Sheets 2024");
    model::Sheet& s = doc().workbook_mut().sheet_mut(0);
    s.merges.write() = {RangeRef{{0, 0}, {0, 1}}, RangeRef{{4, 0}, {5, 0}}};
    model::Image seen;
    seen.id = 3;
    model::Image described = seen;
    described.id = 4;
    described.alt = "a logo";
    s.images.write() = {seen, described};
    EXPECT_EQ(ok("review.checkAccessibility"), Json::parse(R"([
        {"sheet":"sheet1","issue":"Missing alternative text","object":"Picture 3"},
        {"sheet":"sheet1","issue":"Merged cells","count":2},
        {"sheet":"Sheets 2024","issue":"Default sheet name"}])"));

    set("A1", 1);
    set("C4", "=\"\"");
    ASSERT_TRUE(
        doc().workbook_mut().sheet_mut(0).set_cell(8, 4, model::Cell{Value::empty(), {}, 1}));
    comment(0, "B2", false);
    const Json stats = ok("review.workbookStatistics");
    EXPECT_EQ(stats["sheet"]["formulas"], 1);
    EXPECT_EQ(stats["sheet"]["cellsWithData"], 2);
    EXPECT_EQ(stats["sheet"]["comments"], 1);
    EXPECT_EQ(stats["workbook"]["sheets"], 2);
    EXPECT_EQ(stats["workbook"]["cellsWithData"], 3) << "a fill-only cell counts here";
    EXPECT_EQ(stats["sheet"]["name"], "sheet1");
}

// The end of the sheet is the last row and the last column used, which need
// not be one cell's: the widest row may lie above the last, and a spilled
// array reaches past its formula.
TEST_F(ReviewTest, StatisticsEndOfSheetTakesTheLastRowAndTheWidestColumn) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> inputs;
        const char* end;
    };
    const Case cases[] = {
        {{{"B2", "1"}}, "B2"},
        {{{"A1", "x"}, {"C7", "2"}, {"B3", "y"}}, "C7"},
        {{{"F2", "1"}, {"A2", "1"}, {"A9", "z"}}, "F9"},
        {{{"A1", "=SEQUENCE(3,4)"}}, "D3"},
        {{{"A1", "=SEQUENCE(3,4)"}, {"B10", "w"}}, "D10"},
    };
    for (const Case& c : cases) {
        ok("file.new");
        for (const auto& [cell, input] : c.inputs)
            ok("cell.set", {{"cell", cell}, {"input", input}});
        const Json stats = ok("review.workbookStatistics");
        EXPECT_EQ(stats["sheet"]["endOfSheet"], c.end) << c.end;
        EXPECT_EQ(stats["sheet"]["cellsWithData"], c.inputs.size()) << c.end;
    }
}

// The counts of a large block, with a formula among its numbers and a
// value emptied in place (its part of the store then counted cell by cell).
TEST_F(ReviewTest, StatisticsCountTheCellsOfALargeBlock) {
    model::Sheet& s = doc().workbook_mut().sheet_mut(0);
    for (std::uint32_t row = 0; row < 300; ++row)
        for (std::uint32_t col = 0; col < 10; ++col)
            ASSERT_TRUE(s.set_value(row, col, Value::number(row)));
    ok("cell.set", {{"cell", "C100"}, {"input", "=A1+1"}});
    ASSERT_TRUE(doc().workbook_mut().sheet_mut(0).set_result(199, 5, Value()));
    const Json stats = ok("review.workbookStatistics");
    EXPECT_EQ(stats["sheet"]["endOfSheet"], "J300");
    EXPECT_EQ(stats["sheet"]["cellsWithData"], 2999);
    EXPECT_EQ(stats["sheet"]["formulas"], 1);
}

}  // namespace
}  // namespace calvix::engine::test
