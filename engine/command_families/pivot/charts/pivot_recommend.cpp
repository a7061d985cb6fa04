// engine/command_families/pivot/charts/pivot_recommend.cpp — recommend_pivots and
// "insert.recommendedPivotTables", which lists the suggestions or creates one
// through "insert.pivotTable".
#include "engine/command_families/pivot/charts/pivot_recommend.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/engine.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_items.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Sorts a source's fields into categories, measures and dates, fills fixed layout patterns with
// the first of each, and lists the results or creates one. The command builds the cache, asks
// `recommend_pivots` for the list and, when `apply` holds an index, passes that layout to
// `insert_pivot_table_command`. The list is computed anew on each call, so an index from an
// earlier listing fits only while the source is unchanged.
Json value_spec(const std::string& field, const char* func) {
    return Json{{"field", field}, {"func", func}};
}

}  // namespace

void push_pivot_suggestion(Json& list, std::string title, Json rows, Json columns, Json values) {
    if (!list.is_array()) list = Json::array();
    if (list.size() >= kMaxPivotSuggestions) return;
    Json s = Json::object();
    // The size before the append equals the position the entry will get, which is why `apply` can
    // use `index` directly as an array subscript.
    s["index"] = list.size();
    s["title"] = std::move(title);
    s["rows"] = std::move(rows);
    s["columns"] = std::move(columns);
    s["values"] = std::move(values);
    list.push_back(std::move(s));
}

bool is_category_field(const model::Workbook& workbook, const PivotCache& cache,
                       std::size_t field) {
    if (cache.numeric[field]) return false;
    // Counting stops past the limit: an identifier column of a million
    // records is known to be no category after 1,001 items.
    // The cache's numbered texts find each text's item by its number.
    const PivotTextNumbers* texts =
        field < cache.texts.size() && !cache.texts[field].empty() ? &cache.texts[field] : nullptr;
    const std::size_t records = cache.record_count();
    std::size_t distinct = 0;
    // The shortcut needs a numbered text for every record. One record that is not text, or a
    // shorter list of numbers, means there may be items the numbering does not cover, so the items
    // are counted one by one below.
    if (texts && texts->numbers.size() == records &&
        std::ranges::find(texts->numbers, PivotTextNumbers::kNotText) == texts->numbers.end()) {
        // A text in every record: its items are the numbered texts, already
        // counted.
        distinct = texts->count();
    } else {
        ItemIndex items(workbook, model::DateGroup::None, cache.number_formats[field], texts);
        for (std::size_t r = 0; r < records && items.size() <= kMaxCategoryItems; ++r)
            items.intern(cache.record(r)[field], r);
        distinct = items.size();
    }
    if (distinct < 1 || distinct > kMaxCategoryItems) return false;
    // A field whose values never repeat would give one group per record, so it is refused: 10
    // distinct items in 10 records fail, 9 in 10 pass. With one or two records repetition says
    // little, and they are let through.
    return records < 3 || distinct < records;
}

Json recommend_pivots(const model::Workbook& workbook, const PivotCache& cache) {
    std::vector<std::string> c, m, d;
    for (std::size_t f = 0; f < cache.width(); ++f) {
        // The date test comes first, so a field flagged as both date and numeric counts as a date.
        // A field that is neither and fails the category test lands in no list and is never
        // suggested.
        if (cache.dates[f])
            d.push_back(cache.names[f]);
        else if (cache.numeric[f])
            m.push_back(cache.names[f]);
        else if (is_category_field(workbook, cache, f))
            c.push_back(cache.names[f]);
    }
    Json list = Json::array();
    const Json none = Json::array();
    // The order of the patterns is their priority, since `push_pivot_suggestion` ignores what
    // comes after the limit. With two categories, two measures and a date, six patterns match and
    // the sixth, the average, is dropped.
    if (!c.empty() && !m.empty())
        push_pivot_suggestion(list, "Sum of " + m[0] + " by " + c[0], {c[0]}, none,
                              Json::array({value_spec(m[0], "sum")}));
    if (c.size() >= 2 && !m.empty())
        push_pivot_suggestion(list, "Sum of " + m[0] + " by " + c[0] + " and " + c[1], {c[0]},
                              {c[1]}, Json::array({value_spec(m[0], "sum")}));
    if (!d.empty() && !m.empty())
        push_pivot_suggestion(list, "Sum of " + m[0] + " by " + d[0] + " (quarters)",
                              Json::array({Json{{"field", d[0]}, {"group", "quarters"}}}), none,
                              Json::array({value_spec(m[0], "sum")}));
    if (m.size() >= 2 && !c.empty())
        push_pivot_suggestion(list, "Sum of " + m[0] + " and " + m[1] + " by " + c[0], {c[0]}, none,
                              Json::array({value_spec(m[0], "sum"), value_spec(m[1], "sum")}));
    if (!c.empty())
        push_pivot_suggestion(list, "Count of " + c[0] + " by " + c[0], {c[0]}, none,
                              Json::array({value_spec(c[0], "count")}));
    if (c.size() >= 2 && !m.empty())
        push_pivot_suggestion(list, "Average of " + m[0] + " by " + c[1], {c[1]}, none,
                              Json::array({value_spec(m[0], "average")}));
    // This pattern applies only when there is nothing to group by; none of the patterns above can
    // match then, so it is the sole suggestion.
    if (c.empty() && d.empty() && !m.empty())
        push_pivot_suggestion(list, "Sum of " + m[0], none, none,
                              Json::array({value_spec(m[0], "sum")}));
    return list;
}

CommandResult insert_recommended_pivot_tables_command(Engine& engine, const Json& params) {
    auto source = pivot_source_arg(engine, params);
    if (!source) return std::unexpected(source.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    // Only whether a field has at most kMaxCategoryItems items is asked:
    // a field of more texts is known to have too many without numbering them.
    auto cache = build_pivot_cache(wb, *source, (*doc)->active_sheet(), kMaxCategoryItems);
    if (!cache) return std::unexpected(CommandError::message(cache.error()));
    Json suggestions = recommend_pivots(wb, *cache);
    // Anything but a non-negative integer, such as -1, 1.5 or "0", leaves this empty, and the
    // command lists the suggestions instead of creating a pivot table.
    std::optional<std::size_t> apply;
    if (params.is_object())
        if (auto it = params.find("apply"); it != params.end()) {
            // Two tests are needed because the JSON library keeps unsigned and signed integers as
            // separate kinds; a non-negative number built from a signed C++ value is only caught
            // by the second.
            if (it->is_number_unsigned())
                apply = it->get<std::size_t>();
            else if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
                apply = static_cast<std::size_t>(it->get<std::int64_t>());
        }
    if (!apply) return Json{{"source", *source}, {"suggestions", std::move(suggestions)}};
    // This also covers an empty list, where even index 0 is refused.
    if (*apply >= suggestions.size())
        return std::unexpected(CommandError::invalid(command_ids::kInsertRecommendedPivotTables,
                                                     "no suggestion with that index"));
    Json& chosen = suggestions[*apply];
    Json create = {{"source", *source},
                   {"rows", chosen["rows"]},
                   {"columns", chosen["columns"]},
                   {"values", chosen["values"]}};
    // Only these two parameters are handed on; the layout itself comes entirely from the
    // suggestion. `params` is known to be an object here, because `apply` was found in it.
    for (const char* passed : {"destination", "replace"})
        if (params.contains(passed)) create[passed] = params[passed];
    auto made = insert_pivot_table_command(engine, create);
    // The layout was copied into `create` above, so the suggestion can be moved out now. An error
    // from the creation is returned unchanged.
    if (made && made->is_object()) (*made)["suggestion"] = std::move(chosen);
    return made;
}

}  // namespace calvix::engine
