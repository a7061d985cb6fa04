// model/protection/password_hash.cpp — the legacy 16-bit password hash, the salted and
// iterated SHA-2 hash through OpenSSL's EVP interface, and new salts.
#include "model/protection/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <memory>
#include <stdexcept>

#include "core/base64.h"
#include "core/unicode.h"
#include "model/limits.h"

namespace calvix::model {

namespace {

// Turns a password into one of two stored forms and checks typed passwords against them. Both
// paths first convert the UTF-8 text to UTF-16 units; the legacy path folds those into 16 bits,
// while the iterated path feeds them with the salt to OpenSSL and rehashes the result. Stored
// hashes that can't be checked, and a missing random source, come back as error texts, whereas a
// failing digest operation throws. New hashes store the algorithm name, spin count and Base64 salt
// that a later check reads back.
constexpr std::size_t kSaltBytes = 16;
constexpr std::string_view kNewAlgorithm = "SHA-512";

// The password as UTF-16 code units; characters beyond the Basic
// Multilingual Plane become surrogate pairs, invalid UTF-8 bytes U+FFFD.
std::u16string utf16_units(std::string_view password) {
    std::u16string units;
    units.reserve(password.size());
    // The loop has no increment of its own: next_code_point moves pos past what it read.
    for (std::size_t pos = 0; pos < password.size();) {
        const char32_t cp = next_code_point(password, pos);
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600, so the pair is 0xD83D, 0xDE00.
            const char32_t v = cp - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

// Rotates the low 15 bits left by one: bit 14 wraps to bit 0, so 0x4000 becomes 1. Bit 15 of the
// input is dropped; a unit of 0x8000 or more can set it.
std::uint16_t rotate15(std::uint16_t x) noexcept {
    return static_cast<std::uint16_t>(((x >> 14) & 1) | ((x & 0x3FFF) << 1));
}

// Folds the units from last to first, then mixes in their count. For "a", x becomes 0x61, the
// closing rotation makes it 0xC2, and XOR with the length 1 and 0xCE4B gives 0xCE88. An empty
// password gives 0xCE4B.
std::uint16_t legacy_hash(std::string_view password) {
    const std::u16string units = utf16_units(password);
    std::uint16_t x = 0;
    for (auto it = units.rbegin(); it != units.rend(); ++it) x = rotate15(x) ^ *it;
    x = rotate15(x);
    return static_cast<std::uint16_t>(x ^ static_cast<std::uint16_t>(units.size()) ^ 0xCE4B);
}

std::string decimal(std::uint64_t n) {
    // A 64-bit value has at most 20 digits, so to_chars can't run out of room and ec needs no
    // check.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, end);
}

// EVP_MD_fetch hands out a reference the caller must release, hence an owning pointer for the
// digest as well as for the context.
struct MdFree {
    void operator()(EVP_MD* md) const noexcept { EVP_MD_free(md); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const noexcept { EVP_MD_CTX_free(ctx); }
};
using MdPtr = std::unique_ptr<EVP_MD, MdFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// A digest operation that has no reason to fail short of running out of
// memory is an internal error.
[[noreturn]] void digest_failed() {
    throw std::runtime_error("SHA-2 digest computation failed");
}

// Fetching once and passing the result on spares the hashing loop a lookup by name in each round.
MdPtr fetch_digest(const char* openssl_name) {
    MdPtr md(EVP_MD_fetch(nullptr, openssl_name, nullptr));
    if (!md) digest_failed();
    return md;
}

// The iterated digest: H0 = digest(salt ‖ password as UTF-16LE), then for
// i = 0 .. spin_count-1, H = digest(H ‖ i as 32-bit little endian).
std::vector<std::uint8_t> iterated_digest(const EVP_MD* md, std::span<const std::uint8_t> salt,
                                          std::string_view password, std::uint32_t spin_count) {
    const std::u16string units = utf16_units(password);
    std::vector<std::uint8_t> first;
    first.reserve(salt.size() + units.size() * 2);
    first.insert(first.end(), salt.begin(), salt.end());
    for (char16_t u : units) {
        first.push_back(static_cast<std::uint8_t>(u & 0xFF));
        first.push_back(static_cast<std::uint8_t>(u >> 8));
    }

    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx) digest_failed();
    // The four extra bytes hold the round counter, written straight after the digest.
    std::uint8_t buf[EVP_MAX_MD_SIZE + 4];
    unsigned int len = 0;
    if (EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), first.data(), first.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), buf, &len) != 1) {
        digest_failed();
    }
    // An ordinary memset of a buffer that is about to be freed may be optimised away;
    // OPENSSL_cleanse is not.
    OPENSSL_cleanse(first.data(), first.size());
    for (std::uint32_t i = 0; i < spin_count; ++i) {
        // Round 258 appends the bytes 02 01 00 00. The order is fixed by the hash format, so
        // changing it would make existing hashes stop matching.
        buf[len] = static_cast<std::uint8_t>(i);
        buf[len + 1] = static_cast<std::uint8_t>(i >> 8);
        buf[len + 2] = static_cast<std::uint8_t>(i >> 16);
        buf[len + 3] = static_cast<std::uint8_t>(i >> 24);
        unsigned int out_len = 0;
        // Input and output can share buf because the update has consumed the old digest before the
        // final call overwrites it. With a spin count of 0 the loop is skipped and the first
        // digest is the result.
        if (EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1 ||
            EVP_DigestUpdate(ctx.get(), buf, len + 4) != 1 ||
            EVP_DigestFinal_ex(ctx.get(), buf, &out_len) != 1) {
            digest_failed();
        }
    }
    return std::vector<std::uint8_t>(buf, buf + len);
}

// The OpenSSL name of an accepted algorithm name, or null. Letters go to
// upper case and underscores to hyphens before the (exact) comparison.
const char* openssl_digest_name(std::string_view algorithm) {
    // "sha_512" is accepted as "SHA-512", but "SHA512" is not, since no hyphen is inserted.
    std::string name(algorithm);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '_') c = '-';
    }
    if (name == "SHA-512") return "SHA2-512";
    if (name == "SHA-384") return "SHA2-384";
    if (name == "SHA-256") return "SHA2-256";
    return nullptr;
}

constexpr std::string_view kDamaged = "the stored password hash is damaged";

[[nodiscard]] calvix::Expected<bool, std::string> verify_iterated(const PasswordHash::Iterated& h,
                                                                  std::string_view password) {
    // Caught here so that an empty name is reported as damage, not as an unsupported algorithm
    // with a blank name.
    if (h.algorithm.empty()) return std::unexpected(std::string(kDamaged));
    // The limit comes before anything else that costs time.
    if (h.spin_count > kMaxSpinCount) {
        return std::unexpected("the password uses a spin count of " + decimal(h.spin_count) +
                               ", more than the " + decimal(kMaxSpinCount) + " allowed");
    }
    const auto expected_digest = base64_decode_bytes(h.hash);
    const auto salt = base64_decode_bytes(h.salt);
    if (!expected_digest || !salt) return std::unexpected(std::string(kDamaged));
    const char* name = openssl_digest_name(h.algorithm);
    if (name == nullptr)
        return std::unexpected("passwords hashed with " + h.algorithm + " aren't supported");

    const MdPtr md = fetch_digest(name);
    const std::vector<std::uint8_t> digest =
        iterated_digest(md.get(), *salt, password, h.spin_count);
    // The sizes must be compared first, as CRYPTO_memcmp reads digest.size() bytes from both
    // buffers. A stored digest of another length is a mismatch, not an error.
    return digest.size() == expected_digest->size() &&
           CRYPTO_memcmp(digest.data(), expected_digest->data(), digest.size()) == 0;
}

}  // namespace

// With two alternatives, a null legacy() means the variant holds Iterated, so std::get finds it.
// The legacy branch never returns an error.
calvix::Expected<bool, std::string> PasswordHash::verify(std::string_view password) const {
    if (const Legacy* l = legacy()) return legacy_hash(password) == l->value;
    return verify_iterated(std::get<Iterated>(data_), password);
}

// The digest fetched here must stay the one openssl_digest_name gives for kNewAlgorithm, or verify
// would reject the right password.
PasswordHash PasswordHash::new_iterated(std::string_view password,
                                        std::span<const std::uint8_t> salt) {
    const MdPtr md = fetch_digest("SHA2-512");
    const std::vector<std::uint8_t> digest =
        iterated_digest(md.get(), salt, password, kNewHashSpinCount);
    return PasswordHash(Iterated{std::string(kNewAlgorithm), base64_encode_bytes(digest),
                                 base64_encode_bytes(salt), kNewHashSpinCount});
}

calvix::Expected<PasswordHash, std::string> PasswordHash::new_iterated(std::string_view password) {
    auto salt = random_salt();
    if (!salt) return std::unexpected(std::move(salt.error()));
    return new_iterated(password, *salt);
}

std::array<std::uint8_t, 16> sha512_prefix16(std::span<const std::uint8_t> bytes) {
    std::uint8_t full[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    const MdPtr md = fetch_digest("SHA2-512");
    // The length check guards the 16-byte copy below.
    if (EVP_Digest(bytes.data(), bytes.size(), full, &len, md.get(), nullptr) != 1 || len < 16)
        digest_failed();
    std::array<std::uint8_t, 16> out;
    std::copy(full, full + 16, out.begin());
    return out;
}

calvix::Expected<std::vector<std::uint8_t>, std::string> random_salt() {
    std::vector<std::uint8_t> salt(kSaltBytes);
    // RAND_bytes reports success only with 1, so any other result discards the buffer.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        return std::unexpected(
            std::string("no secure random source is available for a password salt"));
    }
    return salt;
}

}  // namespace calvix::model
