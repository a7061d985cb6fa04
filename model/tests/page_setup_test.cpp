// model/tests/page_setup_test.cpp — the page setup of a new sheet and the
// names of the page orientations.
#include "model/page_setup.h"

#include <gtest/gtest.h>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

TEST(PageSetupTest, OrientationNames) {
    testing::expect_enum_names<PageOrientation>({"Portrait", "Landscape"});
}

TEST(PageSetupTest, NewSheetDefaults) {
    const PrintSettings p = PrintSettings::default_settings();
    // Default construction and default_settings() have to agree, so a default changed in one place
    // must be changed in the other.
    EXPECT_EQ(p, PrintSettings());
    EXPECT_EQ(p.orientation, PageOrientation::Portrait);
    EXPECT_EQ(p.paper, "Letter");
    EXPECT_EQ(p.scale, 100);
    // The float suffix matters: 0.7 has no exact binary form, so a float holding 0.7 is not equal
    // to the double 0.7.
    EXPECT_EQ(p.margins.left, 0.7f);
    EXPECT_EQ(p.margins.right, 0.7f);
    EXPECT_EQ(p.margins.top, 0.75f);
    EXPECT_EQ(p.margins.bottom, 0.75f);
    EXPECT_EQ(p.margins.header, 0.3f);
    EXPECT_EQ(p.margins.footer, 0.3f);
    // None of the optional parts is set on a new sheet.
    EXPECT_FALSE(p.print_area || p.title_rows || p.title_cols || p.fit_to);
    EXPECT_FALSE(p.gridlines || p.headings || p.center_h || p.center_v);
    EXPECT_TRUE(p.row_breaks.empty() && p.col_breaks.empty());
    // Goes through pointers, so the strings are read in place and not copied.
    for (const std::string* text :
         {&p.header, &p.footer, &p.first_header, &p.first_footer, &p.even_header, &p.even_footer}) {
        EXPECT_TRUE(text->empty());
    }
    EXPECT_FALSE(p.different_first || p.different_odd_even);
    // These two flags start out true, unlike the ones above.
    EXPECT_TRUE(p.hf_scale_with_doc);
    EXPECT_TRUE(p.hf_align_with_margins);
}

}  // namespace
}  // namespace calvix::model
