// engine/cmd/spelling/spelling_handlers.cpp — "review.spelling",
// "review.addToDictionary", "review.changeSpelling" and "review.thesaurus".
//
// A change replaces whole words only (as the check finds them) and only in
// text constants: a formula's text is never edited, and "teh" never turns
// "tehran" into "theran". The new text is written as text, so a correction
// never becomes a number or a formula.
#include "engine/cmd/spelling/spelling_handlers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/cmd/command_ids.h"
#include "engine/cmd/spelling/spell_check.h"
#include "engine/commands/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// `text` with whole-word occurrences of `word` (case-sensitive) replaced by
// `to`: the first one, or all; none when nothing matched.
std::optional<std::string> replace_whole_words(std::string_view text, std::string_view word,
                                               std::string_view to, bool all) {
    std::string out;
    std::size_t copied = 0;
    bool any = false;
    for (const WordSpan& span : spelling_word_spans(text)) {
        if (text.substr(span.start, span.size) != word) continue;
        out.append(text.substr(copied, span.start - copied));
        out.append(to);
        copied = span.start + span.size;
        any = true;
        if (!all) break;
    }
    if (!any) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

// The changed text of a text constant, or none.
std::optional<std::string> changed_text(const model::Cell& cell, std::string_view word,
                                        std::string_view to, bool all) {
    if (cell.has_formula() || !cell.value.is_text()) return std::nullopt;
    return replace_whole_words(cell.value.as_text(), word, to, all);
}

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
        return !leaf.counts.known() || leaf.counts.texts > 0;
    };
    sheet.cells().for_each_run(area, with_texts, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const model::Cell& cell = run.cell(i);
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
    const bool all = *param_bool(params, "all", false);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const std::size_t sheet_index = (*doc)->active_sheet();
    std::optional<CellRef> only;
    if (!all) {
        auto cell = cell_arg(engine, params, "cell", sheet_index);
        if (!cell) return std::unexpected(cell.error());
        if (!*cell) return std::unexpected(CommandError::invalid(kSubject, "missing `cell`"));
        only = **cell;
    }
    std::uint64_t replaced = 0;
    auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
        const model::Sheet* sheet = tx.workbook.find_sheet(sheet_index);
        if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
        std::vector<std::pair<CellRef, std::string>> changes;
        const RangeRef area = only ? RangeRef{*only, *only} : kEveryStoredPosition;
        for (const model::StoredCell& c : sheet->cells().range_iter(area))
            if (auto next = changed_text(c.cell, *word, *to, all))
                changes.emplace_back(CellRef{c.row, c.col}, std::move(*next));
        for (auto& [at, text] : changes) {
            auto w = tx.set_value(sheet_index, at.row, at.col, Value::text_from_str(text));
            if (!w) return std::unexpected(w.error());
            ++replaced;
        }
        // Nothing matched: no new version, so no undo step.
        if (replaced == 0) tx.nothing_changed = true;
        return Json();
    });
    if (!done) return done;
    if (all) return Json{{"replaced", replaced}};
    const Value shown = (*doc)->workbook().sheet(sheet_index).value_at(only->row, only->col);
    return Json{{"cell", only->to_a1()}, {"value", shown.display_text()}};
}

CommandResult thesaurus(Engine&, const Json& params) {
    const auto word = param_str(params, "word");
    return Json(
        related_words(word ? std::string_view(*word) : std::string_view(), system_word_list));
}

}  // namespace calvix::engine
