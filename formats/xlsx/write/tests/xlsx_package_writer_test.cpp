// formats/xlsx/write/tests/xlsx_package_writer_test.cpp — the package as a whole:
// validation messages, part order and relationships, well-formed XML,
// repeatable bytes, the flavours, the left-out list, and the workbook-level
// records read back by the reader.
#include "formats/xlsx/write/xlsx_package_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/shared/zip_archive.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/slicer.h"

namespace calvix::xlsx {
namespace {

using testing::read_all_parts;
using testing::xml_wellformedness_error;

// Checks the xlsx package writer from the outside: a workbook is built in memory, written to
// bytes, then judged by its error message, its zip entries and XML text, or by what the reader
// makes of it. Small helpers wrap these steps, so a test states just its workbook and its
// expectations. Several tests share one richly filled workbook and add to it before writing, so a
// change to its names, sheets or settings shifts the expected text, ids and left-out lists in all
// of them.
model::Workbook book_with_sheets(std::initializer_list<std::string_view> names) {
    model::Workbook book = model::Workbook::without_sheets();
    for (std::string_view name : names) EXPECT_TRUE(book.add_sheet(name));
    return book;
}

// On a failed write this records the error and returns an empty package, so the caller's own
// checks go on without touching a missing result.
XlsxPackage write_ok(const model::Workbook& book, WorkbookFlavor flavor = WorkbookFlavor::Xlsx,
                     unsigned threads = 2) {
    auto written = write_xlsx_package(book, flavor, "Book.xlsx", {threads});
    // The streamed message is evaluated only when the check fails, so error() is not asked of a
    // successful result.
    EXPECT_TRUE(written) << written.error().display();
    return written ? std::move(*written) : XlsxPackage{};
}

// A write that succeeds gives "(written)", which lets one table hold refused and accepted names
// alike. A refusal must also be of kind Invalid, whatever its text.
std::string error_of(const model::Workbook& book) {
    auto written = write_xlsx_package(book, WorkbookFlavor::Xlsx, "Book.xlsx");
    if (written) return "(written)";
    EXPECT_EQ(written.error().kind, XlsxError::Kind::Invalid);
    return written.error().message;
}

// Names come in the archive's index order, so comparing the returned list tests the order of the
// parts as well as their presence. An archive that does not open gives an empty list besides the
// recorded failure.
std::vector<std::string> entry_names(const std::string& bytes) {
    auto archive = ZipArchive::open(bytes, 1000);
    EXPECT_TRUE(archive);
    std::vector<std::string> names;
    if (archive)
        for (std::size_t i = 0; i < archive->size(); ++i) names.push_back(archive->entry(i).name);
    return names;
}

TEST(XlsxPackageValidation, MessagesOfEachRuleInOrder) {
    // Tested apart from the table, because a case there with no names would say nothing about
    // names.
    EXPECT_EQ(error_of(model::Workbook::without_sheets()), "a workbook needs at least one sheet");

    struct Case {
        std::vector<std::string> names;
        std::string expected;
    };
    // Tells a limit counted in characters from one counted in bytes: 31 alphas must pass although
    // they exceed 31 bytes, and adding one more, which makes 32 characters, must be refused.
    const std::string greek31 = [] {
        std::string s;
        for (int i = 0; i < 31; ++i) s += "\xCE\xB1";  // α, two bytes each
        return s;
    }();
    const Case cases[] = {
        {{"Sheet1", ""}, "sheet name \"\" is blank; rename the sheet before saving as XLSX"},
        {{std::string(32, 'x')},
         "sheet name \"" + std::string(32, 'x') +
             "\" is longer than 31 characters; rename the sheet before saving as XLSX"},
        {{greek31 + "\xCE\xB1"},
         "sheet name \"" + greek31 +
             "\xCE\xB1\" is longer than 31 characters; rename the sheet "
             "before saving as XLSX"},
        {{"a:b"},
         "sheet name \"a:b\" contains one of : \\ / ? * [ ]; rename the sheet before "
         "saving as XLSX"},
        {{"x]"},
         "sheet name \"x]\" contains one of : \\ / ? * [ ]; rename the sheet before "
         "saving as XLSX"},
        {{"Data", "DATA"},
         "sheet name \"DATA\" is used by another sheet; rename the sheet before saving as XLSX"},
        {{std::string(40, 'y'), ""},  // the first failing sheet decides
         "sheet name \"" + std::string(40, 'y') +
             "\" is longer than 31 characters; rename the sheet before saving as XLSX"},
        {{"\xC3\x84", "\xC3\xA4"}, "(written)"},  // Ä and ä: only ASCII letters fold
        {{" "}, "(written)"},                     // blanks are not empty
        {{greek31}, "(written)"},                 // 31 characters, 62 bytes
        {{"<&'\">"}, "(written)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        model::Workbook book = model::Workbook::without_sheets();
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            // Each sheet is added under a plain distinct name, S0, S1 and so on, and gets the name
            // under test only afterwards, by direct assignment to the field.
            ASSERT_TRUE(book.add_sheet("S" + std::to_string(i)));
            book.sheet_mut(i).name = c.names[i];  // past the model's own name rules
        }
        EXPECT_EQ(error_of(book), c.expected);
    }
}

// The sheet ends up with two faults, a picture cell that also has a formula and a name with a
// colon. Only one message comes back, so which one it is shows the order of the checks.
TEST(XlsxPackageValidation, PictureUnderAFormulaFailsBeforeTheNameTests) {
    model::Workbook book = book_with_sheets({"Sheet1"});
    model::Sheet& sheet = book.sheet_mut(0);
    ASSERT_TRUE(sheet.set_cell_picture(
        1, 1, model::CellPicturePtr::make(model::CellPicture{{}, "image/png", ""})));
    // Working on a copy of the stored cell keeps its picture, so that setting the formula leaves
    // the cell with both.
    model::Cell cell = sheet.cells().get(1, 1)->copy();
    cell.formula = model::FormulaPtr::make(model::Formula::from_text("1+1"));
    // Written straight into the store, as a damaged file could leave it.
    model::CellStore store = sheet.cells();
    // The change is made in a local store, and the sheet sees it only once replace_cells has taken
    // that store over.
    store.set(1, 1, cell);
    sheet.replace_cells(std::move(store));
    // The colon alone would be refused too, as "a:b" is in the table of names; here the picture's
    // message has to win.
    sheet.name = "bad:name";
    EXPECT_EQ(error_of(book), "a static cell picture cannot also contain a formula");
}

TEST(XlsxPackage, MinimalWorkbookHasTheFixedPartsInOrderAndWellFormedXml) {
    const XlsxPackage package = write_ok(book_with_sheets({"Sheet1"}));
    EXPECT_TRUE(package.left_out.empty());
    // Comparing whole lists means that an added, missing or moved part fails here, so a new fixed
    // part must be entered at its exact place.
    EXPECT_EQ(
        entry_names(package.bytes),
        (std::vector<std::string>{
            "[Content_Types].xml", "_rels/.rels", "xl/_rels/workbook.xml.rels", "xl/workbook.xml",
            "xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/theme/theme1.xml",
            "xl/sharedStrings.xml", "docProps/core.xml", "docProps/app.xml"}));
    auto parts = read_all_parts(package.bytes);
    ASSERT_TRUE(parts) << parts.error();
    for (const auto& [name, text] : *parts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(xml_wellformedness_error(text), std::nullopt);
    }
    // The whole part is compared, not a fragment. Settings left at their defaults must therefore
    // add nothing: workbookPr stays without attributes, calcPr carries just its calcId, and there
    // is no protection element and no list of defined names.
    EXPECT_EQ((*parts)["xl/workbook.xml"],
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<fileVersion appName=\"tessary\"/><workbookPr/><bookViews><workbookView "
              "activeTab=\"0\"/></bookViews><sheets><sheet name=\"Sheet1\" sheetId=\"1\" "
              "r:id=\"rId1\"/></sheets><calcPr calcId=\"191029\"/></workbook>");
    // Relationship ids run through the sheets first and then through the other parts: one sheet
    // takes rId1, so styles, theme and shared strings take rId2 to rId4. The missing rId5 shows
    // that nothing further is related to the workbook.
    const std::string& rels = (*parts)["xl/_rels/workbook.xml.rels"];
    const std::string kinds[] = {
        "rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"",
        "rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/styles\" Target=\"styles.xml\"",
        "rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/theme\" Target=\"theme/theme1.xml\"",
        "rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\""};
    for (const std::string& k : kinds) EXPECT_NE(rels.find(k), std::string::npos) << k;
    EXPECT_EQ(rels.find("rId5"), std::string::npos);
    const std::string& root = (*parts)["_rels/.rels"];
    EXPECT_NE(root.find("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/officeDocument\" Target=\"xl/workbook.xml\""),
              std::string::npos);
    EXPECT_NE(root.find("Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/extended-properties\" Target=\"docProps/app.xml\""),
              std::string::npos);
    // A workbook without any text still gets its shared strings part, with both counts at zero.
    EXPECT_NE((*parts)["xl/sharedStrings.xml"].find("count=\"0\" uniqueCount=\"0\"></sst>"),
              std::string::npos);
    // No sheet relationships: no .rels part for the sheet.
    EXPECT_EQ(parts->count("xl/worksheets/_rels/sheet1.xml.rels"), 0u);
    // Runs only where run_python gives a result, so a machine without one skips this check. The
    // number matches the ten entries listed above and changes with them.
    if (auto python = testing::run_python(package.bytes)) {
        EXPECT_EQ(*python, "ok 10");
    }
}

model::Workbook rich_book() {
    model::Workbook book = book_with_sheets({"Data", "My Sheet", "Hidden"});
    model::Sheet& data = book.sheet_mut(0);
    // The same text in two cells makes a shared string count of 2 with 1 unique, which the
    // workbook part test looks for; the number below adds to neither.
    EXPECT_TRUE(data.set_value(0, 0, Value::text_from_str("alpha")));
    EXPECT_TRUE(data.set_value(1, 0, Value::text_from_str("alpha")));
    EXPECT_TRUE(data.set_value(2, 0, Value::number(2.5)));
    model::Sheet& titled = book.sheet_mut(1);
    // Rows 0 to 9 and columns 0 to 3, counted from zero, which the file spells as $A$1:$D$10.
    titled.print.write().print_area = RangeRef{{0, 0}, {9, 3}};
    // The pair runs backwards, 1 before 0, while the columns below run forwards. Both must come
    // out in rising order, the rows as $1:$2.
    titled.print.write().title_rows = std::pair<std::uint32_t, std::uint32_t>(1, 0);
    titled.print.write().title_cols = std::pair<std::uint32_t, std::uint32_t>(0, 1);
    // This sheet brings its own id and keeps it, while the other two are numbered around it, so
    // the ids in file order are 1, 7, 2.
    titled.read_sheet_id = 7;
    book.sheet_mut(2).visibility = model::SheetVisibility::Hidden;
    auto& names = book.names.write();
    // Appends straight to the list of names, so a repeated name, an empty one or a scope without a
    // sheet can be put there for the writer to deal with.
    auto add_name = [&](std::string name, std::optional<std::uint64_t> scope, std::string formula,
                        std::string comment = {}, bool hidden = false) {
        model::DefinedName dn;
        dn.name = std::move(name);
        dn.scope = scope;
        dn.comment = std::move(comment);
        dn.hidden = hidden;
        dn.set_formula(std::move(formula));
        names.push_back(std::move(dn));
    };
    add_name("Total", std::nullopt, "SUM(Data!$A$1:$A$3)", "sum & more");
    add_name("TOTAL", std::nullopt, "1");  // repeats Total: left out
    add_name("Total", 0, "Data!$A$1");     // other scope: written
    add_name("Far", 7, "1");               // no such sheet: left out
    add_name("", std::nullopt, "1");       // no name: left out
    // Hidden, and with a "<" inside its formula text that has to be escaped in the XML and
    // restored on reading.
    add_name("Secret", std::nullopt, "\"x<y\"", "", true);
    // From here to the active tab, each setting departs from what the minimal workbook writes, so
    // each must leave a visible mark in the workbook part.
    book.date_system = model::DateSystem::D1904;
    book.show_objects = model::ShowObjects::Placeholders;
    book.calc.mode = model::CalcMode::Manual;
    book.calc.max_iterations = 50;
    book.calc.precision_as_displayed = true;
    book.protected_structure = true;
    book.active_sheet.set(1);
    model::DocProps& props = book.props.write();
    props.title = "Report";
    props.author = "A & B";
    // Two blanks, not an empty string: the text must reach the file and come back untrimmed.
    props.company = "  ";
    return book;
}

// Compares the model before and after a write and a read. It catches a loss on either side, but
// not a mistake that writer and reader share; the test of the workbook part's text covers that.
TEST(XlsxPackage, WorkbookLevelRecordsReadBackEqual) {
    const model::Workbook book = rich_book();
    const XlsxPackage package = write_ok(book);
    auto read = read_xlsx_package(package.bytes);
    ASSERT_TRUE(read) << read.error().display();
    const model::Workbook& back = read->workbook;
    ASSERT_EQ(back.sheets.size(), 3u);
    EXPECT_EQ(back.sheet(1).name, "My Sheet");
    EXPECT_EQ(back.sheet(1).read_sheet_id, 7u);
    EXPECT_EQ(back.sheet(2).visibility, model::SheetVisibility::Hidden);
    EXPECT_EQ(back.active_sheet.get(), 1u);
    EXPECT_EQ(back.date_system, model::DateSystem::D1904);
    EXPECT_EQ(back.show_objects, model::ShowObjects::Placeholders);
    EXPECT_EQ(back.calc, book.calc);
    EXPECT_TRUE(back.protected_structure);
    EXPECT_EQ(*back.props, *book.props);
    const model::PrintSettings& print = *back.sheet(1).print;
    EXPECT_EQ(print.print_area, book.sheet(1).print->print_area);
    // Titles are written from the smaller to the larger line.
    EXPECT_EQ(print.title_rows, (std::pair<std::uint32_t, std::uint32_t>(0, 1)));
    EXPECT_EQ(print.title_cols, (std::pair<std::uint32_t, std::uint32_t>(0, 1)));
    std::vector<model::DefinedName> expected;
    // Keeps the names expected to survive, in their source order: the workbook-wide "Total", the
    // "Total" of the first sheet, and "Secret". The comparison is by exact spelling, so "TOTAL"
    // drops out.
    for (const model::DefinedName& dn : *book.names)
        if (dn.name == "Secret" || (dn.name == "Total")) expected.push_back(dn);
    // Equality of the whole lists also shows that the print area and print titles, which the file
    // stores as defined names, come back as print settings and not as extra entries here.
    EXPECT_EQ(*back.names, expected);
    EXPECT_EQ(back.sheet(0).value_at(1, 0).as_text(), "alpha");
    EXPECT_EQ(back.sheet(0).value_at(2, 0).as_number(), 2.5);
}

TEST(XlsxPackage, WorkbookPartCarriesPrintNamesIdsAndSettings) {
    auto parts = read_all_parts(write_ok(rich_book()).bytes);
    ASSERT_TRUE(parts);
    const std::string& wb = (*parts)["xl/workbook.xml"];
    // Each fragment is searched for on its own, so attribute order inside an element is fixed
    // while the order between fragments goes unchecked. The localSheetId of a print name is the
    // sheet's position, 1 for "My Sheet", and not its sheetId of 7. The blank in that name is why
    // the references quote it.
    const std::string expected[] = {
        "<workbookPr showObjects=\"placeholders\" date1904=\"1\"/>",
        "<workbookProtection lockStructure=\"1\"/>",
        "<workbookView activeTab=\"1\"/>",
        "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"My Sheet\" "
        "sheetId=\"7\" r:id=\"rId2\"/><sheet name=\"Hidden\" sheetId=\"2\" state=\"hidden\" "
        "r:id=\"rId3\"/>",
        "<definedName name=\"Total\" comment=\"sum &amp; more\">SUM(Data!$A$1:$A$3)</definedName>",
        "<definedName name=\"Total\" localSheetId=\"0\">Data!$A$1</definedName>",
        "<definedName name=\"Secret\" hidden=\"1\">\"x&lt;y\"</definedName>",
        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">'My "
        "Sheet'!$A$1:$D$10</definedName>",
        "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">'My Sheet'!$A:$B,'My "
        "Sheet'!$1:$2</definedName>",
        "<calcPr calcId=\"191029\" calcMode=\"manual\" iterateCount=\"50\" fullPrecision=\"0\"/>",
    };
    for (const std::string& e : expected) EXPECT_NE(wb.find(e), std::string::npos) << e;
    // The comparison with false asks for the text to be found, with its ampersand escaped.
    EXPECT_EQ((*parts)["docProps/core.xml"].find("<dc:creator>A &amp; B</dc:creator>") ==
                  std::string::npos,
              false);
    EXPECT_NE((*parts)["docProps/app.xml"].find("<Company>  </Company>"), std::string::npos);
    EXPECT_NE((*parts)["xl/sharedStrings.xml"].find("count=\"2\" uniqueCount=\"1\">"),
              std::string::npos);
}

TEST(XlsxPackage, LeftOutNamesAndObjectsAreListed) {
    model::Workbook book = rich_book();
    model::Comment note;
    // The two comments stay out of the expected list below, which is compared as a whole, so they
    // must not be reported as lost.
    book.sheet_mut(0).comments.write().emplace(CellRef{0, 0}, note);
    book.sheet_mut(0).comments.write().emplace(CellRef{1, 0}, note);
    book.sheet_mut(1).slicers.write().emplace_back();
    const XlsxPackage package = write_ok(book);
    // Objects of the sheets are reported first, then the names in the order they stand in the
    // workbook. The scope of "Far" is 7, which is past the three sheets; sheet id 7 of "My Sheet"
    // does not rescue it, as a scope is a position.
    EXPECT_EQ(package.left_out,
              (std::vector<std::string>{
                  "sheet \"My Sheet\": 1 slicer was not saved; this version does not write them to "
                  "xlsx files",
                  "the defined name \"TOTAL\" repeats an earlier name of the same scope and was "
                  "not saved",
                  "the defined name \"Far\" belongs to a sheet that does not exist and was not "
                  "saved",
                  "a defined name without a name was not saved"}));
}

// A name spelled as one the file keeps for itself would come back as a
// print area, a filter or a chart's reference, or clash with the writer's
// own: it is listed as left out, and the sheet's own settings stay.
TEST(XlsxPackage, ANameSpelledAsTheFilesOwnIsListedNotWritten) {
    model::Workbook book = book_with_sheets({"Data"});
    book.sheet_mut(0).print.write().print_area = RangeRef{{0, 0}, {1, 1}};
    auto& names = book.names.write();
    // The capitals in "_XLNM.print_area" require the test for reserved spellings to ignore case.
    // Scoped and workbook-wide names are mixed, since both have to be caught, and "Kept" shows
    // that ordinary names still pass.
    for (const auto& [name, scope] :
         std::initializer_list<std::pair<const char*, std::optional<std::uint64_t>>>{
             {"_XLNM.print_area", 0},
             {"_xlnm._FilterDatabase", std::nullopt},
             {"_xlnm.Print_Titles", 0},
             {"_xlchart.v1.0", std::nullopt},
             {"Kept", std::nullopt}}) {
        model::DefinedName dn;
        dn.name = name;
        dn.scope = scope;
        // C3:D4 lies away from the sheet's own print area of A1:B2, so a reserved name that
        // slipped through would show as a changed range after reading.
        dn.set_formula("Data!$C$3:$D$4");
        names.push_back(std::move(dn));
    }
    const XlsxPackage package = write_ok(book);
    std::vector<std::string> expected;
    for (const char* name :
         {"_XLNM.print_area", "_xlnm._FilterDatabase", "_xlnm.Print_Titles", "_xlchart.v1.0"})
        expected.push_back(std::string("the defined name \"") + name +
                           "\" is spelled as a name the xlsx file keeps for itself and was not "
                           "saved");
    EXPECT_EQ(package.left_out, expected);
    auto read = read_xlsx_package(package.bytes);
    ASSERT_TRUE(read) << read.error().display();
    const model::Workbook& back = read->workbook;
    ASSERT_EQ(back.names->size(), 1u);
    EXPECT_EQ(back.names->front().name, "Kept");
    const model::PrintSettings& print = *back.sheet(0).print;
    EXPECT_EQ(print.print_area, (RangeRef{{0, 0}, {1, 1}}));
    // The sheet set no titles, so any found here could only have come from the
    // "_xlnm.Print_Titles" name.
    EXPECT_FALSE(print.title_rows);
    EXPECT_FALSE(print.title_cols);
}

TEST(XlsxPackage, AProtectionPasswordWithoutAnXlsxFormIsListed) {
    model::Workbook book = rich_book();
    model::SheetProtection own_hash;
    own_hash.password_hash = 0x1234;
    book.sheet_mut(0).protection.write() = own_hash;
    const XlsxPackage package = write_ok(book);
    // Stops the test on an empty list, because front() below needs an element.
    ASSERT_FALSE(package.left_out.empty());
    // Only the first entry is compared, as the shared workbook adds its own left-out names; the
    // protection message has to come before those.
    EXPECT_EQ(package.left_out.front(),
              "sheet \"Data\": its protection password was not saved; this version cannot write "
              "its form to xlsx files, so the sheet is saved protected without a password");
}

TEST(XlsxPackage, SavingTwiceAndWithAnyThreadCountGivesTheSameBytes) {
    model::Workbook book = rich_book();
    model::Sheet& sheet = book.sheet_mut(0);
    // Enough cells for the sheet part to span several compression slices.
    for (std::uint32_t r = 0; r < 40000; ++r) {
        ASSERT_TRUE(sheet.set_value(r, 1, Value::number(r * 1.5)));
        // The remainder repeats the texts, so 40000 cells share 997 different strings.
        ASSERT_TRUE(sheet.set_value(r, 2, Value::text_from_string("t" + std::to_string(r % 997))));
    }
    // One thread gives the reference bytes. A second run with one thread catches output that
    // varies from save to save, and six threads catch output that depends on how the compression
    // was divided.
    const std::string first = write_ok(book, WorkbookFlavor::Xlsx, 1).bytes;
    EXPECT_EQ(write_ok(book, WorkbookFlavor::Xlsx, 1).bytes, first);
    EXPECT_EQ(write_ok(book, WorkbookFlavor::Xlsx, 6).bytes, first);
    auto read = read_xlsx_package(first);
    ASSERT_TRUE(read);
    // The last row shows that the far end of the sheet survived: 39999 % 997 is 119, so the text
    // is "t119".
    EXPECT_EQ(read->workbook.sheet(0).value_at(39999, 2).as_text(),
              "t" + std::to_string(39999 % 997));
}

// A save streams the package into its file: the pieces handed over are the
// package's bytes in order, large entries among them moved on whole.
TEST(XlsxPackage, StreamedPiecesAreThePackageBytes) {
    model::Workbook book = rich_book();
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 40000; ++r) {
        ASSERT_TRUE(sheet.set_value(r, 1, Value::number(r * 1.5)));
        // Without a remainder each row has its own text, so the shared strings part grows large
        // along with the sheet part.
        ASSERT_TRUE(sheet.set_value(r, 2, Value::text_from_string("t" + std::to_string(r))));
    }
    const XlsxPackage whole = write_ok(book);
    std::vector<std::string> pieces;
    XlsxWriteOptions options;
    options.compress_threads = 2;
    // Each piece is moved into the vector, which the lambda holds by reference, so the vector has
    // to outlive the write.
    options.sink = [&pieces](std::string&& piece) { pieces.push_back(std::move(piece)); };
    auto streamed = write_xlsx_package(book, WorkbookFlavor::Xlsx, "Book.xlsx", options);
    ASSERT_TRUE(streamed) << streamed.error().display();
    // With a sink set, the returned package carries no bytes, only its left-out list; a caller
    // that wants both must join the pieces itself.
    EXPECT_TRUE(streamed->bytes.empty());
    EXPECT_EQ(streamed->left_out, whole.left_out);
    // Guards against a writer that collects the package and hands it over in one go, which the
    // comparison of bytes alone would let through.
    EXPECT_GT(pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_TRUE(joined == whole.bytes);  // megabytes: no printed diff
}

TEST(XlsxPackage, FlavourDecidesContentTypeAndVbaProject) {
    model::Workbook book = book_with_sheets({"Sheet1"});
    // The zero and the 255 make sure the project is carried as raw bytes and not as text.
    book.vba_project = model::SharedBytes(std::vector<std::uint8_t>{1, 2, 3, 0, 255});
    struct Case {
        WorkbookFlavor flavor;
        std::string_view content_type;
        bool vba;
    };
    const Case cases[] = {
        {WorkbookFlavor::Xlsx,
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml", false},
        {WorkbookFlavor::Xlsm, "application/vnd.ms-excel.sheet.macroEnabled.main+xml", true},
        {WorkbookFlavor::Xltx,
         "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml", false},
        {WorkbookFlavor::Xltm, "application/vnd.ms-excel.template.macroEnabled.main+xml", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content_type);
        const XlsxPackage written = write_ok(book, c.flavor);
        // A flavour that cannot hold the project names it among what it left out.
        EXPECT_EQ(written.left_out.size(), c.vba ? 0u : 1u);
        // The size check above does not stop the test, so this guards front() against an empty
        // list.
        if (!c.vba && !written.left_out.empty())
            EXPECT_NE(written.left_out.front().find("VBA project"), std::string::npos);
        auto parts = read_all_parts(written.bytes);
        ASSERT_TRUE(parts);
        EXPECT_NE((*parts)["[Content_Types].xml"].find(
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
                      std::string(c.content_type) + "\"/>"),
                  std::string::npos);
        EXPECT_EQ(parts->count("xl/vbaProject.bin"), c.vba ? 1u : 0u);
        // The relationship must come and go together with the part, or the workbook would point at
        // an entry that is not there.
        EXPECT_EQ((*parts)["xl/_rels/workbook.xml.rels"].find("vbaProject") != std::string::npos,
                  c.vba);
        if (c.vba) {
            // The length is given because the literal holds a zero byte, at which a plain C string
            // would end.
            EXPECT_EQ((*parts)["xl/vbaProject.bin"], std::string("\1\2\3\0\xff", 5));
        }
    }
}

// With every sheet hidden, the first one is written without its hidden state and becomes the
// active tab, although the model's active sheet is 1. The second keeps its veryHidden state.
TEST(XlsxPackage, AllHiddenSheetsShowTheActiveTabWithoutState) {
    model::Workbook book = book_with_sheets({"A", "B"});
    book.sheet_mut(0).visibility = model::SheetVisibility::Hidden;
    book.sheet_mut(1).visibility = model::SheetVisibility::VeryHidden;
    book.active_sheet.set(1);
    auto parts = read_all_parts(write_ok(book).bytes);
    ASSERT_TRUE(parts);
    EXPECT_NE((*parts)["xl/workbook.xml"].find(
                  "<workbookView activeTab=\"0\"/></bookViews><sheets><sheet name=\"A\" "
                  "sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"B\" sheetId=\"2\" "
                  "state=\"veryHidden\" r:id=\"rId2\"/></sheets>"),
              std::string::npos);
}

}  // namespace
}  // namespace calvix::xlsx
