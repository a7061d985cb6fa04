// engine/command_families/pivot/pivot_item_commands.cpp — "pivot.sort", "pivot.filter",
// "pivot.group" and "pivot.collapse": the order, the passing items, the date
// grouping and the collapsed items of one field.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/pivot/pivot_conventions.h"
#include "engine/command_families/pivot/pivot_fields.h"
#include "engine/command_families/pivot/pivot_handlers.h"
#include "engine/command_families/pivot/pivot_names.h"
#include "engine/command_families/pivot/pivot_placement.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_items.h"
#include "model/objects/pivot_table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
// Reads and checks the parameters of four commands, then hands run_pivot_edit a lambda that
// changes one field of the pivot table. Sort, group and collapse act on the field axis_field
// finds, while filter works on pivot.filters and only needs a column of the source. Within each
// lambda the checks come before the first write, so a refused edit leaves the pivot unchanged. The
// lambdas capture locals by reference and must therefore run before the command returns.
constexpr std::string_view kSort = command_ids::kPivotSort;
constexpr std::string_view kFilter = command_ids::kPivotFilter;
constexpr std::string_view kGroup = command_ids::kPivotGroup;
constexpr std::string_view kCollapse = command_ids::kPivotCollapse;
// Item lists longer than this are refused (filter) or cut (collapse).

// The row field, else the column field, over `field`.
model::PivotField* axis_field(model::PivotTable& pivot, std::string_view field) {
    // A field present on both axes is edited in the rows only.
    if (model::PivotField* f = find_area_field(pivot.rows, field)) return f;
    return find_area_field(pivot.columns, field);
}

CommandError not_on_axis(std::string_view command, std::string_view field) {
    return CommandError::invalid_fmt(
        command, "`" + std::string(field) + "` isn't in the rows or columns area");
}

CommandError not_in_source(std::string_view command, std::string_view field) {
    return CommandError::invalid_fmt(command,
                                     "no field `" + std::string(field) + "` in the source data");
}

}  // namespace

CommandResult pivot_sort_command(Engine& engine, const Json& params) {
    auto field = field_arg(kSort, params);
    if (!field) return std::unexpected(field.error());
    // Without `order` the field sorts ascending. Lowercasing first lets "Z-A" match "z-a" and sort
    // descending.
    const std::string order = ascii_lowercase(param_str(params, "order").value_or("asc"));
    model::PivotSort sort;
    if (order == "asc" || order == "a-z" || order == "ascending")
        sort = model::PivotSort::Asc;
    else if (order == "desc" || order == "z-a" || order == "descending")
        sort = model::PivotSort::Desc;
    else if (order == "none" || order == "manual" || order == "source")
        sort = model::PivotSort::None;
    else
        return std::unexpected(
            CommandError::invalid_fmt(kSort, "unknown order `" + order + "` (asc|desc|none)"));
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot, const PivotCache&) -> calvix::Expected<Json, CommandError> {
            model::PivotField* f = axis_field(pivot, *field);
            if (!f) return std::unexpected(not_on_axis(kSort, *field));
            // Only the setting is stored here; no items are reordered in this function.
            f->sort = sort;
            return Json::object();
        });
}

CommandResult pivot_filter_command(Engine& engine, const Json& params) {
    auto field = field_arg(kFilter, params);
    if (!field) return std::unexpected(field.error());
    // No value means that the filter is to be cleared, which is what an absent or null `selected`
    // asks for. A list taken from an array has at least one label, since an empty array is refused
    // below.
    std::optional<std::vector<std::string>> selected;
    if (const Json* s = param_member(params, "selected"); s && !s->is_null()) {
        if (s->is_string()) {
            selected.emplace(1, s->get<std::string>());
        } else if (s->is_array()) {
            // The size is checked before any label is copied; a list of exactly the limit is
            // accepted.
            if (s->size() > kMaxPivotItemLabels)
                return std::unexpected(CommandError::invalid(kFilter, "too many items"));
            if (s->empty())
                return std::unexpected(CommandError::message("You must select at least one item."));
            selected.emplace();
            selected->reserve(s->size());
            for (const Json& e : *s)
                selected->push_back(e.is_null()     ? std::string("(blank)")
                                    : e.is_string() ? e.get<std::string>()
                                                    : e.dump());
        } else {
            return std::unexpected(
                CommandError::invalid(kFilter, "`selected` is a list of item labels or null"));
        }
    }
    return run_pivot_edit(engine, params,
                          [&](model::PivotTable& pivot,
                              const PivotCache& cache) -> calvix::Expected<Json, CommandError> {
                              const std::optional<std::size_t> col = cache.field_index(*field);
                              if (!col) return std::unexpected(not_in_source(kFilter, *field));
                              // From here on the source's spelling of the name is used, so a new
                              // filter and the reply carry that one and not the caller's.
                              const std::string& name = cache.names[*col];
                              auto existing = std::ranges::find_if(
                                  pivot.filters, [&](const model::PivotFilter& f) {
                                      return eq_ignore_ascii_case(f.source_col, name);
                                  });
                              if (existing != pivot.filters.end()) {
                                  if (selected) {
                                      // The labels are moved out of `selected`, so this lambda can
                                      // only be run once.
                                      existing->selected = std::move(*selected);
                                  } else if (axis_field(pivot, name)) {
                                      // A field on rows or columns stays in the pivot without its
                                      // filter entry, so the entry can go.
                                      pivot.filters.erase(existing);
                                  } else {
                                      // For a field on neither axis the entry itself is what keeps
                                      // it among the filters, so only the selection is dropped.
                                      existing->selected.reset();
                                  }
                              } else if (selected) {
                                  // The field need not be in any area yet. With neither an entry
                                  // nor a selection nothing changes, and the command still
                                  // succeeds.
                                  pivot.filters.push_back({name, std::move(*selected)});
                              }
                              return Json{{"field", name}};
                          });
}

CommandResult pivot_group_command(Engine& engine, const Json& params) {
    auto field = field_arg(kGroup, params);
    if (!field) return std::unexpected(field.error());
    const std::string_view by = param_str(params, "by").value_or("months");
    const PivotGroupChoice choice = pivot_group_from_name(by);
    // An unrecognised name is refused here, so that it can't fall through to the line below and
    // remove a grouping.
    if (choice.kind == PivotGroupName::NotGiven)
        return std::unexpected(CommandError::invalid_fmt(
            kGroup,
            "unknown grouping `" + std::string(by) + "` (years|quarters|months|days|none)"));
    // A recognised choice that isn't a grouping becomes None, which ungroups the field.
    const model::DateGroup group =
        choice.kind == PivotGroupName::Group ? choice.group : model::DateGroup::None;
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot,
            const PivotCache& cache) -> calvix::Expected<Json, CommandError> {
            // Ungrouping skips the source checks, so a grouping can still be removed when its
            // column has left the source or is no longer numeric.
            if (group != model::DateGroup::None) {
                const std::optional<std::size_t> col = cache.field_index(*field);
                if (!col) return std::unexpected(not_in_source(kGroup, *field));
                if (!cache.numeric[*col])
                    return std::unexpected(CommandError::message("Cannot group that selection."));
            }
            model::PivotField* f = axis_field(pivot, *field);
            if (!f) return std::unexpected(not_on_axis(kGroup, *field));
            f->date_group = group;
            // Collapsed labels name items as the previous grouping produced them, so a label
            // stored under months would not fit the items under years. They are cleared even when
            // the grouping stays the same.
            f->collapsed_items.clear();
            return Json::object();
        });
}

CommandResult pivot_collapse_command(Engine& engine, const Json& params) {
    auto field = field_arg(kCollapse, params);
    if (!field) return std::unexpected(field.error());
    const bool collapse = *param_bool(params, "collapse", true);
    // No value stands for all items of the field, while an empty array is a list that names none
    // and so changes nothing.
    std::optional<std::vector<std::string>> items;
    if (const Json* list = param_member(params, "items"); list && list->is_array()) {
        items.emplace();
        // The limit counts the entries read, not the strings kept: ["A", 5, "B"] uses up three
        // entries and gives two labels.
        const std::size_t n = std::min(list->size(), kMaxPivotItemLabels);
        for (std::size_t i = 0; i < n; ++i)
            if ((*list)[i].is_string()) items->push_back((*list)[i].get<std::string>());
    }
    auto doc = engine.active_document();
    return run_pivot_edit(
        engine, params,
        [&](model::PivotTable& pivot,
            const PivotCache& cache) -> calvix::Expected<Json, CommandError> {
            std::vector<std::string> labels;
            // The labels are produced with the field's present date grouping, so that they match
            // the items it shows now. Without a document or a matching source column the list
            // stays empty, and collapsing then adds nothing.
            if (!items) {
                const model::PivotField* grouped = axis_field(pivot, *field);
                const model::DateGroup group =
                    grouped ? grouped->date_group : model::DateGroup::None;
                if (auto col = cache.field_index(*field); col && doc)
                    labels = pivot_field_items((*doc)->workbook(), cache, *col, group,
                                               kMaxPivotItemLabels);
            }
            model::PivotField* f = axis_field(pivot, *field);
            if (!f) return std::unexpected(not_on_axis(kCollapse, *field));
            auto& stored = f->collapsed_items;
            // Looks at the live list, so it also sees labels pushed earlier in the same loop. With
            // "East" stored and the items "east", "West" and "WEST", only "West" is added.
            auto held = [&](std::string_view label) {
                return std::ranges::any_of(
                    stored, [&](const std::string& s) { return eq_ignore_ascii_case(s, label); });
            };
            if (collapse) {
                for (const std::string& label : items ? *items : labels)
                    if (!held(label)) stored.push_back(label);
            } else if (!items) {
                // Expanding without a list clears everything, including stored labels that no
                // longer match an item.
                stored.clear();
            } else {
                // Labels that aren't stored are ignored: removing "WEST" and "North" from "East"
                // and "West" leaves "East".
                std::erase_if(stored, [&](const std::string& s) {
                    return std::ranges::any_of(*items, [&](const std::string& label) {
                        return eq_ignore_ascii_case(s, label);
                    });
                });
            }
            // The reply holds the whole list after the edit, not just the labels that changed.
            return Json{{"collapsed", stored}};
        });
}

}  // namespace calvix::engine
