// What a cell edit shows and enters with a Spanish interface, the value
// AutoComplete of a typed text, and entries that run no command.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "model/workbook.h"
#include "ui/app_state/names.h"

namespace calvix::ui::test {
namespace {

// The language is set after the base fixture has run its two frames, so only what follows is in
// Spanish. It affects the cell edit; run() goes straight to the engine, which takes and returns
// English formulas.
struct SpanishFixture : AppFixture {
    SpanishFixture() { app.ui_state.language = kSpanish; }

    // Gives the "input" field, the formula as the engine keeps it, while value() gives the
    // computed result.
    std::string formula(const std::string& cell) {
        return run("cell.get", Json{{"cell", cell}})["input"].get<std::string>();
    }
    std::size_t undo_steps() { return (*app.engine->active_document())->undo.size(); }
};

TEST(CellEditLanguage, F2ShowsTheSpanishFormAndAnUnchangedEnterOnlyMoves) {
    SpanishFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "=SUM(A2,2.5)"}});
    const std::size_t steps = f.undo_steps();
    f.app.begin_cell_edit(std::nullopt, false);
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "=SUMA(A2;2,5)");
    EXPECT_TRUE(f.app.cell_edit->semicolon_lists);
    EXPECT_EQ(f.app.cell_edit->caret, 13u);
    // The first two arguments are the rows and columns to move after the entry: (1, 0) takes A1 to
    // A2.
    EXPECT_TRUE(f.app.finish_cell_edit(1, 0, false, false));
    EXPECT_EQ(f.undo_steps(), steps);
    EXPECT_EQ(f.active_cell(), "A2");
}

TEST(CellEditLanguage, TheSpanishFormIsEnteredInEnglish) {
    SpanishFixture f;
    // Lower case, with the closing parenthesis left off: the entry supplies it and stores
    // =SUM(B1,2.5), which gives 2.5 because B1 is empty.
    f.app.begin_cell_edit(std::string("=suma(B1;2,5"), false);
    EXPECT_TRUE(f.app.finish_cell_edit(1, 0, false, false));
    EXPECT_EQ(f.formula("A1"), "=SUM(B1,2.5)");
    EXPECT_EQ(f.value("A1"), Json(2.5));
    // The entry before moved down a row, so this one goes into A2. The decimal comma must make it
    // the number -3.5, not text.
    f.app.begin_cell_edit(std::string("-3,5"), false);
    EXPECT_TRUE(f.app.finish_cell_edit(0, 0, false, false));
    EXPECT_EQ(f.value("A2"), Json(-3.5));
}

TEST(CellEditLanguage, ASpanishFormulaThatDoesNotParseIsRefused) {
    SpanishFixture f;
    f.app.begin_cell_edit(std::string("=1+"), false);
    EXPECT_FALSE(f.app.finish_cell_edit(1, 0, false, false));
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "=1+");
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Edit);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Tessary");
    EXPECT_NE(f.app.message_box->text.find("problem with this formula"), std::string::npos);
    EXPECT_EQ(f.value("A1"), Json());
    EXPECT_EQ(f.active_cell(), "A1");
}

TEST(CellEditLanguage, AQueuedStartedCallBeginsInTheSpanishSpelling) {
    SpanishFixture f;
    // The call is still open and is no complete formula, but its function name must be translated
    // all the same when the edit begins.
    f.app.engine->ui_requests.push_back(engine::UiRequest::begin_edit("=VLOOKUP("));
    f.app.drain_ui_requests();
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "=BUSCARV(");
}

TEST(CellEditAutocomplete, TheProposalIsEnteredWhenTheTextLeadsToIt) {
    struct Case {
        std::string typed;
        bool option;
        Json entered;
    };
    const Case cases[] = {
        {"ap", true, "Apple"},
        {"apx", true, "apx"},
        {"ap", false, "ap"},
        {"=A1", true, "Apple"},
    };
    // Each case gets its own App, so the "Apple" in A1 is the sole entry above A2. "ap" leads to
    // it and is entered as "Apple", capital included; "apx" no longer matches, and "=A1" is a
    // formula that merely evaluates to it.
    for (const Case& c : cases) {
        AppFixture f;
        f.app.ui_state.autocomplete = c.option;
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "Apple"}});
        f.select("A2");
        f.app.begin_cell_edit(c.typed, false);
        ASSERT_TRUE(f.app.cell_edit);
        EXPECT_EQ(f.app.cell_edit->suggestion.has_value(), c.option && c.typed == "ap") << c.typed;
        EXPECT_TRUE(f.app.finish_cell_edit(0, 0, false, false));
        EXPECT_EQ(f.value("A2"), c.entered) << c.typed;
    }
}

TEST(CellEditEntry, AnEmptyEditOfAnEmptyCellRunsNoCommandUnlessAnArrayIsAsked) {
    SpanishFixture f;
    const std::size_t steps = f.undo_steps();
    f.app.begin_cell_edit(std::nullopt, false);
    EXPECT_TRUE(f.app.finish_cell_edit(0, 0, false, false));
    // The nullopt edit starts from the cell's content, this one from given text; both end empty
    // and must leave the undo count alone.
    f.app.begin_cell_edit(std::string(), false);
    EXPECT_TRUE(f.app.finish_cell_edit(0, 0, false, false));
    EXPECT_EQ(f.undo_steps(), steps);
    const std::size_t ran = f.app.engine->journal.entries.size();
    f.app.begin_cell_edit(std::nullopt, false);
    f.app.finish_cell_edit(0, 0, true, false);
    // The array entry reached the command: run (an empty array on an empty
    // cell changes nothing, so it leaves no undo step), or refused with its
    // reason.
    EXPECT_TRUE(f.app.engine->journal.entries.size() > ran || f.app.message_box);
}

TEST(CellEditEntry, AHiddenFormulaOnAProtectedSheetStartsAnEmptyEdit) {
    AppFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "=1+2"}});
    model::Workbook& book = (*f.app.engine->active_document())->workbook_mut();
    // The hidden flag counts only on a protected sheet, so the test sets both, straight in the
    // model and after cell.set has stored the formula.
    model::Style hidden = book.styles->get(0);
    hidden.protection.hidden = true;
    const std::uint32_t style = book.styles.write().intern(hidden);
    model::Sheet& sheet = book.sheet_mut(0);
    ASSERT_TRUE(sheet.set_cell_style(0, 0, style));
    sheet.protection.write() = model::SheetProtection{};
    f.app.begin_cell_edit(std::nullopt, false);
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "");
    // The empty text is what the edit began with, so entering it must not clear the cell: A1 keeps
    // its formula's 3.
    EXPECT_TRUE(f.app.finish_cell_edit(0, 0, false, false));
    EXPECT_EQ(f.value("A1"), Json(3));
}

}  // namespace
}  // namespace calvix::ui::test
