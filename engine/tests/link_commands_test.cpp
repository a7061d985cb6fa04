// Hyperlinks: which targets lead outside the workbook, storing a link with
// the hyperlink look, removing it, and following links (refusals, places
// through Go To, addresses queued for the host in order).
#include "engine/command_families/insert/link_commands.h"

#include "engine/tests/edit_fixture.h"
#include "model/defined_name.h"
#include "model/objects/hyperlink.h"
#include "model/objects/table.h"

namespace calvix::engine::test {
namespace {

// Stores, removes and follows hyperlinks by command and checks the cells, styles, undo list and
// queued requests that result. A target is first sorted into a place in the workbook or an outside
// address. Places are followed by moving the selection, while addresses wait in the engine's
// request queue for the host. The helper returns a pointer into the sheet's link map, or null when
// the cell has none, so it is called again after each command.
class LinksTest : public EditTest {
  protected:
    const model::Hyperlink* link(const char* a1) {
        const auto& map = *sheet().hyperlinks;
        const auto it = map.find(*parse_cell_ref(a1));
        return it == map.end() ? nullptr : &it->second;
    }
};

TEST_F(LinksTest, WhichTargetsAreExternal) {
    (void)doc().workbook_mut().add_sheet("Data Two");
    doc().workbook_mut().names.write().push_back(
        model::DefinedName{.name = "Total", .formula = "1"});
    struct Case {
        const char* target;
        bool external;
    };
    // A leading "#" makes a target internal whatever follows, and defined names match without
    // regard to case or outer spaces. After a sheet name, a readable reference is enough:
    // "Missing!A1" is internal although that sheet doesn't exist, while "Sheet1!nowhere" is
    // external.
    const Case cases[] = {
        {"#Anything", false},
        {"  total ", false},
        {"Sheet1!A1", false},
        {"'data two'!B2:C3", false},
        {"Sheet1!nowhere", true},
        {"Missing!A1", false},
        {"Missing!x y", true},
        {"!A1", true},
        {"a/b!A1", true},
        {"B:D", false},
        {"https://x.org", true},
        {"Book.xlsx", true},
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hyperlink_is_external(wb(), 0, c.target), c.external) << c.target;
}

TEST_F(LinksTest, InsertLinkWritesTheLookAndKeepsValues) {
    // Without parameters the command only asks the host for its dialog.
    EXPECT_EQ(ok("insert.link"), Json());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "insertLink");
    // A target that isn't text stores no link and adds no undo entry.
    ok("insert.link", {{"target", 5}});
    EXPECT_TRUE(sheet().hyperlinks->empty());
    EXPECT_TRUE(doc().undo.empty());

    // A1 is empty and no text is given, so the target itself becomes the cell's value.
    ok("insert.link", {{"cell", "A1"}, {"target", "https://example.org"}, {"tooltip", "tip"}});
    EXPECT_EQ(shown("A1"), "https://example.org");
    ASSERT_NE(link("A1"), nullptr);
    EXPECT_TRUE(link("A1")->external);
    EXPECT_EQ(link("A1")->tooltip, "tip");
    const model::Style& look = wb().styles->get(sheet().style_at(0, 0));
    EXPECT_EQ(look.font.underline, model::Underline::Single);
    EXPECT_TRUE(look.font.color.eq(model::Color::theme(10, 0)));

    set("B1", "=1+1");
    ok("insert.link", {{"cell", "B1"}, {"target", "Sheet1!A1"}});
    EXPECT_EQ(formula_of("B1"), "1+1") << "a cell with a value keeps it";
    EXPECT_FALSE(link("B1")->external);
    // An empty text is still a text: C1 gets a cell with a value, not a link on a missing cell.
    ok("insert.link", {{"cell", "C1"}, {"target", "x"}, {"text", ""}});
    ASSERT_NE(cell("C1"), nullptr);
    EXPECT_TRUE(cell("C1")->value.is_text());
    // Equal styles share one id, so comparing ids shows that both links were given the same look.
    EXPECT_EQ(sheet().style_at(0, 1), sheet().style_at(0, 2)) << "one interned look";

    const std::size_t undo = doc().undo.size();
    ok("insert.link", {{"cell", "D9"}, {"remove", true}});
    EXPECT_EQ(doc().undo.size(), undo) << "nothing to remove";
    ok("insert.link", {{"cell", "A1"}, {"remove", true}});
    // Removing takes away the link alone; the text and the underline stay as ordinary cell
    // content.
    EXPECT_EQ(link("A1"), nullptr);
    EXPECT_EQ(shown("A1"), "https://example.org");
    EXPECT_EQ(wb().styles->get(sheet().style_at(0, 0)).font.underline, model::Underline::Single);
}

TEST_F(LinksTest, OpenRefusesFollowsPlacesAndQueuesAddressesInOrder) {
    const std::string scheme =
        "Links of type \"file:\" aren't opened. Only http, https and mailto links are allowed.";
    // The scheme is compared without regard to case, and the message gives it in lower case.
    EXPECT_EQ(fails("link.open", {{"url", "FILE:///etc/passwd"}}), scheme);
    EXPECT_EQ(fails("link.open", {{"url", "\\\\server\\share"}}),
              "Links to network locations aren't opened.");
    // The hex escape ends at the dot, so the address holds one character of value 1.
    EXPECT_EQ(fails("link.open", {{"url", "https://a\x01.org"}}),
              "The link contains control characters.");
    EXPECT_EQ(fails("link.open", {{"cell", "Q1"}}), "There's no hyperlink in this cell.");
    // None of the refused links may reach the queue, or the host would open it.
    EXPECT_TRUE(engine.ui_requests.empty());

    // Outer spaces are trimmed before the address is checked and queued. The command also accepts
    // "target" in place of "url".
    EXPECT_EQ(ok("link.open", {{"url", " https://one.org "}}),
              (Json{{"opened", "https://one.org"}}));
    EXPECT_EQ(ok("link.open", {{"target", "mailto:a@b.org"}}),
              (Json{{"opened", "mailto:a@b.org"}}));
    ASSERT_EQ(engine.ui_requests.size(), 2u);
    EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::Link);
    EXPECT_EQ(engine.ui_requests[0].text, "https://one.org");
    EXPECT_EQ(engine.ui_requests[1].text, "mailto:a@b.org");

    // A stored internal link is followed at once by moving the active cell, with no request to the
    // host.
    ok("insert.link", {{"cell", "A1"}, {"target", "#Sheet1!C7"}});
    ok("link.open", {{"cell", "A1"}});
    EXPECT_EQ(doc().selection.active.to_a1(), "C7");
    EXPECT_FALSE(fails("link.open", {{"url", "Nowhere!!"}}).empty());
    // Holding the workbook pointer lets the test see whether a new version was made, which equal
    // contents would not show.
    const auto version = doc().workbook_ptr();
    ok("link.open", {{"url", "https://two.org"}});
    EXPECT_TRUE(doc().workbook_ptr().same(version)) << "following changes nothing";
}

// A link whose text lands in a table's header row renames that column, as
// typing the text there would.
TEST_F(LinksTest, ALinkedHeaderCellRenamesItsTableColumn) {
    set("A1", "Name");
    set("B1", "Price");
    set("A2", "x");
    set("B2", 1);
    model::Table table;
    table.id = 1;
    table.name = "Goods";
    table.range = *parse_range_ref("A1:B2");
    table.header_row = true;
    // The column names must match the header cells set above, because the table is put in directly
    // and no command brings the two into line.
    table.columns = {model::TableColumn{.name = "Name"}, model::TableColumn{.name = "Price"}};
    doc().workbook_mut().sheet_mut(0).tables.write().push_back(table);
    // B1 lies in the header row as the table's second column, so column 1 takes the new text.
    ok("insert.link", {{"cell", "B1"}, {"target", "https://p.org"}, {"text", "Cost"}});
    EXPECT_EQ((*sheet().tables)[0].columns[1].name, "Cost");
}

}  // namespace
}  // namespace calvix::engine::test
