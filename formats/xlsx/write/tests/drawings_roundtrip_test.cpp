// formats/xlsx/write/tests/drawings_roundtrip_test.cpp — pictures, shapes and charts
// written to a package and read back: the same model objects, in each anchor
// mode, with media parts shared and ids from the package's counter.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/image_bytes.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"

namespace calvix::xlsx {
namespace {

using model::AnchorMode;
using model::ChartKind;
using model::Color;
using model::ShapeKind;

// The length comes from size(), not from a terminating zero, so image data with zero bytes inside
// is taken whole.
model::SharedBytes bytes_of(const std::string& text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return model::SharedBytes(std::span<const std::uint8_t>(data, text.size()));
}

// Saves the workbook and returns the package bytes. A note about something left out counts as a
// failure, so a test that goes through here also shows that the writer reported no loss. A test
// that expects such a note has to call write_xlsx_package itself.
std::string write_ok(const model::Workbook& wb) {
    auto written = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "t.xlsx");
    EXPECT_TRUE(written.has_value()) << (written ? "" : written.error().display());
    // ASSERT macros can't be used in a function that returns a value, so a failed save is recorded
    // above and an empty string goes on to the caller.
    if (!written) return {};
    for (const std::string& note : written->left_out) ADD_FAILURE() << "left out: " << note;
    return std::move(written->bytes);
}

// Works like write_ok for reading: a failure is recorded and the caller gets an empty result, so a
// later size check may fail too as a consequence.
XlsxReadResult read_ok(const std::string& bytes) {
    auto read = read_xlsx_package(bytes);
    EXPECT_TRUE(read.has_value()) << (read ? "" : read.error().display());
    return read ? std::move(*read) : XlsxReadResult{};
}

model::Anchor anchor_at(std::uint32_t row, std::uint32_t col, float dx, float dy, float w, float h,
                        AnchorMode mode) {
    model::Anchor a;
    a.cell = CellRef{row, col};
    a.dx = dx;
    a.dy = dy;
    a.width = w;
    a.height = h;
    a.mode = mode;
    return a;
}

// The cell and the mode must match exactly. Offsets and sizes are stored in the file as whole EMU,
// so floats come back slightly rounded and are compared within 0.001.
void expect_anchor_near(const model::Anchor& got, const model::Anchor& want) {
    EXPECT_EQ(got.cell, want.cell);
    EXPECT_EQ(got.mode, want.mode);
    EXPECT_NEAR(got.dx, want.dx, 0.001);
    EXPECT_NEAR(got.dy, want.dy, 0.001);
    EXPECT_NEAR(got.width, want.width, 0.001);
    EXPECT_NEAR(got.height, want.height, 0.001);
}

TEST(DrawingsRoundTrip, PicturesOfEachTypeAndAnchorModeWithAltText) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("Pics"));
    model::Sheet& sheet = wb.sheet_mut(0);
    // A column of its own width among the anchored pictures. An anchor that ends at a cell gives
    // its width back only if writer and reader reckon with the same column widths.
    model::LineInfo wide;
    wide.size = 100.0f;
    sheet.cols.write()[2] = wide;
    // These bytes start with JPEG's FF D8 FF but are given to the model as image/heic. They come
    // back unchanged under image/jpeg, which is why the table holds the type to expect after
    // reading apart from the one set before.
    const std::string unknown = "\xFF\xD8\xFF\xDB-raw";
    const struct {
        std::string data;
        std::string mime;
        std::string read_mime;
    } kinds[] = {
        {testing::png(2, 2), "image/png", "image/png"},
        {testing::jpeg(3, 3), "image/jpeg", "image/jpeg"},
        {"GIF89a-gif-bytes", "image/gif", "image/gif"},
        {unknown, "image/heic", "image/jpeg"},
    };
    // One mode per picture, in the order of the kinds above; MoveOnly comes twice because there
    // are four pictures and three modes.
    const AnchorMode modes[] = {AnchorMode::MoveAndSize, AnchorMode::MoveOnly, AnchorMode::Absolute,
                                AnchorMode::MoveOnly};
    for (int i = 0; i < 4; ++i) {
        model::Image picture;
        // Ids 10 to 13 are chosen to differ from the 1 to 4 expected after reading: the model's id
        // is not kept, and the reader numbers pictures in the order it meets them.
        picture.id = 10 + i;
        // Each picture gets a different place and offset, so mixed-up anchors would show. For i =
        // 2 this is row 7, column 3, dx 6.5, in Absolute mode.
        picture.anchor = anchor_at(1 + 3 * i, 1 + i, 3.25f * i, 1.5f, 123.456f, 40.75f, modes[i]);
        picture.data = bytes_of(kinds[i].data);
        picture.mime = kinds[i].mime;
        // Quotes, an ampersand and angle brackets need escaping in an attribute. The other three
        // check that a missing alt text comes back empty.
        picture.alt = i == 0 ? "Logo \"big\" & <bold>" : "";
        sheet.images.write().push_back(picture);
    }
    const XlsxReadResult read = read_ok(write_ok(wb));
    ASSERT_EQ(read.workbook.sheets.size(), 1u);
    const auto& images = *read.workbook.sheet(0).images;
    ASSERT_EQ(images.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const model::Image& want = (*sheet.images)[i];
        expect_anchor_near(images[i].anchor, want.anchor);
        EXPECT_EQ(images[i].data, want.data) << i;
        EXPECT_EQ(images[i].mime, kinds[i].read_mime) << i;
        EXPECT_EQ(images[i].alt, want.alt) << i;
        EXPECT_EQ(images[i].id, static_cast<std::uint32_t>(i + 1));
    }
}

TEST(DrawingsRoundTrip, OneMediaPartForSharedBytesReadOnceAndShared) {
    model::Workbook wb = model::Workbook::without_sheets();
    // Six pictures on three sheets are given this one block of bytes, which is what lets the
    // writer store it once.
    const model::SharedBytes logo = bytes_of(testing::png(8, 8));
    for (int s = 0; s < 3; ++s) {
        ASSERT_TRUE(wb.add_sheet("S" + std::to_string(s)));
        for (int i = 0; i < 2; ++i) {
            model::Image picture;
            picture.anchor = anchor_at(i, s, 0, 0, 16, 16, AnchorMode::MoveAndSize);
            picture.data = logo;
            picture.mime = "image/png";
            wb.sheet_mut(s).images.write().push_back(picture);
        }
    }
    const std::string bytes = write_ok(wb);
    auto parts = testing::read_all_parts(bytes);
    ASSERT_TRUE(parts.has_value()) << parts.error();
    std::size_t media = 0;
    // The comparison adds 1 for each part in the media folder, so six separate copies of the logo
    // would give 6.
    for (const auto& [name, data] : *parts) media += name.starts_with("xl/media/");
    EXPECT_EQ(media, 1u);
    // Images are typed by their file extension, so the package needs this default for png.
    EXPECT_NE((*parts)["[Content_Types].xml"].find(
                  "<Default Extension=\"png\" ContentType=\"image/png\"/>"),
              std::string::npos);

    const XlsxReadResult read = read_ok(bytes);
    const model::Image& first = read.workbook.sheet(0).images->front();
    // The count goes on from sheet to sheet: ids 1 and 2 on the first, 3 and 4 on the second, 5
    // and 6 on the third.
    std::uint32_t id = 1;
    for (int s = 0; s < 3; ++s) {
        for (const model::Image& picture : *read.workbook.sheet(s).images) {
            // Asks for more than equal content, which separate copies of the logo would have too:
            // pictures of different sheets must share the bytes read first.
            EXPECT_TRUE(picture.data.same(first.data));
            EXPECT_EQ(picture.id, id++);
        }
    }
}

// Place and size are fixed except for the row, so callers tell shapes apart by kind, text and row.
model::Shape shape_of(ShapeKind kind, std::string text, std::uint32_t row) {
    model::Shape shape;
    shape.kind = kind;
    shape.text = model::SharedText(text);
    shape.anchor = anchor_at(row, 1, 2, 3, 150, 60, AnchorMode::MoveAndSize);
    return shape;
}

TEST(DrawingsRoundTrip, EveryShapeKindWithItsFormatAndAnInkStroke) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("Shapes"));
    std::vector<model::Shape> shapes;
    const ShapeKind kinds[] = {ShapeKind::Rectangle, ShapeKind::RoundedRectangle,
                               ShapeKind::Ellipse,   ShapeKind::Triangle,
                               ShapeKind::Line,      ShapeKind::Arrow,
                               ShapeKind::TextBox};
    // The row goes up by 5 before each use: the seven plain kinds sit at rows 5 to 35, then the
    // rich text box at 40, the ellipse at 45 and the ink at 50.
    std::uint32_t row = 0;
    for (const ShapeKind kind : kinds) {
        model::Shape shape = shape_of(kind, "", row += 5);
        shape.fill = Color::rgb(0x336699);
        shape.line = Color::rgb(0xAA0000);
        shapes.push_back(shape);
    }
    // The empty line in the middle becomes a paragraph without a run, and reading must turn it
    // back into two line breaks in a row.
    model::Shape rich = shape_of(ShapeKind::TextBox, "First line\n\nThird & <last>", row += 5);
    // This one colour does not come back as it was set: it is written as RGB, which the loop at
    // the end allows for.
    rich.fill = Color::theme(4);
    model::ShapeFormat format;
    format.font = "Georgia";
    // Stored as 1450 hundredths of a point, so the half point survives.
    format.font_size = 14.5f;
    format.bold = true;
    format.italic = true;
    format.text_color = Color::rgb(0x112233);
    format.text_outline = std::make_pair(Color::rgb(0x00FF00), 1.5f);
    format.align = model::ShapeTextAlign::Center;
    format.anchor = model::ShapeTextAnchor::Bottom;
    format.rtl = true;
    rich.format = format;
    shapes.push_back(rich);
    model::Shape bare = shape_of(ShapeKind::Ellipse, "x", row += 5);
    // This format sets no font, size or colour, so reading must not fill those in from defaults,
    // or the comparison below fails.
    model::ShapeFormat no_line;
    no_line.no_line = true;
    no_line.align = model::ShapeTextAlign::Right;
    no_line.anchor = model::ShapeTextAnchor::Middle;
    bare.format = no_line;
    shapes.push_back(bare);
    // An ink shape keeps its stroke in the text field as x,y points parted by semicolons. The
    // string is compared as a whole, so 3.2 must not come back as 3.20 or 3.
    model::Shape ink = shape_of(ShapeKind::Ink, "0,0;12,3.2;40,20", row += 5);
    ink.line = Color::rgb(0xFF00FF);
    // The fill here is RGB 0A0000, the number 10 placed in the red byte, and it has to return
    // unchanged.
    ink.fill = Color::rgb(10 << 16);
    shapes.push_back(ink);
    wb.sheet_mut(0).shapes.write() = shapes;

    const XlsxReadResult read = read_ok(write_ok(wb));
    const auto& got = *read.workbook.sheet(0).shapes;
    ASSERT_EQ(got.size(), shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        model::Shape want = shapes[i];
        // No id was set on these shapes; the reader numbers them from 1 in sheet order.
        want.id = static_cast<std::uint32_t>(i + 1);
        // A theme fill is expected back as the RGB it has in this workbook's theme, packed as red,
        // green, blue. Fills that are already RGB, and those that resolve to no colour, are
        // expected as they are.
        if (const auto rgb = want.fill.to_rgb(*wb.theme);
            rgb && want.fill.kind() == Color::Kind::Theme) {
            want.fill = Color::rgb(rgb->r << 16 | rgb->g << 8 | rgb->b);
        }
        expect_anchor_near(got[i].anchor, want.anchor);
        // The anchors were just compared with a tolerance. Taking over the read one keeps rounding
        // out of the exact comparison of all other fields.
        want.anchor = got[i].anchor;
        EXPECT_EQ(got[i], want) << i;
    }
}

// Gives a chart two series that share their categories. The first is named by a cell reference and
// the second by plain text, so both ways of naming a series are written for every kind.
model::Chart chart_of(ChartKind kind, std::uint32_t row) {
    model::Chart chart;
    chart.kind = kind;
    chart.anchor = anchor_at(row, 4, 0, 0, 480, 288, AnchorMode::MoveAndSize);
    chart.style = 2;
    model::Series a;
    a.name = "Data!$B$1";
    a.categories = "Data!$A$2:$A$5";
    a.values = "Data!$B$2:$B$5";
    model::Series b;
    b.name = "Costs";
    b.categories = "Data!$A$2:$A$5";
    b.values = "Data!$C$2:$C$5";
    chart.series = {a, b};
    return chart;
}

TEST(DrawingsRoundTrip, EveryChartKindOfAChartPartComesBackTheSame) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("Data"));
    // Fills A1:C6, so the ranges the series refer to hold numbers. A cell is worth its row times
    // 10 plus its column, counted from 0: B2 is 11 and C5 is 42.
    for (std::uint32_t r = 0; r < 6; ++r) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            ASSERT_TRUE(wb.sheet_mut(0).set_value(r, c, Value::number(r * 10 + c)).has_value());
        }
    }
    std::vector<model::Chart> charts;
    std::uint32_t row = 0;
    // Goes through the enum by number and takes Combo as its last member. A kind added after Combo
    // would not be tested here, while one added before it is picked up without further work.
    for (int k = 0; k <= static_cast<int>(ChartKind::Combo); ++k) {
        const auto kind = static_cast<ChartKind>(k);
        // The chartex kinds have a round trip of their own.
        if (kind == ChartKind::Histogram || kind == ChartKind::Waterfall ||
            kind == ChartKind::Funnel || kind == ChartKind::Treemap ||
            kind == ChartKind::Sunburst || kind == ChartKind::BoxWhisker) {
            continue;
        }
        model::Chart chart = chart_of(kind, row += 20);
        // A stock chart part needs at least three series, so the two are repeated to make four, as
        // in an open, high, low, close chart.
        if (kind == ChartKind::Stock) {
            chart.series.push_back(chart.series[0]);
            chart.series.push_back(chart.series[1]);
        }
        if (kind == ChartKind::Bubble) {
            // A bubble series is always written with its sizes.
            chart.series[0].bubble_sizes = "Data!$C$2:$C$5";
            // The two series take their sizes from each other's values, so sizes written to the
            // wrong series would be noticed.
            chart.series[1].bubble_sizes = "Data!$B$2:$B$5";
        }
        // In a combo chart the kind belongs to the series, and the two differ so that each must
        // come back with its own.
        if (kind == ChartKind::Combo) {
            chart.series[0].kind = ChartKind::ColumnClustered;
            chart.series[1].kind = ChartKind::Line;
        }
        if (kind == ChartKind::Scatter || kind == ChartKind::ScatterLines ||
            kind == ChartKind::Bubble) {
            chart.series[0].categories = "Data!$A$2:$A$5";
        }
        // One kind carries most of the optional settings at once; the kinds that skip this block
        // check that unset ones stay unset.
        if (kind == ChartKind::ColumnClustered) {
            // The line break must survive the title's trip through rich text.
            chart.title = "Sales\n2024";
            chart.x_title = "Month";
            chart.y_title = "Amount";
            chart.legend = model::LegendPos::Bottom;
            chart.data_labels = true;
            chart.gridlines = true;
            chart.style = 7;
            chart.series[0].color = Color::rgb(0xFF8800);
            model::Trendline poly;
            poly.kind.data = model::TrendlineKind::Polynomial{3};
            poly.name = "Fit";
            poly.forward = 2;
            // Zero is a meaningful intercept: it makes the curve pass through the origin.
            poly.intercept = 0;
            poly.display_equation = true;
            poly.color = Color::rgb(0x0000FF);
            poly.width = 1.5f;
            poly.dash = model::LineDash::SysDot;
            chart.series[0].trendlines.push_back(poly);
        }
        // Smoothing and colour go on the second series alone, so the first shows that neither
        // spreads to its neighbour.
        if (kind == ChartKind::LineMarkers || kind == ChartKind::Line ||
            kind == ChartKind::ScatterLines) {
            chart.series[1].smooth = true;
            chart.series[1].color = Color::rgb(0x00AA00);
            chart.legend = model::LegendPos::Right;
        }
        charts.push_back(chart);
    }
    wb.sheet_mut(0).charts.write() = charts;
    const XlsxReadResult read = read_ok(write_ok(wb));
    const auto& got = *read.workbook.sheet(0).charts;
    ASSERT_EQ(got.size(), charts.size());
    for (std::size_t i = 0; i < charts.size(); ++i) {
        model::Chart want = charts[i];
        want.id = static_cast<std::uint32_t>(i + 1);
        // As with the shapes, the anchor is checked with a tolerance and then taken over, so that
        // the rest can be compared exactly.
        expect_anchor_near(got[i].anchor, want.anchor);
        want.anchor = got[i].anchor;
        // The kind's name is printed on failure, since the index alone does not tell it: skipped
        // kinds shift the numbers.
        EXPECT_EQ(got[i], want) << model::enum_names(want.kind)[static_cast<int>(want.kind)];
    }
}

// The style and colour parts an opened chart part had are not written again
// for it, and the save says so.
TEST(DrawingsRoundTrip, AChartsOpenedStyleAndColourPartsAreNamedAsLeftOut) {
    model::Workbook wb = model::Workbook::without_sheets();
    ASSERT_TRUE(wb.add_sheet("Data"));
    wb.sheet_mut(0).charts.write().push_back(chart_of(ChartKind::Pie, 1));
    auto parts = testing::read_all_parts(write_ok(wb));
    ASSERT_TRUE(parts.has_value()) << parts.error();
    ASSERT_TRUE(parts->contains("xl/charts/chart1.xml"));
    // The test adds this part itself below. If the writer already made one, the added text would
    // replace real relationships and the test would no longer show what it is meant to.
    ASSERT_FALSE(parts->contains("xl/charts/_rels/chart1.xml.rels"));
    const std::string office = "http://schemas.microsoft.com/office/2011/relationships/";
    (*parts)["xl/charts/_rels/chart1.xml.rels"] =
        "<Relationships xmlns=\"" + testing::kPkgRelNs + "\"><Relationship Id=\"rId1\" Type=\"" +
        office + "chartStyle\" Target=\"style1.xml\"/><Relationship Id=\"rId2\" Type=\"" + office +
        "chartColorStyle\" Target=\"colors1.xml\"/></Relationships>";
    (*parts)["xl/charts/style1.xml"] = "<cs:chartStyle/>";
    (*parts)["xl/charts/colors1.xml"] = "<cs:colorStyle/>";
    // Packs the changed parts into a new package, which stands for a file saved by another program
    // with style and colour parts beside its chart.
    std::vector<testing::TestEntry> entries;
    for (const auto& [name, data] : *parts) entries.emplace_back(name, data);
    auto read = read_xlsx_package(testing::build_zip(entries));
    ASSERT_TRUE(read.has_value()) << read.error().display();
    ASSERT_EQ(read->workbook.sheet(0).charts->size(), 1u);
    // Calls the writer directly, because write_ok would count the expected note as a failure.
    auto written = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
    ASSERT_TRUE(written.has_value()) << written.error().display();
    // Comparing the whole list shows that the two parts give a single note between them, and that
    // nothing else was left out.
    EXPECT_EQ(written->left_out,
              (std::vector<std::string>{"sheet \"Data\": the style and colour parts of a chart "
                                        "were not saved; this version draws charts from their "
                                        "own settings"}));
    // Saved again, the chart has no such parts and nothing more is said.
    auto again = read_xlsx_package(written->bytes);
    ASSERT_TRUE(again.has_value());
    auto second = write_xlsx_package(again->workbook, WorkbookFlavor::Xlsx, "book.xlsx");
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(second->left_out.empty());
}

TEST(DrawingsRoundTrip, DrawingPartsAreWellFormedAndNumberedAcrossSheets) {
    model::Workbook wb = model::Workbook::without_sheets();
    // Each sheet gets one chart and one shape, so part numbers that started again on the second
    // sheet would clash with those of the first.
    for (int s = 0; s < 2; ++s) {
        ASSERT_TRUE(wb.add_sheet("S" + std::to_string(s)));
        wb.sheet_mut(s).charts.write().push_back(chart_of(ChartKind::Pie, 1));
        wb.sheet_mut(s).shapes.write().push_back(shape_of(ShapeKind::TextBox, "a & b", 2));
    }
    auto parts = testing::read_all_parts(write_ok(wb));
    ASSERT_TRUE(parts.has_value()) << parts.error();
    for (const char* name :
         {"xl/drawings/drawing1.xml", "xl/drawings/drawing2.xml", "xl/charts/chart1.xml",
          "xl/charts/chart2.xml", "xl/drawings/_rels/drawing2.xml.rels"}) {
        // The check must come before the lookup: operator[] on a missing name would add an empty
        // part instead of failing.
        ASSERT_TRUE(parts->contains(name)) << name;
        EXPECT_EQ(testing::xml_wellformedness_error((*parts)[name]), std::nullopt) << name;
    }
    // The second drawing has to point at the second chart. The target is relative to the drawings
    // folder, hence the step up.
    EXPECT_NE((*parts)["xl/drawings/_rels/drawing2.xml.rels"].find("../charts/chart2.xml"),
              std::string::npos);
    // Relationship ids, unlike part numbers, start again in every part that has them, so the
    // second sheet's drawing is rId1 there too.
    EXPECT_NE((*parts)["xl/worksheets/sheet2.xml"].find("<drawing r:id=\"rId1\"/>"),
              std::string::npos);
}

}  // namespace
}  // namespace calvix::xlsx
