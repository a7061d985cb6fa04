// formats/tools/generated_workbooks.cpp — the generated workbook set.
#include "formats/tools/generated_workbooks.h"

#include <stdexcept>

#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/table.h"
#include "model/phonetic.h"

namespace calvix::xlsx {

namespace {

// The set is fixed data: a write the model refuses is a fault of the set.
void check(const model::CellWrite& written) {
    // The model's own error text becomes the exception's message. Nothing in this set catches it,
    // so one refused write ends the whole build.
    if (!written) throw std::logic_error(written.error());
}

void put(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, Value value) {
    check(sheet.set_value(row, col, std::move(value)));
}

// Nothing is calculated here: `cached` is worked out by hand and has to agree with `text` and the
// cells it refers to. `text` has no leading equals sign. `array` gives a legacy array formula its
// fixed range, while `dynamic` marks one whose result spills without a range being given.
void put_formula(model::Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string_view text,
                 Value cached, std::optional<RangeRef> array = std::nullopt, bool dynamic = false) {
    model::Formula f = model::Formula::from_text(text);
    if (array) f.set_array(*array);
    f.set_dynamic(dynamic);
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(std::move(f));
    cell.value = std::move(cached);
    check(sheet.set_cell(row, col, std::move(cell)));
}

// An empty `scope` makes the name global to the workbook. Names are appended as they come, with no
// check for duplicates, so each caller has to keep them distinct.
void add_name(model::Workbook& book, std::string name, std::optional<std::uint64_t> scope,
              std::string formula, std::string comment = {}, bool hidden = false) {
    model::DefinedName dn;
    dn.name = std::move(name);
    dn.scope = scope;
    dn.comment = std::move(comment);
    dn.hidden = hidden;
    dn.set_formula(std::move(formula));
    book.names.write().push_back(std::move(dn));
}

// A new Workbook already has one sheet, so sheet 0 can be used without adding it. Each column
// holds one kind of value: A numbers, B booleans, C errors, D texts, E the text with a reading.
model::Workbook values_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    // These strain the writing of numbers: a third has no finite decimal form, 123456789012345
    // uses 15 digits, -2.5e-300 needs a long exponent, and 4294967296 is the first whole number
    // that no longer fits 32 bits.
    const double numbers[] = {0,    1,    -1,        0.1,         1.0 / 3, 123456789012345.0,
                              1e20, 1e-7, -2.5e-300, 4294967296.0};
    for (std::uint32_t i = 0; i < std::size(numbers); ++i) put(s, i, 0, Value::number(numbers[i]));
    put(s, 0, 1, Value::boolean(true));
    put(s, 1, 1, Value::boolean(false));
    // The seven error values every spreadsheet program knows.
    for (int e = 0; e <= static_cast<int>(ErrorKind::NA); ++e)
        put(s, static_cast<std::uint32_t>(e), 2, Value::error(static_cast<ErrorKind>(e)));
    // Each text can be lost or changed in XML. Outer spaces need to be marked as preserved, a raw
    // carriage return is read back as a line feed, and the bell character is not allowed in XML
    // 1.0 at all. "_x0041_" looks like the xlsx escape for "A" and so needs escaping itself. The
    // last two must stay text and not turn into a number or a formula.
    const std::string_view texts[] = {"plain",
                                      " leading space",
                                      "trailing space ",
                                      "line\nfeed",
                                      "carriage\rreturn",
                                      "tab\there",
                                      "bell\x07here",
                                      "_x0041_ literal",
                                      "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC",
                                      "<&\"'>",
                                      "12",
                                      "=not a formula"};
    for (std::uint32_t i = 0; i < std::size(texts); ++i)
        put(s, i, 3, Value::text_from_str(texts[i]));
    // A text with a phonetic reading.
    const std::string kanji = "\xE6\x97\xA5\xE6\x9C\xAC";
    // The reading is kept in a list of the workbook, not in the cell, and carries its base text.
    // Both are made from `kanji`, so they cannot drift apart.
    put(s, 0, 4, Value::text_from_str(kanji));
    model::PhoneticString reading;
    reading.text = kanji;
    // The bounds 0 and 2 span the two characters of `kanji`. These take six bytes in UTF-8, so the
    // bounds do not count bytes.
    reading.runs.push_back({0, 2, "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93"});
    reading.props = model::PhoneticProps{0, std::string("Hiragana"), std::nullopt};
    book.phonetics.write().push_back(std::move(reading));
    return book;
}

// What Calc 7.4 does not keep: the newer error values and an empty text.
model::Workbook newer_values_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    std::uint32_t row = 0;
    // Starts right after the last kind that values_book writes, so the two books together cover
    // each error kind once. Both loops rely on NA being the last of the older kinds in the enum.
    for (int e = static_cast<int>(ErrorKind::NA) + 1; e < kErrorKindCount; ++e)
        put(s, row++, 0, Value::error(static_cast<ErrorKind>(e)));
    put(s, 0, 1, Value::text_from_str(""));
    return book;
}

model::Workbook styles_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    model::StyleTable& table = book.styles.write();
    std::uint32_t row = 0;
    // Puts each style on the next row of column A. The value is the row index plus a half, 0.5 in
    // A1, so that number formats have a fraction to show. The id comes from this book's table and
    // means nothing in another book.
    auto styled = [&](model::Style style) {
        const std::uint32_t id = table.intern(std::move(style));
        model::Cell cell;
        cell.value = Value::number(row + 0.5);
        cell.style = id;
        check(s.set_cell(row++, 0, std::move(cell)));
    };
    {
        model::Style st;
        st.font.bold = true;
        st.font.italic = true;
        st.font.strike = true;
        st.font.size = 14;
        st.font.name = "Arial";
        st.font.minor = false;
        st.font.color = model::Color::rgb(0xC00000);
        styled(st);
    }
    for (model::Underline u :
         {model::Underline::Single, model::Underline::Double, model::Underline::SingleAccounting,
          model::Underline::DoubleAccounting}) {
        model::Style st;
        st.font.underline = u;
        styled(st);
    }
    // The colour is a theme colour with a second argument, so both superscript and subscript also
    // carry a colour that is not plain RGB.
    for (model::VertAlign v : {model::VertAlign::Superscript, model::VertAlign::Subscript}) {
        model::Style st;
        st.font.vert = v;
        st.font.color = model::Color::theme(4, 400);
        styled(st);
    }
    // Covers patterns 1 to 18 by number. The bound is a literal, so a pattern added to the enum is
    // left out until it is raised; the same holds for the border and alignment loops below.
    for (int p = 1; p < 19; ++p) {
        model::Style st;
        st.fill.pattern = static_cast<model::PatternType>(p);
        st.fill.fg = model::Color::rgb(0x4472C4);
        st.fill.bg = model::Color::theme(1);
        styled(st);
    }
    for (int b = 1; b < 14; ++b) {
        model::Style st;
        const model::BorderLine line{static_cast<model::BorderStyle>(b),
                                     model::Color::rgb(0x00B050)};
        st.borders.left = line;
        st.borders.right = line;
        st.borders.top = line;
        st.borders.bottom = line;
        // The two diagonals go on different cells, so each direction is seen alone: down with
        // border style 1, up with style 2.
        if (b == 1) st.borders.diag_down = line;
        if (b == 2) st.borders.diag_up = line;
        styled(st);
    }
    // One counter drives several settings. For h from 1 to 7, h % 5 gives 1, 2, 3, 4, 0, 1, 2,
    // which reaches five vertical values. Wrap falls on even h and shrink on 3 alone, so they
    // never meet in one cell. Rotation goes from 15 to 105.
    for (int h = 1; h < 8; ++h) {
        model::Style st;
        st.align.h = static_cast<model::HAlign>(h);
        st.align.v = static_cast<model::VAlign>(h % 5);
        st.align.wrap = h % 2 == 0;
        st.align.shrink = h == 3;
        st.align.indent = h == 1 ? 2 : 0;
        st.align.rotation = static_cast<std::int16_t>(h * 15);
        styled(st);
    }
    {
        model::Style st;
        st.protection.locked = false;
        st.protection.hidden = true;
        styled(st);
    }
    // The styles above fill 46 rows, so "0.00" lands on A47 with the value 46.5 and shows 46.50,
    // and "0%" on A49 with 48.5 shows 4850%. Inserting a style earlier shifts these values.
    for (std::string_view code : {"0.00", "#,##0", "0%", "m/d/yyyy", "h:mm:ss", "@",
                                  "\"$\"#,##0.00", "[Red]-0.0;0.0", "yyyy-mm-dd hh:mm"}) {
        model::Style st;
        st.num_fmt = model::SharedText(code);
        styled(st);
    }
    // This style is stored by name only. No cell uses it, so it survives only if named styles are
    // written for their own sake.
    model::Style good;
    good.fill.pattern = model::PatternType::Solid;
    good.fill.fg = model::Color::rgb(0xC6EFCE);
    good.font.color = model::Color::rgb(0x006100);
    book.cell_styles.write().emplace_back("Good", good);
    return book;
}

model::Workbook layout_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    // The value tells the position: row index 12, column index 3 holds 123. With fewer than ten
    // columns no two cells share a value, so a shifted cell shows up.
    for (std::uint32_t r = 0; r < 20; ++r)
        for (std::uint32_t c = 0; c < 6; ++c) put(s, r, c, Value::number(r * 10 + c));
    // The merges are A1:B2 and C6:E6. The covered cells were filled above, B2 with 11 for
    // instance, so they hold values beneath the merge.
    s.merges.write() = {RangeRef{{0, 0}, {1, 1}}, RangeRef{{5, 2}, {5, 4}}};
    model::LineMap& cols = s.cols.write();
    cols[1].size = 120.0f;
    cols[2].hidden = true;
    cols[3].outline = 1;
    cols[4].outline = 1;
    model::LineMap& rows = s.rows.write();
    // Rows carry a `custom` flag beside the size, to mark the height as set and not fitted to the
    // content.
    rows[2].size = 40.0f;
    rows[2].custom = true;
    rows[3].hidden = true;
    rows[6].outline = 2;
    s.freeze = std::pair<std::uint32_t, std::uint32_t>(1, 1);
    s.zoom = 150;
    s.show_gridlines = false;
    s.tab_color = model::Color::rgb(0xFF0000);
    // D5 lies outside the merges and the hidden row and column, so the active cell is a visible
    // one.
    s.view_active = CellRef{4, 3};
    // If the sheet cannot be added, this part is skipped without an error, unlike in pivots_book,
    // which throws.
    if (auto added = book.add_sheet("Second"); added) {
        model::Sheet& t = book.sheet_mut(*added);
        put(t, 0, 0, Value::text_from_str("second"));
        t.show_headings = false;
        t.right_to_left = true;
        t.view_top_left = CellRef{10, 2};
        // Only the second sheet is hidden, since spreadsheet programs expect at least one visible
        // sheet.
        t.visibility = model::SheetVisibility::Hidden;
    }
    return book;
}

model::Workbook names_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 5; ++r) put(s, r, 0, Value::number(r + 1));
    (void)book.add_sheet("Other Sheet");
    add_name(book, "Total", std::nullopt, "SUM(Sheet1!$A$1:$A$5)", "the sum");
    // The scope is the position of the sheet added above, while the formula points into Sheet1, so
    // scope and target differ.
    add_name(book, "Local", 1, "Sheet1!$A$2");
    // A name may stand for a constant and not only for cells.
    add_name(book, "Rate", std::nullopt, "0.25");
    add_name(book, "Hidden_Name", std::nullopt, "Sheet1!$A$1", "", true);
    model::PrintSettings& print = book.sheet_mut(0).print.write();
    // An xlsx file stores print areas and print titles as built-in defined names, so they share
    // the list with the names above and have to be told apart on reading.
    print.print_area = RangeRef{{0, 0}, {4, 0}};
    print.title_rows = std::pair<std::uint32_t, std::uint32_t>(0, 0);
    model::PrintSettings& other = book.sheet_mut(1).print.write();
    // Columns without rows, on a sheet whose name has a space, so the written reference needs
    // quotes around the sheet name.
    other.title_cols = std::pair<std::uint32_t, std::uint32_t>(0, 1);
    return book;
}

model::Workbook formulas_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 4; ++r) put(s, r, 0, Value::number(r + 1));
    // With 1 to 4 in A1:A4 the cached results follow: 1*2 is 2, 1+2 is 3, the sum is 10, and 4>3
    // picks "big". A change to the input loop means changing these too.
    put_formula(s, 0, 1, "A1*2", Value::number(2));
    put_formula(s, 1, 1, "$A$1+A2", Value::number(3));
    put_formula(s, 2, 1, "SUM(A1:A4)", Value::number(10));
    put_formula(s, 3, 1, "IF(A4>3,\"big\",\"small\")", Value::text_from_str("big"));
    // The cached result is an error value, which a cell stores differently from a number or a
    // text.
    put_formula(s, 4, 1, "1/0", Value::error(ErrorKind::Div0));
    put_formula(s, 5, 1, "ROUND(PI(),4)", Value::number(3.1416));
    // A legacy array formula over two cells.
    const RangeRef block{{0, 2}, {1, 2}};
    // The formula sits in C1, the top cell of its range C1:C2, and caches the first result, 1*10.
    put_formula(s, 0, 2, "A1:A2*10", Value::number(10), block);
    put_formula(s, 6, 1, "AND(A1=1,A2=2)", Value::boolean(true));
    // Set before Sheet2 exists. The cached "x!" depends on the "x" put into Sheet2!A1 just below,
    // so the two must change together.
    put_formula(s, 7, 1, "Sheet2!A1&\"!\"", Value::text_from_str("x!"));
    if (auto added = book.add_sheet("Sheet2"); added)
        put(book.sheet_mut(*added), 0, 0, Value::text_from_str("x"));
    return book;
}

model::Workbook new_functions_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 3; ++r) put(s, r, 0, Value::number(r + 1));
    // Dynamic with no array range: the formula spills from B1 and caches 1, the first of its three
    // results.
    put_formula(s, 0, 1, "SEQUENCE(3)", Value::number(1), std::nullopt, true);
    // The functions are named as a user types them. An xlsx file stores such newer names with a
    // prefix like _xlfn., which is thus left to the writer.
    put_formula(s, 0, 2, "XLOOKUP(2,A1:A3,A1:A3)", Value::number(2));
    put_formula(s, 1, 2, "CONCAT(\"a\",\"b\")", Value::text_from_str("ab"));
    put_formula(s, 2, 2, "LET(x,2,x*x)", Value::number(4));
    // A LAMBDA called on the spot, with 4 for y, giving 5. The cell below calls one through a
    // defined name instead.
    put_formula(s, 3, 2, "LAMBDA(y,y+1)(4)", Value::number(5));
    // The name has to be in the book before respell_lambda_calls runs, since that step goes by the
    // names that hold a LAMBDA.
    add_name(book, "AddOne", std::nullopt, "LAMBDA(v,v+1)");
    put_formula(s, 4, 2, "AddOne(1)", Value::number(2));
    // Calls of a LAMBDA name keep the name's spelling, as after a read.
    book.respell_lambda_calls();
    return book;
}

// A one-pixel PNG.
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Pictures in cells: one PNG placed in two cells (one picture part), and a
// plain value beside them.
model::Workbook pictures_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    // Both cells get the same pointer, B2 and B3. Calling make once for each cell would give two
    // separate picture objects.
    const auto picture = model::CellPicturePtr::make(
        model::CellPicture{model::SharedBytes(std::span<const std::uint8_t>(kPng, sizeof kPng)),
                           "image/png", "a dot"});
    check(s.set_cell_picture(1, 1, picture));
    check(s.set_cell_picture(2, 1, picture));
    put(s, 0, 0, Value::text_from_str("pictures"));
    return book;
}

// Notes, a picture, a text box, a column chart and a pie chart over a small
// table: what another program must keep of a drawing.
model::Workbook drawings_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    // The chart references below spell out "Data!", so the sheet name and those strings have to
    // match.
    s.name = "Data";
    const char* months[] = {"Month", "Jan", "Feb", "Mar", "Apr"};
    for (std::uint32_t r = 0; r < 5; ++r) {
        put(s, r, 0, Value::text_from_str(months[r]));
        // Row 0 holds the headers. Sales then run 12, 22, 32, 42 and Costs 3, 6, 9, 12.
        put(s, r, 1, r == 0 ? Value::text_from_str("Sales") : Value::number(10.0 * r + 2));
        put(s, r, 2, r == 0 ? Value::text_from_str("Costs") : Value::number(3.0 * r));
    }
    model::Comment note;
    note.author = "Ann";
    note.text = model::SharedText("Sales before returns");
    s.comments.write().emplace(CellRef{0, 1}, note);
    // The first note was copied into the map, so `note` can be reused: the second keeps the author
    // and replaces the text, now with a line break. The notes are on B1 and C5.
    note.text = model::SharedText("Estimated\nnot final");
    s.comments.write().emplace(CellRef{4, 2}, std::move(note));
    model::Image picture;
    // The ids 1 to 4 run on across the picture, the text box and both charts, so no two objects on
    // the sheet share one.
    picture.id = 1;
    picture.anchor.cell = CellRef{6, 0};
    picture.anchor.width = 32;
    picture.anchor.height = 32;
    picture.data = model::SharedBytes(std::span<const std::uint8_t>(kPng, sizeof kPng));
    picture.mime = "image/png";
    picture.alt = "logo";
    s.images.write().push_back(std::move(picture));
    model::Shape box;
    box.id = 2;
    box.kind = model::ShapeKind::TextBox;
    box.anchor.cell = CellRef{6, 2};
    box.anchor.width = 160;
    box.anchor.height = 40;
    box.text = model::SharedText("Quarterly totals");
    s.shapes.write().push_back(std::move(box));
    model::Series sales;
    // The series refers to cells by text: the name is the header cell, while categories and values
    // start a row lower and cover the same four rows.
    sales.name = "Data!$B$1";
    sales.categories = "Data!$A$2:$A$5";
    sales.values = "Data!$B$2:$B$5";
    model::Chart column;
    column.id = 3;
    column.kind = model::ChartKind::ColumnClustered;
    column.anchor.cell = CellRef{0, 5};
    column.anchor.width = 320;
    column.anchor.height = 200;
    column.series = {sales};
    column.legend = model::LegendPos::Bottom;
    column.title = "Sales";
    column.style = 2;  // a chart part without a style reads as style 2
    // Copied and not moved, because the pie chart below starts from `column`.
    s.charts.write().push_back(column);
    model::Series costs = sales;
    costs.name = "Data!$C$1";
    costs.values = "Data!$C$2:$C$5";
    // Size, legend place and style carry over from the column chart; only what is set below
    // differs. The Costs series likewise keeps the categories of Sales.
    model::Chart pie = column;
    pie.id = 4;
    pie.kind = model::ChartKind::Pie;
    pie.anchor.cell = CellRef{12, 5};
    pie.series = {costs};
    pie.title = "Costs";
    s.charts.write().push_back(std::move(pie));
    return book;
}

// A pivot table over a table of 4 columns: Region and Product on the axes,
// the sum of Sales as its value.
model::Workbook pivots_book() {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    s.name = "Data";
    const char* headers[] = {"Region", "Product", "Units", "Sales"};
    const char* regions[] = {"East", "West", "East", "North", "West", "East", "North", "West"};
    const char* products[] = {"Apple", "Pear", "Pear", "Apple", "Plum", "Plum", "Pear", "Apple"};
    model::Table table;
    table.id = 1;
    table.name = "Sales";
    // A1:D9 is the header row and eight data rows. The loops below, the arrays of eight entries
    // and the pivot's source all depend on this size.
    table.range = RangeRef{{0, 0}, {8, 3}};
    table.header_row = true;
    table.style = "TableStyleMedium2";
    table.banded_rows = true;
    table.filter_button = true;
    // An xlsx table needs each column name to equal the text of its header cell, so both are taken
    // from `headers`.
    for (std::uint32_t c = 0; c < 4; ++c) {
        put(s, 0, c, Value::text_from_str(headers[c]));
        model::TableColumn column;
        column.name = headers[c];
        table.columns.push_back(std::move(column));
    }
    for (std::uint32_t r = 1; r <= 8; ++r) {
        put(s, r, 0, Value::text_from_str(regions[r - 1]));
        put(s, r, 1, Value::text_from_str(products[r - 1]));
        put(s, r, 2, Value::number(r * 3));
        put(s, r, 3, Value::number(r * 12.5));
    }
    s.tables.write().push_back(std::move(table));
    // The pivot goes on sheet 1, so the build cannot go on without this sheet.
    if (!book.add_sheet("Report")) throw std::logic_error("Report");
    model::PivotTable pivot;
    pivot.id = 1;
    pivot.name = "SalesByRegion";
    // The source takes in the header row, since the fields below are found by column header. It is
    // given as a cell range, not by the table's name.
    pivot.source = "Data!$A$1:$D$9";
    pivot.anchor = CellRef{2, 0};
    // The layout, order and extent Calc writes back for such a table.
    pivot.layout = model::PivotLayout::Outline;
    // The regions in an order of their own, not the one the source has them
    // in: Calc rebuilds the report from the items as the file lists them.
    pivot.rows = {model::PivotField{.source_col = "Region",
                                    .sort = model::PivotSort::None,
                                    .item_order = {"North", "East", "West"}}};
    pivot.columns = {model::PivotField{.source_col = "Product", .sort = model::PivotSort::None}};
    // The shown name differs from the source column, so the two cannot be confused in a file.
    pivot.values = {model::PivotValue{.source_col = "Sales", .name = "Sum of Sales"}};
    // Set by hand as A3:E8. Six rows are two of headings, three regions and a total; five columns
    // are the labels, three products and a total. Another region or product in the data changes
    // it.
    pivot.last_range = RangeRef{{2, 0}, {7, 4}};
    // Only the definition is stored; the report's cells are not filled in here.
    book.sheet_mut(1).pivots.write().push_back(std::move(pivot));
    return book;
}

}  // namespace

// The flag decides whether a file is listed as "calc" or "new". It is false for the books with
// newer functions, newer error values and pictures in cells. A new book that mixes such content
// with older features would lose that distinction, so keep them in separate books.
std::vector<GeneratedWorkbook> generated_workbooks() {
    std::vector<GeneratedWorkbook> set;
    set.push_back({"values.xlsx", true, values_book()});
    set.push_back({"styles.xlsx", true, styles_book()});
    set.push_back({"layout.xlsx", true, layout_book()});
    set.push_back({"names.xlsx", true, names_book()});
    set.push_back({"formulas.xlsx", true, formulas_book()});
    set.push_back({"new_functions.xlsx", false, new_functions_book()});
    set.push_back({"newer_values.xlsx", false, newer_values_book()});
    set.push_back({"pictures.xlsx", false, pictures_book()});
    set.push_back({"drawings.xlsx", true, drawings_book()});
    set.push_back({"pivots.xlsx", true, pivots_book()});
    return set;
}

}  // namespace calvix::xlsx
