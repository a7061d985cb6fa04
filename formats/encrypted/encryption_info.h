// formats/encrypted/encryption_info.h — the two streams of a password-encrypted
// package and the descriptor of its EncryptionInfo stream: the binary
// Standard header or the XML Agile descriptor.
//
// Reading them hashes nothing: an open without a password inspects the
// descriptor to tell a readable encrypted package from a damaged or
// unsupported one, and the spin count is bounded here, before any hashing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/expected.h"
#include "formats/shared/decrypt_error.h"
#include "formats/shared/limits.h"

namespace calvix::xlsx {

enum class HashAlgorithm : std::uint8_t { Sha1, Sha256, Sha384, Sha512 };

// 20, 32, 48 or 64.
std::size_t digest_length(HashAlgorithm algorithm) noexcept;

struct EncryptedStreams {
    std::string info;
    std::string package;
};

// Which descriptor follows the version, with its bytes.
struct EncryptionKind {
    enum class Scheme : std::uint8_t { Standard, Agile };
    Scheme scheme = Scheme::Standard;
    // Standard: from offset 4 (the flags); Agile: from offset 8 (the XML).
    std::string_view descriptor;
};

struct StandardEncryption {
    std::string_view salt;                     // 16 bytes
    std::string_view encrypted_verifier;       // 16 bytes
    std::string_view encrypted_verifier_hash;  // 32 bytes
    std::uint8_t key_length = 16;              // 16, 24 or 32
};

struct CipherParams {
    std::string salt;  // 1 to 64 bytes
    std::uint8_t key_length = 16;
    HashAlgorithm hash = HashAlgorithm::Sha1;
};

struct AgileEncryption {
    CipherParams key_data;
    CipherParams key_encryptor;
    std::uint32_t spin_count = 0;
    std::string encrypted_verifier_hash_input;
    std::string encrypted_verifier_hash_value;
    std::string encrypted_key_value;
    std::string encrypted_hmac_key;
    std::string encrypted_hmac_value;
};

[[nodiscard]] calvix::Expected<EncryptedStreams, DecryptError> read_encrypted_streams(
    std::string_view bytes);
[[nodiscard]] calvix::Expected<EncryptionKind, DecryptError> parse_encryption_version(
    std::string_view info);
[[nodiscard]] calvix::Expected<StandardEncryption, DecryptError> parse_standard_encryption_header(
    std::string_view descriptor);
// `max_spin` lets a fuzz run keep its inputs cheap.
[[nodiscard]] calvix::Expected<AgileEncryption, DecryptError> parse_agile_encryption_info(
    std::string_view descriptor, std::uint32_t max_spin = kMaxSpinCount);

// Base64 of the standard alphabet, white space and '=' skipped anywhere,
// left-over bits dropped; Damaged "invalid base64" on any other character.
[[nodiscard]] calvix::Expected<std::string, DecryptError> decode_base64_lenient(
    std::string_view text);

// Whether the bytes are a readable encrypted package: the streams, the
// version and the matching descriptor, and nothing else (no hashing).
[[nodiscard]] calvix::Expected<void, DecryptError> inspect_encrypted_package(
    std::string_view bytes);

}  // namespace calvix::xlsx
