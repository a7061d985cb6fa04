// engine/tests/pivot_command_fixture.h — the small sales list the pivot
// command tests build their pivot tables over, and short reads of the
// pivot's description and of the last undo step.
#pragma once

#include <string>

#include "engine/tests/edit_fixture.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine::test {

class PivotCommandTest : public EditTest {
  protected:
    // A1:D6 of Sheet1: Region, Product, Sales, Units.
    void source() {
        const char* rows[][4] = {{"Region", "Product", "Sales", "Units"},
                                 {"East", "Pen", "10", "1"},
                                 {"West", "Pen", "20", "2"},
                                 {"east", "Ink", "5", "3"},
                                 {"North", "Ink", "7", "4"},
                                 {"West", "Ink", "1", "5"}};
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) {
                const std::string a1 = std::string(1, char('A' + c)) + std::to_string(r + 1);
                if (r > 0 && c >= 2)
                    set(a1, std::stod(rows[r][c]));
                else
                    set(a1, rows[r][c]);
            }
    }
    // A pivot of Sum of Sales by Region on a new sheet (now the first).
    Json create(Json extra = Json::object()) {
        Json params = {{"source", "A1:D6"}, {"rows", "Region"}, {"values", Json::array({"Sales"})}};
        for (auto& [k, v] : extra.items()) params[k] = v;
        return ok("insert.pivotTable", params);
    }
    Json pivot() {
        const Json all = ok("pivot.list");
        return all.empty() ? Json() : all[0];
    }
    const model::PivotTable& record(std::size_t sheet_index = 0, std::size_t index = 0) {
        return (*wb().sheet(sheet_index).pivots)[index];
    }
    std::string last_undo() {
        return doc().undo.empty() ? std::string() : doc().undo[doc().undo.size() - 1].label;
    }
};

}  // namespace calvix::engine::test
