// formats/xlsx/tests/decrypt_error_test.cpp — the truncation errors of the
// encrypted-package reader.
#include "formats/shared/decrypt_error.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

// The lengths follow from the texts: "truncated " is 10 characters, to which "EncryptionInfo" adds
// 14 and "Standard encryption header" adds 26, giving 24 and 36.
TEST(DecryptError, TruncationErrorsAreDamagedWithTheirTexts) {
    const DecryptError info = truncated_encryption_info_error();
    EXPECT_EQ(info.kind, DecryptError::Kind::Damaged);
    EXPECT_EQ(info.text, "truncated EncryptionInfo");
    EXPECT_EQ(info.text.size(), 24u);
    const DecryptError header = truncated_standard_header_error();
    EXPECT_EQ(header.kind, DecryptError::Kind::Damaged);
    EXPECT_EQ(header.text, "truncated Standard encryption header");
    EXPECT_EQ(header.text.size(), 36u);
}

// Changes an error already handed out and then asks again, once after appending and once after
// clearing, so that text shared between calls would show up.
TEST(DecryptError, EachCallGivesAnIndependentValue) {
    DecryptError first = truncated_encryption_info_error();
    first.text += " (changed)";
    EXPECT_EQ(truncated_encryption_info_error().text, "truncated EncryptionInfo");
    DecryptError second = truncated_standard_header_error();
    second.text.clear();
    EXPECT_EQ(truncated_standard_header_error().text, "truncated Standard encryption header");
}

}  // namespace
}  // namespace calvix::xlsx
