// formats/encrypted/tests/decrypt_package_test.cpp — decryption of the packages
// an independent writer encrypted (tests/data, made by
// make_encrypted_fixtures.py), and the refusals of wrong passwords, broken
// integrity and the encryptions that are not read.
#include "formats/encrypted/decrypt_package.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "formats/cfb/cfb_builder.h"
#include "test_support/test_paths.h"

namespace calvix::xlsx {
namespace {

// The fixtures' password: an umlaut and a character above U+FFFF.
constexpr std::string_view kPassword = "Tessary p\xC3\xA4ssw\xC3\xB6rd \xF0\x9D\x84\x9E";

// Binary mode keeps the bytes as they lie in the file. A file that can't be opened is reported
// with its name, but EXPECT_TRUE doesn't stop the test, so the caller then gets an empty string
// and usually fails again further on.
std::string data_file(const std::string& name) {
    std::ifstream in(std::string(calvix::test_paths::test_data()) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A fixture is two files, the streams already taken out of their compound file. Tests can thus
// edit single bytes and call decrypt_streams, or wrap them with compound() for decrypt_package.
EncryptedStreams fixture(const std::string& name) {
    return {data_file(name + ".info"), data_file(name + ".package")};
}

// Builds the container in memory under the two stream names that read_encrypted_streams looks for,
// so the container code runs in the same test.
std::string compound(const EncryptedStreams& streams) {
    return cfb_builder::build(
               {{"EncryptionInfo", streams.info}, {"EncryptedPackage", streams.package}})
        .bytes;
}

// Expected errors are compared whole, kind and text, so rewording a message in the reader means
// changing it here too.
DecryptError damaged(std::string text) {
    return {DecryptError::Kind::Damaged, std::move(text)};
}
DecryptError unsupported(std::string text) {
    return {DecryptError::Kind::Unsupported, std::move(text)};
}
// A wrong password carries no text, just its kind.
const DecryptError kWrongPassword{DecryptError::Kind::WrongPassword, {}};

// The fixtures all hold the same plain.xlsx, so a new one must be made from those very bytes.
// ASSERT_TRUE comes before the dereference, because a refused package has no value to compare.
TEST(DecryptPackage, EveryFixtureGivesBackThePackageBytes) {
    const std::string plain = data_file("plain.xlsx");
    for (const char* name :
         {"standard_aes128", "standard_aes192_v3", "standard_aes256_v2", "agile_sha1_aes128",
          "agile_sha256_aes256", "agile_sha384_aes192", "agile_sha512_aes256",
          "agile_salt20_sha1_aes256", "agile_salt8_sha512_aes128", "agile_mixed_hashes",
          "agile_certificate_then_password"}) {
        const std::string bytes = compound(fixture(name));
        EXPECT_TRUE(inspect_encrypted_package(bytes).has_value()) << name;
        auto decrypted = decrypt_package(bytes, kPassword);
        ASSERT_TRUE(decrypted) << name << ": " << decrypted.error().text;
        EXPECT_EQ(*decrypted, plain) << name;
    }
}

TEST(DecryptPackage, Refusals) {
    struct Case {
        const char* name;
        std::string_view password;
        DecryptError error;
    };
    // "Tessary" is the first word of the real password, so a mere prefix must be refused; the
    // empty password must be refused in the same way, not as damage. The flipped HMAC is tried
    // with the right password, since only then is the password check passed and the integrity
    // check reached.
    const Case cases[] = {
        {"standard_aes128", "Tessary", kWrongPassword},
        {"agile_sha512_aes256", "", kWrongPassword},
        {"agile_flipped_hmac", kPassword, damaged("the decrypted data failed its integrity check")},
        {"agile_certificate_only", kPassword, unsupported("certificate")},
        {"standard_rc4", kPassword, unsupported("RC4")},
    };
    for (const Case& c : cases) {
        auto decrypted = decrypt_package(compound(fixture(c.name)), c.password);
        ASSERT_FALSE(decrypted) << c.name;
        EXPECT_EQ(decrypted.error(), c.error) << c.name << ": " << decrypted.error().text;
    }
    // Inspection tells the unreadable ones apart without a password.
    EXPECT_EQ(inspect_encrypted_package(compound(fixture("agile_certificate_only"))).error(),
              unsupported("certificate"));
    // Inspection takes no password and does not report the broken HMAC; that shows only in
    // decryption.
    EXPECT_TRUE(inspect_encrypted_package(compound(fixture("agile_flipped_hmac"))));
}

TEST(DecryptPackage, DamageFoundAfterTheVerifier) {
    // A flipped bit of the Standard verifier hash reads as a wrong password.
    EncryptedStreams standard = fixture("standard_aes128");
    // The fifth byte from the end lies in the last 16-byte AES block of the encrypted verifier
    // hash. One changed bit of ciphertext garbles that whole block when decrypted, so the hash no
    // longer matches.
    standard.info[standard.info.size() - 5] ^= 0x10;
    EXPECT_EQ(decrypt_streams(standard, kPassword).error(), kWrongPassword);
    // The stated size of an Agile package is covered by its integrity check.
    EncryptedStreams agile = fixture("agile_sha256_aes256");
    // The stream opens with the plain size as 8 bytes, low byte first, so this changes the stated
    // size by one and leaves the ciphertext alone.
    agile.package[0] ^= 0x01;
    EXPECT_EQ(decrypt_streams(agile, kPassword).error(),
              damaged("the decrypted data failed its integrity check"));
    // A Standard package cut inside its last block.
    standard = fixture("standard_aes128");
    const std::size_t stated = data_file("plain.xlsx").size();
    // Keeps the 8-byte size and as many ciphertext bytes as the plain file has. This cuts inside a
    // block only while the size of plain.xlsx is no multiple of 16, so a new plain.xlsx must keep
    // that property.
    standard.package.resize(8 + stated);
    EXPECT_EQ(decrypt_streams(standard, kPassword).error(),
              damaged("the package isn't whole AES blocks"));
    // Seven bytes can't hold the 8-byte size, so this is refused as a truncated stream and not as
    // a partial block.
    standard.package.resize(7);
    EXPECT_EQ(decrypt_streams(standard, kPassword).error(), damaged("truncated EncryptedPackage"));
    // Trailing blocks after the stated size are ignored.
    standard = fixture("standard_aes128");
    // 32 bytes are two whole blocks: the whole-block check still passes, and the output has to be
    // cut to the stated size.
    standard.package += std::string(32, 'x');
    EXPECT_EQ(decrypt_streams(standard, kPassword).value(), data_file("plain.xlsx"));
}

TEST(DecryptPackage, SpinCountLimit) {
    EncryptedStreams agile = fixture("agile_sha1_aes128");
    // Works on a copy, so agile keeps its count of 1000 for the last check below. The 16
    // characters replaced are spinCount="1000" with both quotes; the new count may be longer, as
    // nothing in the stream states the descriptor's length.
    const auto replace_spin = [&](std::string_view count) {
        EncryptedStreams s = agile;
        const std::size_t at = s.info.find("spinCount=\"1000\"");
        s.info.replace(at, 16, "spinCount=\"" + std::string(count) + "\"");
        return s;
    };
    // Refused before any hashing: the error comes at once, whatever the password.
    EXPECT_EQ(decrypt_streams(replace_spin("10000001"), kPassword).error(),
              damaged("a spin count of 10000001, more than the 10000000 allowed"));
    // The limit itself is allowed and one more is refused. This descriptor is only parsed, never
    // used to decrypt, so its ten million rounds are not run.
    const EncryptedStreams at_limit = replace_spin("10000000");
    auto kind = parse_encryption_version(at_limit.info);
    ASSERT_TRUE(kind);
    EXPECT_TRUE(parse_agile_encryption_info(kind->descriptor));
    DecryptLimits lowered;
    // One below the fixture's 1000, to show that the caller's limit counts and not just the
    // default.
    lowered.max_spin = 999;
    EXPECT_EQ(decrypt_streams(agile, kPassword, lowered).error(),
              damaged("a spin count of 1000, more than the 999 allowed"));
}

TEST(EncryptedStreams, WhichStreamIsMissing) {
    // The two missing streams mean different things: without EncryptionInfo the file counts as an
    // unsupported kind of protection, without EncryptedPackage as a damaged one.
    EXPECT_EQ(read_encrypted_streams(cfb_builder::build({{"EncryptedPackage", "p"}}).bytes).error(),
              unsupported("rights-management"));
    EXPECT_EQ(read_encrypted_streams(cfb_builder::build({{"EncryptionInfo", "i"}}).bytes).error(),
              damaged("no EncryptedPackage stream"));
    EXPECT_EQ(read_encrypted_streams("not a compound file").error(),
              damaged("damaged compound file: missing signature"));
}

TEST(EncryptionVersion, Kinds) {
    struct Case {
        std::string_view info;
        std::optional<EncryptionKind::Scheme> scheme;
        DecryptError error;
    };
    using S = EncryptionKind::Scheme;
    // The lengths are given because the data holds zero bytes; built from the bare literal, a view
    // would end at the first one, after a single byte. The first four bytes are two 16-bit
    // numbers, low byte first: 04 00 02 00 is version 4.2. Version 4.4 needs 8 bytes before its
    // descriptor, so 6 are truncated.
    const Case cases[] = {
        {std::string_view("\x04\x00\x02\x00xxxx", 8), S::Standard, {}},
        {std::string_view("\x03\x00\x02\x00", 4), S::Standard, {}},
        {std::string_view("\x04\x00\x04\x00\x40\x00\x00\x00<x/>", 12), S::Agile, {}},
        {std::string_view("\x04\x00\x04\x00\x40\x00", 6), std::nullopt,
         damaged("truncated EncryptionInfo")},
        {std::string_view("\x04\x00\x03\x00", 4), std::nullopt, unsupported("Extensible")},
        {std::string_view("\x03\x00\x03\x00", 4), std::nullopt, unsupported("Extensible")},
        {std::string_view("\x02\x00\x03\x00", 4), std::nullopt, unsupported("version 2.3")},
        {std::string_view("\x04\x00", 2), std::nullopt, damaged("truncated EncryptionInfo")},
    };
    for (const Case& c : cases) {
        auto kind = parse_encryption_version(c.info);
        // A row without a scheme is a refusal, and its error is compared; in the other rows the
        // error stays unused.
        if (c.scheme) {
            ASSERT_TRUE(kind) << kind.error().text;
            EXPECT_EQ(kind->scheme, *c.scheme);
        } else {
            ASSERT_FALSE(kind);
            EXPECT_EQ(kind.error(), c.error);
        }
    }
}

TEST(StandardHeader, CipherHashAndSaltChecks) {
    // The header parser takes what follows the 4 version bytes, so offsets below are 4 less than
    // in the stream.
    const std::string good = fixture("standard_aes128").info.substr(4);
    // Writes the number low byte first into a fresh copy of the good descriptor. The helper after
    // it does the same to a given string, so two fields can be changed by nesting the calls.
    const auto with_u32 = [&](std::size_t at, std::uint32_t v) {
        std::string d = good;
        for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>(v >> (8 * i));
        return d;
    };
    const auto with = [&](std::string d, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>(v >> (8 * i));
        return d;
    };
    // Offsets within the descriptor: flags 0, header size 4, AlgID 16,
    // AlgIDHash 20, KeySize 24.
    struct Case {
        std::string descriptor;
        DecryptError error;
    };
    // Reads just the low byte of the header size, which is enough while the header is shorter than
    // 256 bytes.
    const std::uint32_t header_size = static_cast<std::uint8_t>(good[4]);
    // The verifier starts at 8 + header_size, after the flags and the size field, and begins with
    // the salt size. It takes 72 bytes (4 + 16 + 16 + 4 + 32), so 71 is one too few. With a key
    // size of 192, cipher 0 is refused as unknown, while 0x660E is accepted as AES and then
    // refused for the key size that doesn't go with it.
    const Case cases[] = {
        {with_u32(0, 0x34), unsupported("external")},
        {with_u32(0, 0x04), unsupported("RC4")},
        {with(with_u32(24, 192), 16, 0), unsupported("cipher 0x0000")},
        {with(with_u32(24, 192), 16, 0x660E), damaged("AES with a 192-bit key")},
        {with_u32(16, 0x6801), unsupported("cipher 0x6801")},
        {with_u32(20, 0x8003), unsupported("hash 0x8003")},
        {with_u32(8 + header_size, 20), damaged("a Standard salt that isn't 16 bytes")},
        {good.substr(0, 8 + header_size + 71), damaged("truncated Standard encryption header")},
        {with_u32(4, 19), damaged("truncated Standard encryption header")},
        {good.substr(0, 3), damaged("truncated Standard encryption header")},
    };
    for (const Case& c : cases) {
        auto parsed = parse_standard_encryption_header(c.descriptor);
        ASSERT_FALSE(parsed) << c.error.text;
        EXPECT_EQ(parsed.error(), c.error);
    }
    // Zero in both algorithm fields leaves them unstated, which is accepted here; the key length
    // is still that of the fixture, 128 bits or 16 bytes.
    auto parsed = parse_standard_encryption_header(with(with_u32(16, 0), 20, 0));
    ASSERT_TRUE(parsed) << parsed.error().text;
    EXPECT_EQ(parsed->key_length, 16);
}

TEST(AgileDescriptor, AttributeChecks) {
    // An Agile stream has 8 bytes before its XML: the version and one more 32-bit field.
    const std::string good = fixture("agile_sha512_aes256").info.substr(8);
    // Changes the first place where the text occurs and no other, so an attribute that several
    // elements carry is altered once. If the text is missing, the expectation names it before
    // replace throws.
    const auto edited = [&](std::string_view from, std::string_view to) {
        std::string d = good;
        const std::size_t at = d.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        d.replace(at, from.size(), to);
        return d;
    };
    struct Case {
        std::string descriptor;
        DecryptError error;
    };
    // 88 base64 characters carry 528 bits, which is 66 bytes and so above the 64 allowed.
    const std::string salt65 = "saltValue=\"" + std::string(88, 'A') + "\"";
    // Where a value is swapped, the old one is left behind in a made-up attribute x, which keeps
    // the XML well formed so that the check under test is what fails. A missing keyBits reads as
    // 0, and a key encryptor whose URI isn't the password one counts as a certificate.
    const Case cases[] = {
        {edited("<keyData ", "<otherData "), damaged("no keyData")},
        {edited("hashAlgorithm=\"SHA512\"", "hashAlgorithm=\"sha512\""),
         unsupported("sha512 hash")},
        {edited("cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"DES\""), unsupported("DES")},
        {edited("cipherChaining=\"ChainingModeCBC\"", "cipherChaining=\"ChainingModeCFB\""),
         unsupported("AES ChainingModeCFB")},
        {edited("blockSize=\"16\"", "blockSize=\"8\""), damaged("an AES block size that isn't 16")},
        {edited("keyBits=\"256\"", "keyBits=\"100\""), damaged("AES with keyBits 100")},
        {edited("keyBits=\"256\"", "keyBit=\"256\""), damaged("AES with keyBits 0")},
        {edited("saltValue=\"", "salt=\""), damaged("no saltValue")},
        {edited("saltValue=\"", salt65 + " x=\""), damaged("a salt that isn't 1 to 64 bytes")},
        {edited("saltValue=\"", "saltValue=\"*"), damaged("invalid base64")},
        {edited("/password\"><p:", "/passwort\"><p:"), unsupported("certificate")},
        {edited("<p:encryptedKey ", "<p:other "), damaged("no encryptedKey")},
        {edited("spinCount=\"1000\"", "spinCount=\"x\""), damaged("no spinCount")},
        {edited("<dataIntegrity ", "<integrity "), damaged("no dataIntegrity")},
        {edited("encryptedKeyValue=\"", "keyValue=\""), damaged("no encryptedKeyValue")},
        {edited("encryptedHmacKey=\"", "encryptedHmacKey=\"AAAAAAAAAAAAAAAAAAAAAAAAAAA\" x=\""),
         damaged("a whole-block encryptedHmacKey")},
    };
    for (const Case& c : cases) {
        auto parsed = parse_agile_encryption_info(c.descriptor);
        ASSERT_FALSE(parsed) << c.error.text;
        EXPECT_EQ(parsed.error(), c.error);
    }
    // A prefixed encryptedKey is found by its local name.
    auto parsed = parse_agile_encryption_info(good);
    ASSERT_TRUE(parsed) << parsed.error().text;
    EXPECT_EQ(parsed->spin_count, 1000u);
    EXPECT_EQ(parsed->key_data.key_length, 32);
    EXPECT_EQ(parsed->key_encryptor.hash, HashAlgorithm::Sha512);
}

TEST(LenientBase64, SkipsWhiteSpaceAndPadding) {
    // The groups decode one by one: SGVs to "Hel", bG8g to "lo ", d29y to "wor" and bGQ= to "ld".
    EXPECT_EQ(decode_base64_lenient("SGVs\nbG8g\r\n d29y bGQ=").value(), "Hello world");
    EXPECT_EQ(decode_base64_lenient("QQ").value(), "A");  // left-over bits dropped
    EXPECT_EQ(decode_base64_lenient("").value(), "");
    // The '-' belongs to the URL form of base64, not to the ordinary alphabet, and is not skipped
    // like white space.
    EXPECT_EQ(decode_base64_lenient("QQ-").error(), damaged("invalid base64"));
}

}  // namespace
}  // namespace calvix::xlsx
