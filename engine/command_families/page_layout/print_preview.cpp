// engine/command_families/page_layout/print_preview.cpp — "file.printPreview": the pages
// a print job would print, composed but not drawn. A query: the document
// keeps its workbook version, selection and history.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/page_layout/page_layout_commands.h"
#include "engine/command_families/print/print_args.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Lists the pages of a print job as JSON, or describes one of them. The arguments are parsed
// first, then the active document's workbook is composed into one layout per printed part, and
// each layout's pages become entries numbered across the whole job. A `page` parameter picks one
// entry from the finished list, so asking for one page costs as much as asking for all. Both forms
// of reply carry the total and pass through the warning for a job that was cut.
Json finite_or_null(float x) {
    return std::isfinite(x) ? Json(static_cast<double>(x)) : Json(nullptr);
}

Json preview_entry(const model::Workbook& wb, const PrintLayout& layout, std::size_t number,
                   const LineSpan& rows, const LineSpan& cols) {
    const model::Sheet* sheet = wb.find_sheet(layout.sheet);
    const RangeRef range{{rows.first, cols.first}, {rows.second, cols.second}};
    // A factor turned into a percentage with one decimal: 0.8333 becomes 833.3, is rounded to 833
    // and gives 83.3.
    const float scale = std::round(layout.scale * 1000.0f) / 10.0f;
    Json entry = Json::object();
    entry["page"] = number;
    // A layout whose sheet is not found gets an empty name and is still listed.
    entry["sheet"] = sheet ? sheet->name : std::string();
    entry["range"] = range.to_a1();
    // The spans are 0-based and inclusive, so (0, 49) reads "1:50". Widening to 64 bits before
    // adding 1 keeps the largest 32-bit row from wrapping to 0.
    entry["rows"] = std::to_string(std::uint64_t{rows.first} + 1) + ":" +
                    std::to_string(std::uint64_t{rows.second} + 1);
    entry["columns"] = column_letters(cols.first) + ":" + column_letters(cols.second);
    entry["scale"] = finite_or_null(scale);
    entry["paper"] = layout.settings.paper;
    entry["orientation"] =
        layout.settings.orientation == model::PageOrientation::Landscape ? "landscape" : "portrait";
    entry["width"] = finite_or_null(layout.page_width);
    entry["height"] = finite_or_null(layout.page_height);
    return entry;
}

}  // namespace

namespace page_layout {

CommandResult print_preview(Engine& engine, const Json& params) {
    const auto args = parse_print_args(params, command_ids::kFilePrintPreview);
    if (!args) return std::unexpected(args.error());
    // The const view selects the read-only accessor, in keeping with a query that changes nothing.
    const auto doc = std::as_const(engine).active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& wb = (*doc)->workbook();
    Json list = Json::array();
    const std::vector<PrintLayout> layouts = compose_print_pages(wb, *args);
    for (const PrintLayout& layout : layouts)
        for (const auto& [r, c] : layout.pages)
            if (r < layout.row_pages.size() && c < layout.col_pages.size())
                list.push_back(preview_entry(wb, layout, list.size() + 1, layout.row_pages[r],
                                             layout.col_pages[c]));
    // Taken before an entry or the list is moved out below.
    const std::size_t count = list.size();
    const bool cut = print_job_cut(wb, *args, layouts);
    if (params.is_object())
        if (const auto it = params.find("page");
            it != params.end() && it->is_number_integer() && it->get<std::int64_t>() >= 0) {
            const std::uint64_t asked =
                std::min<std::uint64_t>(it->get<std::uint64_t>(), 4'294'967'295);
            // Pages are asked from 1, so 3 reads index 2; 0 is taken as the first page, which also
            // keeps the subtraction from wrapping.
            const std::uint64_t index = asked == 0 ? 0 : asked - 1;
            // With no pages at all, any accepted number ends here, 0 included.
            if (index >= count)
                return std::unexpected(CommandError::invalid_fmt(
                    command_ids::kFilePrintPreview,
                    "there are only " + std::to_string(count) + " pages"));
            Json result{{"pages", count}, {"page", std::move(list[index])}};
            add_print_cut_warning(result, cut);
            return result;
        }
    Json result{{"pages", count}, {"pageList", std::move(list)}};
    add_print_cut_warning(result, cut);
    return result;
}

}  // namespace page_layout

}  // namespace calvix::engine
