// formats/encrypted/tests/package_crypto_test.cpp — HMAC against published
// vectors, the password hash's edge cases and the AES block modes' checks.
#include "formats/encrypted/package_crypto.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

// Writes the high half of each byte first, so 0x5B gives "5b". The casts matter where char is
// signed: a byte such as 0xF0 would otherwise be negative and index before the table.
std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

TEST(Hmac, PublishedVectors) {
    EXPECT_EQ(hex(hmac(HashAlgorithm::Sha256, "Jefe", "what do ya want for nothing?").view()),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(hex(hmac(HashAlgorithm::Sha512, "Jefe", "what do ya want for nothing?").view()),
              "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
              "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737");
    // A key longer than the block is hashed first.
    EXPECT_EQ(hex(hmac(HashAlgorithm::Sha256, std::string(131, '\xAA'),
                       "Test Using Larger Than Block-Size Key - Hash Key First")
                      .view()),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    // 131 bytes exceed both block sizes, 64 for SHA-256 and 128 for SHA-384. A key of 100 bytes
    // would be hashed for the first but only padded for the second.
    EXPECT_EQ(hex(hmac(HashAlgorithm::Sha384, std::string(131, '\xAA'),
                       "Test Using Larger Than Block-Size Key - Hash Key First")
                      .view()),
              "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c6"
              "0c2ef6ab4030fe8296248df163f44952");
}

TEST(PasswordHash, EmptyPasswordAndSurrogatePairs) {
    Hasher sha1(HashAlgorithm::Sha1);
    // With no rounds and an empty password just the salt is hashed, which gives a digest to
    // compare with.
    EXPECT_EQ(sha1.hash_password("salt", utf16le_password("").view(), 0).view(),
              sha1.hash({"salt"}).view());
    // Round i hashes i (4 bytes LE) and the digest before.
    const SecretBytes first = sha1.hash({"salt"});
    // The first round is number 0, hence four zero bytes, given with their length because a bare
    // literal would read as empty. The digest before is held in a named SecretBytes, as its view
    // must not outlive it.
    EXPECT_EQ(sha1.hash_password("salt", "", 1).view(),
              sha1.hash({std::string_view("\0\0\0\0", 4), first.view()}).view());
    // U+1D11E less 0x10000 is 0xD11E: its upper ten bits 0x34 give D834, its lower ten 0x11E give
    // DD1E, each written low byte first.
    EXPECT_EQ(utf16le_password("a\xF0\x9D\x84\x9E").view(),
              std::string_view("a\0\x34\xD8\x1E\xDD", 6));
}

TEST(AesCipher, BlockChecks) {
    EXPECT_EQ(AesCipher::make(std::string(20, 'k')).error().text, "a 20-byte AES key");
    auto cipher = AesCipher::make(std::string(16, 'k'));
    ASSERT_TRUE(cipher);
    std::string data(17, 'x');
    EXPECT_EQ(cipher->ecb_decrypt(data.data(), data.size()).error().text,
              "ciphertext isn't whole AES blocks");
    // 16 bytes of data are a whole block, so only the 15-byte IV can be at fault; the next check
    // turns this round.
    EXPECT_EQ(cipher->cbc_decrypt(std::string(15, 'i'), data.data(), 16).error().text,
              "an IV that isn't one AES block");
    EXPECT_EQ(cipher->cbc_decrypt(std::string(16, 'i'), data.data(), 17).error().text,
              "ciphertext isn't whole AES blocks");
    // No data is zero whole blocks and succeeds.
    EXPECT_TRUE(cipher->cbc_decrypt(std::string(16, 'i'), data.data(), 0));
    // CBC chains each block to the one before: decrypting two blocks at once
    // equals decrypting them one after the other with the first as the IV.
    std::string whole(32, '\0');
    for (std::size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<char>(i * 13);
    // Both copies are taken before the call below overwrites whole in place: the IV of the second
    // block is the first block's ciphertext, not its plain text.
    std::string second = whole.substr(16);
    const std::string iv2 = whole.substr(0, 16);
    ASSERT_TRUE(cipher->cbc_decrypt(std::string(16, 'i'), whole.data(), 32));
    ASSERT_TRUE(cipher->cbc_decrypt(iv2, second.data(), 16));
    EXPECT_EQ(whole.substr(16), second);
}

TEST(FitTo, CutsOrPadsWith36) {
    EXPECT_EQ(fit_to("abcdefgh", 4).view(), "abcd");
    EXPECT_EQ(fit_to("ab", 4).view(), "ab\x36\x36");
}

}  // namespace
}  // namespace calvix::xlsx
