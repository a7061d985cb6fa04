// formats/encrypted/package_crypto.h — the primitives of package decryption:
// digests, the iterated password hash, HMAC and AES in ECB and CBC mode, all
// through OpenSSL's EVP interface with padding off.
//
// Every key, hash and password copy lives in a SecretBytes, which is wiped
// (OPENSSL_cleanse) when it goes; comparisons of secrets take constant time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "formats/encrypted/encryption_info.h"
#include "formats/shared/decrypt_error.h"

namespace calvix::xlsx {

// Bytes wiped when they are dropped or replaced.
class SecretBytes {
  public:
    SecretBytes() = default;
    explicit SecretBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) { other.wipe(); }
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    ~SecretBytes() { wipe(); }

    std::string_view view() const noexcept { return bytes_; }
    std::string& bytes() noexcept { return bytes_; }
    std::size_t size() const noexcept { return bytes_.size(); }
    void wipe() noexcept;

  private:
    std::string bytes_;
};

// Constant-time equality of two byte strings of the same length.
bool equal_secret(std::string_view a, std::string_view b) noexcept;

// One digest context for a whole derivation.
class Hasher {
  public:
    explicit Hasher(HashAlgorithm algorithm);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    // The digest of the pieces, concatenated.
    SecretBytes hash(std::initializer_list<std::string_view> pieces);
    std::size_t length() const noexcept { return length_; }

    // H = hash(salt + password as UTF-16LE), then `spin` rounds of
    // H = hash(round as 4 bytes LE + H).
    SecretBytes hash_password(std::string_view salt, std::string_view utf16_password,
                              std::uint32_t spin);

  private:
    struct Context;
    std::unique_ptr<Context> context_;
    std::size_t length_ = 0;
};

// HMAC of RFC 2104 with the algorithm's block size.
SecretBytes hmac(HashAlgorithm algorithm, std::string_view key, std::string_view message);

// A password's UTF-8 as UTF-16LE units, surrogate pairs above U+FFFF.
SecretBytes utf16le_password(std::string_view utf8);

// AES under one key, one reused context.
class AesCipher {
  public:
    // Damaged "a {n}-byte AES key" for a key that is not 16, 24 or 32 bytes.
    [[nodiscard]] static calvix::Expected<AesCipher, DecryptError> make(std::string_view key);
    AesCipher(AesCipher&&) noexcept;
    AesCipher& operator=(AesCipher&&) noexcept;
    ~AesCipher();

    // In place; Damaged "ciphertext isn't whole AES blocks".
    [[nodiscard]] calvix::Expected<void, DecryptError> ecb_decrypt(char* data, std::size_t size);
    // In place; also Damaged "an IV that isn't one AES block".
    [[nodiscard]] calvix::Expected<void, DecryptError> cbc_decrypt(std::string_view iv, char* data,
                                                                   std::size_t size);

  private:
    AesCipher() = default;
    struct Context;
    std::unique_ptr<Context> context_;
};

// `bytes` cut to `length`, or padded with 0x36 up to it.
SecretBytes fit_to(std::string_view bytes, std::size_t length);

}  // namespace calvix::xlsx
