// engine/command_families/sheet/line_args.cpp — line spans, line protection and the
// clipboard reset of the structural commands.
#include "engine/command_families/sheet/line_args.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "core/limits.h"
#include "engine/command_families/edit/clipboard.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "model/cells/cell.h"
#include "model/protection/sheet_protection.h"
#include "model/styles/style_table.h"
#include "model/workbook.h"

namespace calvix::engine {

// Structural commands get their shared groundwork here: which lines are meant, whether sheet
// protection lets them be inserted or deleted, and the clipboard reset afterwards. A span is a
// zero-based first line plus a count, and the protection check takes the same pair. An explicit
// count is capped at the 32-bit maximum; one that is missing, negative or not an integer reads as
// not given, so the span's own length stands.
std::optional<std::uint32_t> count_param(const nlohmann::json& params) {
    if (!params.is_object()) return std::nullopt;
    const auto it = params.find("count");
    if (it == params.end()) return std::nullopt;
    if (it->is_number_unsigned())
        return static_cast<std::uint32_t>(
            std::min<std::uint64_t>(it->get<std::uint64_t>(), UINT32_MAX));
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
        return static_cast<std::uint32_t>(
            std::min<std::int64_t>(it->get<std::int64_t>(), UINT32_MAX));
    return std::nullopt;
}

// The line key ("cols" or "rows") wins over "range", and the last selected range, or the active
// cell, serves when neither is given. Text that doesn't parse is an error and does not fall back
// to the selection.
calvix::Expected<LineRange, CommandError> line_span_arg(const Engine& engine,
                                                        const nlohmann::json& params,
                                                        bool columns) {
    const std::string_view key = columns ? "cols" : "rows";
    std::optional<RangeRef> range;
    std::optional<std::string_view> text = param_str(params, key);
    if (!text) text = param_str(params, "range");
    if (text) {
        range = parse_range_arg(*text);
        if (!range)
            return std::unexpected(
                CommandError::invalid(key, "not a range: " + std::string(*text)));
    } else {
        auto doc = engine.active_document();
        if (!doc) return std::unexpected(doc.error());
        const Selection& sel = (*doc)->selection;
        range = sel.ranges.empty() ? RangeRef{sel.active, sel.active} : sel.ranges.back();
    }
    const std::uint32_t a = columns ? range->start.col : range->start.row;
    const std::uint32_t b = columns ? range->end.col : range->end.row;
    // The ends may come in either order: 6 and 3 give a first line of 3 and a count of 4. A count
    // parameter then replaces that length, and zero is raised to 1, so a span is never empty.
    LineRange span{std::min(a, b), std::max(a, b) - std::min(a, b) + 1};
    if (const auto count = count_param(params)) span.count = *count;
    if (span.count == 0) span.count = 1;
    return span;
}

CommandError protected_sheet_error() {
    return CommandError::protection(kProtectedSheet);
}

// Inserting needs only the matching permission. Deleting needs its permission and, beyond that, no
// locked line or cell among those to be removed. A missing or unprotected sheet passes.
calvix::Expected<void, CommandError> check_line_protection(const Engine& engine,
                                                           const nlohmann::json& params,
                                                           bool columns, std::uint32_t first,
                                                           std::uint32_t count, bool insert) {
    auto index = sheet_arg(engine, params);
    if (!index) return std::unexpected(index.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& book = (*doc)->workbook();
    const model::Sheet* sheet = book.find_sheet(*index);
    if (!sheet || !sheet->protection->has_value()) return {};
    const model::SheetProtection& p = **sheet->protection;
    if (insert) {
        if (columns ? p.insert_columns : p.insert_rows) return {};
        return std::unexpected(protected_sheet_error());
    }
    if (!(columns ? p.delete_columns : p.delete_rows))
        return std::unexpected(protected_sheet_error());
    const std::uint32_t limit = columns ? kLastCol : kLastRow;
    // The sum is made in 64 bits, so a very large count is cut to the grid's edge and does not
    // wrap.
    const std::uint32_t last = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t(first) + count - 1, limit));
    const auto locked = [&](std::uint32_t style) {
        return book.styles->get(style).protection.locked;
    };
    // Lines without a record count as style 0; checked once for all of them.
    const model::LineMap& lines = columns ? *sheet->cols : *sheet->rows;
    std::uint64_t recorded = 0;
    for (auto it = lines.lower_bound(first); it != lines.end() && it->first <= last; ++it) {
        ++recorded;
        if (locked(it->second.style.value_or(0))) return std::unexpected(protected_sheet_error());
    }
    // For rows 4 to 8 with three records, two of the five lines have none and take style 0, so a
    // locked style 0 refuses the delete.
    if (recorded < std::uint64_t(last) - first + 1 && locked(0))
        return std::unexpected(protected_sheet_error());
    const RangeRef block =
        columns ? RangeRef{{0, first}, {kLastRow, last}} : RangeRef{{first, 0}, {last, kLastCol}};
    // A stored cell has a style of its own, which can be locked even where its line is not.
    for (const model::StoredCell& c : sheet->cells().range_iter(block)) {
        if (locked(c.cell.style)) return std::unexpected(protected_sheet_error());
    }
    return {};
}

// A clipboard filled from another document is kept. The test for an active document has to come
// first, because the next line looks that document up.
void clear_clipboard_for_active_document(Engine& engine) noexcept {
    const Clipboard* clip = engine_clipboard(engine);
    if (!clip || !engine.has_active_document()) return;
    if (clip->document == engine.documents.at(engine.active_doc).id) drop_engine_clipboard(engine);
}

}  // namespace calvix::engine
