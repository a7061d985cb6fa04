// engine/command_families/review/edit_ranges.cpp — "review.allowEditRanges": listing,
// adding, changing, deleting and unlocking the ranges of a sheet whose
// locked cells may change while the sheet is protected.
//
// Titles are unique within a sheet under ASCII case folding. Unlocking is
// no workbook change: the open document remembers (sheet name, title) until
// it closes, and the commit guard reads that list.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/review/protection_commands.h"
#include "engine/command_families/review/review_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "model/protection/edit_range.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using Ranges = std::vector<model::EditRange>;
constexpr std::string_view kSubject = command_ids::kReviewAllowEditRanges;

// The first range titled `title` (ASCII case folded), skipping `except`.
std::optional<std::size_t> find_title(const Ranges& ranges, std::string_view title,
                                      std::optional<std::size_t> except = std::nullopt) {
    // An empty `except` is unequal to every index, so by default nothing is skipped.
    for (std::size_t i = 0; i < ranges.size(); ++i)
        if (i != except && eq_ignore_ascii_case(ranges[i].title, title)) return i;
    return std::nullopt;
}

// Tries Range1, Range2 and so on until one is free, so gaps are filled: with Range1 and Range3
// present the answer is Range2. A title typed as "RANGE1" also blocks Range1, because find_title
// folds case. The loop ends because the list is finite.
std::string default_title(const Ranges& ranges) {
    for (std::size_t n = 1;; ++n) {
        std::string title = "Range" + std::to_string(n);
        if (!find_title(ranges, title)) return title;
    }
}

// Areas are joined with commas, such as "A1:B2,D4:D9". Of the password only its presence is
// reported, never the hash.
Json ranges_json(const Document& doc, const model::Sheet& sheet) {
    Json out = Json::array();
    for (const model::EditRange& r : *sheet.edit_ranges) {
        std::string text;
        for (const RangeRef& area : r.ranges) {
            if (!text.empty()) text += ',';
            text += area.to_a1();
        }
        // A range without a password counts as unlocked from the start. Otherwise the pair of
        // sheet name and title must be in the document's list, compared exactly and without case
        // folding.
        const bool unlocked =
            !r.password || std::ranges::find(doc.unlocked_ranges, std::pair{sheet.name, r.title}) !=
                               doc.unlocked_ranges.end();
        out.push_back(Json{{"title", r.title},
                           {"range", std::move(text)},
                           {"password", r.password.has_value()},
                           {"unlocked", unlocked}});
    }
    return out;
}

CommandError already_exists(std::string_view title) {
    return CommandError::invalid_fmt(kSubject,
                                     "a range titled `" + std::string(title) + "` already exists");
}

}  // namespace

// Checks run from the general to the particular: the action, then protection, then the title, then
// the action's own parameters. Each action answers with the sheet's list of ranges, so a caller
// can refresh from the reply alone.
CommandResult allow_edit_ranges(Engine& engine, const Json& params) {
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    std::string action = "list";
    if (const auto given = param_str(params, "action")) action = std::string(*given);
    const std::optional<std::string_view> title = param_str(params, "title", TextForm::Trimmed);
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Document& d = **doc;
    // `sheet` and `ranges` refer to the workbook as it stands before a commit. They serve for
    // checks; list_after fetches the sheet anew for its answer.
    const model::Sheet& sheet = d.workbook().sheet(*index);
    const Ranges& ranges = *sheet.edit_ranges;
    const bool changes = action == "add" || action == "modify" || action == "delete";
    if (!changes && action != "list" && action != "unlock")
        return std::unexpected(
            CommandError::invalid_fmt(kSubject, "unknown action `" + action + "`"));
    // Any protection blocks the three changing actions, with or without a password. "list" and
    // "unlock" stay available, as unlocking matters just when the sheet is protected.
    if (changes && sheet.protection->has_value())
        return std::unexpected(
            CommandError::protection("Unprotect the sheet to change its edit ranges."));
    if (action == "list") return ranges_json(d, sheet);

    // Runs one edit of the list as a commit, then builds the reply from the document's current
    // workbook, so the reply shows the edit. A failed commit returns its error instead of a list.
    const auto list_after = [&](auto edit) -> CommandResult {
        auto done = commit(engine, [&](Transaction& tx) -> CommandResult {
            auto writable = tx.sheet_mut(*index);
            if (!writable) return std::unexpected(writable.error());
            edit((*writable)->edit_ranges.write());
            return Json();
        });
        if (!done) return done;
        return ranges_json(d, d.workbook().sheet(*index));
    };

    if (action == "add") {
        model::EditRange added;
        // The fallback is a temporary string viewed through a string_view. It lives until the end
        // of this statement, and the assignment copies the text before then; keeping the view in a
        // variable would leave it dangling.
        added.title = title.value_or(default_title(ranges));
        if (find_title(ranges, added.title)) return std::unexpected(already_exists(added.title));
        auto areas = ranges_arg(engine, params);
        if (!areas) return std::unexpected(areas.error());
        added.ranges = std::move(*areas);
        // No password, or an empty one, leaves the range without a hash, and ranges_json then
        // reports it as unlocked.
        auto hash = hash_new_password(params);
        if (!hash) return std::unexpected(hash.error());
        added.password = std::move(*hash);
        return list_after([&](Ranges& list) { list.push_back(std::move(added)); });
    }

    // From here on an existing range is meant, so a title is required; only "add" can make one up.
    if (!title) return std::unexpected(CommandError::invalid(kSubject, "missing `title`"));
    const std::optional<std::size_t> at = find_title(ranges, *title);
    if (!at)
        return std::unexpected(
            CommandError::invalid_fmt(kSubject, "no range titled `" + std::string(*title) + "`"));
    const model::EditRange& found = ranges[*at];

    if (action == "delete")
        return list_after(
            [&](Ranges& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(*at)); });

    if (action == "unlock") {
        // A range without a password has nothing to unlock: it skips the check and adds no entry.
        if (found.password) {
            if (auto checked = check_stored_password(*found.password, params); !checked)
                return std::unexpected(checked.error());
            // Stores the title as the range spells it, not as the caller typed it. Typing "range1"
            // for "Range1" passes the folded search, but the exact lookup in ranges_json would
            // miss an entry spelled "range1".
            std::pair<std::string, std::string> pair{sheet.name, found.title};
            // Unlocking twice leaves a single entry.
            if (std::ranges::find(d.unlocked_ranges, pair) == d.unlocked_ranges.end())
                d.unlocked_ranges.push_back(std::move(pair));
        }
        return ranges_json(d, sheet);
    }

    // "modify"
    model::EditRange changed = found;
    // The edits below go to a copy, so a parameter that fails halfway leaves the stored range
    // whole. Parameters not given keep their old values.
    if (const std::optional<std::string_view> renamed =
            param_str(params, "newTitle", TextForm::Trimmed)) {
        // Skips the range's own position, so a change of case alone, "Sales" to "sales", does not
        // clash with itself.
        if (find_title(ranges, *renamed, *at)) return std::unexpected(already_exists(*renamed));
        changed.title = *renamed;
    }
    // Three cases: an absent or non-text password keeps the old hash, an empty text removes it,
    // any other text replaces it. The order of the tests matters, as indexing a const JSON object
    // needs the key to exist.
    if (params.is_object() && params.contains("password") && params["password"].is_string()) {
        auto hash = hash_new_password(params);
        if (!hash) return std::unexpected(hash.error());
        changed.password = std::move(*hash);
    }
    if (params.is_object() && params.contains("range")) {
        auto areas = ranges_arg(engine, params);
        if (!areas) return std::unexpected(areas.error());
        changed.ranges = std::move(*areas);
    }
    return list_after([&](Ranges& list) { list[*at] = std::move(changed); });
}

}  // namespace calvix::engine
