// formats/xlsx/sheet_extensions.cpp — the extension list of a worksheet.
#include "formats/xlsx/sheet_extensions.h"

#include <algorithm>
#include <string>

#include "core/unicode.h"
#include "formats/xlsx/read_color.h"
#include "formats/xlsx/validation_reader.h"
#include "model/objects/sparkline.h"
#include "model/rules/conditional_format.h"

namespace calvix::xlsx {

namespace {

// Takes over the gradient switch of the data bar a rule's id names; gives
// false when the rule is (also) something the model does not hold.
bool apply_data_bar_extension(const XlsxReadContext& ctx, const XmlElement& rule,
                              model::Sheet& sheet) {
    // The id leads to the main rule through the context's pairs of id and index into the sheet's
    // conditional formats. The first pair with that id wins.
    const auto id = rule.attr("id");
    if (!id) return false;
    const auto entry =
        std::ranges::find_if(ctx.extension_ids, [&](const auto& e) { return e.first == *id; });
    // An unknown id, or an index past the end of the list, counts as skipped. The bound is tested
    // here because the lines below index without a check.
    if (entry == ctx.extension_ids.end() || entry->second >= sheet.cond_formats->size()) {
        return false;
    }
    const XmlElement* bar = rule.child("dataBar");
    if (!bar) return false;
    // The kind is tested before write() is called, so a rule of another kind is left untouched and
    // std::get below cannot throw.
    if (!std::holds_alternative<model::CfRule::DataBar>(
            (*sheet.cond_formats)[entry->second].rule.data)) {
        return false;
    }
    auto& target =
        std::get<model::CfRule::DataBar>(sheet.cond_formats.write()[entry->second].rule.data);
    // A missing attribute gives an empty optional, which differs from false, so the gradient stays
    // on unless it is switched off explicitly.
    target.gradient = bar->attr_bool("gradient") != false;
    // Negative-bar colours, axis settings, borders, lengths and direction
    // have no place in the model.
    const bool only_gradient =
        std::ranges::all_of(bar->attributes, [](const auto& a) { return a.first == "gradient"; });
    const bool only_thresholds =
        std::ranges::all_of(bar->children, [](const XmlElement& c) { return c.name == "cfvo"; });
    // The gradient is already stored by now, even when this gives false: gradient="0" beside
    // minLength="0" turns it off and still reports a loss.
    return only_gradient && only_thresholds;
}

void read_extended_cond_formats(XlsxReadContext& ctx, const XmlElement& list, model::Sheet& sheet) {
    bool skipped = false;
    for (const XmlElement& format : list.children) {
        if (format.name != "conditionalFormatting") continue;
        for (const XmlElement& rule : format.children) {
            if (rule.name != "cfRule") continue;
            // Later rules are still applied after one was skipped; the flag only gathers the
            // result, so a list with three skipped rules gives one note.
            if (!apply_data_bar_extension(ctx, rule, sheet)) skipped = true;
        }
    }
    if (skipped) ctx.note("some x14 conditional format extensions were skipped");
}

// An absent type equals neither name and so becomes a line, as does an unknown one.
model::SparklineKind sparkline_kind(std::optional<std::string_view> type) {
    if (type == "column") return model::SparklineKind::Column;
    if (type == "stacked") return model::SparklineKind::WinLoss;
    return model::SparklineKind::Line;
}

void read_sparkline_groups(const XlsxReadContext& ctx, const XmlElement& groups,
                           model::Sheet& sheet) {
    for (const XmlElement& group : groups.children) {
        if (group.name != "sparklineGroup") continue;
        const XmlElement* lines = group.child("sparklines");
        if (!lines) continue;
        const model::SparklineKind kind = sparkline_kind(group.attr("type"));
        const XmlElement* series = group.child("colorSeries");
        // Kind, colour and markers belong to the group and are copied into each of its sparklines.
        const model::Color color =
            series ? read_color(*series, ctx.palette) : model::Color::automatic();
        const bool markers = group.attr_bool("markers") == true;
        for (const XmlElement& line : lines->children) {
            if (line.name != "sparkline") continue;
            const XmlElement* where = line.child("sqref");
            if (!where) continue;
            const auto cell = parse_cell_ref_prefix(trim_white_space(where->text));
            // Only a single cell can hold a sparkline: "B3:B5" parses as B3 with ":B5" left over
            // and is passed over.
            if (!cell || !cell->rest.empty()) continue;
            const XmlElement* f = line.child("f");
            // A sparkline without an f child is still added, with an empty formula.
            sheet.sparklines.write().push_back(model::Sparkline{
                CellRef{cell->row, cell->col},
                f ? std::string(trim_white_space(f->text)) : std::string(), kind, color, markers});
        }
    }
}

}  // namespace

void read_sheet_extensions(XlsxReadContext& ctx, const XmlElement& ext_list, model::Sheet& sheet) {
    for (const XmlElement& ext : ext_list.children) {
        if (ext.name != "ext") continue;
        // The child's name alone decides which reader runs; the attributes of the ext element are
        // not looked at.
        for (const XmlElement& child : ext.children) {
            if (child.name == "conditionalFormattings") {
                read_extended_cond_formats(ctx, child, sheet);
            } else if (child.name == "dataValidations") {
                append_data_validations(child, sheet);
            } else if (child.name == "sparklineGroups") {
                read_sparkline_groups(ctx, child, sheet);
            }
        }
    }
}

}  // namespace calvix::xlsx
