// model/tests/password_hash_test.cpp — checking passwords against legacy and
// iterated hashes, making new hashes, and the refusals of damaged or costly
// stored hashes. Expected digests were computed independently of this code.
#include "model/protection/password_hash.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/base64.h"

namespace calvix::model {
namespace {

using Iterated = PasswordHash::Iterated;

constexpr std::string_view kSalt = "AAECAwQFBgcICQoLDA0ODw==";  // bytes 0 to 15

PasswordHash iterated(std::string algorithm, std::string hash, std::uint32_t spin,
                      std::string salt = std::string(kSalt)) {
    // The fields of Iterated come in a different order from this function's parameters: the salt
    // stands before the spin count. Both texts are std::string, so swapping hash and salt by
    // mistake would still compile.
    return PasswordHash(Iterated{std::move(algorithm), std::move(hash), std::move(salt), spin});
}

TEST(PasswordHashTest, LegacyKnownValues) {
    struct Case {
        std::string_view password;
        std::uint16_t hash;
    };
    // Passwords are hashed by UTF-16 units, so an emoji contributes two. The rows cover units
    // above 0x7F and a text longer than 15 units.
    const Case cases[] = {
        {"", 0xCE4B},
        {"a", 0xCE88},
        {"password", 0x83AF},
        {"Passw0rd!", 0xD62E},
        {"\u00e9t\u00e9", 0xC902},               // units above 0x7F
        {"\U0001F600x", 0x85F1},                 // a surrogate pair counts two units
        {"abcdefghijklmnopqrstuvwxyz", 0xD8E8},  // longer than 15 units
    };
    for (const Case& c : cases) {
        const PasswordHash h(PasswordHash::Legacy{c.hash});
        // verify() gives either a bool or an error. An error equals neither true nor false, so
        // both expectations also show that the hash was not refused.
        EXPECT_EQ(h.verify(c.password), true) << c.password;
        EXPECT_EQ(h.verify(std::string(c.password) + "!"), false) << c.password;
    }
}

TEST(PasswordHashTest, LegacyRejectsAChangedUnit) {
    // A legacy hash has 16 bits, so many passwords share each value. The wrong passwords below are
    // known not to collide with this one. Other examples have to be checked before they are added.
    const PasswordHash h(PasswordHash::Legacy{0x83AF});  // "password"
    EXPECT_EQ(h.verify("password"), true);
    EXPECT_EQ(h.verify("passwore"), false);
    EXPECT_EQ(h.verify("Password"), false);
    EXPECT_EQ(h.verify(""), false);
}

TEST(PasswordHashTest, IteratedKnownAnswers) {
    struct Case {
        std::string_view algorithm;
        std::string_view password;
        std::uint32_t spin;
        std::string_view hash;
    };
    // Each algorithm is tried with several spin counts. 0 and 1 have different digests, so a loop
    // that runs one round too many or too few is caught. The password with accents and an emoji
    // would expose a wrong text encoding. Adjacent literals join into a single Base64 string.
    const Case cases[] = {
        {"SHA-512", "secret", 0,
         "0+gJCWZL4AIPBSMDdXiRN2mJdZWSeVDz9U6pSQfS8jn1tmtDzxJGIdvD2s9Y041u3nd0Q1rxXvD6VRfpupzzEg="
         "="},
        {"SHA-512", "secret", 1,
         "9jhEOFuJX6D82xOkPVJ+NBuOoIWRaME4KAIbTjrhmYFPkOZV3bJCkJqgwez5X27FlTko+erjo5ebwx3HHzdDfg="
         "="},
        {"SHA-512", "secret", 1000,
         "beRsOEW5hgnfGpC0r+gdvIpkWH0Z1MMQdzvbTFscKwUs/"
         "P8cgikVLIjRJliVxPNFIY8IKWPw9fTenrNFQcPUYQ=="},
        {"SHA-512", "", 5,
         "5o+Cg8gBe9aP0o1Ps+SOG3YY75FrAfeMU81wOXlZZ/"
         "tTH7BD6PyrGiQg8u4Gaiwgye5UsM6IAPfyXFUyBaTQ5g=="},
        {"SHA-512", "\u00e9t\u00e9\U0001F600", 100,
         "9Pif6dTpxN+kK2OBf12rgVWg6IexdK1QvFcdbyKWlDXnxxq31GzaQJfX9hvZQwYfAy0XB82EmWGHybUfJ34FrA="
         "="},
        {"SHA-384", "secret", 0,
         "VvUM9AIQLOnGioRa4XQNir6KrblrWSzy76xoqVX7Ulq/8k7BNuFB8n7z4+g4Hz7V"},
        {"SHA-384", "secret", 1,
         "e+21qM5YFNw++9KY61HyKof+F2lfm9cqE7wczqU7UbKm81F/zk2F1gOOTSIZaD4l"},
        {"SHA-384", "secret", 1000,
         "8RhQ9SWvWBWVsB4607GcZssq/vxj/LxPprk/5J7vfCt4JYPjGenwfsLSh7zlA2u9"},
        {"SHA-384", "", 5, "GZf+2zaBmdGZu7/KjObIgnNqE6TNLYdl/jV91TH1CzHBXCJwCT4vQaXNKzGL807p"},
        {"SHA-384", "\u00e9t\u00e9\U0001F600", 100,
         "T1doQSsfsZyPOxvOwGKVcXwEtcWRdGfERHX9nN5t8JTpbzB0FjTU7KGHlnzsyFV3"},
        {"SHA-256", "secret", 0, "eAkYvPEBxB4mcW90yna5IthDXOKyDRyyC9neYxWP7MQ="},
        {"SHA-256", "secret", 1, "T+iH2p0+C3niNnZ4wY/j+bIG8zuPZmm3uTlEMQ5na9m="},
        {"SHA-256", "secret", 1000, "1hdOzZLouJopG52Jpm7ALbqjaKBQSVMESrN0DqUJGaZ="},
        {"SHA-256", "", 5, "FcPJneJa7px1eoeFUoBMRdBpArU8gXkKp9tGXicdr94="},
        {"SHA-256", "\u00e9t\u00e9\U0001F600", 100, "8AWBLsUF7cuD4+6wvjppildfqVXM+qTKrnB+8E4aiRI="},
    };
    for (const Case& c : cases) {
        const PasswordHash h = iterated(std::string(c.algorithm), std::string(c.hash), c.spin);
        EXPECT_EQ(h.verify(c.password), true) << c.algorithm << " " << c.password << " " << c.spin;
        // The wrong password differs from most rows by one capital letter, and it is no row's
        // password.
        EXPECT_EQ(h.verify("Secret"), false) << c.algorithm << " " << c.spin;
    }
}

TEST(PasswordHashTest, AlgorithmNamesNormalized) {
    const std::string hash =
        "eAkYvPEBxB4mcW90yna5IthDXOKyDRyyC9neYxWP7MQ=";  // SHA-256, "secret", 0 rounds
    // Letter case is ignored and an underscore stands for the hyphen. All the spellings must
    // select the same algorithm, since they verify against one digest.
    for (const char* name : {"SHA-256", "sha-256", "sha_256", "Sha-256", "SHA_256"}) {
        EXPECT_EQ(iterated(name, hash, 0).verify("secret"), true) << name;
    }
    // The separator is required, exactly once, and spaces around the name are not trimmed. The
    // error repeats the name as it was stored, not a normalized form.
    for (const char* name :
         {"SHA256", "SHA-1", "MD5", " SHA-256", "SHA-256 ", "SHA--256", "SHA-2561"}) {
        EXPECT_EQ(
            iterated(name, hash, 0).verify("secret"),
            std::unexpected("passwords hashed with " + std::string(name) + " aren't supported"))
            << name;
    }
}

TEST(PasswordHashTest, SpinCountAtTheLimitIsComputed) {
    // SHA-256 of "secret" with 10,000,000 rounds.
    const PasswordHash h =
        iterated("SHA-256", "bFozDSWfy3IaO9OkXgRVYrIBupdEcXgDCMBx48kcpSo=", 10'000'000);
    // The limit is inclusive: 10,000,000 rounds are really computed, which makes this test slow,
    // while one more round is refused in the test below.
    EXPECT_EQ(h.verify("secret"), true);
}

TEST(PasswordHashTest, RefusalsInOrder) {
    const std::string damaged = "the stored password hash is damaged";
    const std::string too_many =
        "the password uses a spin count of 10000001, more than the 10000000 allowed";
    // Valid Base64 of a real digest, so a refusal in a row that uses it comes from another field.
    const std::string good = "eAkYvPEBxB4mcW90yna5IthDXOKyDRyyC9neYxWP7MQ=";
    struct Case {
        PasswordHash hash;
        std::string error;
    };
    // Several rows have more than one fault, and the message shows which check ran first: an empty
    // algorithm, then the spin count, then the Base64 of hash and salt, then the algorithm's name.
    // With the spin count tested early, a costly hash is refused before any rounds are run.
    const Case cases[] = {
        // An empty algorithm is damaged, whatever else the hash holds.
        {iterated("", good, 0), damaged},
        {iterated("", "%%", 4'000'000'000u, "%%"), damaged},
        // The spin limit comes before the Base64 fields and the algorithm.
        {iterated("SHA-256", good, 10'000'001), too_many},
        {iterated("SHA-256", "not base64!", 10'000'001, "-_-"), too_many},
        {iterated("MD5", good, 10'000'001), too_many},
        {iterated("SHA-256", good, 4'294'967'295u),
         "the password uses a spin count of 4294967295, more than the 10000000 allowed"},
        // Damaged Base64 comes before the algorithm name.
        {iterated("SHA-256", "eAuH-ZMQ", 0), damaged},
        {iterated("MD5", good, 0, "AAEC_wQF"), damaged},
        {iterated("MD5", good, 0), "passwords hashed with MD5 aren't supported"},
    };
    for (const Case& c : cases) {
        const auto* it = c.hash.iterated();
        // iterated() returns a pointer that may be null, and the failure text below reads through
        // it, so the test has to stop here if it is.
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(c.hash.verify("secret"), std::unexpected(c.error))
            << it->algorithm << " " << it->spin_count;
    }
}

TEST(PasswordHashTest, DigestOfAnotherLengthNeverMatches) {
    // The SHA-256 digest stored under SHA-512, a cut digest and an empty one.
    const std::string sha256 = "eAkYvPEBxB4mcW90yna5IthDXOKyDRyyC9neYxWP7MQ=";
    // A SHA-256 digest has 32 bytes and a SHA-512 digest 64. The lengths differ, which counts as a
    // wrong password and not as a damaged hash.
    EXPECT_EQ(iterated("SHA-512", sha256, 0).verify("secret"), false);
    // This text decodes to the first 31 of the 32 correct bytes. Comparing just the bytes present
    // would accept it, so the length has to be part of the comparison.
    EXPECT_EQ(
        iterated("SHA-256", "eAfIoLEGdW1zoX36jll2JnwTKEViNXbkT1pmXdEN7F==", 0).verify("secret"),
        false);
    EXPECT_EQ(iterated("SHA-256", "", 0).verify("secret"), false);
}

TEST(PasswordHashTest, NewIteratedWithAGivenSalt) {
    const std::vector<std::uint8_t> salt = *base64_decode_bytes(kSalt);
    // With the salt given, the hash is returned directly. The form without a salt returns a result
    // that has to be tested first, as the next test does.
    const PasswordHash h = PasswordHash::new_iterated("Tessary", salt);
    const Iterated* it = h.iterated();
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->algorithm, "SHA-512");
    // The count for new hashes has to stay within the 10,000,000 that verify() accepts, or new
    // passwords could not be checked.
    EXPECT_EQ(it->spin_count, 100000u);
    // The salt is stored as Base64 text, so the decoded bytes must encode back to the same string.
    EXPECT_EQ(it->salt, kSalt);
    EXPECT_EQ(
        it->hash,
        "kG19xKM3JPF+oABL8Ku2W5S90CA626zfDTUv6h6QmtUacZS1qbev1FhRO5cmdFAfUb70GXgrrE6BSYxNgwhelw==");
    EXPECT_EQ(h.verify("Tessary"), true);
    EXPECT_EQ(h.verify("tessary"), false);
}

TEST(PasswordHashTest, NewIteratedDrawsAFreshSalt) {
    const auto a = PasswordHash::new_iterated("open sesame");
    const auto b = PasswordHash::new_iterated("open sesame");
    // Stops the test if no hash was made, since the lines below read through both results.
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(a->kind(), PasswordHash::Kind::Iterated);
    EXPECT_EQ(base64_decode_bytes(a->iterated()->salt)->size(), 16u);
    EXPECT_NE(a->iterated()->salt, b->iterated()->salt);
    // The password is the same both times, so the hashes differ because of their salts.
    EXPECT_NE(a->iterated()->hash, b->iterated()->hash);
    EXPECT_EQ(a->verify("open sesame"), true);
    EXPECT_EQ(b->verify("open sesame"), true);
    // A trailing space is part of the password and is not trimmed.
    EXPECT_EQ(a->verify("open sesame "), false);
}

TEST(PasswordHashTest, RandomSaltsDiffer) {
    const auto a = random_salt();
    const auto b = random_salt();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 16u);
    // Two random 16-byte salts are equal with a chance of 1 in 2^128, so a failure here points to
    // the generator and not to bad luck.
    EXPECT_NE(*a, *b);
}

TEST(PasswordHashTest, Sha512Prefix16) {
    const std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
    // The first 16 of the 64 bytes of the SHA-512 digest of "abc", in digest order.
    const std::array<std::uint8_t, 16> expected_abc = {0xdd, 0xaf, 0x35, 0xa1, 0x93, 0x61,
                                                       0x7a, 0xba, 0xcc, 0x41, 0x73, 0x49,
                                                       0xae, 0x20, 0x41, 0x31};
    const std::array<std::uint8_t, 16> expected_empty = {0xcf, 0x83, 0xe1, 0x35, 0x7e, 0xef,
                                                         0xb8, 0xbd, 0xf1, 0x54, 0x28, 0x50,
                                                         0xd6, 0x6d, 0x80, 0x07};
    EXPECT_EQ(sha512_prefix16(abc), expected_abc);
    EXPECT_EQ(sha512_prefix16({}), expected_empty);
}

}  // namespace
}  // namespace calvix::model
