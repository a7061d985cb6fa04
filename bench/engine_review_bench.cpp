// bench/engine_review_bench.cpp — the auditing, proofing and review commands
// through run_command: Select Precedents at the end of a 100,000-cell chain
// (every level, "selection.set" included), the error report over a million
// stored cells, Evaluate Formula on a 150-node formula over four 1,000-cell
// ranges (both taken as the control channel takes them, rows of values; the
// steps also as the JSON tree), the spelling check of 100,000 text cells
// against a 100,000-word list (counter suggest_us: the suggestions for one
// 12-letter misspelling), the function list with a search text, the
// thesaurus, and converting 100,000 notes on 10 sheets.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>

#include "bench/engine_workbooks.h"
#include "engine/command_families/spelling/spell_check.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/cells/formula.h"
#include "model/objects/comment.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// The workbook is taken by value and moved on, so the caller gives it up; from here on it is
// reached through the engine's commands.
void open(Engine& engine, model::Workbook book) {
    engine.add_document(Document(std::move(book), "Book1", std::nullopt, false));
}

// The text comes without a leading "=", and the cell's value is left empty; a caller that needs a
// stored result sets it afterwards.
model::Cell formula_cell(const std::string& text) {
    return model::Cell{Value(), model::FormulaPtr::make(model::Formula::from_text(text)), 0};
}

// `count` different lower-case words of 5 to 10 letters, always the same.
std::vector<std::string> made_up_words(std::size_t count) {
    // The fixed seed repeats the same words from run to run. How the distributions map the
    // generator's output is up to the standard library, so another library may give another list.
    std::mt19937 rng(20261227);
    std::uniform_int_distribution<int> length(5, 10);
    std::uniform_int_distribution<int> letter(0, 25);
    std::set<std::string> words;
    while (words.size() < count) {
        std::string w(static_cast<std::size_t>(length(rng)), 'a');
        for (char& c : w) c = static_cast<char>('a' + letter(rng));
        // A word drawn twice leaves the set unchanged, so the loop goes on until enough different
        // ones exist. Five letters alone allow 26^5, about 11.9 million, far more than the 100,000
        // asked for.
        words.insert(std::move(w));
    }
    // The set hands the words out sorted, so neighbours in the list tend to begin alike.
    return {words.begin(), words.end()};
}

// One word goes on each line, the last one included. The shared pointer lets a benchmark keep
// using the list while it is also installed for the commands.
std::shared_ptr<const WordList> word_list_of(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += w + "\n";
    return std::make_shared<const WordList>(WordList::from_text(text));
}

void BM_SelectPrecedentsAll(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    (void)sheet.set_cell(0, 0, model::Cell{Value::number(1), {}, 0});
    // With r zero-based, "A" + r names the cell just above: r = 1 puts a reference to A1 into A2.
    // A1 itself holds the number that ends the chain.
    for (std::uint32_t r = 1; r < rows; ++r) {
        model::Cell c = formula_cell("A" + std::to_string(r));
        // The result is stored with the formula; it is the value a calculation would give, since
        // the whole chain passes on the 1 in A1.
        c.value = Value::number(1);
        (void)sheet.set_cell(r, 0, std::move(c));
    }
    Engine engine;
    open(engine, std::move(book));
    const Json params{{"cell", "A" + std::to_string(rows)}, {"all", true}};
    (void)run_command(engine, "formulas.tracePrecedents", params);  // files the index
    // The trace command above has run once by now, so filing the index is not part of the first
    // timed pass.
    for (auto _ : state) {
        auto r = run_command(engine, "formulas.selectPrecedents", params);
        if (!r) state.SkipWithError(r.error().text().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_SelectPrecedentsAll)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ErrorChecking(benchmark::State& state) {
    const auto cells = static_cast<std::uint32_t>(state.range(0));
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    const std::uint32_t rows = cells / 10;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) {
            // Numbering the cells row by row puts an error at i = 7, 207, 407 and so on. As 200 is
            // a multiple of the ten columns, these all fall in column H: H1, H21, H41.
            const std::uint32_t i = r * 10 + c;
            (void)sheet.set_value(r, c,
                                  i % 200 == 7 ? Value::error(ErrorKind::Div0) : Value::number(i));
        }
    Engine engine;
    open(engine, std::move(book));
    for (auto _ : state) {
        // This must exist before the command runs, as it is what takes the rows. A new one per
        // pass keeps the reply of an earlier pass from being counted.
        TakeFlatReply taken(engine, "formulas.errorChecking");
        auto r = run_command(engine, "formulas.errorChecking", Json::object());
        const FlatPart* errors = taken.reply() ? taken.reply()->find("errors") : nullptr;
        // The pointer is null when the part is missing or has another form. It points into the
        // reply held by taken and is used only within this pass; the name hides the row count
        // outside the loop.
        const auto* rows = errors ? std::get_if<ValueRecords>(errors) : nullptr;
        // One error per 200 cells makes 5,000 for a million. The count is exact for cell numbers
        // that are multiples of 200, which matters when adding another Arg.
        if (!r || !rows || rows->size() != cells / 200) state.SkipWithError("wrong report");
        benchmark::DoNotOptimize(taken.reply());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * cells);
}
BENCHMARK(BM_ErrorChecking)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The steps as their readers take them (the control channel): rows of
// values, no JSON tree.
void BM_EvaluateFormulaSteps(benchmark::State& state) {
    Engine engine;
    open(engine, evaluation_block());
    const Json params{{"formula", evaluation_steps_formula()}, {"cell", "H1"}};
    for (auto _ : state) {
        TakeFlatReply taken(engine, "formulas.evaluateFormula");
        auto r = run_command(engine, "formulas.evaluateFormula", params);
        const FlatPart* steps = taken.reply() ? taken.reply()->find("steps") : nullptr;
        const auto* rows = steps ? std::get_if<ValueRecords>(steps) : nullptr;
        // The formula has 150 nodes and the report one step for each, so any other count means
        // that different work was measured.
        if (!r || !rows || rows->size() != 150) state.SkipWithError("wrong steps");
        benchmark::DoNotOptimize(taken.reply());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_EvaluateFormulaSteps)->Unit(benchmark::kMicrosecond);

// The same steps as the JSON tree run_command answers with when nobody takes
// the rows.
void BM_EvaluateFormulaStepsTree(benchmark::State& state) {
    Engine engine;
    open(engine, evaluation_block());
    const Json params{{"formula", evaluation_steps_formula()}, {"cell", "H1"}};
    for (auto _ : state) {
        // No TakeFlatReply is in scope here, and that is the only difference in the request from
        // the benchmark above; the steps then come back inside the result itself.
        auto r = run_command(engine, "formulas.evaluateFormula", params);
        if (!r || (*r)["steps"].size() != 150) state.SkipWithError("wrong steps");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_EvaluateFormulaStepsTree)->Unit(benchmark::kMicrosecond);

void BM_SpellCheck(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const std::vector<std::string> words = made_up_words(100'000);
    const auto list = word_list_of(words);
    // The list is installed before the first spelling command and replaced by null on the last
    // line, so that it doesn't stay behind for benchmarks that run later in the same process.
    replace_word_list_for_tests(list);
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        // The steps of 1, 7 and 13 mix the words differently in each row: row 0 takes words 0, 1
        // and 2, row 1 takes 1, 8 and 15. The remainder keeps the index within the list.
        const std::string text = words[r % words.size()] + " " + words[(r * 7 + 1) % words.size()] +
                                 " " + words[(r * 13 + 2) % words.size()];
        (void)sheet.set_value(r, 0, Value::text_from_str(text));
    }
    Engine engine;
    open(engine, std::move(book));
    for (auto _ : state) {
        auto r = run_command(engine, "review.spelling", Json::object());
        // Each text is made of listed words only, so the check must reach its end without stopping
        // at one.
        if (!r || !(*r)["done"].get<bool>()) state.SkipWithError("a correct word was flagged");
        benchmark::DoNotOptimize(r);
    }
    // The factor 3 is the words per cell, so the rate is in words and not in cells.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * 3);
    // One 12-letter misspelling: 54 * 12 + 25 = 673 lookups.
    const std::string misspelt = "qwzrtplkjhgf";
    constexpr int kRounds = 2000;
    // The benchmark's own timer has stopped with the loop above, so this part keeps its own time
    // and reports the mean of 2,000 rounds in microseconds.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
        benchmark::DoNotOptimize(spelling_suggestions(misspelt, *list));
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    state.counters["suggest_us"] = spent.count() / kRounds;
    replace_word_list_for_tests(nullptr);
}
BENCHMARK(BM_SpellCheck)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_FunctionList(benchmark::State& state) {
    // No document is added: the function list is asked for on an engine without a workbook.
    Engine engine;
    for (auto _ : state) {
        auto r = run_command(engine, "formulas.functions", Json{{"search", "sum"}});
        if (!r || r->empty()) state.SkipWithError("nothing found");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FunctionList)->Unit(benchmark::kMicrosecond);

void BM_Thesaurus(benchmark::State& state) {
    const std::vector<std::string> words = made_up_words(100'000);
    replace_word_list_for_tests(word_list_of(words));
    Engine engine;
    new_blank_workbook(engine);
    std::size_t i = 0;
    for (auto _ : state) {
        // Successive passes ask for successive words and start over after the last, so the figure
        // doesn't rest on a single word.
        auto r = run_command(engine, "review.thesaurus", Json{{"word", words[i++ % words.size()]}});
        if (!r) state.SkipWithError("thesaurus failed");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    replace_word_list_for_tests(nullptr);
}
BENCHMARK(BM_Thesaurus)->Unit(benchmark::kMicrosecond);

void BM_ConvertNotes(benchmark::State& state) {
    const auto notes = static_cast<std::uint32_t>(state.range(0));
    model::Workbook book = model::Workbook::new_workbook();
    // Nine sheets, Sheet2 to Sheet10, join the one the new workbook starts with; the loop below
    // needs all ten indexes.
    for (int s = 1; s < 10; ++s) (void)book.add_sheet("Sheet" + std::to_string(s + 1));
    model::Comment note;
    note.author = "Ann";
    note.text = model::SharedText(std::string_view("a note"));
    // The notes are dealt out in turn: note 25 goes to sheet index 5, cell A3. With 100,000 notes
    // each sheet gets 10,000, and no cell is used twice.
    for (std::uint32_t i = 0; i < notes; ++i)
        book.sheet_mut(i % 10).comments.write()[CellRef{i / 10, 0}] = note;
    Engine engine;
    open(engine, std::move(book));
    for (auto _ : state) {
        auto r = run_command(engine, "review.convertToComments", Json::object());
        if (!r || (*r)["converted"] != notes) state.SkipWithError("wrong count");
        // Undo brings the notes back outside the timing. Without it the next pass would find
        // nothing to convert, and the count check above would report it.
        state.PauseTiming();
        (void)run_command(engine, "edit.undo", Json::object());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * notes);
}
BENCHMARK(BM_ConvertNotes)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
