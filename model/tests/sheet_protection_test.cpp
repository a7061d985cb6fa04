// model/tests/sheet_protection_test.cpp — unprotecting a sheet: which stored
// password is checked first, the stored 64-bit hash of older workbooks, and
// the refusal texts.
#include "model/protection/sheet_protection.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace calvix::model {
namespace {

// An independent FNV-1a over the password's UTF-8 bytes with the stored-hash
// basis, as a file of an older version holds it.
std::uint64_t stored_hash(std::string_view password) {
    std::uint64_t h = kStoredSheetHashBasis;
    for (const unsigned char b : password) {
        h = (h ^ b) * 0x100000001b3ULL;
    }
    return h;
}

// "password" under the legacy 16-bit hash (independently computed).
const PasswordHash kLegacyPassword(PasswordHash::Legacy{0x83AF});

SheetProtection protection(std::optional<PasswordHash> password,
                           std::optional<std::uint64_t> hash) {
    SheetProtection p;
    p.password = std::move(password);
    p.password_hash = hash;
    return p;
}

TEST(SheetProtectionTest, MessageText) {
    EXPECT_EQ(kWrongPasswordMessage, "The password you supplied is not correct.");
}

TEST(SheetProtectionTest, WithoutPasswordAnythingUnprotects) {
    const SheetProtection p;
    EXPECT_FALSE(p.has_password());
    for (const std::string_view typed : {"", "x", "password"}) {
        EXPECT_TRUE(p.check_password(typed).has_value()) << typed;
    }
}

TEST(SheetProtectionTest, StoredHashOnly) {
    const SheetProtection p = protection(std::nullopt, stored_hash("s\xC3\xA9same"));
    EXPECT_TRUE(p.has_password());
    EXPECT_TRUE(p.check_password("s\xC3\xA9same").has_value());
    for (const std::string_view typed :
         {"", "sesame", "S\xC3\xA9same", "s\xC3\xA9same ", "s\xC3\xA9sam"}) {
        const auto r = p.check_password(typed);
        ASSERT_FALSE(r.has_value()) << typed;
        EXPECT_EQ(r.error(), "The password you supplied is not correct.");
    }
    // The empty password hashes to the basis itself.
    EXPECT_TRUE(protection(std::nullopt, kStoredSheetHashBasis).check_password("").has_value());
}

TEST(SheetProtectionTest, TheBasisIsNotThePublishedOne) {
    constexpr std::uint64_t kPublishedBasis = 0xcbf29ce484222325ULL;
    EXPECT_NE(kStoredSheetHashBasis, kPublishedBasis);
    // A hash made with the published basis does not unprotect.
    std::uint64_t published = kPublishedBasis;
    for (const unsigned char b : std::string_view("abc"))
        published = (published ^ b) * 0x100000001b3ULL;
    EXPECT_FALSE(protection(std::nullopt, published).check_password("abc").has_value());
    EXPECT_TRUE(protection(std::nullopt, stored_hash("abc")).check_password("abc").has_value());
}

TEST(SheetProtectionTest, PasswordHashIsCheckedBeforeTheStoredHash) {
    // Both present: only `password` counts, even when the other would match.
    const SheetProtection p = protection(kLegacyPassword, stored_hash("other"));
    EXPECT_TRUE(p.check_password("password").has_value());
    const auto r = p.check_password("other");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "The password you supplied is not correct.");
}

TEST(SheetProtectionTest, IteratedPassword) {
    const std::array<std::uint8_t, 16> salt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const SheetProtection p =
        protection(PasswordHash::new_iterated("Secret 1", salt), std::nullopt);
    EXPECT_TRUE(p.check_password("Secret 1").has_value());
    const auto r = p.check_password("secret 1");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), "The password you supplied is not correct.");
}

TEST(SheetProtectionTest, AnUncheckableHashReportsWhy) {
    PasswordHash::Iterated damaged{"MD2", "AAAA", "AAAA", 1};
    const SheetProtection p = protection(PasswordHash(damaged), stored_hash("x"));
    const auto expected_error = PasswordHash(damaged).verify("x");
    ASSERT_FALSE(expected_error.has_value());
    const auto r = p.check_password("x");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), expected_error.error());
    EXPECT_NE(r.error(), kWrongPasswordMessage);
}

}  // namespace
}  // namespace calvix::model
