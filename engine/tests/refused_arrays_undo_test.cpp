// Undo and redo put back the legacy array formulas waiting for room under the
// workbook's bound on stored array elements with the cells: after an undo the
// book is the one before the edit, and after a redo the one after it, in what
// every cell shows, in which formulas wait, and in where the room a later
// edit frees goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tests/edit_fixture.h"

namespace calvix::engine::test {
namespace {

// One document of the engine, the commands run through the real registry.
// Several live side by side in one test, so it is no fixture.
struct Book {
    Book() { new_blank_workbook(engine); }

    Document& doc() { return engine.documents.at(engine.active_doc); }
    void ok(std::string_view id, Json params = Json::object()) {
        auto r = run_command(engine, id, std::move(params));
        ASSERT_TRUE(r.has_value()) << id << ": " << r.error().text();
    }
    void set(const std::string& cell, const Json& input) {
        ok("cell.set", Json{{"cell", cell}, {"input", input}});
    }
    std::string shown(const std::string& a1) {
        const CellRef at = *parse_cell_ref(a1);
        return doc().workbook().sheet(0).value_at(at.row, at.col).display_text();
    }
    // A1:A10 the numbers 1 to 10; under a bound of 25, B1:B10 and C1:C10
    // store ten elements each and D1:D10 waits for room, showing #NUM!.
    void three_arrays() {
        doc().calc.array_formula_cells_limit = 25;
        for (int r = 1; r <= 10; ++r) set("A" + std::to_string(r), r);
        for (const char* col : {"B", "C", "D"}) enter_array(col, 1);
    }
    // The legacy array =A1:A10*k over `col`1:`col`10, k the column's place
    // after A.
    void enter_array(const std::string& col, int top) {
        const std::string anchor = col + std::to_string(top);
        ok("selection.set",
           Json{{"range", anchor + ":" + col + std::to_string(top + 9)}, {"active", anchor}});
        ok("cell.set", Json{{"cell", anchor},
                            {"input", "=A" + std::to_string(top) + ":A" + std::to_string(top + 9) +
                                          "*" + std::to_string(col[0] - 'A')},
                            {"array", true}});
    }
    void run_all(const std::vector<std::pair<std::string, Json>>& commands) {
        for (const auto& [id, params] : commands) ok(id, params);
    }
    // What A1:F12 show, and the formulas waiting for room with the elements
    // each wanted.
    std::vector<std::string> observed() {
        std::vector<std::string> out;
        for (std::uint32_t r = 0; r < 12; ++r)
            for (std::uint32_t c = 0; c < 6; ++c) {
                const std::string a1 = CellRef{r, c}.to_a1();
                out.push_back(a1 + "=" + shown(a1));
            }
        for (const auto& [key, refused] : doc().calc.refused_arrays)
            out.push_back("refused " + CellRef{key.row, key.col}.to_a1() + " wanting " +
                          std::to_string(refused.elements));
        return out;
    }

    Engine engine;
};

// Frees the room C:C's array holds, which the waiting D1:D10 then takes.
const std::vector<std::pair<std::string, Json>> kFreeingEdit = {
    {"edit.clearContents", Json{{"range", "C:C"}}}};

TEST(RefusedArraysUndo, UndoAndRedoPutBackTheFormulasWaitingForRoom) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, Json>> edit;
    } cases[] = {
        {"an array typed that is refused", {}},
        {"an array removed, freeing room", {{"edit.clearContents", Json{{"range", "B1:B10"}}}}},
        {"values pasted over an array",
         {{"edit.copy", Json{{"range", "A1:A10"}}}, {"edit.paste", Json{{"at", "B1"}}}}},
        {"a row inserted above the arrays", {{"home.insertRows", Json{{"rows", "1"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto edit = [&](Book& t) {
            if (c.edit.empty())
                t.enter_array("E", 1);
            else
                t.run_all(c.edit);
        };
        // The books as they stand before and after the edit, and after
        // the freeing edit from either.
        Book before, after;
        before.three_arrays();
        after.three_arrays();
        edit(after);
        const std::vector<std::string> unedited = before.observed();
        const std::vector<std::string> edited = after.observed();
        before.run_all(kFreeingEdit);
        after.run_all(kFreeingEdit);

        Book undone;
        undone.three_arrays();
        edit(undone);
        ASSERT_EQ(undone.observed(), edited);
        undone.ok("edit.undo");
        EXPECT_EQ(undone.observed(), unedited) << "undone";
        undone.run_all(kFreeingEdit);
        EXPECT_EQ(undone.observed(), before.observed()) << "room freed after the undo";

        Book redone;
        redone.three_arrays();
        edit(redone);
        redone.ok("edit.undo");
        redone.ok("edit.redo");
        EXPECT_EQ(redone.observed(), edited) << "redone";
        redone.run_all(kFreeingEdit);
        EXPECT_EQ(redone.observed(), after.observed()) << "room freed after the redo";
    }
}

}  // namespace
}  // namespace calvix::engine::test
