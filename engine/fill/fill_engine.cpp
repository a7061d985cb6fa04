// engine/fill/fill_engine.cpp — the fill engine: lines, their patterns and
// the cells written along them.
#include "engine/fill/fill_engine.h"

#include <cmath>

#include "core/date_serial.h"
#include "engine/fill/series_pattern.h"
#include "formula/rewrite.h"
#include "model/objects/chart.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"

namespace calvix::engine {

namespace {

using Pattern = SeriesPattern;

std::string_view format_code(const model::Workbook& workbook, std::uint32_t style) {
    return workbook.styles->get(style).num_fmt.view();
}

bool is_date_code(std::string_view code) {
    return numfmt::compile_number_format_cached(code)->category() == numfmt::kCategoryDate;
}

bool plain_number(const std::optional<model::Cell>& cell) {
    return cell && !cell->has_formula() && cell->value.is_number();
}

// Weekdays (Monday to Friday) after day `lo` up to day `hi`, or none when a
// day on the way is no date.
std::optional<std::int64_t> weekdays_between(double lo, double hi, bool date1904) {
    const auto span = static_cast<std::int64_t>(hi - lo);
    std::int64_t count = (span / 7) * 5;
    for (double d = lo + static_cast<double>((span / 7) * 7) + 1; d <= hi; d += 1) {
        auto parts = serial_to_datetime(date1904, d);
        if (!parts) return std::nullopt;
        if (parts->weekday != 0 && parts->weekday != 6) ++count;
    }
    return count;
}

// The pattern of the date-unit modes, or none when the line does not hold
// dates (the line is then treated as in Series mode).
std::optional<Pattern> date_unit_pattern(std::span<const std::optional<model::Cell>> cells,
                                         FillMode mode, model::DateSystem system,
                                         std::string_view first_code) {
    if (!is_date_code(first_code)) return std::nullopt;
    for (const auto& cell : cells)
        if (!plain_number(cell)) return std::nullopt;
    const bool d1904 = model::is_1904(system);
    const double x1 = cells.front()->value.as_number();
    const double xk = cells.back()->value.as_number();
    auto p1 = serial_to_datetime(d1904, x1);
    if (!p1) return std::nullopt;
    const bool one = cells.size() == 1;
    const double x2 = one ? x1 : cells[1]->value.as_number();
    auto p2 = serial_to_datetime(d1904, x2);
    if (!p2) return std::nullopt;
    switch (mode) {
        case FillMode::Days: {
            double step = std::floor(x2) - std::floor(x1);
            if (one || step == 0) step = 1;
            return Pattern{Pattern::Linear{xk, x1, step}};
        }
        case FillMode::Weekdays: {
            std::int64_t step = 1;
            if (!one) {
                auto w = weekdays_between(std::floor(std::min(x1, x2)),
                                          std::floor(std::max(x1, x2)), d1904);
                if (!w) return std::nullopt;
                step = *w == 0 ? 1 : (x2 >= x1 ? *w : -*w);
            }
            return Pattern{Pattern::WeekdayStep{xk, x1, step, system}};
        }
        case FillMode::Months: {
            std::int64_t step = (12 * std::int64_t{p2->year} + p2->month) -
                                (12 * std::int64_t{p1->year} + p1->month);
            if (one || step == 0) step = 1;
            return Pattern{Pattern::MonthStep{xk, x1, step, system}};
        }
        default: {
            std::int64_t step = 12 * (std::int64_t{p2->year} - p1->year);
            if (one || step == 0) step = 12;
            return Pattern{Pattern::MonthStep{xk, x1, step, system}};
        }
    }
}

bool counts_up_alone(std::span<const std::optional<model::Cell>> cells, const Pattern& p) {
    return cells.size() == 1 && plain_number(cells.front()) &&
           std::holds_alternative<Pattern::NoSeries>(p.kind);
}

// One source line: its cells in ascending position order and the pictures
// placed in them.
struct SourceLine {
    std::vector<CellRef> positions;
    std::vector<std::optional<model::Cell>> cells;
    std::vector<model::CellPicturePtr> pictures;
};

struct LinePatterns {
    Pattern line;
    // One per source cell when the line as a whole is no series.
    std::vector<Pattern> per_cell;
};

LinePatterns line_patterns(const model::Workbook& workbook, const SourceLine& src, FillMode mode) {
    LinePatterns out;
    if (mode == FillMode::Copy || mode == FillMode::Formats) return out;
    const auto& custom = workbook.custom_lists.get();
    const std::uint32_t first_style = src.cells.front() ? src.cells.front()->style : 0;
    const std::string_view first_code = format_code(workbook, first_style);
    std::optional<Pattern> date_unit;
    if (is_date_unit_mode(mode))
        date_unit = date_unit_pattern(src.cells, mode, workbook.date_system, first_code);
    if (date_unit) {
        out.line = std::move(*date_unit);
    } else {
        out.line = detect_series(src.cells, custom, workbook.date_system, first_code);
        if (mode == FillMode::Alternate) {
            out.line = counts_up_alone(src.cells, out.line)
                           ? Pattern{Pattern::Linear{src.cells[0]->value.as_number(),
                                                     src.cells[0]->value.as_number(), 1}}
                           : Pattern{};
        } else if (mode == FillMode::Extend && counts_up_alone(src.cells, out.line)) {
            const double v = src.cells[0]->value.as_number();
            out.line = Pattern{Pattern::Linear{v, v, 1}};
        }
    }
    const bool per_cell_modes = mode == FillMode::Series || mode == FillMode::Values ||
                                mode == FillMode::Extend || is_date_unit_mode(mode);
    if (per_cell_modes && std::holds_alternative<Pattern::NoSeries>(out.line.kind) &&
        src.cells.size() >= 2) {
        out.per_cell.reserve(src.cells.size());
        for (const auto& cell : src.cells) {
            const std::uint32_t style = cell ? cell->style : 0;
            out.per_cell.push_back(detect_series(std::span(&cell, 1), custom, workbook.date_system,
                                                 format_code(workbook, style)));
        }
    }
    return out;
}

// The cell a target position receives from source cell j (k: the target's
// index in fill order); a Formats fill writes only the style instead.
model::Cell target_cell(const SourceLine& src, const LinePatterns& patterns, FillMode mode,
                        const model::Sheet& sheet, std::size_t j, std::uint64_t k, bool forward,
                        CellRef at) {
    model::Cell out = src.cells[j] ? *src.cells[j] : model::Cell{};
    if (mode == FillMode::Values) {
        model::CellPtr stored = sheet.cells().get(at.row, at.col);
        out.style = stored ? stored->style : 0;
    }
    if (out.has_formula()) {
        if (auto tree = out.formula->tree()) {
            const CellRef from = src.positions[j];
            auto moved = formula::offset_refs(std::move(*tree),
                                              std::int64_t{at.row} - std::int64_t{from.row},
                                              std::int64_t{at.col} - std::int64_t{from.col});
            out.formula = model::FormulaPtr::make(model::Formula::from_tree(std::move(moved)));
            out.value = Value();
        }
        return out;
    }
    const std::uint64_t n = src.cells.size();
    std::optional<Value> v;
    if (!patterns.per_cell.empty())
        v = series_value(patterns.per_cell[j], static_cast<std::int64_t>(k / n + 1), forward);
    else
        v = series_value(patterns.line, static_cast<std::int64_t>(k + 1), forward);
    if (v) out.value = std::move(*v);
    return out;
}

}  // namespace

calvix::Expected<void, std::string> fill_engine(model::Workbook& workbook,
                                                std::vector<calc::CellKey>& changed,
                                                std::size_t sheet_index, const RangeRef& source,
                                                const RangeRef& target, FillMode mode) {
    if (sheet_index >= workbook.sheets.size()) return {};
    const std::uint32_t src_rows = source.end.row - source.start.row + 1;
    const std::uint32_t src_cols = source.end.col - source.start.col + 1;
    const std::uint32_t tgt_rows = target.end.row - target.start.row + 1;
    const std::uint32_t tgt_cols = target.end.col - target.start.col + 1;
    bool vertical = true;
    if (src_rows == tgt_rows) {
        if (src_cols == tgt_cols) return {};
        vertical = false;
    }
    // Coordinates along the fill axis.
    const std::uint32_t s0 = vertical ? source.start.row : source.start.col;
    const std::uint32_t s1 = vertical ? source.end.row : source.end.col;
    const std::uint32_t t0 = vertical ? target.start.row : target.start.col;
    const std::uint32_t t1 = vertical ? target.end.row : target.end.col;
    const bool forward = t1 > s1 || t0 == s0;
    const std::uint64_t length = forward ? (t1 > s1 ? t1 - s1 : 0) : (s0 > t0 ? s0 - t0 : 0);
    const std::uint64_t breadth = vertical ? src_cols : src_rows;
    if (length * breadth > kFillCellsMax) return std::unexpected("The fill is too large.");
    if (length == 0) return {};

    // Nothing can fail from here on; a line's targets never overlap another
    // line's source. Targets are written in row-major order, the store's
    // own, so each write lands after what its rows already hold instead of
    // in the middle of them: right and left, a line is a row and is written
    // as soon as it is worked out; down and up, a line is a column, so every
    // column's source is read first (at most 16,384 of them) and the rows
    // are written one after the other.
    model::Sheet& sheet = workbook.sheet_mut(sheet_index);
    const std::uint32_t first_line = vertical ? source.start.col : source.start.row;
    const std::uint32_t n = s1 - s0 + 1;
    changed.reserve(changed.size() + length * breadth);
    const auto target_at = [&](std::uint32_t line, std::uint64_t k) {
        const auto along = static_cast<std::uint32_t>(forward ? s1 + 1 + k : s0 - 1 - k);
        return vertical ? CellRef{along, first_line + line} : CellRef{first_line + line, along};
    };
    const auto read_line = [&](std::uint32_t line, SourceLine& src) {
        src.positions.clear();
        src.cells.clear();
        src.pictures.clear();
        for (std::uint32_t i = 0; i < n; ++i) {
            const CellRef pos =
                vertical ? CellRef{s0 + i, first_line + line} : CellRef{first_line + line, s0 + i};
            src.positions.push_back(pos);
            model::CellPtr cell = sheet.cells().get(pos.row, pos.col);
            src.cells.push_back(cell ? std::optional<model::Cell>(*cell) : std::nullopt);
            const auto pic = sheet.cell_pictures->find(pos);
            src.pictures.push_back(pic != sheet.cell_pictures->end() ? pic->second
                                                                     : model::CellPicturePtr());
        }
    };
    const auto write = [&](const SourceLine& src, const LinePatterns& patterns, std::uint32_t line,
                           std::uint64_t k) {
        const std::size_t j = forward ? k % n : n - 1 - (k % n);
        const CellRef pos = target_at(line, k);
        // Targets lie on the grid by construction, so no write is refused.
        if (mode == FillMode::Formats) {
            // Only the style changes: value, formula and picture stay.
            (void)sheet.set_cell_style(pos.row, pos.col, src.cells[j] ? src.cells[j]->style : 0);
        } else {
            model::Cell cell = target_cell(src, patterns, mode, sheet, j, k, forward, pos);
            (void)sheet.set_cell(pos.row, pos.col, std::move(cell));
            if (src.pictures[j] && sheet.cells().get(pos.row, pos.col))
                sheet.cell_pictures.write().insert_or_assign(pos, src.pictures[j]);
        }
    };
    if (vertical) {
        std::vector<SourceLine> sources(breadth);
        std::vector<LinePatterns> patterns;
        patterns.reserve(breadth);
        for (std::uint32_t line = 0; line < breadth; ++line) {
            read_line(line, sources[line]);
            patterns.push_back(line_patterns(workbook, sources[line], mode));
        }
        for (std::uint64_t r = 0; r < length; ++r) {
            const std::uint64_t k = forward ? r : length - 1 - r;
            for (std::uint32_t line = 0; line < breadth; ++line)
                write(sources[line], patterns[line], line, k);
        }
    } else {
        SourceLine src;
        for (std::uint32_t line = 0; line < breadth; ++line) {
            read_line(line, src);
            const LinePatterns patterns = line_patterns(workbook, src, mode);
            for (std::uint64_t c = 0; c < length; ++c)
                write(src, patterns, line, forward ? c : length - 1 - c);
        }
    }
    // The targets are reported in fill order: line by line, each from its
    // source outward.
    for (std::uint32_t line = 0; line < breadth; ++line)
        for (std::uint64_t k = 0; k < length; ++k) {
            const CellRef pos = target_at(line, k);
            changed.push_back({sheet_index, pos.row, pos.col});
        }
    return {};
}

bool cell_is_date(const model::Workbook& workbook, std::size_t sheet, CellRef cell) {
    const model::Sheet* s = workbook.find_sheet(sheet);
    if (!s) return false;
    model::CellPtr stored = s->cells().get(cell.row, cell.col);
    if (!stored || stored->has_formula() || !stored->value.is_number()) return false;
    return is_date_code(format_code(workbook, stored->style));
}

}  // namespace calvix::engine
