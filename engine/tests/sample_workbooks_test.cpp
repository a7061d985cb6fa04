// The sample workbooks: the table of names, the step runner's failure path,
// the scratch engine, and the grades sample once its commands exist.
#include "engine/sample/sample_workbooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_families/command_families.h"
#include "engine/command_families/command_row.h"
#include "engine/command_kit/run_command.h"
#include "engine/display/cell_text.h"
#include "engine/tests/engine_fixture.h"
#include "model/objects/table.h"

namespace calvix::engine {
namespace {

using test::Json;

// Gathers the messages a build or step logs so a test can read them back. The sink captures
// `this`, so the Warnings object must stay alive and in place for as long as the sink is used.
// Each view is copied into an owned string, because the text it points at need not outlast the
// call.
struct Warnings {
    std::vector<std::string> lines;
    SampleWarn sink() {
        return [this](std::string_view m) { lines.emplace_back(m); };
    }
};

TEST(SampleWorkbooks, NamesAreExact) {
    Warnings w;
    // Lookup ignores neither case nor surrounding space: "Sales" and " sales" each differ from the
    // real key by one character. An unknown name gives no workbook and logs nothing, unlike a step
    // that fails.
    for (const char* name : {"Sales", " sales", "demo", ""})
        EXPECT_FALSE(new_sample_workbook(name, w.sink())) << name;
    EXPECT_TRUE(w.lines.empty());
    EXPECT_EQ(sample_title("sales"), "Quarterly Sales Dashboard");
    EXPECT_EQ(sample_title("budget"), "Household Budget");
    EXPECT_EQ(sample_title("grades"), "Gradebook");
    // The lowercase key is the only match, and an unknown name gives an empty title, not an error.
    EXPECT_EQ(sample_title("Grades"), "");
}

TEST(SampleSteps, FailureIsLoggedAndTheBuildGoesOn) {
    Engine engine;
    test::open(engine, model::Workbook());
    Warnings w;
    const SampleWarn sink = w.sink();
    EXPECT_FALSE(run_sample_step(engine, "no.such", Json::object(), sink));
    // Runs on the same engine after the failure, so a failed step must leave the engine usable and
    // add only its own log line.
    EXPECT_TRUE(run_sample_step(engine, "file.properties", {{"title", "T"}}, sink));
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_EQ(w.lines[0], "sample: no.such failed: unknown command `no.such`");
    EXPECT_EQ(test::active(engine).workbook().props->title, "T");
}

// The commands a sample needs that this version does not run yet.
std::vector<std::string> missing_commands(std::initializer_list<const char*> ids) {
    Engine engine;
    new_blank_workbook(engine);
    std::vector<std::string> missing;
    for (const char* id : ids) {
        const CommandDef* def = command_registry().find(id);
        // A command is missing when its id is not registered or when its check answers exactly
        // kNotYetAvailable. A command disabled for some other reason is not listed, so the test
        // that depends on it runs and can fail instead of being skipped.
        if (!def || (def->enabled && def->enabled(engine) == std::string(kNotYetAvailable)))
            missing.emplace_back(id);
    }
    return missing;
}

constexpr std::initializer_list<const char*> kGradesCommands = {
    "range.setValues", "cell.set",         "home.numberFormat",
    "insert.table",    "home.columnWidth", "home.conditionalFormat"};

// A build whose middle step fails: every step still runs, the failure is
// logged alone, and nothing comes back, while the user's engine is
// untouched by the scratch engine's commands.
TEST(SampleWorkbooks, FailedStepsGiveNothingAndLeaveTheUserEngineAlone) {
    Engine engine;
    test::open(engine, model::Workbook());
    const std::size_t journal = engine.journal.entries.size();
    bool last_step_ran = false;
    const SampleBuild build = [&](Engine& scratch, const SampleWarn& warn) {
        bool all = run_sample_step(scratch, "cell.set", {{"cell", "A1"}, {"value", 1}}, warn);
        // The call stands to the left of `&&` so that it runs even when an earlier step has
        // failed. Written as `all && run_sample_step(...)`, a false `all` would skip the step.
        all = run_sample_step(scratch, "no.such", Json::object(), warn) && all;
        last_step_ran = run_sample_step(scratch, "cell.set", {{"cell", "A2"}, {"value", 2}}, warn);
        return all && last_step_ran;
    };
    Warnings w;
    // The cells A1 and A2 were set in the scratch engine, yet a build that returns false yields no
    // workbook at all, not a partly filled one.
    EXPECT_FALSE(build_sample_workbook("Grades", "Gradebook", build, w.sink()));
    EXPECT_TRUE(last_step_ran);
    EXPECT_EQ(w.lines,
              std::vector<std::string>{"sample: no.such failed: unknown command `no.such`"});
    EXPECT_EQ(engine.documents.size(), 1u);
    EXPECT_EQ(engine.journal.entries.size(), journal);
    EXPECT_TRUE(test::active(engine).undo.empty());
    // Rows and columns count from zero, so (0, 0) is A1, the cell the build wrote in the scratch
    // engine. It must still be absent here.
    EXPECT_EQ(test::active(engine).workbook().sheet(0).cells().get(0, 0), nullptr);

    // The same build with every step succeeding gives its workbook.
    const SampleBuild fine = [](Engine& scratch, const SampleWarn& warn) {
        return run_sample_step(scratch, "cell.set", {{"cell", "B3"}, {"value", 7}}, warn);
    };
    const auto made = build_sample_workbook("Grades", "Gradebook", fine, w.sink());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->sheet(0).name, "Grades");
    EXPECT_NE(made->sheet(0).cells().get(2, 1), nullptr);
}

TEST(SampleWorkbooks, GradesBuildsTheGradebook) {
    const std::vector<std::string> missing = missing_commands(kGradesCommands);
    // GTEST_SKIP returns from the test, so nothing below runs until each listed command is there.
    if (!missing.empty()) {
        std::string names;
        for (const std::string& id : missing) names += (names.empty() ? "" : ", ") + id;
        GTEST_SKIP() << "waiting for the commands " << names;
    }
    Engine engine;
    test::open(engine, model::Workbook());
    const Json result = *run_command(engine, "file.new", {{"sample", "grades"}});
    EXPECT_EQ(result["title"], "Gradebook");
    const Document& doc = test::active(engine);
    // The build's steps must not show in the new document: it opens unedited and with nothing to
    // undo.
    EXPECT_FALSE(doc.edited());
    EXPECT_TRUE(doc.undo.empty());
    const model::Workbook& book = doc.workbook();
    ASSERT_EQ(book.sheets.size(), 1u);
    const model::Sheet& sheet = book.sheet(0);
    EXPECT_EQ(sheet.name, "Grades");
    EXPECT_EQ(book.active_sheet.get(), 0u);
    EXPECT_EQ(sheet.view_active, (CellRef{0, 0}));
    // Amara: (92 + 88 + 95 + 91) / 4 = 91.5, an A; Hiro: 63.75, a D.
    EXPECT_EQ(cell_display_text(book, sheet, 1, 5), "91.5");
    EXPECT_EQ(cell_display_text(book, sheet, 1, 6), "A");
    // Row 8, column 5 is F9. Its average of 63.75 is shown with one decimal, so the text reads
    // 63.8.
    EXPECT_EQ(cell_display_text(book, sheet, 8, 5), "63.8");
    EXPECT_EQ(cell_display_text(book, sheet, 8, 6), "D");
    ASSERT_EQ(sheet.tables->size(), 1u);
    EXPECT_EQ(sheet.tables->front().name, "Grades");
}

TEST(SampleWorkbooks, SalesAndBudgetBuildWithoutAFailedFormattingStep) {
    for (const char* name : {"sales", "budget"}) {
        Warnings w;
        (void)new_sample_workbook(name, w.sink());
        // The returned workbook is ignored, since a step outside format_commands() may still fail.
        // The match relies on the wording that run_sample_step logs; if that changed, this check
        // would pass without testing anything. The " failed" after the id keeps a short id from
        // matching a longer one that begins with it.
        for (const std::string& line : w.lines)
            for (const CommandRow& row : format_commands())
                EXPECT_EQ(line.find("sample: " + std::string(row.id) + " failed"),
                          std::string::npos)
                    << name << ": " << line;
    }
}

}  // namespace
}  // namespace calvix::engine
