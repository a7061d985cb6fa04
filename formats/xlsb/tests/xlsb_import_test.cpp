// formats/xlsb/tests/xlsb_import_test.cpp — package metadata, the workbook and
// shared-string parts, worksheet cells and the whole import.
#include "formats/xlsb/xlsb_import.h"

#include <gtest/gtest.h>

#include "formats/xlsb/tests/xlsb_builder.h"
#include "formats/xlsb/xlsb_metadata.h"
#include "formats/xlsb/xlsb_records.h"

namespace calvix::xlsx {
namespace {

using namespace xlsb_test;

// Drives the XLSB import from its lowest layer upwards: package metadata, relationships and
// content types, then the workbook, shared-string and sheet streams alone, and at last whole
// packages. Inputs are assembled from builder records, and most refusals are compared by exact
// message, so a stream that fails for another reason than the intended one fails the test. This
// helper adds the prefix that format errors carry; size-limit errors come without it and are
// compared unprefixed. Budgets and notes are passed into the readers and keep their contents
// between calls, so the tests renew or reset them where a count matters.
std::string invalid(std::string_view detail) {
    return "XLSB: " + std::string(detail);
}

// Metadata is accepted by namespace and local name together, and the result lists the direct
// children of the root.
TEST(XlsbMetadata, RootsChildrenAndAttributes) {
    constexpr std::string_view ns = "http://schemas.openxmlformats.org/package/2006/content-types";
    const auto read = [&](std::string_view xml) { return read_package_metadata(xml, ns, "Types"); };
    const std::string open = "<Types xmlns=\"" + std::string(ns) + "\"";
    // A closed root without children is valid and gives an empty list, but a second root after it
    // is refused with the same message as a wrong one.
    EXPECT_TRUE(read(open + "/>").value().empty());
    EXPECT_EQ(read(open + "/><Types/>").error().message, invalid("invalid package metadata root"));
    EXPECT_EQ(read("<Types xmlns=\"urn:other\"/>").error().message,
              invalid("invalid package metadata root"));
    // Here the namespace is right and the local name wrong. The case after it shows that the
    // prefix itself does not matter once it is bound to the right namespace.
    EXPECT_EQ(read("<t:Other xmlns:t=\"" + std::string(ns) + "\"/>").error().message,
              invalid("invalid package metadata root"));
    EXPECT_TRUE(read("<t:Types xmlns:t=\"" + std::string(ns) + "\"/>"));
    // One child comes back from this input: Deep is nested too far down and x:Skip is in a foreign
    // namespace. The prefixed attribute x:a is dropped as well, while the entity in b is decoded
    // to a plain ampersand.
    const auto children = read(open +
                               " xmlns:x=\"urn:x\"><Default Extension=\"bin\" "
                               "x:a=\"1\" b=\"&amp;\"><Deep/></Default><x:Skip/></Types>");
    ASSERT_TRUE(children) << children.error().message;
    ASSERT_EQ(children->size(), 1u);
    EXPECT_EQ((*children)[0].name, "Default");
    EXPECT_EQ((*children)[0].attributes,
              (std::vector<std::pair<std::string, std::string>>{{"Extension", "bin"}, {"b", "&"}}));
    EXPECT_EQ(read(open + ">text</Types>").value().size(), 0u);  // text inside is ignored
    EXPECT_EQ(read(open + "/>x").error().message, invalid("text outside package metadata"));
    EXPECT_EQ(read("<!DOCTYPE Types>" + open + "/>").error().message,
              invalid("DOCTYPE in package metadata is unsupported"));
    // The root is opened and never closed, which gives the same error as input with no root at
    // all.
    EXPECT_EQ(read(open + ">").error().message, invalid("incomplete package metadata"));
    EXPECT_EQ(read("").error().message, invalid("incomplete package metadata"));
    EXPECT_EQ(read(open + "/></Types>").error().message, invalid("unexpected metadata end"));
    // Mismatched tags are reported as an XML error, so the kind is compared here and not a message
    // of the metadata reader.
    EXPECT_EQ(read(open + "><a></b></Types>").error().kind, XlsxError::Kind::Xml);
    // The root and 256 children make 257 open elements. None is closed, so the depth error has to
    // come before the end of input, which would report incomplete metadata instead.
    std::string deep = open + ">";
    for (int i = 0; i < 256; ++i) deep += "<a>";
    EXPECT_EQ(read(deep).error().message, invalid("package metadata is nested too deeply"));
}

TEST(XlsbMetadata, RelationshipsAndContentTypes) {
    // Wraps the given relationship elements in the smallest package that can be opened. Content
    // types are present but empty, since reading relationships does not depend on them.
    const auto rels_package = [](std::string_view rels) {
        return testing::build_zip(
            {{"[Content_Types].xml",
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
             {"xl/_rels/workbook.bin.rels",
              "<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                  std::string(rels) + "</Relationships>"}});
    };
    const auto read = [&](std::string_view rels) {
        const std::string bytes = rels_package(rels);
        auto package = Package::open(bytes);
        EXPECT_TRUE(package);
        return read_xlsb_relationships(*package, "xl/workbook.bin");
    };
    // Covers the three forms of target. A relative one is resolved against the folder of the
    // workbook, so ../worksheets/sheet1.bin from xl/ becomes worksheets/sheet1.bin; an absolute
    // one loses its leading slash; an external one is kept as written. The IDs a and A differ in
    // case and so do not count as duplicates.
    auto rels = read(
        "<Relationship Id=\"a\" Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/"
        "worksheet\" Target=\"../worksheets/sheet1.bin\"/>"
        "<Relationship Id=\"A\" Type=\"urn:x\" Target=\"/xl/sharedStrings.bin\" "
        "TargetMode=\"external\"/>"
        "<Relationship Id=\"b\" Type=\"urn:y\" Target=\"http://x/\" TargetMode=\"External\"/>");
    ASSERT_TRUE(rels) << rels.error().message;
    ASSERT_EQ(rels->size(), 3u);
    // The strict form of the relationship address is reduced to the same short name as the
    // transitional one, so later code compares one word for both.
    EXPECT_EQ((*rels)[0].rel_type, "worksheet");
    EXPECT_EQ((*rels)[0].target, "worksheets/sheet1.bin");
    // An unknown type is kept behind a marker and does not fail the read, so a package may hold
    // relationships the importer has no use for.
    EXPECT_EQ((*rels)[1].rel_type, "unsupported:urn:x");
    EXPECT_EQ((*rels)[1].target, "xl/sharedStrings.bin");
    // TargetMode is compared with its exact case: external in lower case leaves the relationship
    // internal, and its target is resolved as a part name.
    EXPECT_FALSE((*rels)[1].external);
    EXPECT_TRUE((*rels)[2].external);
    EXPECT_EQ((*rels)[2].target, "http://x/");
    EXPECT_EQ(read("<Relationship Id=\"\" Type=\"t\" Target=\"x\"/>").error().message,
              invalid("relationship has no ID"));
    EXPECT_EQ(read("<Relationship Id=\"a\" Type=\"t\" Target=\"x\"/><Relationship Id=\"a\" "
                   "Type=\"t\" Target=\"y\"/>")
                  .error()
                  .message,
              invalid("duplicate relationship ID"));
    EXPECT_EQ(read("<Relationship Id=\"a\" Target=\"x\"/>").error().message,
              invalid("relationship has no type"));
    EXPECT_EQ(read("<Relationship Id=\"a\" Type=\"t\"/>").error().message,
              invalid("relationship has no target"));
    // The package holds relationships for the workbook alone, so asking for those of another part
    // has to name that part in the error.
    const std::string bytes = rels_package("");
    auto package = Package::open(bytes);
    EXPECT_EQ(read_xlsb_relationships(*package, "xl/other.bin").error().message,
              invalid("missing relationships for xl/other.bin"));

    // Extension BIN and part name /XL/Workbook.bin are in odd case to show that both are matched
    // without regard to case. The two overrides carry different workbook types, and
    // kXlsbWorkbookType has to accept the plain and the macro-enabled one.
    const std::vector<MetadataElement> types = {
        {"Default", {{"Extension", "BIN"}, {"ContentType", "application/vnd.ms-excel.worksheet"}}},
        {"Override",
         {{"PartName", "/XL/Workbook.bin"}, {"ContentType", "application/vnd.ms-excel.main"}}},
        {"Override",
         {{"PartName", "/xl/macro.bin"},
          {"ContentType", "application/vnd.ms-excel.sheet.binary.macroEnabled.main"}}},
    };
    EXPECT_TRUE(check_content_type(types, "xl/workbook.bin", kXlsbWorkbookType));
    EXPECT_TRUE(check_content_type(types, "xl/macro.bin", kXlsbWorkbookType));
    EXPECT_TRUE(check_content_type(types, "xl/worksheets/sheet1.bin",
                                   "application/vnd.ms-excel.worksheet"));
    // An Override decides alone.
    EXPECT_EQ(check_content_type(types, "xl/workbook.bin", "application/vnd.ms-excel.worksheet")
                  .error()
                  .message,
              invalid("wrong or missing content type for xl/workbook.bin"));
}

TEST(IsXlsbPackage, OneInternalWorkbookOfTheBinaryType) {
    // No sheets are needed for recognition; the root relationship and the content type of the
    // workbook are enough.
    const std::string good = package(workbook_part({}), {});
    EXPECT_TRUE(is_xlsb_package(good));
    // The Default entry gives both targets the workbook type, so the second officeDocument
    // relationship is what makes this package ambiguous and unrecognized.
    const std::string two = testing::build_zip(
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
          "Extension=\"bin\" ContentType=\"application/vnd.ms-excel.main\"/></Types>"},
         {"_rels/.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"a\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
          "relationships/officeDocument\" Target=\"a.bin\"/><Relationship Id=\"b\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"b.bin\"/></Relationships>"}});
    EXPECT_FALSE(is_xlsb_package(two));
    EXPECT_FALSE(is_xlsb_package(testing::build_zip({{"a.xml", "<a/>"}})));
    // Bytes that merely start with the ZIP signature give false and not an error, so the check can
    // be tried on arbitrary input.
    EXPECT_FALSE(is_xlsb_package("PK\x03\x04 nothing"));
}

// The records must come in a fixed order: part begin, list begin, entries, list end, part end. The
// cases break that order one step at a time.
TEST(XlsbWorkbookPart, SheetList) {
    struct Case {
        std::string bytes;
        std::string error;  // empty: accepted
    };
    const std::string wb = rec(131);
    // Several inputs stop right after the bad record, so the error has to be raised there and not
    // at the end of the part. The limits are tested on both sides: visibility 2 passes and 3
    // fails, sheet ID 65535 passes while 0 and 65536 fail.
    const Case cases[] = {
        {wb + rec(143) + rec(144) + rec(132), ""},
        {rec(131, "x") + rec(132), "missing part begin record"},
        {"", "missing part begin record"},
        {wb + sheet_entry(0, 1, "r", "S") + rec(132), "worksheet outside the worksheet list"},
        {wb + rec(143) + rec(144) + sheet_entry(0, 1, "r", "S"),
         "worksheet outside the worksheet list"},
        {wb + rec(143) + rec(132), "incomplete worksheet list"},
        {wb + rec(132), "incomplete worksheet list"},
        {wb + rec(143) + rec(144) + rec(143), "duplicate worksheet list"},
        {wb + rec(144), "unexpected worksheet list end"},
        {wb + rec(143) + sheet_entry(3, 1, "r", "S"), "invalid sheet visibility"},
        {wb + rec(143) + sheet_entry(0, 0, "r", "S"), "invalid worksheet ID"},
        {wb + rec(143) + sheet_entry(0, 65536, "r", "S"), "invalid worksheet ID"},
        {wb + rec(143) + sheet_entry(2, 65535, "r", "S") + rec(144) + rec(132), ""},
        {wb + rec(143) + rec(144), "missing workbook end record"},
        {wb + rec(143) + rec(144) + rec(132) + rec(5), "records after part end"},
    };
    for (const Case& c : cases) {
        // The reader writes into the workbook, the date system for instance, so a fresh one keeps
        // the cases apart.
        model::Workbook book = model::Workbook::without_sheets();
        ImportNotes notes;
        auto entries = read_xlsb_workbook_part(c.bytes, book, notes);
        if (c.error.empty()) {
            EXPECT_TRUE(entries) << entries.error().message;
        } else {
            ASSERT_FALSE(entries) << c.error;
            EXPECT_EQ(entries.error().message, invalid(c.error));
        }
    }
    model::Workbook book = model::Workbook::without_sheets();
    ImportNotes notes;
    // A name of 32 units is one past the 31 that Excel allows for sheet names. This counts as a
    // size limit, so the whole error is compared, kind included.
    const std::string name32(32, 'n');
    EXPECT_EQ(read_xlsb_workbook_part(wb + rec(143) + sheet_entry(0, 1, "r", name32), book, notes)
                  .error(),
              XlsxError::too_large("XLSB string length exceeds its limit"));
    auto entries = read_xlsb_workbook_part(
        workbook_part({rec(156, u32(2) + u32(1) + u32(0xFFFFFFFF) + wide("M"))}, true), book,
        notes);
    ASSERT_TRUE(entries) << entries.error().message;
    // The length 0xFFFFFFFF means a null string, which comes back as no value and not as an empty
    // ID. The import later needs the difference to tell a sheet without a part.
    EXPECT_EQ((*entries)[0].rel_id, std::nullopt);
    EXPECT_EQ(book.date_system, model::DateSystem::D1904);
}

TEST(XlsbSharedStrings, CountsAndBudget) {
    const auto head = [](std::uint32_t total, std::uint32_t unique) {
        return rec(159, u32(total) + u32(unique));
    };
    // One flag byte and then abc. Its six bytes of UTF-16 count as three bytes of decoded text, so
    // three items use 9 bytes of the budget.
    const std::string item = rec(19, std::string(1, '\0') + wide("abc"));
    struct Case {
        std::string bytes;
        std::string error;
        bool too_large = false;
    };
    // One million is the last accepted count: that header passes and fails merely because no items
    // follow, while 1000001 is refused at once. A unique count above the total, 6 against 5, is
    // refused too. With three items announced, the fourth is an error as soon as it appears.
    const Case cases[] = {
        {head(3, 3) + item + item + item + rec(160), ""},
        {head(3, 3) + item + item + rec(160), "shared-string count does not match records"},
        {head(3, 3) + item + item + item + item, "too many shared-string items"},
        {head(1000000, 1000000) + rec(160), "shared-string count does not match records"},
        {head(1000001, 1000001), "invalid or oversized shared-string count", true},
        {head(5, 6), "invalid or oversized shared-string count", true},
        {head(2, 2) + item + head(1, 1), "unexpected shared-string record"},
        {head(1, 1) + item, "missing shared-string end record"},
        {item, "missing shared-string begin record"},
        {rec(159, u32(1)), "truncated record or string"},
    };
    for (const Case& c : cases) {
        XlsbImportBudget budget;
        ImportNotes notes;
        auto table = read_xlsb_shared_strings(c.bytes, budget, notes);
        if (c.error.empty()) {
            ASSERT_TRUE(table) << table.error().message;
            EXPECT_EQ(table->size(), 3u);
            EXPECT_EQ(budget.text_bytes, 9u);
        } else {
            ASSERT_FALSE(table) << c.error;
            // Size-limit messages have no format prefix, so the flag selects which form to expect.
            EXPECT_EQ(table.error().message, c.too_large ? c.error : invalid(c.error));
        }
    }
    XlsbImportBudget budget;
    // The limit is inclusive: 9 bytes of text fit into 9 and fail against 8.
    budget.max_text_bytes = 9;
    ImportNotes notes;
    EXPECT_TRUE(
        read_xlsb_shared_strings(head(3, 3) + item + item + item + rec(160), budget, notes));
    // The successful read has used up its 9 bytes, and without this reset the next one would start
    // from a full budget. The message names 64 MiB whatever limit is set.
    budget.text_bytes = 0;
    budget.max_text_bytes = 8;
    EXPECT_EQ(
        read_xlsb_shared_strings(head(3, 3) + item + item + item + rec(160), budget, notes).error(),
        XlsxError::too_large("XLSB decoded text exceeds 64 MiB"));
}

// Puts one cell of each supported record type into row 0, in rising columns, so that the column
// number identifies the type in the checks below.
TEST(XlsbSheet, CellValues) {
    const std::vector<Value> shared = {Value::text_from_str("shared")};
    // Types 8 to 11 are formula cells, which keep their value before the formula tail. The value 0
    // is built with an explicit length because a literal would lose the zero byte. The last cell
    // sits at row 1048575 and column 16383, the far corner of the grid.
    const std::string data = row(0) + cell(1, 0, "") + cell(2, 1, u32(0x00000192)) +
                             cell(3, 2, "\x2B") + cell(4, 3, "\x01") + cell(5, 4, f64(2.5)) +
                             cell(6, 5, wide("inline")) + cell(7, 6, u32(0)) +
                             cell(8, 7, wide("f") + formula_tail()) +
                             cell(9, 8, f64(-3) + formula_tail()) +
                             cell(10, 9, std::string("\x00", 1) + formula_tail()) +
                             cell(11, 10, "\x07" + formula_tail()) +
                             cell(62, 11, std::string("\x00", 1) + wide("rich")) + row(1048575) +
                             cell(2, 16383, u32(0x3FF00001));
    XlsbImportBudget budget;
    ImportNotes notes;
    auto sheet = read_xlsb_sheet(sheet_part(data), "S", shared, budget, notes);
    ASSERT_TRUE(sheet) << sheet.error().message;
    const model::CellStore& cells = sheet->cells();
    // A blank record stores no cell, so the lookup gives null; the lookups after it rely on their
    // cells being present.
    EXPECT_EQ(cells.get(0, 0), nullptr);
    EXPECT_EQ(cells.get(0, 1)->value.as_number(), 100.0);
    EXPECT_TRUE(cells.get(0, 2)->value.eq(Value::error(ErrorKind::GettingData)));
    EXPECT_TRUE(cells.get(0, 3)->value.eq(Value::boolean(true)));
    EXPECT_EQ(cells.get(0, 4)->value.as_number(), 2.5);
    EXPECT_EQ(cells.get(0, 5)->value.as_text(), "inline");
    // The cell record holds index 0, and the text comes from the shared table passed in.
    EXPECT_EQ(cells.get(0, 6)->value.as_text(), "shared");
    EXPECT_EQ(cells.get(0, 7)->value.as_text(), "f");
    // The value of a formula cell is imported as plain data and the formula itself is dropped.
    EXPECT_FALSE(cells.get(0, 7)->has_formula());
    EXPECT_EQ(cells.get(0, 8)->value.as_number(), -3.0);
    EXPECT_TRUE(cells.get(0, 9)->value.eq(Value::boolean(false)));
    EXPECT_TRUE(cells.get(0, 10)->value.eq(Value::error(ErrorKind::Div0)));
    EXPECT_EQ(cells.get(0, 11)->value.as_text(), "rich");
    EXPECT_EQ(cells.get(1048575, 16383)->value.as_number(), 0.01);
    // Columns 1 to 11 give eleven cells, and the corner cell makes twelve.
    EXPECT_EQ(budget.cells, 12u);       // the blank cell counts nothing
    // The lengths are 6, 1 and 4.
    EXPECT_EQ(budget.text_bytes, 11u);  // inline, f, rich; the shared text not again
}

TEST(XlsbSheet, RkNumbers) {
    // Bit 1 marks an integer in the upper 30 bits, and bit 0 a division by 100. So 0x192 is 402,
    // shifted right by two it is 100, and 0x193 gives 100 / 100 = 1. The shift keeps the sign,
    // which turns 0xFFFFFFFE into -1. Without bit 1 the upper bits are the top of a double, as in
    // 0x3FF00000 for 1.0.
    const std::pair<std::uint32_t, double> cases[] = {
        {0x00000002, 0.0}, {0xFFFFFFFE, -1.0}, {0x00000192, 100.0},
        {0x00000193, 1.0}, {0x3FF00000, 1.0},  {0x3FF00001, 0.01},
    };
    for (const auto& [rk, number] : cases) EXPECT_EQ(decode_rk(rk), number) << rk;
    EXPECT_EQ(decode_rk(0x7FF00000), std::nullopt);  // infinity
}

// Each stream breaks one rule of the sheet layout or of a cell payload, and the exact message
// shows which rule caught it.
TEST(XlsbSheet, Refusals) {
    struct Case {
        std::string bytes;
        std::string error;
    };
    // A formula cell is used for this value, so the check is shown to cover kept results and not
    // just plain numbers.
    const std::string nan = f64(std::numeric_limits<double>::quiet_NaN());
    // Rows and columns must rise strictly, so a repeated row 3 fails, and so does column 4 after a
    // blank cell in column 4: blanks store nothing but still take part in the order. Row 1048576
    // and column 16384 are one past the grid. The header with 17 spans carries its full 17 * 8 =
    // 136 bytes, so the count alone is at fault.
    const Case cases[] = {
        {rec(129) + rec(145) + cell(5, 0, f64(1)), "cell before row header"},
        {rec(129) + rec(145) + rec(146) + cell(5, 0, f64(1)), "cell outside worksheet data"},
        {sheet_part(row(3) + row(3)), "row is out of bounds or unordered"},
        {sheet_part(row(1048576)), "row is out of bounds or unordered"},
        {sheet_part(row(0) + cell(1, 4, "") + cell(5, 4, f64(1))),
         "column is out of bounds or unordered"},
        {sheet_part(row(0) + cell(1, 16384, "")), "column is out of bounds or unordered"},
        {sheet_part(row(0) + cell(9, 0, nan + formula_tail())), "nonfinite numeric value"},
        {sheet_part(row(0) + cell(9, 0, f64(1) + std::string(2, '\0') + u32(0) + u32(0))),
         "invalid formula token length"},
        {sheet_part(row(0) + cell(3, 0, "\x01")), "unknown cell error code"},
        {sheet_part(row(0) + cell(4, 0, "\x02")), "invalid boolean value"},
        {sheet_part(row(0) + cell(7, 0, u32(0))), "shared-string index is out of bounds"},
        {sheet_part(row(0) + cell(5, 0, f64(1) + "x")), "unexpected bytes after record payload"},
        {sheet_part(row(0) + rec(176, u32(0) + u32(0) + u32(0) + u32(1))),
         "merge inside worksheet data"},
        {rec(129) + rec(145) + rec(130), "incomplete worksheet data"},
        {rec(129) + rec(130), "incomplete worksheet data"},
        {rec(129) + rec(145) + rec(146) + rec(145), "duplicate worksheet data"},
        {rec(129) + rec(146), "unexpected worksheet data end"},
        {rec(129) + row(0), "row outside worksheet data"},
        {rec(129), "missing worksheet end record"},
        {rec(130), "missing part begin record"},
        {sheet_part(rec(0, u32(0) + std::string(9, '\0') + u32(17) + std::string(136, '\0'))),
         "too many row spans"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that cells counted before an error do not carry over into the
        // next stream.
        XlsbImportBudget budget;
        ImportNotes notes;
        auto sheet = read_xlsb_sheet(c.bytes, "S", {}, budget, notes);
        ASSERT_FALSE(sheet) << c.error;
        EXPECT_EQ(sheet.error().message, invalid(c.error));
    }
    // A row header with 16 spans, after a new row column 0 again, token length 16,384.
    std::string tail16k = std::string(2, '\0') + u32(16384) + std::string(16384, 't') + u32(0);
    XlsbImportBudget budget;
    ImportNotes notes;
    // Both limits are inclusive, and the column order starts anew with a row: column 0 follows
    // column 3. The token bytes are one repeated letter, so acceptance rests on their length and
    // not on a formula that can be decoded.
    EXPECT_TRUE(read_xlsb_sheet(
        sheet_part(rec(0, u32(0) + std::string(9, '\0') + u32(16) + std::string(128, '\0')) +
                   cell(5, 3, f64(1)) + row(1) + cell(9, 0, f64(2) + tail16k)),
        "S", {}, budget, notes));
}

TEST(XlsbSheet, MergesAndTheCellBudget) {
    // The record stores both rows before both columns, an order that is easily mixed up with
    // corner pairs.
    const auto merge = [](std::uint32_t r1, std::uint32_t r2, std::uint32_t c1, std::uint32_t c2) {
        return rec(176, u32(r1) + u32(r2) + u32(c1) + u32(c2));
    };
    XlsbImportBudget budget;
    ImportNotes notes;
    // One merge ends in a row before its first, and one reaches column 16384, past the last index
    // 16383. Bad merges do not fail the sheet: two merges remain, and the note appears once
    // however many were dropped.
    auto sheet = read_xlsb_sheet(
        sheet_part(row(0) + cell(5, 0, f64(1)), merge(0, 1, 0, 1) + merge(5, 4, 0, 0) +
                                                    merge(2, 2, 2, 2) + merge(0, 0, 0, 16384)),
        "S", {}, budget, notes);
    ASSERT_TRUE(sheet) << sheet.error().message;
    EXPECT_EQ(sheet->merges->size(), 2u);
    EXPECT_EQ(notes, (ImportNotes{std::string(kXlsbMergesNote)}));

    // Starts from zero again, since the read above has already counted a cell.
    budget = {};
    budget.max_cells = 2;
    // The budget spans the whole workbook. With 1 of 2 used, the first cell here still fits and
    // the second is refused, although the sheet alone would stay within the limit.
    budget.cells = 1;  // from an earlier sheet
    const std::string two = sheet_part(row(0) + cell(5, 0, f64(1)) + cell(5, 1, f64(2)));
    EXPECT_EQ(read_xlsb_sheet(two, "S", {}, budget, notes).error(),
              XlsxError::too_large("XLSB exceeds 1 million imported cells"));
}

// Follows a package through the complete import: entries are matched to parts by relationship ID,
// and shared strings reach the cells of both worksheets.
TEST(XlsbImport, WholePackages) {
    const std::string data = sheet_part(row(0) + cell(5, 0, f64(7)) + cell(7, 1, u32(0)));
    const std::string sst = sst_part({"hello"});
    // The chart sheet has an empty part, which would fail as a worksheet, so the import must skip
    // it by its relationship type before reading it.
    const std::string bytes = package(
        workbook_part({sheet_entry(1, 1, "rId1", "Hidden"), sheet_entry(0, 2, "rId2", "Data"),
                       sheet_entry(0, 3, "rId3", "Chart")}),
        {{"worksheet", data}, {"worksheet", data}, {"chartsheet", ""}}, &sst);
    auto imported = import_xlsb_workbook(bytes);
    ASSERT_TRUE(imported) << imported.error().message;
    const model::Workbook& book = imported->workbook;
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheet(0).name, "Hidden");
    EXPECT_EQ(book.sheet(0).visibility, model::SheetVisibility::Hidden);
    // The sheet at index 0 is hidden, so the first visible one, index 1, becomes active.
    EXPECT_EQ(book.active_sheet.get(), 1u);
    EXPECT_EQ(book.sheet(1).value_at(0, 0).as_number(), 7.0);
    EXPECT_EQ(book.sheet(1).value_at(0, 1).as_text(), "hello");
    // Compared as a whole list, so the order of the notes is part of what the test fixes.
    EXPECT_EQ(imported->notes,
              (ImportNotes{std::string(kXlsbDataOnlyNote), std::string(kXlsbOtherSheetsNote)}));
}

TEST(XlsbImport, Refusals) {
    const std::string data = sheet_part(row(0) + cell(5, 0, f64(7)));
    struct Case {
        std::string bytes;
        std::string error;
    };
    // These errors need more than one part to show up. A and a clash because sheet names are
    // compared without case, and a string cell in a package without shared strings has index 0
    // pointing into an empty table. A null relationship is refused here because the sheet is
    // visible, with state 0.
    const Case cases[] = {
        {package(workbook_part({sheet_entry(0, 3, "rId1", "Chart")}), {{"chartsheet", ""}}),
         "no supported worksheets"},
        {package(workbook_part({sheet_entry(0, 1, "rId1", "A"), sheet_entry(0, 2, "rId2", "a")}),
                 {{"worksheet", data}, {"worksheet", data}}),
         "That name is already taken. Try a different one."},
        {package(workbook_part({rec(156, u32(0) + u32(1) + u32(0xFFFFFFFF) + wide("M"))}), {}),
         "worksheet relationship is null"},
        {package(workbook_part({sheet_entry(0, 1, "rId9", "A")}), {{"worksheet", data}}),
         "worksheet relationship is missing"},
        {package(workbook_part({sheet_entry(0, 1, "rId1", "A")}), {{"oddsheet", data}}),
         "unknown sheet relationship type"},
        {package(workbook_part({sheet_entry(0, 1, "rId1", "A")}),
                 {{"worksheet", sheet_part(row(0) + cell(7, 0, u32(0)))}}),
         "shared-string index is out of bounds"},
    };
    for (const Case& c : cases) {
        auto imported = import_xlsb_workbook(c.bytes);
        ASSERT_FALSE(imported) << c.error;
        EXPECT_EQ(imported.error().message, invalid(c.error));
    }
    // A very hidden module sheet without a relationship is skipped.
    auto module = import_xlsb_workbook(
        package(workbook_part({rec(156, u32(2) + u32(1) + u32(0xFFFFFFFF) + wide("M")),
                               sheet_entry(0, 2, "rId1", "A")}),
                {{"worksheet", data}}));
    // The worksheet after the module still imports, so skipping one entry does not end the list.
    ASSERT_TRUE(module) << module.error().message;
    // Index 1, because the note on data-only import comes first, as in the whole-package test.
    EXPECT_EQ(module->notes[1], kXlsbModuleSheetsNote);
    // An xlsx package is refused by its workbook's content type.
    const std::string xlsx = testing::build_zip(
        {{"[Content_Types].xml",
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
         {"_rels/.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
          "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"}});
    // The content types are empty, so the workbook part has no type at all, which gives the same
    // error as a wrong one. The message names the part that the root relationship points to.
    EXPECT_EQ(import_xlsb_workbook(xlsx).error().message,
              invalid("wrong or missing content type for xl/workbook.xml"));
}

TEST(XlsbImport, ZipTricksAreRefusedAsInXlsx) {
    const std::string good = package(workbook_part({sheet_entry(0, 1, "rId1", "S")}),
                                     {{"worksheet", sheet_part(row(0))}});
    // Makes sure the plain package imports, even with a row that has no cells, so that the
    // refusals below come from the changed archives.
    ASSERT_TRUE(import_xlsb_workbook(good));
    // The same package with its workbook part named twice, in two cases.
    std::string twice = testing::build_zip(
        {{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.bin", "a"}, {"XL/Workbook.bin", "b"}});
    // The two names are equal once case is ignored. The metadata in this archive is not valid
    // either, so the ZIP kind shows that the clash is found before any metadata is read.
    EXPECT_EQ(import_xlsb_workbook(twice).error().kind, XlsxError::Kind::Zip);
    // A worksheet part declaring 600 MiB.
    std::vector<testing::TestEntry> entries = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
         "Extension=\"bin\" ContentType=\"application/vnd.ms-excel.main\"/></Types>"},
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"xl/workbook.bin\"/></Relationships>"},
        {"xl/workbook.bin", "x", true, static_cast<std::uint32_t>(600u << 20)}};
    // The entry holds one byte but declares 600 << 20, or 629145600. The refusal therefore has to
    // rest on the declared size and not on data that was unpacked.
    EXPECT_EQ(import_xlsb_workbook(testing::build_zip(entries)).error().kind,
              XlsxError::Kind::TooLarge);
}

}  // namespace
}  // namespace calvix::xlsx
