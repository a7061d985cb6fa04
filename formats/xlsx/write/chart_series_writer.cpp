// formats/xlsx/write/chart_series_writer.cpp — series elements and their data sources.
#include "formats/xlsx/write/chart_series_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/sheet_name.h"
#include "core/unicode.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/drawing/drawing_elements.h"
#include "formats/xlsx/legacy_formats.h"
#include "formats/xlsx/write/drawing_part_writer.h"
#include "formats/xlsx/write/file_formula.h"
#include "formula/parser.h"
#include "model/sheet_values.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

// Order matters: write_trendline indexes this table with the numeric value of the trendline's
// dash, so the names must stay in step with the enumerators of that type.
constexpr std::array<std::string_view, 11> kDashNames = {
    "solid",        "dot",     "dash",   "lgDash",     "dashDot",      "lgDashDot",
    "lgDashDotDot", "sysDash", "sysDot", "sysDashDot", "sysDashDotDot"};
// Indexed by the numeric value of the trendline's kind; reordering either side would silently
// write another trendline type.
constexpr std::array<std::string_view, 6> kTrendlineTypes = {"linear", "exp",   "log",
                                                             "poly",   "power", "movingAvg"};

// Both corners are inclusive, so A1:B3 gives 3 * 2 = 6. The operands are widened to 64 bits first
// because the cells of a full sheet do not fit in 32. The corners must be ordered, or the unsigned
// subtraction wraps.
std::uint64_t cell_count(const RangeRef& r) {
    return (std::uint64_t{r.end.row} - r.start.row + 1) *
           (std::uint64_t{r.end.col} - r.start.col + 1);
}

// Appends `text` as it is, so callers pass either a formatted number or text they have already
// escaped. `index` is the position in the source, not the count of points written so far.
void push_pt(std::string& out, std::size_t index, std::string_view text) {
    out += "<c:pt idx=\"";
    push_decimal(out, index);
    out += "\"><c:v>";
    out += text;
    out += "</c:v></c:pt>";
}

// `n` counts every position of the source, including those that get no c:pt; the missing idx
// values then read as blank points.
void push_count(std::string& out, std::size_t n) {
    out += "<c:ptCount val=\"";
    push_decimal(out, n);
    out += "\"/>";
}

void push_open(std::string& out, std::string_view element) {
    out += "<c:";
    out += element;
    out += '>';
}

void push_close(std::string& out, std::string_view element) {
    out += "</c:";
    out += element;
    out += '>';
}

// Items of a text array constant: commas and semicolons outside double
// quotes separate them; a quoted item is taken as built, others trimmed.
std::vector<std::string> text_array_items(std::string_view text) {
    // Example: "a,b", c ;"d""e" gives the three items a,b then c then d"e.
    std::vector<std::string> out;
    std::string item;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (!quoted) {
                // Only blank text before the opening quote is dropped. Anything else stays, so
                // x"y" becomes the single item xy, and from here on the item is no longer trimmed.
                if (trim_white_space(item).empty()) item.clear();
                quoted = true;
            }
            // The quoted section: "" stands for one quote, " closes.
            std::size_t j = i + 1;
            // Separators inside the quotes are copied like other characters. Without a closing
            // quote the loop runs to the end of the text, so the rest of it all becomes part of
            // this item.
            for (; j < text.size(); ++j) {
                if (text[j] != '"') {
                    item += text[j];
                } else if (j + 1 < text.size() && text[j + 1] == '"') {
                    item += '"';
                    ++j;
                } else {
                    break;
                }
            }
            // Leaves `i` on the closing quote; the increment of the outer loop then steps past it.
            // The white space loop below likewise stops one character short for the same reason.
            i = j;
            // After the closing quote, white space is skipped.
            while (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t' ||
                                           text[i + 1] == '\n' || text[i + 1] == '\r'))
                ++i;
            continue;
        }
        if (c == ',' || c == ';') {
            out.push_back(quoted ? std::move(item) : std::string(trim_white_space(item)));
            // A moved-from string has unspecified content, so it is cleared before the next item
            // is built in it.
            item.clear();
            quoted = false;
            continue;
        }
        item += c;
    }
    // The last item has no separator after it. N separators therefore give N + 1 items, and an
    // empty text gives one empty item.
    out.push_back(quoted ? std::move(item) : std::string(trim_white_space(item)));
    return out;
}

// Returns the c:f text rather than appending it. Escaping comes last, since a sheet name may
// contain characters such as & that XML reserves.
std::string push_escaped_ref(std::string_view text, const model::Workbook& workbook,
                             std::size_t sheet) {
    return escape_xml_text(chart_ref_for_file(workbook, sheet, text));
}

bool is_scatter_like(PlotType type) {
    return type == PlotType::Scatter || type == PlotType::Bubble;
}

// Writes c:cat as a multi-level source when the text is a bounded range with two or more levels,
// and otherwise hands the untouched text to write_str_source, which also covers names and array
// constants.
void write_categories(std::string& out, const model::Series& series, std::string_view text,
                      const model::Workbook& workbook, std::size_t sheet) {
    const std::string_view trimmed = trim_white_space(text);
    const auto cats = resolve_chart_ref(workbook, sheet, trimmed);
    const model::Sheet* cat_sheet = cats ? workbook.find_sheet(cats->sheet) : nullptr;
    if (cats && cat_sheet) {
        const RangeRef& r = cats->range;
        // Whole rows and columns never take the multi-level branch: its point count would run to
        // the edge of the sheet, whereas the plain source cuts them to the used range.
        const bool whole_rows = r.start.col == 0 && r.end.col == kLastCol;
        const bool whole_cols = r.start.row == 0 && r.end.row == kLastRow;
        const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row + 1;
        const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col + 1;
        // Fallback for values that do not resolve to a range: a category block at least as tall as
        // it is wide is read with one level per column.
        bool across_columns = rows >= cols;
        // The direction of the values decides when it is known. Categories A2:B4 with values C2:C4
        // run down the rows, giving 2 levels of 3 points; categories A1:D2 with values A3:D3 give
        // 2 levels of 4 points.
        if (const auto values = resolve_chart_ref(workbook, sheet, series.values)) {
            const RangeRef& v = values->range;
            across_columns =
                std::uint64_t{v.end.row} - v.start.row >= std::uint64_t{v.end.col} - v.start.col;
        }
        const std::uint64_t levels = across_columns ? cols : rows;
        const std::uint64_t points = across_columns ? rows : cols;
        // The size check comes before category_levels, which reads the cells and reserves a string
        // for each point of a level.
        if (!whole_rows && !whole_cols && levels >= 2 && cell_count(r) <= kMaxChartRefCells) {
            const auto texts =
                category_levels(r, *cat_sheet, across_columns, static_cast<std::size_t>(levels),
                                static_cast<std::size_t>(points));
            out += "<c:cat><c:multiLvlStrRef><c:f>";
            // The text is already known to be a reference here, so it goes straight to
            // formula_for_file without the name handling of chart_ref_for_file.
            out += escape_xml_text(formula_for_file(trimmed, FormulaNames{&workbook, sheet}));
            out += "</c:f><c:multiLvlStrCache>";
            // The count is the points of one level, not the cells of the block; all levels share
            // it.
            push_count(out, static_cast<std::size_t>(points));
            for (const auto& level : texts) {
                out += "<c:lvl>";
                for (std::size_t i = 0; i < level.size(); ++i) {
                    // `i` advances over empty cells too, so a label keeps its position when the
                    // ones before it are blank.
                    if (!level[i].empty()) push_pt(out, i, escape_xml_text(level[i]));
                }
                out += "</c:lvl>";
            }
            out += "</c:multiLvlStrCache></c:multiLvlStrRef></c:cat>";
            return;
        }
    }
    out += write_str_source("cat", text, workbook, sheet);
}

// The child elements form a fixed sequence in the chart schema: name, spPr, trendlineType, order
// or period, forward, backward, intercept, dispRSqr, dispEq, trendlineLbl. Keep new ones in that
// order.
void write_trendline(std::string& out, const model::Trendline& t, const model::Workbook& workbook) {
    out += "<c:trendline>";
    if (t.name) {
        out += "<c:name>";
        out += escape_xml_text(*t.name);
        out += "</c:name>";
    }
    const std::string color = chart_color_text(t.color, workbook);
    // With no colour, width or dash the whole spPr is left out, which leaves the line's look to
    // the application.
    if (!color.empty() || t.width || t.dash) {
        out += "<c:spPr><a:ln";
        // A width that is not finite loses only its attribute; the a:ln element and its other
        // settings are still written.
        if (t.width && std::isfinite(*t.width)) {
            // Points to EMU at 12700 per point: 1.5 becomes 19050. The upper bound equals 1584
            // points. Clamping has to precede the cast below, because converting a negative or too
            // large double to an unsigned integer is undefined.
            const double emu =
                std::clamp(std::round(static_cast<double>(*t.width) * 12700.0), 0.0, 20116800.0);
            out += " w=\"";
            push_decimal(out, static_cast<std::uint64_t>(emu));
            out += '"';
        }
        out += " cap=\"rnd\">";
        if (!color.empty()) {
            out += "<a:solidFill>";
            out += color;
            out += "</a:solidFill>";
        }
        if (t.dash) {
            out += "<a:prstDash val=\"";
            out += kDashNames[static_cast<std::size_t>(*t.dash)];
            out += "\"/>";
        }
        out += "</a:ln></c:spPr>";
    }
    out += "<c:trendlineType val=\"";
    out += kTrendlineTypes[static_cast<std::size_t>(t.kind.kind())];
    out += "\"/>";
    using TK = model::TrendlineKind;
    if (const auto* poly = std::get_if<TK::Polynomial>(&t.kind.data)) {
        out += "<c:order val=\"";
        // Orders outside 2 to 6 are moved to the nearest bound: 1 is written as 2, and 9 as 6.
        push_decimal(out, std::clamp<unsigned>(poly->order, 2, 6));
        out += "\"/>";
    } else if (const auto* avg = std::get_if<TK::MovingAverage>(&t.kind.data)) {
        out += "<c:period val=\"";
        // Held to 2 to 255 in the same way, so a period of 0 or 1 is written as 2.
        push_decimal(out, std::clamp<std::uint32_t>(avg->period, 2, 255));
        out += "\"/>";
    }
    for (const auto& [name, value] :
         {std::pair<std::string_view, double>{"forward", t.forward},
          std::pair<std::string_view, double>{"backward", t.backward}}) {
        // Written as !(value > 0) so that NaN is skipped along with zero and negative lengths; the
        // second test drops infinity.
        if (!(value > 0) || !std::isfinite(value)) continue;
        out += "<c:";
        out += name;
        out += " val=\"";
        out += format_xml_number(value);
        out += "\"/>";
    }
    // Unlike the forecast lengths above, zero is written here: it forces the trendline through the
    // origin, while no intercept leaves it free.
    if (t.intercept && std::isfinite(*t.intercept)) {
        out += "<c:intercept val=\"";
        out += format_xml_number(*t.intercept);
        out += "\"/>";
    }
    out += "<c:dispRSqr val=\"";
    out += t.display_r_squared ? '1' : '0';
    out += "\"/><c:dispEq val=\"";
    out += t.display_equation ? '1' : '0';
    out += "\"/>";
    // The label holds the equation and R-squared text, so it is written only if at least one of
    // them is shown.
    if (t.display_r_squared || t.display_equation) {
        out +=
            "<c:trendlineLbl><c:numFmt formatCode=\"General\" "
            "sourceLinked=\"0\"/></c:trendlineLbl>";
    }
    out += "</c:trendline>";
}

// A name becomes a linked c:tx only if it is a resolvable reference or an existing defined name.
// Anything else is literal text, so a plain title that merely parses as an undefined name is kept
// as words. Quotes force a literal: Q1 is read as a cell, "Q1" as the text Q1.
void write_series_name(std::string& out, const std::string& name, const model::Workbook& workbook,
                       std::size_t sheet) {
    const auto name_ref = resolve_name_ref(workbook, sheet, name);
    if (resolve_chart_ref(workbook, sheet, name) || (name_ref && name_ref->found)) {
        out += write_str_source("tx", name, workbook, sheet);
        return;
    }
    out += "<c:tx><c:v>";
    out += escape_xml_text(literal_series_name(name));
    out += "</c:v></c:tx>";
}

constexpr std::string_view kNoMarker = "<c:marker><c:symbol val=\"none\"/></c:marker>";
// The explicit noFill hides the connecting line, leaving only the markers visible; leaving spPr
// out would let the application draw an automatic line.
constexpr std::string_view kHiddenLine = "<c:spPr><a:ln w=\"19050\"><a:noFill/></a:ln></c:spPr>";

// Appends the spPr before the marker or invertIfNegative, as the series schema orders them, and so
// must be called after the name and before the trendlines and data.
void write_looks(std::string& out, const PlotForm& plot, const std::string& color) {
    const auto fill = [&] {
        // An empty colour writes no spPr at all, so the application picks its automatic colour.
        if (color.empty()) return;
        out += "<c:spPr><a:solidFill>";
        out += color;
        out += "</a:solidFill></c:spPr>";
    };
    const auto line = [&] {
        if (color.empty()) return;
        // 28575 EMU is 2.25 points.
        out += "<c:spPr><a:ln w=\"28575\" cap=\"rnd\"><a:solidFill>";
        out += color;
        out += "</a:solidFill><a:round/></a:ln></c:spPr>";
    };
    switch (plot.type) {
        case PlotType::Bar:
        case PlotType::Bubble:
            fill();
            // Turned off explicitly so that negative values keep the series' own fill.
            out += "<c:invertIfNegative val=\"0\"/>";
            break;
        case PlotType::Line:
            line();
            if (!plot.markers) out += kNoMarker;
            break;
        case PlotType::Pie:
        case PlotType::Doughnut:
        case PlotType::Area:
            fill();
            break;
        case PlotType::Scatter:
            // For Scatter the flag means points joined by lines, which take the colour and show no
            // markers. Without it the line is hidden and the colour goes to the markers instead.
            if (plot.flag) {
                line();
                out += kNoMarker;
            } else if (color.empty()) {
                // Without a colour no marker element is written, so symbol and colour stay
                // automatic.
                out += kHiddenLine;
            } else {
                out += kHiddenLine;
                out +=
                    "<c:marker><c:symbol val=\"circle\"/><c:size val=\"5\"/><c:spPr><a:solidFill>";
                out += color;
                out += "</a:solidFill></c:spPr></c:marker>";
            }
            break;
        case PlotType::Radar:
            line();
            break;
        case PlotType::Stock:
            if (color.empty()) {
                out += kHiddenLine;
            } else {
                fill();
            }
            out += kNoMarker;
            break;
    }
}

}  // namespace

std::optional<ChartRef> resolve_chart_ref(const model::Workbook& workbook, std::size_t sheet,
                                          std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    if (trimmed.empty()) return std::nullopt;
    auto tree = formula::parse_formula(trimmed);
    // The whole text must be one reference. A sum, a defined name or an array constant has another
    // kind of root node and resolves to nothing.
    if (!tree || !tree->root().is(formula::ExprKind::Ref)) return std::nullopt;
    const formula::Node ref = tree->root();
    ChartRef out;
    switch (ref.sheet_kind()) {
        case formula::SheetTarget::Current:
            // An unqualified reference belongs to the sheet passed in by the caller.
            out.sheet = sheet;
            break;
        case formula::SheetTarget::Named: {
            const auto index = workbook.sheet_index(ref.sheet_name());
            if (!index) return std::nullopt;
            out.sheet = *index;
            break;
        }
        case formula::SheetTarget::Span:
            return std::nullopt;
    }
    const formula::RefArea area = ref.area();
    switch (area.kind) {
        case formula::RefArea::Cell:
            out.range = RangeRef{CellRef{area.start.row, area.start.col},
                                 CellRef{area.start.row, area.start.col}};
            break;
        case formula::RefArea::Area:
            // Corners may be written in any order: B5:A2 becomes A2:B5. cell_count and the level
            // and point counts rely on this.
            out.range = RangeRef{CellRef{std::min(area.start.row, area.end.row),
                                         std::min(area.start.col, area.end.col)},
                                 CellRef{std::max(area.start.row, area.end.row),
                                         std::max(area.start.col, area.end.col)}};
            break;
        case formula::RefArea::Rows:
            // Whole rows span column 0 to kLastCol, and whole columns below span row 0 to
            // kLastRow. write_categories and chart_ref_values recognise them by exactly these
            // bounds.
            out.range = RangeRef{CellRef{std::min(area.first, area.last), 0},
                                 CellRef{std::max(area.first, area.last), kLastCol}};
            break;
        case formula::RefArea::Cols:
            out.range = RangeRef{CellRef{0, std::min(area.first, area.last)},
                                 CellRef{kLastRow, std::max(area.first, area.last)}};
            break;
    }
    return out;
}

// Succeeds for any text that parses as a single name, even one that is not defined; callers have
// to test `found` for that. Only a qualifier naming a missing sheet makes a name fail.
std::optional<NameRef> resolve_name_ref(const model::Workbook& workbook, std::size_t sheet,
                                        std::string_view text) {
    const std::string_view trimmed = trim_white_space(text);
    if (trimmed.empty()) return std::nullopt;
    auto tree = formula::parse_formula(trimmed);
    if (!tree || !tree->root().is(formula::ExprKind::Name)) return std::nullopt;
    const std::string_view written = tree->root().name();
    NameRef out;
    // Splits a qualified name at the first exclamation mark and strips the quotes around the
    // sheet: 'My Sheet'!Total gives My Sheet and Total.
    if (const std::size_t bang = written.find('!'); bang != std::string_view::npos) {
        std::string_view sheet_part = written.substr(0, bang);
        while (!sheet_part.empty() && sheet_part.front() == '\'') sheet_part.remove_prefix(1);
        while (!sheet_part.empty() && sheet_part.back() == '\'') sheet_part.remove_suffix(1);
        const auto index = workbook.sheet_index(sheet_part);
        if (!index) return std::nullopt;
        out.name = std::string(written.substr(bang + 1));
        out.sheet = *index;
        out.found = workbook.find_name(out.name, *index);
        return out;
    }
    out.name = std::string(written);
    // `sheet` stays unset here, which is how chart_ref_for_file tells an unqualified name from a
    // qualified one.
    out.found = workbook.find_name(out.name, sheet);
    return out;
}

std::string chart_ref_for_file(const model::Workbook& workbook, std::size_t sheet,
                               std::string_view text) {
    const auto name = resolve_name_ref(workbook, sheet, text);
    // Everything that is not a name, including a name qualified with a missing sheet, is converted
    // as an ordinary formula.
    if (!name) return formula_for_file(text, FormulaNames{&workbook, sheet});
    if (name->sheet) {
        return quote_sheet_name(workbook.sheet(*name->sheet).name) + "!" + name->name;
    }
    // An unqualified name that turns out to be scoped to a sheet is written with that sheet's
    // name, since a chart reference has to say where the name lives.
    if (name->found && name->found->scope) {
        if (const model::Sheet* owner = workbook.find_sheet(*name->found->scope)) {
            return quote_sheet_name(owner->name) + "!" + name->name;
        }
    }
    return "[0]!" + name->name;
}

std::optional<std::vector<Value>> chart_ref_values(const model::Workbook& workbook,
                                                   std::size_t sheet, std::string_view text) {
    auto ref = resolve_chart_ref(workbook, sheet, text);
    if (!ref) return std::nullopt;
    const model::Sheet* source = workbook.find_sheet(ref->sheet);
    if (!source) return std::nullopt;
    // A reference into the local result, so the cuts below change the range that is read and never
    // the formula text.
    RangeRef& r = ref->range;
    if (const auto used = source->used_range()) {
        // Only the end is cut. With a used range of A3:B10, column A:A becomes A1:A10, so the
        // cached positions still count from the first row of the sheet.
        if (r.start.row == 0 && r.end.row == kLastRow) r.end.row = used->end.row;
        if (r.start.col == 0 && r.end.col == kLastCol) r.end.col = used->end.col;
    }
    if (r.end.row < r.start.row || r.end.col < r.start.col) return std::vector<Value>{};
    // Checked after the cut, so a whole column with few used rows can still be cached.
    if (cell_count(r) > kMaxChartRefCells) return std::nullopt;
    return model::range_values(*source, r);
}

std::string_view literal_series_name(std::string_view name) {
    const std::string_view trimmed = trim_white_space(name);
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"') {
        return trimmed.substr(1, trimmed.size() - 2);
    }
    return name;
}

// Does not look at quotes, which is enough for numeric arrays; text arrays go through
// text_array_items. The results are views into `text`, which must outlive them.
std::vector<std::string_view> split_array_items(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Runs one step past the last character so that the end of the text closes the final item:
    // 1,,3 gives 1, an empty item and 3.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',' || text[i] == ';') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::string write_num_source(std::string_view element, std::string_view text,
                             const model::Workbook& workbook, std::size_t sheet) {
    const std::string_view trimmed = trim_white_space(text);
    std::string out;
    push_open(out, element);
    if (trimmed.empty()) {
        // A source without text still gets a valid element, a literal with no points.
        out += "<c:numLit><c:ptCount val=\"0\"/></c:numLit>";
    } else if (trimmed.front() == '{') {
        const std::vector<std::string_view> items = split_array_items(trim_braces(trimmed));
        out += "<c:numLit><c:formatCode>General</c:formatCode>";
        push_count(out, items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            // An item that is not a number keeps its position but gets no point: {1,x,3} is
            // written with a count of 3 and points 0 and 2.
            if (const auto number = parse_xml_number(items[i])) {
                push_pt(out, i, format_xml_number(*number));
            }
        }
        out += "</c:numLit>";
    } else {
        out += "<c:numRef><c:f>";
        out += push_escaped_ref(trimmed, workbook, sheet);
        out += "</c:f>";
        // A defined name does not resolve as a reference, so it is written with its c:f but no
        // cache.
        if (const auto values = chart_ref_values(workbook, sheet, trimmed)) {
            out += "<c:numCache><c:formatCode>General</c:formatCode>";
            push_count(out, values->size());
            for (std::size_t i = 0; i < values->size(); ++i) {
                const Value& v = (*values)[i];
                // Text, empty and other non-numeric cells are left as gaps in the cache.
                if (v.is_number()) push_pt(out, i, format_xml_number(v.as_number()));
            }
            out += "</c:numCache>";
        }
        out += "</c:numRef>";
    }
    push_close(out, element);
    return out;
}

std::string write_str_source(std::string_view element, std::string_view text,
                             const model::Workbook& workbook, std::size_t sheet) {
    const std::string_view trimmed = trim_white_space(text);
    std::string out;
    push_open(out, element);
    if (!trimmed.empty() && trimmed.front() == '{') {
        // Needs the quote-aware splitter, since a quoted label may itself contain a comma or
        // semicolon.
        const std::vector<std::string> items = text_array_items(trim_braces(trimmed));
        out += "<c:strLit>";
        push_count(out, items.size());
        for (std::size_t i = 0; i < items.size(); ++i) push_pt(out, i, escape_xml_text(items[i]));
        out += "</c:strLit>";
    } else {
        out += "<c:strRef><c:f>";
        out += push_escaped_ref(trimmed, workbook, sheet);
        out += "</c:f>";
        if (const auto values = chart_ref_values(workbook, sheet, trimmed)) {
            out += "<c:strCache>";
            push_count(out, values->size());
            for (std::size_t i = 0; i < values->size(); ++i) {
                const Value& v = (*values)[i];
                // Every non-empty value is cached by its display text, so numeric cells used as
                // labels appear here too.
                if (!v.is_empty()) push_pt(out, i, escape_xml_text(v.display_text()));
            }
            out += "</c:strCache>";
        }
        out += "</c:strRef>";
    }
    push_close(out, element);
    return out;
}

std::vector<std::vector<std::string>> category_levels(const RangeRef& rect,
                                                      const model::Sheet& sheet,
                                                      bool across_columns, std::size_t levels,
                                                      std::size_t points) {
    std::vector<std::vector<std::string>> out;
    // Extra levels are dropped from the outer end, because the loop below starts at the innermost
    // one.
    const std::size_t written = std::min(levels, kMaxCategoryLevels);
    for (std::size_t k = 0; k < written; ++k) {
        // The last column or row is the innermost level. For three columns A:C the offsets are 2,
        // 1, 0, so C is written first and A last.
        const auto offset = static_cast<std::int64_t>(levels - 1 - k);
        std::vector<std::string> level;
        level.reserve(points);
        for (std::size_t p = 0; p < points; ++p) {
            const auto point = static_cast<std::int64_t>(p);
            // The offsets swap places with the direction: points run down the rows when each level
            // is a column, and along the columns otherwise.
            level.push_back(across_columns ? chart_cell_text(rect.start, point, offset, sheet)
                                           : chart_cell_text(rect.start, offset, point, sheet));
        }
        out.push_back(std::move(level));
    }
    return out;
}

std::string chart_color_text(const std::optional<model::Color>& color,
                             const model::Workbook& workbook) {
    if (!color) return {};
    // Dereferences the theme, so the workbook must have one whenever a colour is given.
    return srgb_color_xml(*color, *workbook.theme);
}

// Builds one c:ser in schema order: idx, order, name, looks, trendlines, categories, values, then
// smooth. `position` serves as both idx and order, so it must be unique across all the plots of a
// chart, not just within one.
std::string write_chart_series(const model::Series& series, std::size_t position,
                               const PlotForm& plot, const model::Workbook& workbook,
                               std::size_t sheet) {
    std::string out = "<c:ser><c:idx val=\"";
    push_decimal(out, position);
    out += "\"/><c:order val=\"";
    push_decimal(out, position);
    out += "\"/>";
    if (series.name) write_series_name(out, *series.name, workbook, sheet);
    write_looks(out, plot, chart_color_text(series.color, workbook));
    // The schema has no trendline for pie, doughnut and radar series, so any in the model are left
    // out.
    if (plot.type != PlotType::Pie && plot.type != PlotType::Doughnut &&
        plot.type != PlotType::Radar) {
        for (const model::Trendline& t : series.trendlines) write_trendline(out, t, workbook);
    }
    // Scatter and bubble series take numeric x values where the other types take text categories,
    // so text cells in their x range get no cached point.
    if (is_scatter_like(plot.type)) {
        if (series.categories) out += write_num_source("xVal", *series.categories, workbook, sheet);
        out += write_num_source("yVal", series.values, workbook, sheet);
        if (plot.type == PlotType::Bubble) {
            // Without sizes of its own, a bubble series uses its y values as sizes.
            out += write_num_source("bubbleSize", series.bubble_sizes.value_or(series.values),
                                    workbook, sheet);
            out += "<c:bubble3D val=\"0\"/>";
        }
    } else {
        if (series.categories) write_categories(out, series, *series.categories, workbook, sheet);
        out += write_num_source("val", series.values, workbook, sheet);
    }
    if (plot.type == PlotType::Line || plot.type == PlotType::Scatter) {
        out += "<c:smooth val=\"";
        out += series.smooth ? '1' : '0';
        out += "\"/>";
    }
    out += "</c:ser>";
    return out;
}

}  // namespace calvix::xlsx
