// Tests of compiling whole codes: the General format, the 256-character
// limit, number and text sections, and the category index.
#include "numfmt/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix::numfmt {
namespace {

TEST(NumberFormatTest, GeneralCodes) {
    // The list varies the letter case, the blanks around the word and codes made of blanks alone,
    // a tab included, so both trimming and case folding have to happen before a code counts as
    // General.
    for (const char* code :
         {"General", " general ", "GENERAL", "", "   ", "checkbox", " checkbox\t"}) {
        const NumberFormatPtr f = compile_number_format(code);
        EXPECT_TRUE(f->is_general) << '"' << code << '"';
        EXPECT_TRUE(f->sections.empty()) << code;
        EXPECT_FALSE(f->text_section) << code;
        // A General format holds no sections, so code that reads sections[0] has to look at
        // is_general first.
        EXPECT_EQ(f->number_section_count, 0u) << code;
        EXPECT_EQ(f->code, code);
        EXPECT_EQ(f->category(), kCategoryGeneral) << code;
    }
    // Only the lower-case "checkbox" is General; "Checkbox" reads its h as an
    // hour and its e as a year.
    const NumberFormatPtr f = compile_number_format("Checkbox");
    EXPECT_FALSE(f->is_general);
    // This has to be an ASSERT, because the lines below index sections[0] and would read past the
    // end of an empty vector.
    ASSERT_EQ(f->sections.size(), 1u);
    EXPECT_EQ(f->sections[0].kind, SectionKind::DateTime);
    // The flags gather over the whole token list, so the test depends neither on the order of the
    // tokens nor on how the other letters are read.
    bool hour = false, year = false;
    for (const FormatToken& t : f->sections[0].tokens) {
        hour = hour || t.is_date_part(DatePartKind::Hour);
        year = year || t.is_date_part(DatePartKind::Year);
    }
    EXPECT_TRUE(hour && year);
    // General as one section among others is a General section.
    EXPECT_FALSE(compile_number_format("General;-General")->is_general);
}

TEST(NumberFormatTest, LongCodesAreGeneral) {
    const std::string long_code(300, '0');
    const NumberFormatPtr f = compile_number_format(long_code);
    EXPECT_TRUE(f->is_general);
    EXPECT_EQ(f->code, long_code);

    // These two lines pin the edge of the limit: 255 characters still compile to sections, while
    // 256 already fall back to General.
    EXPECT_TRUE(compile_number_format(std::string(256, '0'))->is_general);
    EXPECT_FALSE(compile_number_format(std::string(255, '0'))->is_general);
    // Characters, not bytes: 150 two-byte letters are 300 bytes.
    std::string two_byte;
    for (int i = 0; i < 150; ++i) two_byte += "\xC3\xA9";
    EXPECT_FALSE(compile_number_format(two_byte)->is_general);
    std::string many;
    // 256 letters are 512 bytes. Together with the 150-letter code above, which also passes 255
    // bytes but is compiled, this shows that the letters are what is counted.
    for (int i = 0; i < 256; ++i) many += "\xC3\xA9";
    EXPECT_TRUE(compile_number_format(many)->is_general);
}

struct SectionsCase {
    const char* code;
    std::size_t sections;
    std::size_t number_sections;
    // The index is zero-based and "@" alone gives 0, so zero cannot stand for a missing text
    // section.
    int text_section;  // -1: none
};

TEST(NumberFormatTest, NumberAndTextSections) {
    // Empty sections count too: "0;;" gives three number sections. In "0;-0;@" the text section
    // comes third, which leaves two number sections and text index 2. With four sections,
    // number_section_count stays 3 and index 3 is the one for text.
    const SectionsCase cases[] = {
        {"0", 1, 1, -1},      {"0;@", 2, 1, 1},    {"@", 1, 0, 0},       {"0;-0", 2, 2, -1},
        {"0;-0;0", 3, 3, -1}, {"0;-0;@", 3, 2, 2}, {"0;0;0;0", 4, 3, 3}, {"0;-0;;@", 4, 3, 3},
        {"0;;", 3, 3, -1},    {"\"x\"", 1, 1, -1},
    };
    for (const SectionsCase& c : cases) {
        const NumberFormatPtr f = compile_number_format(c.code);
        EXPECT_FALSE(f->is_general) << c.code;
        EXPECT_EQ(f->sections.size(), c.sections) << c.code;
        EXPECT_EQ(f->number_section_count, c.number_sections) << c.code;
        // The optional index is flattened to an int so that one comparison covers both whether it
        // is present and its value.
        EXPECT_EQ(f->text_section ? static_cast<int>(*f->text_section) : -1, c.text_section)
            << c.code;
    }
    // The fourth section serves text whatever its kind.
    EXPECT_EQ(compile_number_format("0;0;0;0")->sections[3].kind, SectionKind::Number);
}

TEST(NumberFormatTest, CodeIsKeptAsPassed) {
    EXPECT_EQ(compile_number_format(" 0.00 ")->code, " 0.00 ");
    // Five sections are more than the four a format has roles for, yet the stored code keeps all
    // of them.
    EXPECT_EQ(compile_number_format("1;2;3;4;5")->code, "1;2;3;4;5");
}

struct CategoryCase {
    const char* code;
    unsigned category;
};

TEST(NumberFormatTest, Categories) {
    // Neighbouring rows separate close calls. "$#,##0.00" is Currency, but the same sign with a
    // fill is Accounting, and a fill alone is enough, as "0*-" shows. "00000" is Special although
    // "0.00" is a Number. A leading colour does not stop "[Red]General" from being General.
    const CategoryCase cases[] = {
        {"General", kCategoryGeneral},
        {"0.00", kCategoryNumber},
        {"#,##0", kCategoryNumber},
        {"$#,##0.00", kCategoryCurrency},
        {"[$\xE2\x82\xAC-407] #,##0.00", kCategoryCurrency},
        {"_($* #,##0.00_)", kCategoryAccounting},
        {"0*-", kCategoryAccounting},
        {"m/d/yyyy", kCategoryDate},
        {"d-mmm-yy", kCategoryDate},
        {"h:mm", kCategoryTime},
        {"[h]:mm:ss", kCategoryTime},
        {"h:mm AM/PM", kCategoryTime},
        {"0%", kCategoryPercentage},
        {"0.00%", kCategoryPercentage},
        {"# ?/?", kCategoryFraction},
        {"0.00E+00", kCategoryScientific},
        {"@", kCategoryText},
        {"\"(\"@\")\"", kCategoryText},
        {"00000", kCategorySpecial},
        {"00000-0000", kCategorySpecial},
        {"000-00-0000", kCategorySpecial},
        {"[<=9999999]###-####;(###) ###-####", kCategorySpecial},
        {"\"quoted\"", kCategoryCustom},
        {"", kCategoryGeneral},
        {"[Red]General", kCategoryGeneral},
        {"General;@", kCategoryGeneral},
        {"0;@", kCategoryNumber},
        {"@;0", kCategoryText},
        // The first section decides.
        {"\"x\";0.00", kCategoryCustom},
    };
    for (const CategoryCase& c : cases) {
        EXPECT_EQ(compile_number_format(c.code)->category(), c.category) << c.code;
    }
}

TEST(NumberFormatTest, CompiledFormatsAreShared) {
    NumberFormatPtr a = compile_number_format("0.00");
    NumberFormatPtr b = a;
    // A count of exactly two means that the two pointers here are the sole owners:
    // compile_number_format keeps no reference of its own to the result.
    EXPECT_EQ(a.use_count(), 2);
    a.reset();
    // The format has to outlive the first pointer, since b still owns it.
    EXPECT_EQ(b->code, "0.00");
}

}  // namespace
}  // namespace calvix::numfmt
