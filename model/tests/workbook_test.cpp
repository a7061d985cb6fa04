// model/tests/workbook_test.cpp — the workbook record: a new workbook's
// values, versions that share sheets and records until one writes, the view
// state changed in place, and telling LAMBDA names apart.
#include "model/workbook.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/json_value.h"
#include "model/defined_name.h"
#include "model/kept_parts.h"
#include "model/macros/macro.h"
#include "model/objects/chart.h"
#include "model/phonetic.h"

namespace calvix::model {
namespace {

// Callers compare against small literals, so the value is the one part of the cell that the tests
// vary; the other two members stay empty and 0.
Cell num(double x) {
    return Cell{Value::number(x), {}, 0};
}

// Gives -1.0 where no cell is stored, so a test must not store -1 as an expected value. A missing
// sheet is not covered by that: `sheet` throws for it.
double number_at(const Workbook& book, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
    CellPtr cell = book.sheet(sheet).cells().get(row, col);
    return cell ? cell->value.as_number() : -1.0;
}

TEST(WorkbookTest, NewWorkbookHasTheValuesOfANewDocument) {
    const Workbook book = Workbook::new_workbook();
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheet(0).name, "Sheet1");
    EXPECT_TRUE(book.sheet(0).cells().empty());
    // A count of 1 means the workbook alone holds the sheet, so the first write to it happens in
    // place.
    EXPECT_EQ(book.sheets[0].use_count(), 1u);
    EXPECT_TRUE(book.names->empty());
    ASSERT_EQ(book.styles->styles.size(), 1u);
    EXPECT_EQ(book.styles->styles[0], Style{});
    EXPECT_EQ(*book.theme, Theme::default_theme());
    EXPECT_EQ(book.date_system, DateSystem::D1900);
    EXPECT_FALSE(is_1904(book.date_system));
    EXPECT_EQ(book.calc.mode, CalcMode::Automatic);
    EXPECT_FALSE(book.calc.iterative);
    EXPECT_EQ(book.calc.max_iterations, 100u);
    EXPECT_EQ(book.calc.max_change, 0.001);
    EXPECT_FALSE(book.calc.precision_as_displayed);
    EXPECT_EQ(book.show_objects, ShowObjects::All);
    EXPECT_EQ(book.active_sheet.get(), 0u);
    EXPECT_EQ(*book.props, DocProps{});
    EXPECT_FALSE(book.protected_structure);
    EXPECT_FALSE(book.structure_password.has_value());
    EXPECT_TRUE(book.custom_lists->empty());
    EXPECT_TRUE(book.cell_styles->empty());
    EXPECT_TRUE(book.phonetics->empty());
    EXPECT_FALSE(book.vba_project.has_value());
    EXPECT_FALSE(book.csv_delimiter.has_value());
    EXPECT_TRUE(book.macros->empty());
    EXPECT_TRUE(book.pending_macros.empty());
    EXPECT_TRUE(book.kept_macros->empty());
    EXPECT_EQ(book.kept_parts, nullptr);
}

TEST(WorkbookTest, ADefaultWorkbookIsANewWorkbookAndOnlyWithoutSheetsHasNone) {
    const Workbook plain;
    ASSERT_EQ(plain.sheets.size(), 1u);
    EXPECT_EQ(plain.sheet(0).name, Workbook::new_workbook().sheet(0).name);
    // The one existing sheet takes number 1, so the first free number is 2.
    EXPECT_EQ(plain.next_sheet_name(), "Sheet2");

    // This path skips the constructor that adds "Sheet1", so number 1 is still free and even index
    // 0 is out of range.
    const Workbook bare = Workbook::without_sheets();
    EXPECT_TRUE(bare.sheets.empty());
    EXPECT_EQ(bare.find_sheet(0), nullptr);
    EXPECT_EQ(bare.next_sheet_name(), "Sheet1");
    EXPECT_THROW((void)bare.sheet(0), std::out_of_range);
}

TEST(WorkbookTest, SheetAccessIsCheckedAndAMissingSheetIsNeverReached) {
    Workbook book = Workbook::new_workbook();
    ASSERT_EQ(book.add_sheet("Data"), 1u);
    EXPECT_EQ(book.find_sheet(1), &book.sheet(1));
    // With two sheets, 2 is the first index past the end. The largest `std::size_t` catches a
    // bounds check that adds 1 to the index, since the sum would wrap round to 0 and pass.
    for (const std::size_t index : {std::size_t{2}, std::size_t{1000}, ~std::size_t{0}}) {
        EXPECT_EQ(book.find_sheet(index), nullptr) << index;
        EXPECT_THROW((void)book.sheet(index), std::out_of_range) << index;
        EXPECT_THROW(book.sheet_mut(index), std::out_of_range) << index;
    }
    EXPECT_EQ(book.sheets.size(), 2u);
    // A refused write copies nothing: the copy still shares both sheets.
    const Workbook copy = book;
    // `sheet_mut` checks the index before it touches the name index or calls `make_mut`, so the
    // throw leaves every handle as it was.
    EXPECT_THROW(book.sheet_mut(2), std::out_of_range);
    EXPECT_TRUE(book.shares_sheet(0, copy));
    EXPECT_TRUE(book.shares_sheet(1, copy));
}

TEST(WorkbookTest, DelimitedTextUsesACommaUnlessTheWorkbookNamesASeparator) {
    Workbook book = Workbook::new_workbook();
    EXPECT_EQ(book.csv_separator(), ',');
    // Setting the optional is enough: `csv_separator` reads it on each call and falls back to the
    // comma only while it is empty.
    book.csv_delimiter = ';';
    EXPECT_EQ(book.csv_separator(), ';');
}

// Two sheets with a cell each, a name and a macro: the parts a copy shares.
Workbook two_sheet_book() {
    Workbook book = Workbook::new_workbook();
    book.add_sheet("Data").value();
    // Later tests rely on these exact values: 1 at (0, 0) of sheet 0, 2 at (5, 2) of sheet 1,
    // nothing at (0, 0) of sheet 1, one name with formula "0.2" and one macro. Change them
    // together with those tests.
    EXPECT_TRUE(book.sheet_mut(0).set_cell(0, 0, num(1)));
    EXPECT_TRUE(book.sheet_mut(1).set_cell(5, 2, num(2)));
    book.names.write().push_back(DefinedName{"Rate", std::nullopt, "0.2", "", false, {}});
    book.macros.write().push_back(Macro::named("Tidy"));
    return book;
}

TEST(WorkbookTest, ACopySharesEverySheetAndRecord) {
    const Workbook book = two_sheet_book();
    const Workbook copy = book;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        EXPECT_TRUE(copy.shares_sheet(i, book)) << i;
        // One handle in each workbook makes 2. A higher count would mean that something else still
        // holds the sheet, and its next write would then copy without need.
        EXPECT_EQ(book.sheets[i].use_count(), 2u) << i;
    }
    EXPECT_TRUE(copy.names.same(book.names));
    EXPECT_TRUE(copy.styles.same(book.styles));
    EXPECT_TRUE(copy.theme.same(book.theme));
    EXPECT_TRUE(copy.props.same(book.props));
    EXPECT_TRUE(copy.macros.same(book.macros));
    EXPECT_TRUE(copy.kept_macros.same(book.kept_macros));
}

TEST(WorkbookTest, AWriteCopiesOnlyTheSheetWrittenAndTheOtherVersionKeepsItsContent) {
    const Workbook before = two_sheet_book();
    Workbook after = before;
    // Taken before the write, so that the address can show afterwards that sheet 0 was neither
    // copied nor replaced.
    const Sheet* other_sheet = &before.sheet(0);

    // Both versions hold sheet 1 here, so `make_mut` puts a copy into `after` and leaves the
    // handle in `before` alone.
    EXPECT_TRUE(after.sheet_mut(1).set_cell(5, 2, num(99)));

    EXPECT_EQ(number_at(before, 1, 5, 2), 2.0);
    EXPECT_EQ(number_at(after, 1, 5, 2), 99.0);
    EXPECT_FALSE(after.shares_sheet(1, before));
    EXPECT_TRUE(after.shares_sheet(0, before));
    EXPECT_EQ(&after.sheet(0), other_sheet);
    // Inside the copied sheet, the untouched members stay shared.
    EXPECT_TRUE(after.sheet(1).charts.same(before.sheet(1).charts));

    // A second write into the now private sheet copies nothing more.
    const Sheet* copied = &after.sheet(1);
    // The first write left `after` as the only holder of its sheet 1, so this one keeps the same
    // address. The cell is new, which lets the last check show that `before` still has nothing at
    // (0, 0).
    EXPECT_TRUE(after.sheet_mut(1).set_cell(0, 0, num(3)));
    EXPECT_EQ(&after.sheet(1), copied);
    EXPECT_FALSE(before.sheet(1).cells().get(0, 0));
}

TEST(WorkbookTest, AWorkbookHoldingItsSheetsAloneWritesInPlace) {
    Workbook book = two_sheet_book();
    // Comparing addresses tells an in-place write from a copy, which the cell's value alone could
    // not.
    const Sheet* sheet = &book.sheet(1);
    EXPECT_TRUE(book.sheet_mut(1).set_cell(7, 7, num(4)));
    EXPECT_EQ(&book.sheet(1), sheet);
}

TEST(WorkbookTest, RecordsWrittenInOneVersionStayUnchangedInTheOther) {
    const Workbook before = two_sheet_book();
    Workbook after = before;
    // `write()` gives access to a list that belongs to `after` alone, so editing an element does
    // not reach the one `before` holds.
    after.names.write()[0].formula = "0.25";
    Style two_places;
    two_places.num_fmt = SharedText("0.00");
    after.styles.write().intern(two_places);
    after.custom_lists.write().push_back({"low", "high"});
    // `set` replaces the whole list instead of editing it; `before` must still have its one macro.
    after.macros.set({});

    EXPECT_EQ((*before.names)[0].formula, "0.2");
    EXPECT_EQ(before.styles->styles.size(), 1u);
    EXPECT_TRUE(before.custom_lists->empty());
    EXPECT_EQ(before.macros->size(), 1u);
    EXPECT_TRUE(after.theme.same(before.theme));
    EXPECT_TRUE(after.shares_sheet(0, before));
}

TEST(WorkbookTest, SharingIsToldByIdentityEvenAcrossPositions) {
    const Workbook book = two_sheet_book();
    // Starting without sheets matters: a new workbook already has a "Sheet1", so adding the book's
    // own "Sheet1" would be refused as a taken name. The order is reversed here, so Data lands at
    // 0 and Sheet1 at 1.
    Workbook moved = Workbook::without_sheets();
    moved.add_sheet(book.sheets[1]).value();
    moved.add_sheet(book.sheets[0]).value();
    EXPECT_TRUE(moved.shares_sheet(1, book, 0));
    EXPECT_FALSE(moved.shares_sheet(0, book, 0));
    // Index 2 is past the end of `moved`, and 5 in the next check is past the end of `book`;
    // either one gives false instead of a throw.
    EXPECT_FALSE(moved.shares_sheet(2, book, 0));
    EXPECT_FALSE(moved.shares_sheet(0, book, 5));
    // Equal content in a separate sheet is not sharing.
    Workbook rebuilt = Workbook::without_sheets();
    // `clone` makes a separate sheet with the same content, so a comparison by content would
    // wrongly report sharing here.
    rebuilt.add_sheet(book.sheet(0).clone()).value();
    rebuilt.add_sheet(book.sheets[1]).value();
    EXPECT_FALSE(rebuilt.shares_sheet(0, book));
}

TEST(WorkbookTest, ActiveSheetChangesInAPublishedVersionWithoutCopyingAndWithoutReachingCopies) {
    const Workbook published = two_sheet_book();
    const Workbook undo_entry = published;
    // `published` is const, so this line also proves at compile time that `set` can be called on a
    // const version. The copy made above has its own atomic, which is why it keeps 0.
    published.active_sheet.set(1);
    EXPECT_EQ(published.active_sheet.get(), 1u);
    EXPECT_EQ(undo_entry.active_sheet.get(), 0u);
    EXPECT_TRUE(undo_entry.shares_sheet(0, published));
    EXPECT_TRUE(undo_entry.shares_sheet(1, published));

    // A copy takes the value as it stands.
    const Workbook next = published;
    EXPECT_EQ(next.active_sheet.get(), 1u);
}

TEST(WorkbookTest, LambdaNamesAreRecognisedByTheHeadOfTheirFormula) {
    struct Case {
        const char* formula;
        bool lambda;
    };
    // Together the cases fix the rule: leading "=" signs and the white space after them are
    // skipped, then LAMBDA in any ASCII case must be followed at once by "(". Nothing after the
    // bracket is looked at, so "LAMBDA(" counts, while a LAMBDA inside SUM does not.
    const Case cases[] = {
        {"=LAMBDA(x,x+1)", true},
        {"lambda(x, x)", true},
        {"== Lambda(y,y)", true},
        {"=\t\n LaMbDa(y,y)", true},
        {"=\u3000LAMBDA(x,x)", true},  // ideographic space is white space
        {"LAMBDA(", true},
        {"LAMBDA (x,x)", false},
        {"LAMBDA", false},
        {"LAMBD(x,x)", false},
        {"=SUM(LAMBDA(x,x))", false},
        {" =LAMBDA(x,x)", false},  // white space before the "=" is not skipped
        {"=LAMBDAX(x)", false},
        {"", false},
        {"=", false},
        {"=\xC4\xB0LAMBDA(x)", false},  // no Unicode folding
    };
    for (const Case& c : cases) {
        const DefinedName name{"Fn", std::nullopt, c.formula, "", false, {}};
        EXPECT_EQ(name.is_lambda(), c.lambda) << c.formula;
    }
}

}  // namespace
}  // namespace calvix::model
