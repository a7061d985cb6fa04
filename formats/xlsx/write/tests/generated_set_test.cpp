// formats/xlsx/write/tests/generated_set_test.cpp — every workbook of the generated
// set: its package has only well-formed XML parts, reads back without error,
// and what was read back writes the very same bytes again.
#include <gtest/gtest.h>

#include "formats/tools/generated_workbooks.h"
#include "formats/xlsx/read_package.h"
#include "formats/xlsx/write/tests/write_test_support.h"
#include "formats/xlsx/write/xlsx_package_writer.h"

namespace calvix::xlsx {
namespace {

TEST(GeneratedSet, WellFormedReadsBackAndRewritesTheSameBytes) {
    for (const GeneratedWorkbook& g : generated_workbooks()) {
        SCOPED_TRACE(g.file_name);
        auto first = write_xlsx_package(g.workbook, WorkbookFlavor::Xlsx, g.file_name);
        ASSERT_TRUE(first) << first.error().display();
        EXPECT_TRUE(first->left_out.empty());
        auto parts = testing::read_all_parts(first->bytes);
        ASSERT_TRUE(parts) << parts.error();
        for (const auto& [name, text] : *parts) {
            if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
            EXPECT_EQ(testing::xml_wellformedness_error(text), std::nullopt) << name;
        }
        auto read = read_xlsx_package(first->bytes);
        ASSERT_TRUE(read) << read.error().display();
        auto second = write_xlsx_package(read->workbook, WorkbookFlavor::Xlsx, g.file_name);
        ASSERT_TRUE(second) << second.error().display();
        EXPECT_TRUE(second->bytes == first->bytes);
    }
}

}  // namespace
}  // namespace calvix::xlsx
