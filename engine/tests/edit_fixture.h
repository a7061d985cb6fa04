// Helpers of the editing command tests: an engine with one blank workbook,
// commands run by id through the real registry, and short reads of cells.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine::test {

using Json = nlohmann::json;

class EditTest : public ::testing::Test {
  protected:
    EditTest() { new_blank_workbook(engine); }

    Document& doc() { return engine.documents.at(engine.active_doc); }
    const model::Workbook& wb() { return doc().workbook(); }
    const model::Sheet& sheet(std::size_t i = 0) { return wb().sheet(i); }

    CommandResult run(std::string_view id, Json params = Json::object()) {
        return run_command(engine, id, std::move(params));
    }
    // Runs a command that must succeed and gives its result.
    Json ok(std::string_view id, Json params = Json::object()) {
        auto r = run(id, std::move(params));
        EXPECT_TRUE(r.has_value()) << id << ": " << (r ? std::string() : r.error().text());
        return r ? *r : Json();
    }
    // The error text of a command that must fail.
    std::string fails(std::string_view id, Json params = Json::object()) {
        auto r = run(id, std::move(params));
        EXPECT_FALSE(r.has_value()) << id << " succeeded: " << (r ? r->dump() : "");
        return r ? std::string() : r.error().text();
    }
    void set(const std::string& cell, const Json& input, std::size_t sheet_index = 0) {
        ok("cell.set", Json{{"cell", cell}, {"input", input}, {"sheet", sheet_index}});
    }
    // The value shown at an A1 cell, as command results write it.
    std::string shown(const std::string& a1, std::size_t sheet_index = 0) {
        const CellRef at = *parse_cell_ref(a1);
        return wb().sheet(sheet_index).value_at(at.row, at.col).display_text();
    }
    model::CellPtr cell(const std::string& a1, std::size_t sheet_index = 0) {
        const CellRef at = *parse_cell_ref(a1);
        return wb().sheet(sheet_index).cells().get(at.row, at.col);
    }
    std::string formula_of(const std::string& a1, std::size_t sheet_index = 0) {
        model::CellPtr c = cell(a1, sheet_index);
        return c && c->has_formula() ? std::string(c->formula->text()) : std::string();
    }
    std::string num_fmt(const std::string& a1, std::size_t sheet_index = 0) {
        const CellRef at = *parse_cell_ref(a1);
        return std::string(
            wb().styles->get(wb().sheet(sheet_index).style_at(at.row, at.col)).num_fmt.view());
    }

    Engine engine;
};

}  // namespace calvix::engine::test
