// engine/command_families/data/sort/sort_range.cpp — the sort commands and the edit that
// rewrites a sorted span.
#include "engine/command_families/data/sort/sort_range.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/huge_pages.h"
#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/data_args.h"
#include "engine/command_families/solver/solver_services.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/guards.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/array_blocks.h"
#include "engine/limits.h"
#include "formula/rewrite.h"
#include "model/cells/band.h"
#include "model/geometry.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Turns JSON sort commands into a permutation of rows or columns and applies it to a sheet within
// one commit. Control passes from the command functions through run_sort, which sets the header
// line aside and checks the limits, to sort_edit, which asks span_line_order for the order. The
// inverse of that order is the map shared by comments, links, pictures and drawn objects as they
// follow their cells. The order and the objects' far corners are read before the sheet is changed.
// Cells then move first, attachments and row records next, and drawn objects last, because their
// new sizes depend on the moved row heights.
constexpr auto& kSortId = command_ids::kDataSort;
constexpr char kMergedMessage[] = "To do this, all the merged cells need to be the same size.";
struct Axis {
    bool by_columns = false;
    std::uint32_t start = 0;
    std::uint32_t end = 0;

    std::uint32_t line_of(CellRef c) const { return by_columns ? c.col : c.row; }
    CellRef with_line(CellRef c, std::uint32_t line) const {
        return by_columns ? CellRef{c.row, line} : CellRef{line, c.col};
    }
};

bool multi_cell(const RangeRef& r) {
    return r.start != r.end;
}

// Any merge of more than one cell that touches the span counts, even one lying wholly inside it,
// so the sort never has to move merged areas. A merge of a single cell is ignored.
bool cuts_merge(const model::Sheet& sheet, const RangeRef& span) {
    return std::ranges::any_of(
        *sheet.merges, [&](const RangeRef& m) { return multi_cell(m) && m.intersects(span); });
}

// Removes the entries inside the span and returns them with their old positions. Callers take
// everything out before putting anything back, since writing one entry to its destination could
// overwrite another that has not moved yet.
template <class Map>
std::vector<typename Map::value_type> take_in_span(Map& map, const RangeRef& span) {
    std::vector<typename Map::value_type> out;
    // Keys are in row-major order, so the walk from span.start to span.end also passes cells
    // beside the span: for B2:C4 it meets E3. The contains test leaves those in place.
    for (auto it = map.lower_bound(span.start); it != map.end() && it->first <= span.end;) {
        if (span.contains(it->first)) {
            out.push_back(*it);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

template <class Map>
bool any_in_span(const Map& map, const RangeRef& span) {
    for (auto it = map.lower_bound(span.start); it != map.end() && it->first <= span.end; ++it)
        if (span.contains(it->first)) return true;
    return false;
}

// Row records follow their rows; a destination keeps its own hidden flag.
void move_row_records(model::LineMap& rows, const Axis& axis,
                      std::span<const std::uint32_t> order) {
    const model::LineMap before = rows;
    const auto first = before.lower_bound(axis.start);
    const auto last = before.upper_bound(axis.end);
    if (first == last) return;
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        const std::uint32_t d = axis.start + i;
        const std::uint32_t s = axis.start + order[i];
        if (s == d) continue;
        const auto src = before.find(s);
        const auto dst = before.find(d);
        if (src != before.end()) {
            model::LineInfo info = src->second;
            // A destination without a record counts as visible, so a hidden source row does not
            // carry its hidden state to a new place.
            info.hidden = dst != before.end() && dst->second.hidden;
            rows[d] = info;
        } else if (dst != before.end()) {
            // The source row has no record, hence no size of its own, so the destination gives up
            // its size. The record itself stays, which keeps its hidden flag.
            rows[d].size.reset();
        }
    }
}

// A sort by columns: the span's cells taken out, moved to their new columns
// and written back a band at a time. Answers whether any holds a formula.
template <class DestOf>
bool move_columns_of_span(Transaction& tx, std::size_t sheet_index, model::Sheet& sheet,
                          const RangeRef& span, const DestOf& dest_of) {
    std::vector<std::pair<CellRef, model::Cell>> taken = sheet.take_range(span);
    tx.changed.reserve(tx.changed.size() + 2 * taken.size());
    bool formulas = false;
    for (auto& [pos, cell] : taken) {
        const CellRef to = dest_of(pos);
        // Records the old position; the new one is recorded after the write below. Cells that keep
        // their column are recorded too, since they were also taken out and are written back.
        tx.record(sheet_index, pos.row, pos.col);
        formulas = formulas || cell.has_formula();
        if (to == pos) continue;
        if (cell.has_formula())
            move_cell_formula(cell, std::int64_t{to.row} - pos.row, std::int64_t{to.col} - pos.col);
        pos = to;
    }
    // The cells in row-major order of their destinations, as positions in
    // `taken`, for writing a band at a time.
    std::vector<std::uint32_t> placed(taken.size());
    // Sorting indexes avoids shuffling whole cells. If A1, B1 and C1 go to C1, A1 and B1, placed
    // becomes {1, 2, 0}. Destinations are distinct because the columns are permuted, so ties
    // cannot occur.
    std::iota(placed.begin(), placed.end(), 0u);
    std::ranges::sort(placed, {}, [&](std::uint32_t i) { return taken[i].first; });
    std::vector<std::pair<CellRef, model::Cell>> band_cells;
    // Each pass gathers the run of destinations that share a band number. The row-major sort above
    // puts a band's cells side by side, so each band is written once.
    for (std::size_t from = 0; from < placed.size();) {
        const std::uint32_t band = model::Band::number_of(taken[placed[from]].first.row);
        band_cells.clear();
        std::size_t to = from;
        for (; to < placed.size() && model::Band::number_of(taken[placed[to]].first.row) == band;
             ++to)
            band_cells.push_back(std::move(taken[placed[to]]));
        sheet.write_band(band, band_cells);
        for (const auto& entry : band_cells)
            tx.record(sheet_index, entry.first.row, entry.first.col);
        from = to;
    }
    return formulas;
}

// Applies the sort to the span, whose header line is already removed. The refusals for merges and
// array blocks come before sheet_mut, so a refused sort has changed no cell.
CommandResult sort_edit(Transaction& tx, std::size_t sheet_index, const RangeRef& span,
                        const SortRequest& request) {
    const model::Sheet* old_sheet = tx.workbook.find_sheet(sheet_index);
    if (!old_sheet) return std::unexpected(CommandError::message("no such sheet"));
    const nlohmann::json result = {{"sorted", span.to_a1()}};
    if (cuts_merge(*old_sheet, span)) return std::unexpected(CommandError::message(kMergedMessage));
    if (!array_blocks_meeting(*old_sheet, span).empty())
        return std::unexpected(CommandError::message(kArrayPartMessage));

    const std::vector<std::uint32_t> order =
        span_line_order(tx.workbook, *old_sheet, span, request);
    bool identity = true;
    for (std::uint32_t i = 0; i < order.size() && identity; ++i) identity = order[i] == i;
    // Lines already in order end the edit before the sheet is opened for writing. The caller still
    // receives the sorted range as its result.
    if (identity) {
        tx.nothing_changed = true;
        return result;
    }
    // order gives the old line for each new position, while attachments need the new position of
    // an old line. Order {2, 0, 1} gives inverse {1, 2, 0}: with the span starting at row 5, old
    // row 7 goes to row 5 and old row 5 to row 6.
    std::vector<std::uint32_t> inverse(order.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) inverse[order[i]] = i;
    const Axis axis{request.by_columns, request.by_columns ? span.start.col : span.start.row,
                    request.by_columns ? span.end.col : span.end.row};
    auto dest_of = [&](CellRef c) {
        return axis.with_line(c, axis.start + inverse[axis.line_of(c) - axis.start]);
    };

    // Drawn objects' far corners, measured before anything moves.
    std::vector<FarCorner> image_far, chart_far, shape_far;
    // The far corners are kept by object index, and reanchor below pairs them up by that same
    // index. The three object lists must therefore keep their order and length until then.
    for (const auto& o : *old_sheet->images)
        image_far.push_back(object_far_corner(*old_sheet, o.anchor));
    for (const auto& o : *old_sheet->charts)
        chart_far.push_back(object_far_corner(*old_sheet, o.anchor));
    for (const auto& o : *old_sheet->shapes)
        shape_far.push_back(object_far_corner(*old_sheet, o.anchor));
    // Copied with their old positions while the sheet is still unsorted; dest_of gives their new
    // cells once the cells have moved.
    std::vector<std::pair<CellRef, model::CellPicturePtr>> pictures;
    for (const auto& entry : *old_sheet->cell_pictures)
        if (span.contains(entry.first)) pictures.push_back(entry);

    auto s = tx.sheet_mut(sheet_index);
    if (!s) return std::unexpected(s.error());
    model::Sheet& sheet = **s;
    bool formulas = false;
    if (request.by_columns) {
        formulas = move_columns_of_span(tx, sheet_index, sheet, span, dest_of);
    } else {
        // Each new row is a copy of one old row: the bands are built anew
        // from the old rows, each read once.
        std::vector<std::uint32_t> source(order.size());
        // source holds absolute sheet rows, one per new row: with the span starting at row 5,
        // order {2, 0, 1} becomes {7, 5, 6}.
        for (std::uint32_t i = 0; i < order.size(); ++i) source[i] = axis.start + order[i];
        // Changed cells are recorded in row-major order, where they were and
        // where they went: the recalculation then reads the store in order.
        // The rows are rebuilt in that order, each copy handed over as it
        // is placed (none is left blank: a stored cell is not blank, and a
        // moved formula stays), so the places they went are recorded then.
        tx.changed.reserve(
            tx.changed.size() +
            2 * std::min<std::uint64_t>(sheet.cells().len(),
                                        std::uint64_t{span.end.row - span.start.row + 1} *
                                            (span.end.col - span.start.col + 1)));
        // A million rows make ten million records, new memory each time:
        // in huge pages it costs a few hundred faults instead of 40,000.
        advise_huge_pages(tx.changed.data() + tx.changed.size(),
                          (tx.changed.capacity() - tx.changed.size()) * sizeof(ChangedCell));
        // This pass has to come before gather_rows, which replaces the rows and with them the old
        // positions.
        sheet.cells().for_each_run(span, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i)
                tx.record(sheet_index, run.row(i), run.col(i));
        });
        sheet.gather_rows(
            span.start.row, span.start.col, span.end.col, source,
            [&](model::Cell& cell, std::uint32_t from, std::uint32_t to, std::uint32_t col) {
                tx.record(sheet_index, to, col);
                if (!cell.has_formula()) return;
                // Set for a formula whose row does not move as well, so a span that holds any
                // formula leads to a structural recalculation below.
                formulas = true;
                // The difference is taken in signed 64 bits: a row going from 7 to 5 gives -2,
                // where unsigned arithmetic would wrap to a huge shift. Columns do not change in a
                // sort by rows, hence the 0.
                move_cell_formula(cell, std::int64_t{to} - from, 0);
            });
    }

    // The read-only test comes first, so write() is not called on the comments when the span has
    // none.
    if (any_in_span(*sheet.comments, span)) {
        auto moved = take_in_span(sheet.comments.write(), span);
        for (auto& [pos, comment] : moved)
            sheet.comments.write()[dest_of(pos)] = std::move(comment);
    }
    if (any_in_span(*sheet.hyperlinks, span)) {
        // The links as they were before the sort, copied before take_in_span removes entries,
        // because hyperlink_for_move is given the old positions to work from.
        const model::HyperlinkMap links = *sheet.hyperlinks;
        auto moved = take_in_span(sheet.hyperlinks.write(), span);
        for (auto& [pos, link] : moved) {
            if (!request.by_columns) {
                // Rows move through the shared row move of hyperlinks.
                const std::uint32_t i = inverse[pos.row - axis.start];
                if (auto m = hyperlink_for_move(links, pos.row, pos.col, axis.start, i))
                    sheet.hyperlinks.write()[m->first] = std::move(m->second);
            } else {
                sheet.hyperlinks.write()[dest_of(pos)] = std::move(link);
            }
        }
    }
    if (!pictures.empty()) {
        auto& map = sheet.cell_pictures.write();
        for (auto& [pos, picture] : pictures) map[dest_of(pos)] = std::move(picture);
    }
    // Row records, with their heights, travel with sorted rows. A sort by columns moves no column
    // records, so column widths stay where they are.
    if (!request.by_columns) move_row_records(sheet.rows.write(), axis, order);

    // Runs after the row records have moved, since it measures against the sheet's new row
    // positions. An object anchored outside the span is left alone, which also keeps the lookup in
    // inverse within bounds. write() is called only for an anchor that really changes.
    auto reanchor = [&](auto& objects, const std::vector<FarCorner>& far) {
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const model::Anchor& a = (*objects)[i].anchor;
            if (!span.contains(a.cell)) continue;
            const model::Anchor moved = reanchor_sorted_object(sheet, a, far[i], request.by_columns,
                                                               axis.start, axis.end, inverse);
            if (!(moved == a)) objects.write()[i].anchor = moved;
        }
    };
    reanchor(sheet.images, image_far);
    reanchor(sheet.charts, chart_far);
    reanchor(sheet.shapes, shape_far);
    // Moved formulas read other cells than before: the whole workbook is
    // recalculated. Moved values are changed cells like any others, both
    // where they were and where they went; on a sheet with spills those are
    // looked at one by one, and a whole recalculation costs less.
    tx.structural = formulas || !sheet.spill_ranges->empty();
    return result;
}

// The key column of the two one-key sorts, clamped into the range.
std::uint32_t one_key_column(const Engine& engine, const nlohmann::json& params,
                             const RangeRef& range) {
    // The const operator[] of nlohmann::json is undefined for a missing key, so contains is asked
    // first.
    const nlohmann::json* column =
        params.is_object() && params.contains("column") ? &params["column"] : nullptr;
    std::optional<std::uint32_t> col =
        column ? parse_column_param(*column, range.start.col) : std::nullopt;
    // With no usable column parameter the active cell's column is the key. It may lie outside the
    // range, so the clamp below moves it to the nearest edge: column 9 with a range of columns 2
    // to 5 gives 5.
    if (!col) {
        auto doc = engine.active_document();
        col = doc ? (*doc)->selection.active.col : range.start.col;
    }
    return std::clamp(*col, range.start.col, range.end.col);
}

// Builds a request with a single key and guesses the header from the cells. The remaining options
// keep their defaults: rows are sorted, by value, with case ignored.
CommandResult sort_one_column(Engine& engine, const nlohmann::json& params, bool ascending) {
    auto target = data_target_arg(engine, params, kSortId);
    if (!target) return std::unexpected(target.error());
    const auto [sheet, range] = *target;
    SortRequest request;
    request.sheet = sheet;
    request.range = range;
    request.header = guess_header_row((*engine.active_document())->workbook(), sheet, range);
    SortKey key;
    key.key_index = one_key_column(engine, params, range);
    key.descending = !ascending;
    request.keys.push_back(std::move(key));
    return run_sort(engine, request);
}

// Accepts 0 and 3, but not -1 or 3.0, which is stored as a float. The unsigned test comes first
// because a value above the signed 64-bit maximum would look negative when read as int64.
bool whole_number(const nlohmann::json& v) {
    return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
}

// One element of "keys"; none when it is skipped, an error for a bad row.
calvix::Expected<std::optional<SortKey>, CommandError> read_key(const nlohmann::json& element,
                                                                const RangeRef& range,
                                                                bool by_columns) {
    if (!element.is_object()) return std::nullopt;
    SortKey key;
    const nlohmann::json* row = element.contains("row") ? &element["row"] : nullptr;
    // "row" counts only in a sort by columns and only as a whole number; otherwise the key is
    // looked for under "column". Rows are 1-based in the request, so row 5 gives key_index 4, and
    // 0 is an error because it would wrap below zero.
    if (by_columns && row && whole_number(*row)) {
        const std::uint64_t n = row->get<std::uint64_t>();
        if (n == 0 || n > 0xFFFF'FFFFull)
            return std::unexpected(
                CommandError::invalid(kSortId, "sort key row must be 1 or greater"));
        key.key_index = static_cast<std::uint32_t>(n - 1);
    } else {
        const nlohmann::json none;
        const nlohmann::json& column = element.contains("column") ? element["column"] : none;
        auto index = parse_column_param(column, by_columns ? range.start.row : range.start.col);
        if (!index) return std::nullopt;
        key.key_index = *index;
    }
    // Any order other than exactly "desc", including a missing one, sorts ascending.
    key.descending = param_str(element, "order") == std::optional<std::string_view>("desc");
    if (auto by = element.find("by"); by != element.end() && by->is_string())
        key.by = by->get<std::string>();
    // Items that are not strings are dropped. An empty array still sets custom_list, which differs
    // from having no list at all.
    if (auto list = element.find("customList"); list != element.end() && list->is_array()) {
        std::vector<std::string> items;
        for (const nlohmann::json& item : *list)
            if (item.is_string()) items.push_back(item.get<std::string>());
        key.custom_list = std::move(items);
    }
    return key;
}

}  // namespace

// Shifts the references of a formula by the distance its cell moved. If no tree can be had, the
// formula stays as it was. The new formula is built from the tree alone, so the dynamic and array
// settings are copied over from the old one.
void move_cell_formula(model::Cell& cell, std::int64_t dr, std::int64_t dc) {
    if (!cell.has_formula() || (dr == 0 && dc == 0)) return;
    auto tree = cell.formula->tree();
    if (!tree) return;
    model::Formula moved =
        model::Formula::from_tree(formula::offset_refs(std::move(*tree), dr, dc));
    moved.set_dynamic(cell.formula->dynamic());
    moved.set_array(cell.formula->array());
    cell.formula = model::FormulaPtr::make(std::move(moved));
}

// Finds the cell under an object's bottom right corner and the offset inside that cell. With
// columns 60 wide, an object in column 1 with dx 10 and width 100 ends at 60 + 10 + 100 = 170,
// which is column 2 with far.x 50. Negative sizes count as 0.
FarCorner object_far_corner(const model::Sheet& sheet, const model::Anchor& anchor) {
    const double x = sheet.col_left(anchor.cell.col) + anchor.dx + std::max(0.0f, anchor.width);
    const double y = sheet.row_top(anchor.cell.row) + anchor.dy + std::max(0.0f, anchor.height);
    FarCorner far;
    far.col = model::index_at_offset(x, sheet.default_col_width, *sheet.cols, kMaxCols);
    far.row = model::index_at_offset(y, sheet.default_row_height, *sheet.rows, kMaxRows);
    far.x = x - sheet.col_left(far.col);
    far.y = y - sheet.row_top(far.row);
    return far;
}

// Moves an anchor with its line and, for MoveAndSize, stretches the object to where its far
// corner's line went. The anchor's line must lie within line_start and line_end, as it indexes
// inverse directly. far comes from the sheet before the sort, while sheet must already hold the
// new row heights.
model::Anchor reanchor_sorted_object(const model::Sheet& sheet, const model::Anchor& anchor,
                                     const FarCorner& far, bool by_columns,
                                     std::uint32_t line_start, std::uint32_t line_end,
                                     std::span<const std::uint32_t> inverse) {
    if (anchor.mode == model::AnchorMode::Absolute) return anchor;
    auto moved_line = [&](std::uint32_t line) { return line_start + inverse[line - line_start]; };
    model::Anchor out = anchor;
    std::uint32_t& line = by_columns ? out.cell.col : out.cell.row;
    line = moved_line(line);
    const std::uint32_t far_line = by_columns ? far.col : far.row;
    // If the far corner lies outside the sorted lines, its line did not move, and the object keeps
    // its size.
    if (anchor.mode != model::AnchorMode::MoveAndSize || far_line < line_start ||
        far_line > line_end)
        return out;
    FarCorner moved = far;
    (by_columns ? moved.col : moved.row) = moved_line(far_line);
    // The far line can land before the anchor's line, so sizes stop at 0. With rows 20 high,
    // line_start 1 and inverse {2, 0, 1}, an object from the top of row 1 to 5 into row 3 gets its
    // anchor in row 3 and its corner in row 2: 40 + 5 - 60 = -15, so the height becomes 0.
    out.width = static_cast<float>(std::max(
        0.0, sheet.col_left(moved.col) + moved.x - (sheet.col_left(out.cell.col) + out.dx)));
    out.height = static_cast<float>(
        std::max(0.0, sheet.row_top(moved.row) + moved.y - (sheet.row_top(out.cell.row) + out.dy)));
    return out;
}

// The common path of the sort commands. The checks on the document, sheet, protection and size are
// made here, before a commit is begun.
CommandResult run_sort(Engine& engine, const SortRequest& request) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Sheet* sheet = (*doc)->workbook().find_sheet(request.sheet);
    if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
    if (const auto& p = *sheet->protection; p && !p->sort)
        return std::unexpected(CommandError::protection(protected_sheet_message("Sorting")));
    RangeRef span = request.range;
    // A header is set aside only if another line remains, so a range of one line is kept whole
    // instead of becoming an empty span.
    if (request.header) {
        if (request.by_columns && span.start.col < span.end.col) ++span.start.col;
        if (!request.by_columns && span.start.row < span.end.row) ++span.start.row;
    }
    // The row count is widened first, so the product is computed in 64 bits and cannot wrap below
    // the limit.
    if (std::uint64_t{span.end.row - span.start.row + 1} * (span.end.col - span.start.col + 1) >
        kSortCellsMax)
        return std::unexpected(CommandError::invalid(kSortId, "range too large"));
    return commit(engine,
                  [&](Transaction& tx) { return sort_edit(tx, request.sheet, span, request); });
}

CommandResult sort_ascending(Engine& engine, const nlohmann::json& params) {
    return sort_one_column(engine, params, true);
}

CommandResult sort_descending(Engine& engine, const nlohmann::json& params) {
    return sort_one_column(engine, params, false);
}

// Reads the full sort request. An explicit "header" wins over the guess, and one invalid key row
// fails the whole command instead of being skipped.
CommandResult sort_command(Engine& engine, const nlohmann::json& params) {
    auto target = data_target_arg(engine, params, kSortId);
    if (!target) return std::unexpected(target.error());
    SortRequest request;
    request.sheet = target->first;
    request.range = target->second;
    const model::Workbook& book = (*engine.active_document())->workbook();
    request.header =
        param_bool(params, "header").value_or(guess_header_row(book, request.sheet, request.range));
    request.by_columns =
        param_str(params, "orientation") == std::optional<std::string_view>("columns");
    request.match_case = param_bool(params, "matchCase").value_or(false);
    if (params.is_object() && params.contains("keys") && params["keys"].is_array()) {
        for (const nlohmann::json& element : params["keys"]) {
            auto key = read_key(element, request.range, request.by_columns);
            if (!key) return std::unexpected(key.error());
            if (*key) request.keys.push_back(std::move(**key));
        }
    }
    // Reached when "keys" is missing, empty or holds only elements that read_key skipped. Nothing
    // is sorted: the dialog is requested with the range and header found so far, and the result is
    // a null JSON value.
    if (request.keys.empty()) {
        engine.ui_requests.push_back(UiRequest::open_dialog(
            RequestedDialog::Sort, JsonValue(nlohmann::json{{"range", request.range.to_a1()},
                                                            {"header", request.header}})));
        return nlohmann::json();
    }
    // Counts the keys that were kept, so skipped elements do not use up the limit.
    if (request.keys.size() > kMaxSortKeys)
        return std::unexpected(CommandError::invalid(kSortId, "too many sort levels (64 max)"));
    return run_sort(engine, request);
}

}  // namespace calvix::engine
