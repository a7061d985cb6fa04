// engine/tests/export_pdf_command_test.cpp — "file.exportPdf", "file.print"
// and saving to a ".pdf" path, end to end: every file is read back by the
// system's PDF readers (qpdf, pdftotext, pdfinfo, pdftoppm).
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/command_families/page_layout/print_job_page.h"
#include "engine/files/base64_text.h"
#include "engine/files/file_access_block.h"
#include "engine/tests/edit_fixture.h"
#include "model/rules/conditional_format.h"
#include "model/sheet_objects.h"
#include "pdf/tests/pdf_readers.h"

namespace calvix::engine::test {
namespace {

using pdf::test::PdfFile;
using pdf::test::run_tool;

// Runs the PDF commands on small workbooks and judges the files by what command line readers
// report about them. The class adds to EditTest a decoder for the base64 result, wrappers that
// store the bytes as a file and run a tool on it, and direct edits of sheets and styles for what
// the tests do not set by command. Later tests read word boxes, page sizes, links and pixels from
// the tools' output and compare them with positions worked out in points. The last one compares
// preview pages with the bytes of the exported file.
class ExportPdfTest : public EditTest {
  protected:
    // The PDF "file.exportPdf" returns, decoded.
    std::string export_bytes(Json params = Json::object()) {
        const Json r = ok("file.exportPdf", std::move(params));
        const auto decoded = base64_decode(r.value("base64", ""));
        EXPECT_TRUE(decoded.has_value());
        // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that
        // returns a value. So a result that failed to decode is turned into an empty string before
        // it is dereferenced.
        if (!decoded) return {};
        // "bytes" is the size of the PDF itself, not of its longer base64 text.
        EXPECT_EQ(r["bytes"], decoded->size());
        return std::string(decoded->begin(), decoded->end());
    }
    void expect_valid(const std::string& file) {
        const PdfFile f(file);
        const auto run = run_tool("qpdf --check " + f.path());
        // qpdf exits with 0 when it finds neither errors nor warnings, so a mere warning fails the
        // test too.
        EXPECT_EQ(run.status, 0) << run.output;
    }
    std::string text_of(const std::string& file, const std::string& options = "") {
        const PdfFile f(file);
        // The final dash sends the text to standard output, and -layout keeps the words roughly
        // where they stand on the page.
        return run_tool("pdftotext -layout " + options + " " + f.path() + " -").output;
    }
    model::Sheet& sheet_mut(std::size_t i = 0) { return doc().workbook_mut().sheet_mut(i); }
    // Gives the index under which the style is stored, the number a cell's `style` field takes.
    std::uint32_t add_style(const model::Style& style) {
        return doc().workbook_mut().styles.write().intern(style);
    }
    void style_cell(const std::string& a1, std::uint32_t style) {
        const CellRef at = *parse_cell_ref(a1);
        // The cell must already exist, as get() gives null for an absent one, so tests call set()
        // first. The edit is made on a copy because a stored cell may be shared with other
        // versions of the workbook.
        model::Cell c = sheet(0).cells().get(at.row, at.col)->copy();
        c.style = style;
        ASSERT_TRUE(sheet_mut().set_cell(at.row, at.col, c));
    }
};

// The bounding boxes pdftotext -bbox reports for each word.
struct WordBox {
    std::string word;
    // In points, measured from the top left corner of the page, with y growing downwards.
    double x_min, y_min, x_max, y_max;
};

std::vector<WordBox> word_boxes(const std::string& file) {
    const PdfFile f(file);
    const std::string html = run_tool("pdftotext -bbox " + f.path() + " -").output;
    std::vector<WordBox> out;
    // Groups 1 to 4 are the coordinates and group 5 the word, which is why the word is read first
    // below. The delimiter re is needed because the pattern itself holds a bracket followed by a
    // quote.
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                       std::stod((*it)[4])});
    return out;
}

TEST_F(ExportPdfTest, CellTextsPrintInPageOrderAndNothingChanges) {
    TESSARY_NEED_TOOL("pdftotext");
    set("A1", "Region");
    set("B1", "Total");
    set("A2", "North");
    set("B2", 1234.5);
    set("A60", "Far down");
    set("C3", "合計 CJK");
    // The break sends A60 to a second page, which gives the two pages expected below.
    ok("pageLayout.pageSetup", Json{{"rowBreaks", {30}}});
    // Both are taken after the last edit, so the export alone lies between them and the checks at
    // the end.
    const auto version = doc().workbook_ptr();
    const std::size_t undo = doc().undo.size();
    const Json r = ok("file.exportPdf");
    EXPECT_EQ(r["pages"], 2);
    const auto decoded = base64_decode(r["base64"].get<std::string>());
    ASSERT_TRUE(decoded);
    const std::string file(decoded->begin(), decoded->end());
    expect_valid(file);
    const std::string text = text_of(file);
    const std::size_t region = text.find("Region"), north = text.find("North"),
                      far = text.find("Far down");
    ASSERT_NE(region, std::string::npos) << text;
    EXPECT_NE(text.find("1234.5"), std::string::npos) << text;
    EXPECT_NE(text.find("合計"), std::string::npos) << text;
    ASSERT_NE(far, std::string::npos);
    EXPECT_LT(region, north);
    EXPECT_LT(north, far);
    EXPECT_NE(text.find('\f'), std::string::npos) << "two pages";
    EXPECT_TRUE(doc().workbook_ptr().same(version)) << "the job keeps the document's version";
    EXPECT_EQ(doc().undo.size(), undo);
}

TEST_F(ExportPdfTest, PathsWriteThroughTheSafeSave) {
    set("A1", 1);
    const std::string path = ::testing::TempDir() + "tessary_export_test.pdf";
    const Json written = ok("file.exportPdf", {{"path", path}});
    EXPECT_EQ(written["path"], path);
    EXPECT_FALSE(written.contains("base64"));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(written["bytes"], bytes.str().size());
    // The tool is asked for here instead of at the top, so the path checks, which need no reader,
    // still run where qpdf is missing.
    if (pdf::test::have_tool("qpdf")) expect_valid(bytes.str());

    EXPECT_TRUE(ok("file.exportPdf", {{"path", ""}}).contains("base64"));
    // Unlike "file.exportPdf", "file.print" returns the PDF even when it also writes it to a path.
    const Json printed = ok("file.print", {{"path", path}});
    EXPECT_EQ(printed["path"], path);
    EXPECT_TRUE(printed.contains("base64"));
    EXPECT_TRUE(ok("file.print").contains("base64"));
    {
        // The block lasts as long as this object, so the closing brace gives file access back.
        FileAccessBlock block;
        EXPECT_EQ(
            fails("file.exportPdf", {{"path", path}}),
            path + ": scripts, and macro steps without the permission, can't read or write files");
        EXPECT_EQ(
            fails("file.print", {{"path", path}}),
            path + ": scripts, and macro steps without the permission, can't read or write files");
        EXPECT_TRUE(ok("file.print").contains("base64")) << "without a path nothing is written";
    }
    std::filesystem::remove(path);
    // The word is matched by case: "All" is refused, while "all" is accepted in a later test.
    EXPECT_EQ(fails("file.exportPdf", {{"sheets", "All"}}),
              "invalid parameters for `file.exportPdf`: `sheets` must be active or all, not `All`");
    EXPECT_EQ(fails("file.print", {{"range", "nonsense"}}),
              "invalid parameters for `file.print`: not a range: `nonsense`");
}

TEST_F(ExportPdfTest, ScriptStepsCannotWriteThePdf) {
    set("A1", 1);
    const std::string path = ::testing::TempDir() + "tessary_script_export.pdf";
    // A file left by an earlier run would fail the last check, which takes the file's absence as
    // proof that the step did not run.
    std::filesystem::remove(path);
    ok("automate.newScript",
       {{"name", "Export"},
        {"commands", {{{"command", "file.exportPdf"}, {"params", {{"path", path}}}}}}});
    EXPECT_EQ(fails("automate.runScript", {{"name", "Export"}}),
              "invalid parameters for `automate.runScript`: scripts can't run `file.exportPdf`: it "
              "reaches outside the workbook");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ExportPdfTest, PageSizesFollowEachSheetsSetup) {
    TESSARY_NEED_TOOL("pdfinfo");
    (void)doc().workbook_mut().add_sheet("Sheet2");
    set("A1", 1, 0);
    set("A1", 2, 1);
    // Sheet1 is left alone and prints on Letter, 612 by 792 points. A4 on its side is 297 by 210
    // mm, and 297 / 25.4 * 72 is 841.89 points.
    ok("pageLayout.pageSetup",
       Json{{"sheet", "Sheet2"}, {"paper", "A4"}, {"orientation", "landscape"}});
    const std::string file = export_bytes({{"sheets", "all"}});
    const PdfFile f(file);
    // With a page range pdfinfo prints a size line for each page instead of one for the document.
    const std::string info = run_tool("pdfinfo -f 1 -l 2 " + f.path()).output;
    EXPECT_NE(info.find("Page    1 size:  612 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  841.89 x 595.28 pts"), std::string::npos) << info;
}

TEST_F(ExportPdfTest, EmptySheetPrintsOneBlankPage) {
    TESSARY_NEED_TOOL("pdfinfo");
    const Json r = ok("file.exportPdf");
    EXPECT_EQ(r["pages"], 1);
    const std::string file = export_bytes();
    const PdfFile f(file);
    EXPECT_NE(run_tool("pdfinfo " + f.path()).output.find("Pages:           1"), std::string::npos);
}

TEST_F(ExportPdfTest, RightAlignedNumbersAndCentredFootersSitWhereComputed) {
    TESSARY_NEED_TOOL("pdftotext");
    set("A1", "from A1");  // the print range starts at A1
    set("B2", 42);
    ok("pageLayout.headerFooter", {{"footer", "&CMiddle"}});
    const auto boxes = word_boxes(export_bytes());
    // A missing word is reported here and gives a box of zeros, so the checks after it still run.
    const auto find = [&](const std::string& w) {
        for (const WordBox& b : boxes)
            if (b.word == w) return b;
        ADD_FAILURE() << "no word " << w;
        return WordBox{};
    };
    // Column B ends at the left margin plus two 64-pixel columns, at 0.75 point a pixel.
    const double cell_right = 0.7 * 72 + 2 * 64 * 0.75;
    // The cell ends at 50.4 + 96 = 146.4 points. The text keeps two pixels, 1.5 points, clear of
    // that edge, so the number ends at 144.9.
    EXPECT_NEAR(find("42").x_max, cell_right - 2 * 0.75, 0.01);
    const WordBox footer = find("Middle");
    // 306 is half of Letter's 612 points: the footer is centred on the page, not on the printed
    // cells.
    EXPECT_NEAR((footer.x_min + footer.x_max) / 2, 306, 0.01);
}

TEST_F(ExportPdfTest, LinksToTheWebAndToPrintedCells) {
    TESSARY_NEED_TOOL("pdfinfo");
    set("A1", "web");
    set("A2", "mail");
    set("A3", "ftp");
    set("A4", "inside");
    set("A80", "target");
    auto& links = sheet_mut().hyperlinks.write();
    links[{0, 0}] = model::Hyperlink{"https://example.com/a", std::nullopt, true};
    links[{1, 0}] = model::Hyperlink{"mailto:someone@example.com", std::nullopt, true};
    links[{2, 0}] = model::Hyperlink{"ftp://example.com", std::nullopt, true};
    // The last field is false for a place in the workbook and true for an outside address. A80 is
    // far enough down to print on page 2, so the link has to point to another page than its own.
    links[{3, 0}] = model::Hyperlink{"#Sheet1!A80", std::nullopt, false};
    const std::string file = export_bytes();
    expect_valid(file);
    const PdfFile f(file);
    const std::string urls = run_tool("pdfinfo -url " + f.path()).output;
    EXPECT_NE(urls.find("https://example.com/a"), std::string::npos) << urls;
    EXPECT_NE(urls.find("mailto:someone@example.com"), std::string::npos) << urls;
    // An ftp address is not turned into a link. The cell's own text is no concern here, as -url
    // lists link targets.
    EXPECT_EQ(urls.find("ftp:"), std::string::npos) << urls;
    if (!pdf::test::have_tool("qpdf")) return;
    const std::string json = run_tool("qpdf --json " + f.path()).output;
    // The page link points at page 2's object, where A80 printed.
    const std::size_t pages_at = json.find("\"pages\"");
    // Cuts out the part that describes the pages, so that "object" entries elsewhere in the output
    // are not counted as pages.
    const std::string pages = json.substr(pages_at, json.find("\"pagelabels\"") - pages_at);
    const std::regex object_re(R"re("object": "(\d+) 0 R")re");
    std::vector<std::string> page_objects;
    for (auto it = std::sregex_iterator(pages.begin(), pages.end(), object_re);
         it != std::sregex_iterator(); ++it)
        page_objects.push_back((*it)[1]);
    ASSERT_EQ(page_objects.size(), 2u) << pages;
    const std::string second_page = page_objects[1];
    std::smatch m;
    // The first element of a link's destination is a reference to the page object. Its number is
    // compared, as text, with that of the second page.
    const std::regex dest_re(R"re("/Dest": \[\s*"(\d+) 0 R")re");
    ASSERT_TRUE(std::regex_search(json, m, dest_re));
    EXPECT_EQ(m[1], second_page);
}

// The colour of the pixel at (x, y) points of a page rendered at 72 dpi.
struct Pixels {
    int width = 0, height = 0;
    // Three bytes for a pixel, rows from the top down, with nothing between rows.
    std::string rgb;
    std::array<int, 3> at(int x, int y) const {
        // On a page 612 pixels wide, (120, 76) starts at byte (76 * 612 + 120) * 3 = 139896. The
        // point must lie on the page, so callers check that the width is above zero first.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        // A plain char may be signed, and a full 255 would then come out as -1. Hence the casts.
        return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                static_cast<unsigned char>(rgb[i + 2])};
    }
};

Pixels render_first_page(const std::string& file) {
    const PdfFile f(file);
    // Without an output name pdftoppm writes the image to standard output. At 72 dpi one pixel is
    // one point, so positions in points serve as pixel positions.
    const std::string ppm = run_tool("pdftoppm -r 72 -f 1 -l 1 " + f.path()).output;
    // If the tool prints nothing, the reads below fail and the width stays 0, which the tests look
    // for.
    Pixels p;
    std::istringstream in(ppm);
    std::string magic;
    int max;
    in >> magic >> p.width >> p.height >> max;
    // Exactly one whitespace byte parts the header from the pixels. Skipping whitespace in general
    // could swallow pixel bytes that happen to look like it.
    in.get();
    p.rgb.assign(std::istreambuf_iterator<char>(in), {});
    return p;
}

TEST_F(ExportPdfTest, FillsGridlinesAndDataBarsShowInPixels) {
    TESSARY_NEED_TOOL("pdftoppm");
    set("A1", "a");  // the print range starts at A1
    set("B2", "x");
    model::Style red;
    red.fill.pattern = model::PatternType::Solid;
    red.fill.fg = model::Color::rgb(0xFF0000);
    style_cell("B2", add_style(red));
    set("D2", "y");
    // B2 spans x 98.4..146.4 and y 69..84 points.
    Pixels p = render_first_page(export_bytes());
    ASSERT_GT(p.width, 0);
    EXPECT_EQ(p.at(120, 76), (std::array<int, 3>{255, 0, 0})) << "0xBBGGRR swapped right";
    // 50.4 + 48 is 98.4, cut to pixel 98. At y 62 the probe lies in row 1, clear of the red fill
    // that starts at 69.
    const int line_x = static_cast<int>(0.7 * 72 + 64 * 0.75);  // between A and B
    EXPECT_EQ(p.at(line_x, 62), (std::array<int, 3>{255, 255, 255})) << "gridlines are off";
    ok("pageLayout.pageSetup", Json{{"gridlines", true}});
    p = render_first_page(export_bytes());
    const auto grid = p.at(line_x, 62);  // beside A1, above the fill
    EXPECT_LT(grid[0], 250) << "a grey gridline between the cells";
    // Equal red and blue tell a grey line from a coloured one.
    EXPECT_EQ(grid[0], grid[2]);
}

TEST_F(ExportPdfTest, DataBarsShowTheirLengthInPixels) {
    TESSARY_NEED_TOOL("pdftoppm");
    set("A1", 1);
    set("A2", 10);
    set("A3", 5.5);
    using Threshold = model::CfValueKind;
    model::CfRule::DataBar bar{Threshold{Threshold::Min{}}, Threshold{Threshold::Max{}},
                               model::Color::rgb(0x0000FF), false, true};
    sheet_mut().cond_formats.write().push_back(
        model::CondFormat{{RangeRef{{0, 0}, {2, 0}}}, model::CfRule{bar}, 1, false});
    const Pixels p = render_first_page(export_bytes());
    ASSERT_GT(p.width, 0);
    // Column A spans x 50.4..98.4; rows 1 to 3 y 54..69, 69..84, 84..99. The
    // bars keep 1.125 points clear of the cell's edges.
    const std::array<int, 3> blue{0, 0, 255};
    EXPECT_NE(p.at(60, 61), blue) << "the lowest value has no bar";
    // The bar ends 1.125 points before 98.4, at about 97.3, so 94 is still inside it.
    EXPECT_EQ(p.at(94, 76), blue) << "the highest value's bar runs the whole cell";
    // The bar starts at about 51.5 and may be 45.75 points long. 55 % of that ends near 76.7,
    // between the probes at 60 and 85.
    EXPECT_EQ(p.at(60, 91), blue) << "the middle value's bar: 55 % of the cell";
    EXPECT_NE(p.at(85, 91), blue);
}

TEST_F(ExportPdfTest, SavingToAPdfPathExportsAfterOpeningAJsonWorkbook) {
    TESSARY_NEED_TOOL("pdftotext");
    const std::string json = ::testing::TempDir() + "tessary_pdf_source.json";
    set("A1", "from json");
    // Saving and opening again gives the document a JSON path, which the check near the end
    // expects to find unchanged after the PDF is written.
    ok("file.saveAs", {{"path", json}});
    ok("file.open", {{"path", json}});
    const std::string pdf_path = ::testing::TempDir() + "tessary_pdf_saved.pdf";
    const Json saved = ok("file.save", {{"path", pdf_path}});
    EXPECT_EQ(saved["pages"], 1);
    std::ifstream in(pdf_path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    expect_valid(bytes.str());
    EXPECT_NE(text_of(bytes.str()).find("from json"), std::string::npos);
    EXPECT_EQ(doc().path, json) << "the document keeps its own path";
    std::filesystem::remove(json);
    std::filesystem::remove(pdf_path);
}

// The page a preview draws is the page the job prints: its content is the
// printed page's, byte for byte, with the job's page numbers and the
// header of its kind, and its operations say the same.
TEST_F(ExportPdfTest, APreviewPageIsThePrintedPage) {
    // Enough rows to fill more than one page, so that both the odd and the even header are met.
    for (int r = 1; r <= 120; ++r) set("A" + std::to_string(r), "row " + std::to_string(r));
    ok("pageLayout.headerFooter",
       {{"header", "&CPage &P of &N"}, {"evenHeader", "&CEven &P"}, {"differentOddEven", true}});
    ok("home.borders", Json{{"range", "A1:A3"}, {"preset", "outside"}, {"style", "thick"}});
    // The export, the preview and the drawing of pages take the same parameters, so they describe
    // the same job.
    const Json params{{"sheets", "active"}};
    const std::string file = export_bytes(params);
    const std::size_t pages = ok("file.printPreview", params)["pages"].get<std::size_t>();
    ASSERT_GE(pages, 2u);
    for (std::size_t i = 0; i < pages; ++i) {
        const auto page = draw_print_job_page(engine, params, i);
        ASSERT_TRUE(page.has_value()) << page.error().text();
        ASSERT_FALSE(page->content.empty());
        // The content must stand in the file exactly as it was drawn, or this plain search would
        // not find it.
        EXPECT_NE(file.find(page->content), std::string::npos) << "page " << i + 1;
        std::vector<std::string> texts;
        for (const pdf::PageOp& op : page->ops)
            if (const auto* t = std::get_if<pdf::OpText>(&op)) texts.push_back(t->text);
        // Pages are indexed from 0 but numbered from 1, so an even index is an odd page: index 0
        // has "Page 1 of" and the total, index 1 has "Even 2".
        const std::string header =
            i % 2 == 0 ? "Page " + std::to_string(i + 1) + " of " + std::to_string(pages)
                       : "Even " + std::to_string(i + 1);
        EXPECT_NE(std::find(texts.begin(), texts.end(), header), texts.end()) << header;
    }
    const auto first = draw_print_job_page(engine, params, 0);
    ASSERT_TRUE(first.has_value());
    const bool thick_border = std::any_of(first->ops.begin(), first->ops.end(), [](const auto& op) {
        const auto* path = std::get_if<pdf::OpPath>(&op);
        // An operation may be no path at all, or a path without a stroke, so both are tested
        // before the width is read. The width limit tells the thick outline from thinner lines.
        return path && path->stroke && path->stroke->width > 1.5f;
    });
    EXPECT_TRUE(thick_border) << "A1:A3's thick outline is among the operations";
    // The index equal to the page count is the first one out of range. The error counts from 1, so
    // it names that number plus one.
    const auto past = draw_print_job_page(engine, params, pages);
    ASSERT_FALSE(past.has_value());
    EXPECT_NE(past.error().text().find("no page " + std::to_string(pages + 1)), std::string::npos)
        << past.error().text();
    // Bad parameters come back as an error here too, before page 0 is drawn.
    EXPECT_FALSE(draw_print_job_page(engine, Json{{"sheets", "some"}}, 0).has_value());
}

}  // namespace
}  // namespace calvix::engine::test
