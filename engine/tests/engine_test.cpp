// The engine's documents and windows: blank workbooks, the active document,
// sheet switching, view cells, window activation, titles and the JSON list.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include "engine/engine_access.h"
#include "engine/tests/engine_fixture.h"
#include "engine/window_json.h"
#include "model/defined_name.h"

namespace calvix::engine {
namespace {

using namespace test;

// Drives an Engine through opening, switching, hiding and closing, and checks which document and
// window are active after the steps. The open() helper adds an unsaved document whose window
// becomes active, so tests read engine.active_window right after it to learn the new id. Edits go
// through commit(), which works on the active document, so the order of opening and activating
// decides which one is changed. The functions that choose among windows are also called directly,
// on Window values made by hand.
TEST(DocumentsTest, NoDocumentMeansNoWorkbook) {
    Engine engine;
    // The index is 0 even when there are no documents, so it does not prove that one exists.
    // active_document() is what reports the lack.
    EXPECT_EQ(engine.active_doc, 0u);
    auto doc = engine.active_document();
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.error().kind(), CommandError::Kind::NoWorkbook);
}

TEST(DocumentsTest, BlankWorkbookTitlesSkipOpenUnsavedBooks) {
    Engine engine;
    open(engine, model::Workbook(), "Book1");
    open(engine, model::Workbook(), "Book3");
    // The lowest free number is taken, not the one after the highest: with Book1 and Book3 open,
    // the gap gives Book2.
    EXPECT_EQ(engine.documents[new_blank_workbook(engine)].title, "Book2");
    engine.documents[0].path = "/tmp/Book1.json";
    engine.remove_document(2);
    // A saved document does not block its title.
    EXPECT_EQ(engine.documents[new_blank_workbook(engine)].title, "Book1");
}

TEST(DocumentsTest, SheetsOfANewWorkbookAreClamped) {
    for (const auto& [wanted, got] :
         {std::pair{0u, 1u}, std::pair{3u, 3u}, std::pair{300u, 255u}}) {
        Engine engine;
        engine.prefs.sheets_in_new_workbook = wanted;
        const std::size_t i = new_blank_workbook(engine);
        EXPECT_EQ(engine.documents[i].workbook().sheets.size(), got);
        // The extra sheets belong to the document's starting state and do not count as an edit.
        // The edit count starts at 1, so a count above zero does not mean edited.
        EXPECT_FALSE(engine.documents[i].edited());
        EXPECT_EQ(engine.documents[i].edit_count, 1u);
    }
}

TEST(DocumentsTest, StoredScriptsMakeADocumentUntrusted) {
    // Each formula is a text literal with its inner quotes doubled, so the second one holds the
    // JSON {"a":1}. That object has an entry and is the one case that costs the document its
    // trust. An empty object, an array, text that does not parse and a plain number hold no stored
    // script.
    const std::pair<const char*, bool> cases[] = {{R"("{}")", true},
                                                  {R"("{""a"":1}")", false},
                                                  {R"("[1]")", true},
                                                  {R"("{bad")", true},
                                                  {"1", true}};
    for (const auto& [formula, trusted] : cases) {
        model::Workbook book;
        model::DefinedName name;
        name.name = "_qv_scripts";
        name.formula = formula;
        name.hidden = true;
        book.names.write().push_back(name);
        // Trust is settled while the document is constructed, so the name has to be in the
        // workbook before this line.
        Document doc(std::move(book), "Book1", std::nullopt, true);
        EXPECT_EQ(doc.scripts_trusted, trusted) << formula;
    }
}

TEST(DocumentsTest, DocumentIdsGrow) {
    Document a(model::Workbook(), "A", std::nullopt, false);
    Document b(model::Workbook(), "B", std::nullopt, false);
    // Both documents are made without an engine, so the ids do not come from one. The order is
    // checked, not the values.
    EXPECT_GT(b.id, a.id);
}

TEST(DocumentsTest, SwitchingSheetsKeepsEachSheetsSelectionAndMakesNoVersion) {
    model::Workbook book;
    for (const char* n : {"S2", "S3", "S4"}) (void)book.add_sheet(n);
    Engine engine;
    open(engine, std::move(book));
    Document& doc = active(engine);
    // Holding this pointer lets the end of the test compare identity: same() shows that no new
    // version was made, not merely that the contents are equal.
    const WorkbookPtr version = doc.workbook_ptr();
    doc.selection = Selection::at(CellRef{4, 1});
    doc.set_active_sheet(3);
    EXPECT_EQ(doc.active_sheet(), 3u);
    // Sheet 3 has not been visited yet, so it starts with a fresh selection. B5 is kept for sheet
    // 0 and comes back on return.
    EXPECT_EQ(doc.selection, Selection::fresh());
    doc.set_active_sheet(0);
    EXPECT_EQ(doc.selection, Selection::at(CellRef{4, 1}));
    doc.set_active_sheet(9);  // no such sheet
    EXPECT_EQ(doc.active_sheet(), 0u);
    EXPECT_TRUE(doc.workbook_ptr().same(version));
    EXPECT_FALSE(doc.edited());
}

TEST(DocumentsTest, ANewDocumentStartsAtTheSheetsSavedActiveCell) {
    model::Workbook book;
    book.sheet_mut(0).view_active = CellRef{6, 2};
    // The saved cell is read while the document is constructed, so it is set before the book is
    // moved in.
    Document doc(std::move(book), "B", std::nullopt, false);
    EXPECT_EQ(doc.selection, Selection::at(CellRef{6, 2}));
}

TEST(DocumentsTest, ViewCellsKeepTheEditedState) {
    Engine engine;
    open(engine, model::Workbook());
    Document& doc = active(engine);
    doc.selection = Selection::at(CellRef{2, 2});
    // Each entry is a sheet index, then the row and column of the top left cell. The workbook has
    // one sheet, so the entry for sheet 7 is passed over. The active cell is not in the entry: it
    // comes from the document's selection.
    doc.sync_view_to_sheets({{0, 10, 3}, {7, 1, 1}});
    EXPECT_FALSE(doc.edited());
    EXPECT_EQ(doc.workbook().sheet(0).view_top_left, (CellRef{10, 3}));
    EXPECT_EQ(doc.workbook().sheet(0).view_active, (CellRef{2, 2}));

    ASSERT_TRUE(commit(engine, [](Transaction& tx) { return write_number(tx, 0, 0, 0, 1); }));
    doc.sync_view_to_sheets({{0, 20, 3}});
    // The edited state survives in both directions: writing the view does not set it before the
    // commit, nor clear it after one.
    EXPECT_TRUE(doc.edited());
    // Nothing to write: the same version stays.
    const WorkbookPtr v = doc.workbook_ptr();
    doc.sync_view_to_sheets({{0, 20, 3}});
    EXPECT_TRUE(doc.workbook_ptr().same(v));
}

// The quit check and the update prompt ask about every open document, not
// only the active one.
TEST(DocumentsTest, AnyDocumentEditedLooksAtEveryDocument) {
    Engine engine;
    EXPECT_FALSE(any_document_edited(engine));
    open(engine, model::Workbook(), "Book1");
    open(engine, model::Workbook(), "Book2");
    EXPECT_FALSE(any_document_edited(engine));
    ASSERT_TRUE(commit(engine, [](Transaction& tx) { return write_number(tx, 0, 0, 0, 1); }));
    // The commit went to Book2, the document opened last. Moving to Book1 leaves an unedited
    // document active, so a check of the active one alone would answer no.
    engine.activate_document(0);
    EXPECT_FALSE(active(engine).edited());
    EXPECT_TRUE(any_document_edited(engine));
}

// A run that has finished is only waiting to be discarded: no debug run.
TEST(DocumentsTest, OnlyAnUnfinishedMacroRunIsHeld) {
    Engine engine;
    EXPECT_FALSE(macro_run_held(engine));
    engine.macro_run.emplace();
    EXPECT_TRUE(macro_run_held(engine));
    engine.macro_run->finished = true;
    EXPECT_FALSE(macro_run_held(engine));
}

TEST(WindowsTest, EachWindowKeepsItsOwnView) {
    Engine engine;
    open(engine, model::Workbook());
    const std::uint64_t first = *engine.active_window;
    active(engine).selection = Selection::at(CellRef{4, 1});  // B5
    // The new window starts with the selection of the window it was made from. From then on they
    // differ: activating one puts the other's selection away and brings its own back.
    auto second = engine.new_window();
    ASSERT_TRUE(second);
    EXPECT_EQ(active(engine).selection, Selection::at(CellRef{4, 1}));
    active(engine).selection = Selection::at(CellRef{0, 3});
    engine.activate_window(first, true);
    EXPECT_EQ(active(engine).selection, Selection::at(CellRef{4, 1}));
    engine.activate_window(*second, true);
    EXPECT_EQ(active(engine).selection, Selection::at(CellRef{0, 3}));
    // The number after the colon appears while a document has more than one window. With a single
    // one the title stands alone, as the next test shows.
    EXPECT_EQ(engine.window_title(first), "Book1:1");
    EXPECT_EQ(engine.window_title(*second), "Book1:2");
}

TEST(WindowsTest, ClosingAndRemovingRepairTheActiveWindow) {
    Engine engine;
    open(engine, model::Workbook(), "A");
    const std::uint64_t a1 = *engine.active_window;
    open(engine, model::Workbook(), "B");
    const std::uint64_t b1 = *engine.active_window;
    engine.activate_window(a1, true);
    const std::uint64_t a2 = *engine.new_window();
    EXPECT_EQ(engine.window_title(a2), "A:2");
    // Activating B's window after a1 makes it the more recent of the two, so it wins when a2
    // closes, although a1 shows the same document as the closed window.
    engine.activate_window(b1, true);
    engine.activate_window(a2, true);

    // Closing the active window: the best remaining window of all, B's.
    engine.close_window(a2);
    EXPECT_EQ(engine.active_window, b1);
    EXPECT_EQ(engine.window_title(a1), "A");
    // Document A stays open because a1 still shows it. Its title has lost the number, as one
    // window is left.
    EXPECT_EQ(engine.documents.size(), 2u);

    // Removing the active document activates the other document's window.
    engine.remove_document(1);
    EXPECT_EQ(engine.active_window, a1);
    EXPECT_EQ(active(engine).title, "A");

    // Closing the only window removes the document.
    engine.close_window(a1);
    EXPECT_TRUE(engine.documents.empty());
    EXPECT_FALSE(engine.active_window);
    EXPECT_EQ(engine.active_doc, 0u);
    // With no document left there is nothing a window could show, so this fails.
    EXPECT_FALSE(engine.new_window());
}

TEST(WindowsTest, HidingTheOnlyVisibleWindowKeepsItActive) {
    Engine engine;
    open(engine, model::Workbook(), "A");
    const std::uint64_t a = *engine.active_window;
    engine.hide_window(a);
    EXPECT_EQ(engine.active_window, a);
    open(engine, model::Workbook(), "B");
    const std::uint64_t b = *engine.active_window;
    engine.hide_window(b);
    EXPECT_EQ(engine.active_window, b);  // all hidden: it stays
    // windows[0] is A's window. Shown again through its flag, it is a visible window to move to
    // when B's is hidden once more, so this time the active window changes.
    engine.windows[0].hidden = false;
    engine.activate_window(b, true);
    engine.hide_window(b);
    EXPECT_EQ(engine.active_window, a);
}

TEST(WindowsTest, BestWindowChoices) {
    auto w = [](std::uint64_t id, std::uint64_t doc, std::uint64_t stamp, bool hidden) {
        Window x;
        x.id = id;
        x.document = doc;
        x.stamp = stamp;
        x.hidden = hidden;
        return x;
    };
    struct Case {
        const char* what;
        std::vector<Window> windows;
        // The expected results are indexes into `windows`, not window ids.
        std::optional<std::size_t> last, recent;
    };
    // `last` prefers a visible window, while `recent` goes by stamp alone. In the first case the
    // hidden window has stamp 5 against 1, so `recent` is index 1 but `last` is 0. Stamp 0 means
    // never stamped. When nothing is visible, `last` settles for a hidden window.
    const Case cases[] = {
        {"a newer hidden window loses to an older visible one",
         {w(1, 1, 1, false), w(2, 1, 5, true)},
         0,
         1},
        {"equal stamps: the later", {w(1, 1, 3, false), w(2, 1, 3, false)}, 1, 1},
        {"never stamped loses to stamped", {w(1, 1, 2, false), w(2, 1, 0, false)}, 0, 0},
        {"only hidden: the most recent", {w(1, 1, 4, true), w(2, 1, 2, true)}, 0, 0},
        {"another document's windows are not looked at",
         {w(1, 2, 9, false)},
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(last_window_of(c.windows, 1), c.last) << c.what;
        EXPECT_EQ(most_recent_window_of(c.windows, 1), c.recent) << c.what;
    }
    // Window 1 shows document 1; windows 2 and 3 show document 2, and 2 is hidden. Hidden windows
    // are left out, so all documents give 1 and 3, and document 2 gives 3. Asking for one document
    // without saying which gives nothing.
    const std::vector<Window> ws = {w(1, 1, 0, false), w(2, 2, 0, true), w(3, 2, 0, false)};
    EXPECT_TRUE(windows_to_arrange(ws, true, std::nullopt).empty());
    EXPECT_EQ(windows_to_arrange(ws, false, std::nullopt), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(windows_to_arrange(ws, true, 2), (std::vector<std::uint64_t>{3}));
}

TEST(WindowsTest, ResolveAndListWindows) {
    Engine engine;
    EXPECT_EQ(engine.resolve_window({}).error().kind(), CommandError::Kind::NoWorkbook);
    open(engine, model::Workbook(), "A");
    const std::uint64_t a = *engine.active_window;
    const std::uint64_t doc = active(engine).id;
    EXPECT_EQ(engine.resolve_window({}), a);
    EXPECT_EQ(engine.resolve_window({WindowTarget::Kind::Document, doc}), a);
    EXPECT_EQ(engine.resolve_window({WindowTarget::Kind::Window, 999}).error().text(),
              "no open window has id 999");
    EXPECT_EQ(engine.resolve_window({WindowTarget::Kind::Document, 999}).error().text(),
              "no open workbook has id 999");

    // This window's document is not open, so the list must leave it out. It is put first to show
    // that it does not shift the numbering either: A's window still has index 0.
    Window stray;
    stray.id = 77;
    stray.document = 12345;
    engine.windows.insert(engine.windows.begin(), stray);
    const auto list = window_list_json(engine);
    ASSERT_EQ(list.size(), 1u);
    // The text can be compared directly because nlohmann::json keeps object keys in alphabetical
    // order.
    EXPECT_EQ(list[0].dump(), R"({"active":true,"dirty":false,"doc":)" + std::to_string(doc) +
                                  R"(,"hidden":false,"index":0,"title":"A","window":)" +
                                  std::to_string(a) + "}");
}

}  // namespace
}  // namespace calvix::engine
