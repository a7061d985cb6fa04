// Messages of an encrypted package that fails to open.
#include "engine/command_families/file/encryption_message.h"

#include <gtest/gtest.h>

namespace calvix::engine {
namespace {

// Each kind of failure has its own message, built from the file name and a detail where the kind
// uses them.
TEST(EncryptionMessage, ByKind) {
    using K = EncryptionFailure::Kind;
    // This text names neither the file nor a detail.
    EXPECT_EQ(encryption_error_message("a.xlsx", {K::WrongPassword, ""}).text(),
              "The password is incorrect. Check that Caps Lock is off and try again.");
    EXPECT_EQ(encryption_error_message("b.xlsx", {K::Unsupported, "RC4"}).text(),
              "'b.xlsx' uses RC4 encryption, which Tessary can't open yet. Remove the password in "
              "the program that set it and try again.");
    // Compares the error object itself, while the two above compare its text.
    EXPECT_EQ(encryption_error_message("c.xlsx", {K::Damaged, "short key data"}),
              CommandError::message(
                  "We can't open 'c.xlsx': the encrypted file is damaged (short key data)."));
}

}  // namespace
}  // namespace calvix::engine
