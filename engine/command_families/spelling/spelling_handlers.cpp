// engine/command_families/spelling/spelling_handlers.cpp — "review.spelling",
// "review.addToDictionary", "review.changeSpelling" and "review.thesaurus".
//
// A change is an edit a person could type: one cell's text (a formula's
// "=" text included) with the first occurrence of the word replaced,
// entered as "cell.set" enters it, or every case-matching occurrence on the
// sheet replaced by "edit.replace". Either command's answer is the change's.
#include "engine/command_families/spelling/spelling_handlers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/spelling/spell_check.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"
#include "model/cells/cell_store.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

}  // namespace

CommandResult check_spelling(Engine& engine, const Json& params) {
    const WordList& list = system_word_list();
    if (list.empty())
        return std::unexpected(CommandError::message(
            "No dictionary is available on this system (Tessary uses the system word list)."));
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Sheet& sheet = (*doc)->workbook().sheet(*index);
    RangeRef area;
    if (param_str(params, "range")) {
        auto ranges = ranges_arg(engine, params);
        if (!ranges) return std::unexpected(ranges.error());
        area = ranges->empty() ? RangeRef{} : ranges->front();
    } else {
        area = kEveryStoredPosition;  // only stored text is checked
    }
    const std::vector<std::string>& user = engine.prefs.user_dictionary;
    Json issues = Json::array();
    // A run at a time: most cells of a large sheet are numbers, passed over
    // in a tight loop, and leaves without a text are not read at all.
    const model::detail::LeafFilter with_texts = [](const model::Band::Leaf& leaf) noexcept {
        return leaf.counts.texts > 0;
    };
    sheet.cells().for_each_run(area, with_texts, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const model::CellView cell = run.cell(i);
            if (cell.has_formula() || !cell.value.is_text()) continue;
            for (const std::string_view word : spelling_words(cell.value.as_text())) {
                if (skipped_word(word) || is_known_word(word, list, user)) continue;
                issues.push_back(Json{{"cell", CellRef{run.row(i), run.col(i)}.to_a1()},
                                      {"word", word},
                                      {"suggestions", spelling_suggestions(word, list)}});
            }
            if (issues.size() >= kSpellingIssuesMax) return false;
        }
        return true;
    });
    const bool done = issues.empty();
    return Json{{"done", done}, {"issues", std::move(issues)}};
}

CommandResult add_to_dictionary(Engine& engine, const Json& params) {
    const auto word = param_str(params, "word");
    if (!word)
        return std::unexpected(
            CommandError::invalid(command_ids::kReviewAddToDictionary, "missing `word`"));
    std::vector<std::string>& user = engine.prefs.user_dictionary;
    if (std::ranges::none_of(user,
                             [&](const std::string& u) { return eq_ignore_ascii_case(u, *word); }))
        user.emplace_back(*word);
    return Json();
}

CommandResult change_spelling(Engine& engine, const Json& params) {
    constexpr std::string_view kSubject = command_ids::kReviewChangeSpelling;
    const auto word = param_str(params, "word");
    if (!word) return std::unexpected(CommandError::invalid(kSubject, "missing `word`"));
    const auto to = param_str(params, "to");
    if (!to) return std::unexpected(CommandError::invalid(kSubject, "missing `to`"));
    if (*param_bool(params, "all", false))
        return run_command(
            engine, command_ids::kEditReplace,
            Json{{"all", true}, {"matchCase", true}, {"what", *word}, {"with", *to}});
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const std::size_t sheet_index = (*doc)->active_sheet();
    auto cell = cell_arg(engine, params, "cell", sheet_index);
    if (!cell) return std::unexpected(cell.error());
    if (!*cell) return std::unexpected(CommandError::invalid(kSubject, "missing `cell`"));
    const CellRef at = **cell;
    model::CellPtr stored = (*doc)->workbook().sheet(sheet_index).cells().get(at.row, at.col);
    std::string text = stored ? stored->input_text() : std::string();
    // The first occurrence anywhere, inside a longer word as well: the
    // person chose this word of this cell.
    if (const std::size_t found = word->empty() ? std::string::npos : text.find(*word);
        found != std::string::npos)
        text.replace(found, word->size(), *to);
    return run_command(engine, command_ids::kCellSet, Json{{"cell", at.to_a1()}, {"input", text}});
}

CommandResult thesaurus(Engine&, const Json& params) {
    const auto word = param_str(params, "word");
    return Json(
        related_words(word ? std::string_view(*word) : std::string_view(), system_word_list));
}

}  // namespace calvix::engine
