// Sheet features read from a package, written and read again: protection
// with each permission flag and both hash forms, allow-edit ranges,
// validations in both forms, every conditional-format rule type, solid data
// bars and checkbox formats come back unchanged.
#include <gtest/gtest.h>

#include <set>

#include "formats/xlsx/read_package.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/objects/sparkline.h"
#include "model/protection/edit_range.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::xlsx {
namespace {

// A function that returns a value cannot use ASSERT, so a failed read is recorded with EXPECT and
// a default workbook is returned. Callers therefore check the number of sheets or rules before
// they index into the result.
model::Workbook read_bytes(const std::string& bytes) {
    auto read = read_xlsx_package(bytes);
    EXPECT_TRUE(read.has_value()) << (read ? "" : read.error().display());
    return read ? std::move(read->workbook) : model::Workbook();
}

// Tests compare the two models, not the XML, so the writer may spell a feature differently as long
// as it reads back equal. A failed write is recorded and gives a default workbook, as in
// read_bytes().
model::Workbook write_and_read(const model::Workbook& wb) {
    auto written = write_xlsx_package(wb, WorkbookFlavor::Xlsx, "t.xlsx");
    EXPECT_TRUE(written.has_value()) << (written ? "" : written.error().display());
    return written ? read_bytes(written->bytes) : model::Workbook();
}

// Each entry turns one flag away from its default. The attributes say what is locked: selecting is
// allowed by default, so '1' forbids it, and the other actions are locked by default, so '0'
// allows them. The two select flags must stay first, because the test tells them apart by index.
const std::string kProtectionFlags[] = {
    "selectLockedCells='1'", "selectUnlockedCells='1'",
    "formatCells='0'",       "formatColumns='0'",
    "formatRows='0'",        "insertColumns='0'",
    "insertRows='0'",        "deleteColumns='0'",
    "deleteRows='0'",        "sort='0'",
    "autoFilter='0'",
};

TEST(SheetFeaturesRoundTrip, ProtectionEachFlagBothHashFormsAndEditRanges) {
    // The leading space separates these attributes from the flag pasted before them.
    const std::string passwords[] = {
        "", " password='CC1A'",
        " algorithmName='SHA-512' hashValue='aGFzaA==' saltValue='c2FsdA==' spinCount='100000'"};
    testing::PackageParts parts;
    int i = 0;
    // The password forms rotate over the flags instead of being combined with each: sheets 0, 3, 6
    // and 9 have none, 1, 4, 7 and 10 the short hash, and 2, 5 and 8 the SHA-512 form.
    for (const std::string& flag : kProtectionFlags) {
        parts.sheets.emplace_back("P" + std::to_string(i),
                                  testing::worksheet_xml("", "<sheetProtection sheet='1' " + flag +
                                                                 passwords[i % 3] + "/>"));
        ++i;
    }
    // Sheet 11. The first range has two areas, an escaped ampersand in its name and the short
    // hash; the second has a whole column, a security descriptor and the SHA-512 form.
    parts.sheets.emplace_back(
        "Ranges",
        testing::worksheet_xml("",
                               "<sheetProtection sheet='1'/><protectedRanges><protectedRange "
                               "name='Input &amp; more' sqref='A1:B2 D4' password='83AF'/>"
                               "<protectedRange name='Team' sqref='C:C' securityDescriptor='O:WD' "
                               "algorithmName='SHA-512' hashValue='h' saltValue='s' spinCount='7'/>"
                               "</protectedRanges>"));
    // Sheet 12 has no protection at all, so the comparison below also shows that the writer does
    // not add any.
    parts.sheets.emplace_back("Open", testing::worksheet_xml(""));
    parts.workbook_inner = "<workbookProtection lockStructure='1' workbookPassword='9C4F'/>";
    const model::Workbook first = read_bytes(testing::build_package(parts));
    // Eleven flag sheets, then "Ranges" and "Open".
    ASSERT_EQ(first.sheets.size(), 13u);
    // Each sheet differs from the default in its one flag.
    for (std::size_t s = 0; s < 11; ++s) {
        const auto& p = *first.sheet(s).protection;
        ASSERT_TRUE(p) << s;
        // The bools are added up as 0 or 1. With no flag set, nothing here is allowed and both
        // kinds of selecting are, which makes 2; forbidding one selection (sheets 0 and 1) gives
        // 1, and allowing one action (sheets 2 to 10) gives 3.
        const int allowed = p->format_cells + p->format_columns + p->format_rows +
                            p->insert_columns + p->insert_rows + p->delete_columns +
                            p->delete_rows + p->sort + p->autofilter;
        const int selectable = p->select_locked + p->select_unlocked;
        EXPECT_EQ(allowed + selectable, s < 2 ? 1 : 3) << s;
    }
    EXPECT_EQ(first.sheet(11).edit_ranges->size(), 2u);
    // The attribute is hexadecimal text, and the model holds it as the number 0x9C4F.
    EXPECT_EQ(first.structure_password, model::PasswordHash(model::PasswordHash::Legacy{0x9C4F}));

    const model::Workbook second = write_and_read(first);
    ASSERT_EQ(second.sheets.size(), first.sheets.size());
    // Runs over the sheets without protection or ranges too, where both sides must be equally
    // empty.
    for (std::size_t s = 0; s < first.sheets.size(); ++s) {
        EXPECT_EQ(*second.sheet(s).protection, *first.sheet(s).protection) << s;
        EXPECT_EQ(*second.sheet(s).edit_ranges, *first.sheet(s).edit_ranges) << s;
    }
    EXPECT_TRUE(second.protected_structure);
    EXPECT_EQ(second.structure_password, first.structure_password);
}

// Pasted into the root's start tag by full_worksheet(), so that the x14 and xm prefixes in the
// extension text are declared.
const std::string kX14 =
    "xmlns:x14='http://schemas.microsoft.com/office/spreadsheetml/2009/9/main' "
    "xmlns:xm='http://schemas.microsoft.com/office/excel/2006/main'";

// Puts `body` after an empty sheetData, where worksheet XML expects validations and conditional
// formats, and `ext` in a single extension at the end. The ext uri is the same whether the caller
// passes validations, conditional formats or sparklines. Neither argument is escaped.
std::string full_worksheet(std::string_view body, std::string_view ext) {
    return "<worksheet xmlns='" + testing::kMainNs + "' xmlns:r='" + testing::kRelNs + "' " + kX14 +
           "><sheetData/>" + std::string(body) +
           "<extLst><ext uri='{78C0D931-6437-407d-A8A1-0F90B4350D7D}'>" + std::string(ext) +
           "</ext></extLst></worksheet>";
}

TEST(SheetFeaturesRoundTrip, ValidationsInBothForms) {
    testing::PackageParts parts;
    // Comes first so that the extension formulas have a sheet to refer to, which makes "V" sheet
    // 1.
    parts.sheets.emplace_back("Lists", testing::worksheet_xml(""));
    // The three plain rules cover a range of two areas, all the message texts, a literal list, and
    // an operator with two formulas. The two extension rules point at another sheet and keep their
    // range in xm:sqref instead of an attribute.
    parts.sheets.emplace_back(
        "V",
        full_worksheet(
            "<dataValidations count='3'>"
            "<dataValidation type='whole' operator='greaterThanOrEqual' allowBlank='1' "
            "showInputMessage='1' showErrorMessage='1' errorStyle='warning' promptTitle='T' "
            "prompt='Enter &amp; go' errorTitle='E' error='Too small' sqref='A1:A9 C1'>"
            "<formula1>5</formula1></dataValidation>"
            "<dataValidation type='list' showDropDown='1' sqref='B1'><formula1>\"Yes,No\""
            "</formula1></dataValidation>"
            "<dataValidation type='date' operator='notBetween' errorStyle='information' "
            "sqref='D1:D5'><formula1>DATE(2024,1,1)</formula1><formula2>$E$1+30</formula2>"
            "</dataValidation></dataValidations>",
            "<x14:dataValidations count='2'><x14:dataValidation type='list' allowBlank='1' "
            "showErrorMessage='1'><x14:formula1><xm:f>Lists!$A$1:$A$3</xm:f></x14:formula1>"
            "<xm:sqref>F1:F9</xm:sqref></x14:dataValidation>"
            "<x14:dataValidation type='custom'><x14:formula1><xm:f>COUNTIF(Lists!$A:$A,G1)&gt;0"
            "</xm:f></x14:formula1><xm:sqref>G1</xm:sqref></x14:dataValidation>"
            "</x14:dataValidations>"));
    const model::Workbook first = read_bytes(testing::build_package(parts));
    const auto& rules = *first.sheet(1).validations;
    // The plain rules come first and the extension's after them, so rules[3] is the first x14 one.
    ASSERT_EQ(rules.size(), 5u);
    // A literal list keeps its quotes and gets no equals sign, while the reference in rules[3]
    // gains one that the file does not have.
    EXPECT_EQ(rules[1].f1, "\"Yes,No\"");
    EXPECT_EQ(rules[3].f1, "=Lists!$A$1:$A$3");
    const model::Workbook second = write_and_read(first);
    EXPECT_EQ(*second.sheet(1).validations, rules);
}

TEST(SheetFeaturesRoundTrip, EveryConditionalFormatRuleTypeAndSolidBars) {
    // Position and priority go together: the rule at index i has priority i + 1. The checks below
    // use fixed indexes, so a new rule belongs at the end unless those are moved as well.
    const char* rules[] = {
        "<cfRule type='cellIs' dxfId='0' priority='1' operator='between'><formula>1</formula>"
        "<formula>$Z$1</formula></cfRule>",
        "<cfRule type='cellIs' dxfId='1' priority='2' operator='lessThan' stopIfTrue='1'>"
        "<formula>0</formula></cfRule>",
        "<cfRule type='expression' dxfId='0' priority='3'><formula>MOD(ROW(),2)=0</formula>"
        "</cfRule>",
        "<cfRule type='containsText' dxfId='0' priority='4' operator='containsText' "
        "text='a&quot;b'><formula>NOT(ISERROR(SEARCH(\"a\"\"b\",A1)))</formula></cfRule>",
        "<cfRule type='notContainsText' dxfId='0' priority='5' text='x'/>",
        "<cfRule type='beginsWith' dxfId='0' priority='6' text='pre'/>",
        "<cfRule type='endsWith' dxfId='1' priority='7' text='post'/>",
        "<cfRule type='containsBlanks' dxfId='0' priority='8'/>",
        "<cfRule type='notContainsBlanks' dxfId='0' priority='9'/>",
        "<cfRule type='containsErrors' dxfId='0' priority='10'/>",
        "<cfRule type='notContainsErrors' dxfId='0' priority='11'/>",
        "<cfRule type='duplicateValues' dxfId='0' priority='12'/>",
        "<cfRule type='uniqueValues' dxfId='0' priority='13'/>",
        "<cfRule type='top10' dxfId='0' priority='14' bottom='1' percent='1' rank='15'/>",
        "<cfRule type='aboveAverage' dxfId='0' priority='15' aboveAverage='0' equalAverage='1' "
        "stdDev='2'/>",
        "<cfRule type='timePeriod' dxfId='0' priority='16' timePeriod='lastMonth'/>",
        "<cfRule type='colorScale' priority='17'><colorScale><cfvo type='min'/><cfvo "
        "type='percentile' val='50'/><cfvo type='max'/><color rgb='FFF8696B'/><color "
        "rgb='FFFFEB84'/><color rgb='FF63BE7B'/></colorScale></cfRule>",
        "<cfRule type='dataBar' priority='18'><dataBar showValue='0'><cfvo type='num' val='2'/>"
        "<cfvo type='formula' val='$Z$2'/><color rgb='FF5A8AC6'/></dataBar><extLst><ext "
        "uri='{B025F937-C7B1-47D3-B67F-A62EFF666E3E}'><x14:id>{A-1}</x14:id></ext></extLst>"
        "</cfRule>",
        "<cfRule type='dataBar' priority='19'><dataBar><cfvo type='min'/><cfvo type='max'/>"
        "<color rgb='FF63C384'/></dataBar></cfRule>",
        "<cfRule type='iconSet' priority='20'><iconSet iconSet='3Arrows' reverse='1' "
        "showValue='0'><cfvo type='percent' val='0'/><cfvo type='percent' val='33'/><cfvo "
        "type='percentile' val='67'/></iconSet></cfRule>",
    };
    // Each rule gets its own conditionalFormatting element over a range of two areas, so the
    // reader gives one format per rule, in the order of the array.
    std::string body;
    for (const char* rule : rules)
        body += "<conditionalFormatting sqref='A1:A20 C3'>" + std::string(rule) +
                "</conditionalFormatting>";
    testing::PackageParts parts;
    // The id '{A-1}' ties this x14 rule to the plain data bar of priority 18, which names the same
    // id in its own extension. gradient='0' is stated here and not in the plain rule, so the solid
    // fill is lost if the ids stop matching. The sparkline group shares the same ext, so the
    // writer has to bring back both.
    parts.sheets.emplace_back(
        "CF", full_worksheet(body,
                             "<x14:conditionalFormattings><x14:conditionalFormatting><x14:cfRule "
                             "type='dataBar' id='{A-1}'><x14:dataBar gradient='0'><x14:cfvo "
                             "type='num'><xm:f>2</xm:f></x14:cfvo><x14:cfvo type='formula'>"
                             "<xm:f>$Z$2</xm:f></x14:cfvo></x14:dataBar></x14:cfRule><xm:sqref>"
                             "A1:A20 C3</xm:sqref></x14:conditionalFormatting>"
                             "</x14:conditionalFormattings><x14:sparklineGroups><x14:"
                             "sparklineGroup type='column'><x14:colorSeries theme='5'/>"
                             "<x14:sparklines><x14:sparkline><xm:f>CF!B1:B9</xm:f><xm:sqref>D2"
                             "</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>"
                             "</x14:sparklineGroups>"));
    // The rules' dxfId values 0 and 1 index these two formats, counted from 0; a rule with a
    // higher number would need another dxf here.
    parts.styles = "<styleSheet xmlns='" + testing::kMainNs +
                   "'><dxfs count='2'><dxf><font><b/><color rgb='FF9C0006'/></font><fill>"
                   "<patternFill><bgColor rgb='FFFFC7CE'/></patternFill></fill></dxf><dxf><font>"
                   "<i/></font></dxf></dxfs></styleSheet>";
    const model::Workbook first = read_bytes(testing::build_package(parts));
    const auto& formats = *first.sheet(0).cond_formats;
    ASSERT_EQ(formats.size(), std::size(rules));
    std::set<model::CfRule::Kind> kinds;
    for (const model::CondFormat& f : formats) kinds.insert(f.rule.kind());
    // Twenty rules give 18 kinds because cellIs and dataBar each appear twice.
    EXPECT_EQ(kinds.size(), 18u);  // every rule type of the model
    // Index 17 is the bar tied to the extension and is solid; index 18 has no extension and falls
    // back to a gradient.
    EXPECT_FALSE(std::get<model::CfRule::DataBar>(formats[17].rule.data).gradient);
    EXPECT_TRUE(std::get<model::CfRule::DataBar>(formats[18].rule.data).gradient);
    const model::Workbook second = write_and_read(first);
    const auto& again = *second.sheet(0).cond_formats;
    ASSERT_EQ(again.size(), formats.size());
    // Compared by position, so the order of the rules must survive as well as their content.
    for (std::size_t i = 0; i < formats.size(); ++i) EXPECT_EQ(again[i], formats[i]) << i;
    // The sparkline beside the solid data bar's extension comes back too.
    ASSERT_EQ(first.sheet(0).sparklines->size(), 1u);
    EXPECT_EQ(*second.sheet(0).sparklines, *first.sheet(0).sparklines);
}

TEST(SheetFeaturesRoundTrip, CheckboxFormats) {
    testing::PackageParts parts;
    // Both cells are booleans and differ in style, so the checkbox can come from the format alone:
    // A1 uses cell format 1, B1 the plain format 0.
    parts.sheets.emplace_back("S", testing::worksheet_xml("<row r='1'><c r='A1' s='1' t='b'><v>1"
                                                          "</v></c><c r='B1' s='0' t='b'><v>0</v>"
                                                          "</c></row>"));
    // The second xf leads to the checkbox through the property bags, all counted from 0:
    // xfComplement i='0' is the first entry of MappedFeaturePropertyBags, which names bag 2; that
    // bag's XFControls names bag 1, whose CellControl names bag 0, the Checkbox. Reordering the
    // bags means renumbering these ids.
    parts.styles = "<styleSheet xmlns='" + testing::kMainNs +
                   "'><cellXfs count='2'><xf/><xf><extLst><ext "
                   "uri='{C7286773-470A-42A8-94C5-96B5CB345126}'><xfComplement i='0'/></ext>"
                   "</extLst></xf></cellXfs></styleSheet>";
    // Links the bag part to the workbook; its target is relative to xl/, as the part name below
    // shows.
    parts.workbook_rels =
        "<Relationship Id='rIdF' Type='http://schemas.microsoft.com/office/2022/11/"
        "relationships/FeaturePropertyBag' Target='featurePropertyBag/featurePropertyBag.xml'/>";
    parts.extra.emplace_back(
        "xl/featurePropertyBag/featurePropertyBag.xml",
        "<FeaturePropertyBags><bag type='Checkbox'/><bag type='XFControls'><bagId "
        "k='CellControl'>0</bagId></bag><bag type='XFComplement'><bagId k='XFControls'>1</bagId>"
        "</bag><bag type='XFComplements'><a k='MappedFeaturePropertyBags'><bagId>2</bagId></a>"
        "</bag></FeaturePropertyBags>");
    // A missing cell gives an empty string, which fails either expectation below instead of
    // dereferencing null.
    const auto format_at = [](const model::Workbook& wb, std::uint32_t col) {
        model::CellPtr cell = wb.sheet(0).cells().get(0, col);
        return cell ? std::string(wb.styles->get(cell->style).num_fmt.view()) : std::string();
    };
    const model::Workbook first = read_bytes(testing::build_package(parts));
    // The model shows a checkbox as a number format called "checkbox", although the file keeps it
    // outside the number formats.
    EXPECT_EQ(format_at(first, 0), "checkbox");
    EXPECT_EQ(format_at(first, 1), "General");
    const model::Workbook second = write_and_read(first);
    EXPECT_EQ(format_at(second, 0), "checkbox");
    // The plain boolean must stay plain: the writer may not spread the checkbox to the other cell
    // format.
    EXPECT_EQ(format_at(second, 1), "General");
}

}  // namespace
}  // namespace calvix::xlsx
