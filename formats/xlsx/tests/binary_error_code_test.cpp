// formats/xlsx/tests/binary_error_code_test.cpp — the error bytes that legacy
// workbooks and XLSB records share.
#include "formats/shared/binary_error_code.h"

#include <gtest/gtest.h>

#include <utility>

namespace calvix::xlsx {
namespace {

// Runs through all 256 byte values, so a byte outside the table that yields a kind fails as well:
// listed stays false for it.
TEST(BinaryErrorCode, EachErrorByteAndNoOther) {
    const std::pair<std::uint8_t, ErrorKind> known[] = {
        {0x00, ErrorKind::Null}, {0x07, ErrorKind::Div0},        {0x0F, ErrorKind::Value},
        {0x17, ErrorKind::Ref},  {0x1D, ErrorKind::Name},        {0x24, ErrorKind::Num},
        {0x2A, ErrorKind::NA},   {0x2B, ErrorKind::GettingData},
    };
    int found = 0;
    // An int counter, since a std::uint8_t would wrap to 0 after 255 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        const auto kind = binary_error_kind(static_cast<std::uint8_t>(code));
        if (!kind) continue;
        ++found;
        bool listed = false;
        for (const auto& [byte, want] : known)
            if (byte == code) listed = (*kind == want);
        EXPECT_TRUE(listed) << code;
    }
    // The loop skips bytes without a kind, so only this count catches a listed byte that yields
    // none.
    EXPECT_EQ(found, static_cast<int>(std::size(known)));
}

}  // namespace
}  // namespace calvix::xlsx
