// engine/pivot/pivot_cache.cpp — source resolution and the one read of a
// pivot source into its cache.
#include "engine/pivot/pivot_cache.h"

#include <unordered_map>
#include <unordered_set>

#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "engine/helpers/sheet_regions.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/number_format.h"

namespace calvix::engine {

namespace {

constexpr std::string_view kInvalidReference = "The reference isn't valid.";

std::unexpected<std::string> fail(std::string_view text) {
    return std::unexpected(std::string(text));
}

bool has_date_section(std::string_view code) {
    const numfmt::NumberFormatPtr format = numfmt::compile_number_format_cached(code);
    for (const numfmt::FormatSection& section : format->sections)
        if (section.kind == numfmt::SectionKind::DateTime) return true;
    return false;
}

// The numbered texts of every field, numbered a batch of records at a time
// while the records are read: one read of the records for all fields (a
// read per field went over a million records once for each), and a batch's
// texts are numbered while the storage their cells just copied is still in
// cache (numbered after the whole read, each text of an identifier column
// was fetched from memory again). The numbering is a pass of its own, out of
// line: done cell by cell inside the read, it left the compiler inlining
// less of the values' own code into that loop. Every field is numbered, as
// which hold something other than numbers is known only at the end; a
// field of numbers costs a check a cell.
class FieldNumbering {
  public:
    // Batches of this many records fit in cache with their texts' storage.
    static constexpr std::size_t kBatch = 2048;

    // `expected_records` bounds the records to come; a field of more than
    // `most_texts` distinct texts is left unnumbered.
    FieldNumbering(std::size_t width, std::size_t expected_records, std::size_t most_texts)
        : numberings_(width, PivotTextNumbering(most_texts)),
          expected_(expected_records),
          batch_cells_(kBatch * width) {}

    // Numbers the records read since the last call when a batch of them
    // (`all`: any) is waiting. Counted in cells: a check a row. The fields
    // without `other` values so far hold no text in them: counted, not read.
    void number_read(const PivotCache& cache, const std::vector<std::uint8_t>& other, bool all) {
        const std::size_t waiting = cache.cells.size() - done_ * numberings_.size();
        if (waiting >= (all ? 1 : batch_cells_)) number_up_to(cache, other);
    }
    // The numbers of the fields holding something other than numbers
    // (`other`), empty for the rest.
    std::vector<PivotTextNumbers> finish(const std::vector<std::uint8_t>& other) {
        std::vector<PivotTextNumbers> out(numberings_.size());
        for (std::size_t i = 0; i < numberings_.size(); ++i)
            if (other[i]) out[i] = numberings_[i].finish();
        return out;
    }

  private:
    [[gnu::noinline]] void number_up_to(const PivotCache& cache,
                                        const std::vector<std::uint8_t>& other) {
        const std::size_t records = cache.record_count();
        fields_.clear();
        for (std::size_t i = 0; i < numberings_.size(); ++i) {
            if (!other[i])
                numberings_[i].add_no_texts(records - done_);
            else if (!numberings_[i].given_up())
                fields_.push_back(i);
        }
        for (std::size_t r = done_; r < records; ++r) {
            const std::span<const Value> record = cache.record(r);
            for (const std::size_t i : fields_) numberings_[i].add(record[i], expected_);
        }
        done_ = records;
    }

    std::vector<PivotTextNumbering> numberings_;
    std::size_t expected_ = 0;
    std::size_t batch_cells_ = 0;
    std::size_t done_ = 0;             // records numbered
    std::vector<std::size_t> fields_;  // those a batch reads
};

// An array's top-left element (Empty for an empty array), any other value
// itself.
const Value& first_element(const Value& value) {
    static const Value kEmpty;
    if (value.kind() != ValueKind::Array) return value;
    const Array& array = value.as_array();
    return array.data.empty() ? kEmpty : array.data.front();
}

}  // namespace

std::optional<std::size_t> PivotCache::field_index(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (eq_ignore_ascii_case(names[i], name)) return i;
    return std::nullopt;
}

calvix::Expected<PivotSourceRange, std::string> resolve_pivot_source(
    const model::Workbook& workbook, std::string_view text, std::size_t default_sheet,
    unsigned depth) {
    text = trim_white_space(text);
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    text = trim_white_space(text);
    if (depth > 4 || text.empty()) return fail(kInvalidReference);

    if (const std::optional<model::TableLocation> at = workbook.find_table(text)) {
        const model::Table& table = (*workbook.sheet(at->sheet).tables)[at->table];
        if (!table.header_row)
            return fail("The table needs a header row to be used as a PivotTable source.");
        const RangeRef& r = table.range;
        const std::uint32_t top = std::min(r.start.row, r.end.row);
        std::uint32_t bottom = std::max(r.start.row, r.end.row);
        if (table.totals_row && bottom > 0) bottom = std::max(top, bottom - 1);
        RangeRef out{{top, std::min(r.start.col, r.end.col)},
                     {bottom, std::max(r.start.col, r.end.col)}};
        return PivotSourceRange{at->sheet, out};
    }

    std::optional<std::string> sheet_part;
    std::string_view range_text = text;
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        sheet_part = unquote_sheet_name(text.substr(0, bang));
        range_text = text.substr(bang + 1);
    }
    if (const std::optional<RangeRef> range = parse_range_ref(range_text)) {
        std::size_t sheet = default_sheet;
        if (sheet_part) {
            const std::optional<std::size_t> found = workbook.sheet_index(*sheet_part);
            if (!found) return fail(kInvalidReference);
            sheet = *found;
        } else if (sheet >= workbook.sheets.size()) {
            return fail(kInvalidReference);
        }
        if (!whole_lines(*range)) return PivotSourceRange{sheet, *range};
        const std::optional<RangeRef> used = workbook.sheet(sheet).used_range();
        if (!used || !used->intersects(*range)) return fail(kInvalidReference);
        RangeRef cut{
            {std::max(used->start.row, range->start.row),
             std::max(used->start.col, range->start.col)},
            {std::min(used->end.row, range->end.row), std::min(used->end.col, range->end.col)}};
        return PivotSourceRange{sheet, cut};
    }
    if (!sheet_part) {
        if (const model::DefinedName* name = workbook.find_name(text, default_sheet))
            return resolve_pivot_source(workbook, name->formula, default_sheet, depth + 1);
    }
    return fail(kInvalidReference);
}

calvix::Expected<PivotCache, std::string> build_pivot_cache(const model::Workbook& workbook,
                                                            std::string_view source,
                                                            std::size_t default_sheet,
                                                            std::size_t most_numbered_texts) {
    auto resolved = resolve_pivot_source(workbook, source, default_sheet);
    if (!resolved) return std::unexpected(std::move(resolved.error()));
    const auto [sheet_index, range] = *resolved;
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet) return fail(kInvalidReference);
    const std::uint32_t r1 = range.start.row, r2 = range.end.row;
    const std::uint32_t c1 = range.start.col, c2 = range.end.col;
    const std::uint64_t cells = (std::uint64_t{r2} - r1 + 1) * (std::uint64_t{c2} - c1 + 1);
    if (cells > kMaxPivotSourceCells)
        return fail("The source range is too large for a PivotTable.");

    PivotCache cache;
    cache.sheet = sheet_index;
    cache.range = range;
    const std::size_t width = std::size_t{c2} - c1 + 1;
    cache.names.reserve(width);
    std::unordered_map<std::string, unsigned> next_number;
    std::unordered_set<std::string> given;
    for (std::uint32_t c = c1; c <= c2; ++c) {
        const std::string shown = cell_view_text(workbook, *sheet, r1, c);
        const std::string header(trim_white_space(shown));
        if (header.empty())
            return fail(
                "The PivotTable field name is not valid. To create a PivotTable, you must use "
                "data that is organized as a list with labeled columns.");
        const std::string folded = ascii_lowercase(header);
        auto [slot, fresh] = next_number.try_emplace(folded, 2u);
        unsigned number = slot->second;
        std::string candidate = header;
        while (given.contains(ascii_lowercase(candidate)))
            candidate = header + std::to_string(number++);
        slot->second = number;
        given.insert(ascii_lowercase(candidate));
        cache.names.push_back(std::move(candidate));
    }

    for (std::uint32_t c = c1; c <= c2; ++c) {
        if (r1 < r2) {
            const std::uint32_t style = sheet->style_at(r1 + 1, c);
            cache.number_formats.emplace_back(workbook.styles->get(style).num_fmt.view());
        } else {
            cache.number_formats.emplace_back("General");
        }
    }

    std::vector<std::uint8_t> seen(width, 0), other(width, 0);
    // The cells of the records never move while they are read (room for
    // every row is reserved first): the numbering keeps their texts' addresses.
    FieldNumbering numbering(width, r1 < r2 ? r2 - r1 : 0, most_numbered_texts);
    // The record being read is the last `width` cells, from `start`; values
    // go straight into it, and a row of nothing but empty cells is taken
    // back at its end.
    std::size_t start = 0;
    bool any = false;
    const auto begin_row = [&] {
        start = cache.cells.size();
        cache.cells.append_empty(width);
        any = false;
    };
    // `stored`: a value of the sheet's store, which the cells view; any
    // other is kept by them.
    const auto put = [&](std::size_t i, auto&& value, bool stored) {
        if (value.is_empty()) return;
        any = true;
        seen[i] = 1;
        if (value.kind() != ValueKind::Number) other[i] = 1;
        if (stored)
            cache.cells.view(start + i, value);
        else
            cache.cells.keep(start + i, Value(value));
    };
    const auto end_row = [&] {
        if (!any) cache.cells.truncate(start);
        numbering.number_read(cache, other, false);
    };
    if (r1 < r2) {
        cache.cells.reserve(static_cast<std::size_t>(r2 - r1) * width);
        if (!sheet->has_spilled_values()) {
            cache.cells.hold_store(sheet->cells());
            // No spilled values: the stored cells, walked row by row, are all
            // there is to read, a run of cells side by side at a time.
            const RangeRef data{{r1 + 1, c1}, {r2, c2}};
            std::uint32_t at_row = r1 + 1;
            bool pending = false;
            sheet->cells().for_each_run(data, [&](const model::CellRun& run) {
                for (std::uint32_t i = 0; i < run.size(); ++i) {
                    if (const std::uint32_t r = run.row(i); r != at_row || !pending) {
                        if (pending) end_row();
                        begin_row();
                        at_row = r;
                        pending = true;
                    }
                    put(run.col(i) - c1, first_element(run.cell(i).value), true);
                }
            });
            if (pending) end_row();
        } else {
            for (std::uint32_t r = r1 + 1; r <= r2; ++r) {
                begin_row();
                for (std::size_t i = 0; i < width; ++i) {
                    const Value value = sheet->value_at(r, c1 + static_cast<std::uint32_t>(i));
                    put(i, first_element(value), false);
                }
                end_row();
            }
        }
    }
    numbering.number_read(cache, other, true);
    cache.texts = numbering.finish(other);
    cache.numeric.resize(width);
    cache.dates.resize(width);
    for (std::size_t i = 0; i < width; ++i) {
        cache.numeric[i] = seen[i] && !other[i];
        cache.dates[i] = cache.numeric[i] && has_date_section(cache.number_formats[i]);
    }
    return cache;
}

std::string pivot_source_text(std::string_view sheet_name, const RangeRef& range) {
    auto corner = [](CellRef cell) {
        return "$" + column_letters(cell.col) + "$" + std::to_string(cell.row + 1);
    };
    return quote_sheet_name(sheet_name) + "!" + corner(range.start) + ":" + corner(range.end);
}

}  // namespace calvix::engine
