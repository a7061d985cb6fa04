// Tests of the styles part writer: element texts, shared records, ids, and
// a round trip through the styles reader compared style by style.
#include "formats/xlsx/write/styles_writer.h"

#include <gtest/gtest.h>

#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/styles_part.h"
#include "formats/xlsx/write/style_elements.h"

namespace calvix::xlsx {
namespace {

using model::Color;
using model::Style;

// Checks the styles part as text and through the reader that takes it back. Most tests intern
// styles into a workbook, build the part with styles_of and look for exact pieces of XML; the
// element writers for colours, fonts, fills, borders and alignments are also called directly. The
// round trips parse the part with parse_xml_tree, hand the tree to read_styles_part and compare
// the result with the model by position. styles_of starts a new NumFmtTable on every call, so ids
// given to custom number formats never carry over from one part to the next.
std::string styles_of(const model::Workbook& wb, const DxfList& dxfs = {}) {
    NumFmtTable table;
    return write_styles_part(wb, dxfs, {}, table);
}

bool has(const std::string& text, std::string_view piece) {
    return text.find(piece) != std::string::npos;
}

// The style differs from the default in its number format alone, so the font, fill and border ids
// of its record stay 0.
Style with_code(std::string_view code) {
    Style s;
    s.num_fmt = model::SharedText(code);
    return s;
}

TEST(StylesWriter, DefaultWorkbookWritesTheFixedEntries) {
    model::Workbook wb;
    const std::string xml = styles_of(wb);
    EXPECT_TRUE(
        xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<styleSheet xmlns="));
    // With no custom code in use the whole numFmts element is left out, unlike dxfs, which is
    // written even with a count of 0.
    EXPECT_FALSE(has(xml, "<numFmts"));
    EXPECT_TRUE(has(xml,
                    "<fonts count=\"1\"><font><sz val=\"11\"/><color theme=\"1\"/>"
                    "<name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/>"
                    "</font></fonts>"));
    // Spreadsheet programs reserve the first two fills for none and gray125 whatever the file says
    // there, so both are written even when no style uses them. A workbook's own fills have to come
    // after them.
    EXPECT_TRUE(has(xml,
                    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                    "<fill><patternFill patternType=\"gray125\"><bgColor indexed=\"64\"/>"
                    "</patternFill></fill></fills>"));
    EXPECT_TRUE(has(xml,
                    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/>"
                    "</border></borders>"));
    EXPECT_TRUE(has(xml,
                    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                    "borderId=\"0\" xfId=\"0\"/></cellXfs>"));
    EXPECT_TRUE(has(xml,
                    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
                    "builtinId=\"0\"/></cellStyles><dxfs count=\"0\"></dxfs><tableStyles"));
    EXPECT_TRUE(xml.ends_with("</styleSheet>"));
    // Finding pieces of text does not show that the elements nest properly; parsing the whole part
    // does.
    ASSERT_TRUE(parse_xml_tree(xml).has_value());
}

TEST(StylesWriter, NumberFormatIds) {
    struct Case {
        std::string_view code;
        std::uint32_t id;
    };
    // The order matters, since all cases share one table. Built-in codes give their fixed ids, the
    // first custom code takes 164 and the next 165, and the repeated currency code finds its 164
    // again.
    const Case cases[] = {
        {"General", 0},
        {"0.00", 2},
        {"m/d/yyyy", 14},
        {"@", 49},
        {R"("$"#,##0_);\("$"#,##0\))", 164},  // currency codes never go by id
        {"0.000", 165},
        {R"("$"#,##0_);\("$"#,##0\))", 164},  // listed once
    };
    NumFmtTable table;
    for (const Case& c : cases) EXPECT_EQ(num_fmt_id(table, c.code), c.id) << c.code;
    // Seven lookups leave two entries: built-in codes are not added, and the repeat adds none.
    ASSERT_EQ(table.custom().size(), 2u);

    model::Workbook wb;
    // Of these two codes just the second needs a definition, because 0.00 goes by its built-in id
    // 2. The part has its own table, so numbering starts at 164 again.
    wb.styles.write().intern(with_code("0.00"));
    wb.styles.write().intern(with_code("0.0%;[Red]-0.0%"));
    const std::string xml = styles_of(wb);
    EXPECT_TRUE(has(xml,
                    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                    "formatCode=\"0.0%;[Red]-0.0%\"/></numFmts>"));
    EXPECT_TRUE(has(xml,
                    "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                    "applyNumberFormat=\"1\"/>"));
}

TEST(StylesWriter, ElementTexts) {
    EXPECT_EQ(color_attrs_xml(Color::rgb(0xFF0000)), "rgb=\"FFFF0000\"");
    // The value is padded to six hex digits behind a full alpha of FF, so 0xA becomes FF00000A.
    EXPECT_EQ(color_attrs_xml(Color::rgb(0xA)), "rgb=\"FF00000A\"");
    EXPECT_EQ(color_attrs_xml(Color::theme(4)), "theme=\"4\"");
    // The model holds tints in thousandths, while the file wants a fraction: 400 is written as 0.4
    // and -250 as -0.25.
    EXPECT_EQ(color_attrs_xml(Color::theme(4, 400)), "theme=\"4\" tint=\"0.4\"");
    EXPECT_EQ(color_attrs_xml(Color::theme(1, -250)), "theme=\"1\" tint=\"-0.25\"");
    EXPECT_EQ(color_attrs_xml(Color()), "auto=\"1\"");

    struct Rot {
        std::int16_t rotation;
        std::string_view text;
    };
    // Angles from 0 to 90 are written as they are, and negative ones as 90 minus the angle: -45
    // gives 135 and -90 gives 180. 255 is the format's mark for stacked letters and passes
    // unchanged. 120 is outside the model's range, so the attribute is dropped, though the element
    // stays because the alignment is not the default.
    for (const Rot& r : {Rot{-45, "<alignment textRotation=\"135\"/>"},
                         Rot{255, "<alignment textRotation=\"255\"/>"},
                         Rot{90, "<alignment textRotation=\"90\"/>"},
                         Rot{-90, "<alignment textRotation=\"180\"/>"}, Rot{120, "<alignment/>"}}) {
        model::Alignment a;
        a.rotation = r.rotation;
        EXPECT_EQ(alignment_xml(a), r.text) << r.rotation;
    }
    // A default alignment gives an empty string rather than an empty element.
    EXPECT_EQ(alignment_xml(model::Alignment{}), "");
    model::Alignment full{model::HAlign::CenterAcross, model::VAlign::Top, true, true, 2, 0};
    EXPECT_EQ(alignment_xml(full),
              "<alignment horizontal=\"centerContinuous\" vertical=\"top\" wrapText=\"1\" "
              "indent=\"2\" shrinkToFit=\"1\"/>");

    // The flag says whether the fill belongs to a differential format. In a cell's fill, an
    // automatic background is written as indexed 64, the system background colour.
    model::Fill gray{model::PatternType::Gray125, {}, {}};
    EXPECT_EQ(write_fill_xml(gray, false),
              "<fill><patternFill patternType=\"gray125\"><bgColor indexed=\"64\"/>"
              "</patternFill></fill>");
    // A solid fill in a differential format shows its background colour, where a cell's fill shows
    // the foreground. The red is therefore written in both places when the flag is true, and in
    // fgColor alone when it is false.
    model::Fill red{model::PatternType::Solid, Color::rgb(0xFF0000), Color()};
    EXPECT_EQ(write_fill_xml(red, true),
              "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\"/>"
              "<bgColor rgb=\"FFFF0000\"/></patternFill></fill>");
    EXPECT_EQ(write_fill_xml(red, false),
              "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\"/>"
              "<bgColor indexed=\"64\"/></patternFill></fill>");

    // The format has one diagonal element for both directions, and attributes on the border say
    // which are drawn. Sides without a line are still written, as empty elements, and an automatic
    // line colour becomes indexed 64.
    model::Borders b;
    b.left = {model::BorderStyle::MediumDashDot, Color::theme(3)};
    b.diag_up = {model::BorderStyle::Thin, Color()};
    EXPECT_EQ(write_border_xml(b),
              "<border diagonalUp=\"1\"><left style=\"mediumDashDot\"><color theme=\"3\"/></left>"
              "<right/><top/><bottom/><diagonal style=\"thin\"><color indexed=\"64\"/></diagonal>"
              "</border>");
}

TEST(StylesWriter, DifferentialFonts) {
    model::Font bold;
    bold.bold = true;
    // The second argument tells which properties the rule states even at their default value. Bold
    // that is on gets written without being stated.
    model::DxfStated none;
    EXPECT_EQ(write_font_xml(bold, &none, false), "<font><b/></font>");
    // Stated but off has to be written out as val 0, since leaving it out would let the cell's own
    // bold show through. Underline works the same way with none.
    model::DxfStated stated;
    stated.bold = true;
    EXPECT_EQ(write_font_xml(model::Font{}, &stated, false), "<font><b val=\"0\"/></font>");
    model::DxfStated underline;
    underline.underline = true;
    EXPECT_EQ(write_font_xml(model::Font{}, &underline, false), "<font><u val=\"none\"/></font>");

    DxfList dxfs;
    Style red_fill;
    red_fill.fill = {model::PatternType::Solid, Color::rgb(0xFF0000), Color()};
    // The id returned is the format's position in the list, which is how rules refer to it. An
    // equal style gets the earlier id back, so the third call returns 0 and the list stays at two.
    EXPECT_EQ(intern_dxf(dxfs, red_fill), 0u);
    Style bold_style;
    bold_style.font = bold;
    EXPECT_EQ(intern_dxf(dxfs, bold_style), 1u);
    EXPECT_EQ(intern_dxf(dxfs, red_fill), 0u);
    const std::string xml = styles_of(model::Workbook(), dxfs);
    EXPECT_TRUE(has(xml,
                    "<dxfs count=\"2\"><dxf><fill><patternFill patternType=\"solid\">"
                    "<fgColor rgb=\"FFFF0000\"/><bgColor rgb=\"FFFF0000\"/></patternFill>"
                    "</fill></dxf><dxf><font><b/></font></dxf></dxfs>"));
}

// A rule's format states only the fill colours it sets: a pattern with
// automatic colours has none written (an automatic colour written there
// reads as black elsewhere), and each fill reads back the same.
TEST(StylesWriter, DifferentialFillsLeaveOutColoursTheyDoNotSet) {
    struct Case {
        model::Fill fill;
        std::string_view xml;
    };
    // The cases cover no colour set, just the foreground, just the background, and a solid fill
    // without colours. In the last, even the copy of the foreground into the background must not
    // appear.
    const Case cases[] = {
        {{model::PatternType::Gray75, Color(), Color()},
         "<fill><patternFill patternType=\"darkGray\"></patternFill></fill>"},
        {{model::PatternType::LightUp, Color::rgb(0x0000FF), Color()},
         "<fill><patternFill patternType=\"lightUp\"><fgColor rgb=\"FF0000FF\"/></patternFill>"
         "</fill>"},
        {{model::PatternType::Gray125, Color(), Color::theme(4)},
         "<fill><patternFill patternType=\"gray125\"><bgColor theme=\"4\"/></patternFill></fill>"},
        {{model::PatternType::Solid, Color(), Color()},
         "<fill><patternFill patternType=\"solid\"></patternFill></fill>"},
    };
    DxfList dxfs;
    for (const Case& c : cases) {
        EXPECT_EQ(write_fill_xml(c.fill, true), c.xml);
        Style style;
        style.fill = c.fill;
        // The returned id can be ignored: the four fills differ, so none is merged and dxfs[i]
        // later matches cases[i].
        intern_dxf(dxfs, style);
    }
    const std::string xml = styles_of(model::Workbook(), dxfs);
    // The search starts at the dxfs element because the fixed gray125 fill earlier in the part
    // rightly contains indexed 64.
    EXPECT_FALSE(has(xml.substr(xml.find("<dxfs")), "indexed=\"64\"")) << xml;
    const auto root = parse_xml_tree(xml);
    ASSERT_TRUE(root.has_value());
    const StylesPart read = read_styles_part(*root, {}, model::Workbook().theme->minor_font);
    // The sizes must agree before the loop indexes both lists, hence an assertion that stops the
    // test.
    ASSERT_EQ(read.dxfs.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const model::Fill& back = read.dxfs[i].fill;
        EXPECT_EQ(back.pattern, cases[i].fill.pattern) << cases[i].xml;
        EXPECT_TRUE(back.fg.eq(cases[i].fill.fg) && back.bg.eq(cases[i].fill.bg)) << cases[i].xml;
    }
}

TEST(StylesWriter, SharedRecordsAndApplyFlags) {
    model::Workbook wb;
    // The two styles differ from the default in alignment and in protection alone, so they share
    // its font, fill and border records, and the font count stays 1.
    Style centered;
    centered.align.h = model::HAlign::Center;
    Style unlocked;
    unlocked.protection.locked = false;
    wb.styles.write().intern(centered);
    wb.styles.write().intern(unlocked);
    const std::string xml = styles_of(wb);
    EXPECT_TRUE(has(xml, "<fonts count=\"1\">"));
    // An apply flag appears just for the property that differs. Protection, once written, spells
    // out both of its attributes, including the hidden one left at its default.
    EXPECT_TRUE(has(xml,
                    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                    "applyAlignment=\"1\"><alignment horizontal=\"center\"/></xf>"));
    EXPECT_TRUE(has(xml,
                    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                    "applyProtection=\"1\"><protection locked=\"0\" hidden=\"0\"/></xf>"));
}

TEST(StylesWriter, NamedCellStylesSkipNormalAndEmpty) {
    model::Workbook wb;
    Style heading;
    heading.font.bold = true;
    heading.font.size = 15;
    auto& named = wb.cell_styles.write();
    // Normal has a fixed entry already, so writing this one would list it twice, and a style
    // without a name is passed over. The heading therefore takes xfId 1, not 2, and its markup
    // characters are escaped.
    named.emplace_back("Normal", Style());
    named.emplace_back("", heading);
    named.emplace_back("Heading <1>", heading);
    const std::string xml = styles_of(wb);
    EXPECT_TRUE(has(xml,
                    "<cellStyles count=\"2\"><cellStyle name=\"Normal\" xfId=\"0\" "
                    "builtinId=\"0\"/><cellStyle name=\"Heading &lt;1&gt;\" xfId=\"1\" "
                    "customBuiltin=\"1\"/></cellStyles>"));
    // The ids in cellStyles point into this list by position, so the skipped styles must leave no
    // record here either. The heading's bold 15 point font is the second font, id 1.
    EXPECT_TRUE(has(xml,
                    "<cellStyleXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                    "borderId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" "
                    "borderId=\"0\"/></cellStyleXfs>"));
}

TEST(StylesWriter, CheckboxStyleCarriesTheFeatureBag) {
    model::Workbook wb;
    EXPECT_FALSE(has_checkbox_style(*wb.styles));
    wb.styles.write().intern(with_code("checkbox"));
    EXPECT_TRUE(has_checkbox_style(*wb.styles));
    const std::string xml = styles_of(wb);
    // The checkbox code is not a real number format: the record keeps numFmtId 0, as General has,
    // and the extension alone carries the meaning.
    EXPECT_TRUE(has(xml,
                    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\">"
                    "<extLst><ext uri=\"{C7286773-470A-42A8-94C5-96B5CB345126}\""));
    const auto root = parse_xml_tree(xml);
    ASSERT_TRUE(root.has_value());
    // The reader takes the checkbox flags as a separate argument, next to the styles tree. With
    // the flag set, the second record gets its checkbox code back; the first is the workbook's
    // default style.
    const CheckboxFlags flags = {true};
    const StylesPart read = read_styles_part(*root, flags, "Calibri");
    ASSERT_EQ(read.cell_formats.size(), 2u);
    EXPECT_EQ(read.cell_formats[1].num_fmt.view(), "checkbox");
}

// Every kind of font, fill, border, alignment, protection and number format
// in one table; the reader gives back each style equal by record.
TEST(StylesWriter, EveryKindReadsBackEqual) {
    model::Workbook wb;
    std::vector<Style> made;
    for (int p = 1; p <= 18; ++p) {
        Style s;
        s.fill.pattern = static_cast<model::PatternType>(p);
        // Every third pattern takes a darkened theme colour, the others an rgb one. The mask keeps
        // the product within 24 bits: at p = 16 it is 0x1020300 and is cut to 0x020300.
        s.fill.fg = p % 3 == 0
                        ? Color::theme(static_cast<std::uint8_t>(p % 10), -250)
                        : Color::rgb((0x102030u * static_cast<std::uint32_t>(p)) & 0xFFFFFFu);
        if (p % 2 == 0) s.fill.bg = Color::rgb(0x00FF00);
        made.push_back(s);
    }
    for (int b = 1; b <= 13; ++b) {
        Style s;
        // Odd line styles get an rgb colour and even ones a tinted theme colour. At b = 12 both
        // diagonals are set, and they can read back equal because they share one line, as the
        // single diagonal element requires.
        const model::BorderLine line{static_cast<model::BorderStyle>(b),
                                     b % 2 ? Color::rgb(0x0000FF) : Color::theme(5, 500)};
        s.borders.left = line;
        s.borders.bottom = line;
        if (b % 3 == 0) s.borders.diag_down = line;
        if (b % 4 == 0) s.borders.diag_up = line;
        made.push_back(s);
    }
    for (int u = 0; u <= 4; ++u) {
        Style s;
        s.font.underline = static_cast<model::Underline>(u);
        s.font.vert = static_cast<model::VertAlign>(u % 3);
        s.font.bold = u % 2 == 1;
        s.font.italic = u > 2;
        s.font.strike = u == 2;
        s.font.size = 8.5f + static_cast<float>(u);
        // The ampersand and the quotes check that a font name is escaped inside its attribute and
        // restored on reading.
        s.font.name = u == 3 ? "Times & \"Roman\"" : "Calibri";
        s.font.color = u == 4 ? Color::theme(2, 300) : Color::rgb(0x123456);
        if (u == 1) s.font.charset = 161;
        if (u == 2) s.font.family = 1;
        made.push_back(s);
    }
    for (int h = 0; h <= 7; ++h) {
        Style s;
        s.align.h = static_cast<model::HAlign>(h);
        s.align.v = static_cast<model::VAlign>(h % 5);
        s.align.wrap = h % 2 == 0;
        s.align.shrink = h == 3;
        s.align.indent = static_cast<std::uint8_t>(h);
        // The angles run from -45 to 27 in steps of 12, crossing zero between h = 3 (-9) and h = 4
        // (3), so both ways of writing an angle are read back. The last case takes the stacked
        // mark, 255.
        s.align.rotation = static_cast<std::int16_t>(h == 7 ? 255 : h * 12 - 45);
        made.push_back(s);
    }
    // The four values of k give each pairing of locked and hidden once.
    for (int k = 0; k < 4; ++k) {
        Style s;
        s.protection = {k % 2 == 0, k >= 2};
        made.push_back(s);
    }
    // These are two built-in codes, a plain custom one, a currency code and one whose quotes and
    // angle brackets need escaping.
    for (std::string_view code :
         {"0.00", "@", "0.000", R"("$"#,##0.00_);\("$"#,##0.00\))", "yyyy-mm-dd\\ \"<x>\""})
        made.push_back(with_code(code));
    // The styles are appended directly rather than interned, so each keeps a place of its own in
    // the order made, even if it equals an earlier one. That bypasses the lookup index, which has
    // to be rebuilt afterwards.
    for (const Style& s : made) wb.styles.write().styles.push_back(s);
    wb.styles.write().rebuild_index();

    const std::string xml = styles_of(wb);
    const auto root = parse_xml_tree(xml);
    ASSERT_TRUE(root.has_value()) << xml;
    const StylesPart read = read_styles_part(*root, {}, wb.theme->minor_font);
    // Cell formats are matched to styles by position, so a merged or dropped record would shift
    // the rest; the counts are checked first.
    ASSERT_EQ(read.cell_formats.size(), wb.styles->styles.size());
    for (std::size_t i = 0; i < read.cell_formats.size(); ++i)
        EXPECT_TRUE(read.cell_formats[i].eq(wb.styles->styles[i])) << "style " << i;
}

// A file may name an East Asian date by its id alone (58) without defining
// it: its dates read as dates, and are saved as the built-in date they show
// as, not as General.
TEST(StylesWriter, AnUndefinedEastAsianDateIdIsSavedAsADate) {
    // Neither 58 nor 33 is defined in this part, which has no numFmts element, so the reader must
    // supply a code for each from the id alone.
    const std::string part =
        "<styleSheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'>"
        "<cellXfs count='3'><xf numFmtId='0'/><xf numFmtId='58' applyNumberFormat='1'/>"
        "<xf numFmtId='33' applyNumberFormat='1'/></cellXfs></styleSheet>";
    const auto root = parse_xml_tree(part);
    ASSERT_TRUE(root.has_value());
    model::Workbook wb;
    const StylesPart read = read_styles_part(*root, {}, wb.theme->minor_font);
    ASSERT_EQ(read.cell_formats.size(), 3u);
    // Id 33 is covered too, and reads as a time rather than a date.
    EXPECT_EQ(read.cell_formats[1].num_fmt.view(), "m/d/yyyy");
    EXPECT_EQ(read.cell_formats[2].num_fmt.view(), "h:mm:ss");
    // The styles read are added behind the new workbook's own default style, and the index is
    // rebuilt since they were not interned.
    for (const Style& style : read.cell_formats) wb.styles.write().styles.push_back(style);
    wb.styles.write().rebuild_index();
    const std::string xml = styles_of(wb);
    // The codes the reader chose are built-in ones, so they are saved under ids 14 and 21 and need
    // no definition of their own.
    EXPECT_TRUE(has(xml, "<xf numFmtId=\"14\"")) << xml;
    EXPECT_TRUE(has(xml, "<xf numFmtId=\"21\"")) << xml;
}

// The custom code 0.0 is what could differ between saves: a number format table kept from the
// first might number it anew in the second. The same workbook must give identical bytes.
TEST(StylesWriter, SavingTwiceGivesTheSameBytes) {
    model::Workbook wb;
    Style s;
    s.font.name = "Arial";
    s.num_fmt = model::SharedText("0.0");
    wb.styles.write().intern(s);
    EXPECT_EQ(styles_of(wb), styles_of(wb));
}

}  // namespace
}  // namespace calvix::xlsx
