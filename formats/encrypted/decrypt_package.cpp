// formats/encrypted/decrypt_package.cpp — Standard and Agile key derivation,
// password verification, the integrity check and package decryption.
#include "formats/encrypted/decrypt_package.h"

#include <array>

#include "formats/encrypted/package_crypto.h"

namespace calvix::xlsx {

namespace {

using namespace std::string_view_literals;

// The block keys of the password key encryptor and of data integrity.
constexpr std::string_view kVerifierInputBlock = "\xFE\xA7\xD2\x76\x3B\x4B\x9E\x79"sv;
constexpr std::string_view kVerifierValueBlock = "\xD7\xAA\x0F\x6D\x30\x61\x34\x4E"sv;
constexpr std::string_view kKeyValueBlock = "\x14\x6E\x0B\xE7\xAB\xAC\xD0\xD6"sv;
// This and the next constant go into derive_block_iv and yield IVs under the package key. The
// three before them are hashed with the password hash and yield keys.
constexpr std::string_view kHmacKeyBlock = "\x5F\xB2\xAD\x01\x0C\xB9\xE1\xF6"sv;
constexpr std::string_view kHmacValueBlock = "\xA0\x67\x7F\x02\xB2\x2C\x84\x33"sv;
// Iteration count for the Standard scheme, fixed here because only the Agile descriptor brings a
// spin_count of its own.
constexpr std::uint32_t kStandardSpin = 50000;

DecryptError damaged_package(std::string text) {
    return {DecryptError::Kind::Damaged, std::move(text)};
}

// Carries no text, since the kind alone tells the caller what happened.
DecryptError wrong_password() {
    return {DecryptError::Kind::WrongPassword, {}};
}

// Least significant byte first, whatever the host's byte order: 1 gives 01 00 00 00 and 258 gives
// 02 01 00 00.
std::string le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

// The encrypted part is a view into the stream passed to split_encrypted_package, so that stream
// must outlive it.
struct SplitPackage {
    std::uint64_t stated = 0;
    std::string_view encrypted;
};

calvix::Expected<SplitPackage, DecryptError> split_encrypted_package(std::string_view stream) {
    if (stream.size() < 8) return std::unexpected(damaged_package("truncated EncryptedPackage"));
    std::uint64_t stated = 0;
    // Byte 7 goes in first and byte 0 last, which reads the prefix as little-endian: 05 01
    // followed by six zeros is 261. The cast to unsigned char keeps bytes from 0x80 up from being
    // sign-extended over the higher bits.
    for (int i = 7; i >= 0; --i) stated = stated << 8 | static_cast<unsigned char>(stream[i]);
    const std::string_view encrypted = stream.substr(8);
    // A longer remainder is accepted, because padding follows the last real byte. Past this check
    // the stated size is at most a size_t, so the later casts to size_t and the reservation are
    // bounded by the input.
    if (stated > encrypted.size())
        return std::unexpected(damaged_package("the package is shorter than its stated size"));
    return SplitPackage{stated, encrypted};
}

// The Standard key, once the verifier has shown the password right.
calvix::Expected<SecretBytes, DecryptError> standard_key(const StandardEncryption& standard,
                                                         std::string_view utf16_password) {
    Hasher sha1(HashAlgorithm::Sha1);
    SecretBytes h = sha1.hash_password(standard.salt, utf16_password, kStandardSpin);
    // The sv suffix matters: as a plain C string the four NULs would end at once and nothing would
    // be appended to the hash.
    h = sha1.hash({h.view(), "\0\0\0\0"sv});
    // SHA-1 gives 20 bytes, so the loop changes only the first 20 of each 64-byte pad and the rest
    // keep their fill value.
    SecretBytes inner(std::string(64, '\x36')), outer(std::string(64, '\x5C'));
    for (std::size_t i = 0; i < h.size(); ++i) {
        inner.bytes()[i] = static_cast<char>(inner.bytes()[i] ^ h.bytes()[i]);
        outer.bytes()[i] = static_cast<char>(outer.bytes()[i] ^ h.bytes()[i]);
    }
    const SecretBytes x1 = sha1.hash({inner.view()}), x2 = sha1.hash({outer.view()});
    // The two digests make 40 bytes, from which the key takes its leading key_length bytes: a
    // 16-byte key lies wholly in x1, a 32-byte key takes all of x1 and 12 bytes of x2.
    SecretBytes key(std::string(x1.view()) + std::string(x2.view()));
    key.bytes().resize(standard.key_length);

    auto cipher = AesCipher::make(key.view());
    if (!cipher) return std::unexpected(std::move(cipher.error()));
    // Copies, because ecb_decrypt works in place and the parsed header is const.
    SecretBytes verifier(std::string(standard.encrypted_verifier));
    SecretBytes verifier_hash(std::string(standard.encrypted_verifier_hash));
    if (auto r = cipher->ecb_decrypt(verifier.bytes().data(), verifier.size()); !r)
        return std::unexpected(std::move(r.error()));
    if (auto r = cipher->ecb_decrypt(verifier_hash.bytes().data(), verifier_hash.size()); !r)
        return std::unexpected(std::move(r.error()));
    const SecretBytes expected = sha1.hash({verifier.view()});
    // AES yields whole 16-byte blocks, so the 20-byte digest is followed by padding that must stay
    // out of the comparison.
    if (!equal_secret(expected.view(), verifier_hash.view().substr(0, 20)))
        return std::unexpected(wrong_password());
    return key;
}

calvix::Expected<std::string, DecryptError> decrypt_standard(const StandardEncryption& standard,
                                                             std::string_view stream,
                                                             std::string_view utf16_password) {
    // The password is checked before the package is looked at, so a wrong password is reported as
    // such even when the stream is also truncated.
    auto key = standard_key(standard, utf16_password);
    if (!key) return std::unexpected(std::move(key.error()));
    auto split = split_encrypted_package(stream);
    if (!split) return std::unexpected(std::move(split.error()));
    // Rounds up to whole AES blocks: 17 becomes 32, while 16 and 0 stay as they are.
    const std::uint64_t rounded = (split->stated + 15) / 16 * 16;
    // The split only compared the unrounded size: 17 stated bytes with 20 present pass there and
    // fail here, as the second block is incomplete.
    if (split->encrypted.size() < rounded)
        return std::unexpected(damaged_package("the package isn't whole AES blocks"));
    auto cipher = AesCipher::make(key->view());
    if (!cipher) return std::unexpected(std::move(cipher.error()));
    std::string plain(split->encrypted.substr(0, static_cast<std::size_t>(rounded)));
    if (auto r = cipher->ecb_decrypt(plain.data(), plain.size()); !r)
        return std::unexpected(std::move(r.error()));
    // Drops the padding of the last block, for instance 32 decrypted bytes back to the stated 17.
    plain.resize(static_cast<std::size_t>(split->stated));
    return plain;
}

// One value of the key encryptor decrypted under the key its block key
// derives from the password hash.
calvix::Expected<SecretBytes, DecryptError> decrypt_with_block_key(
    const CipherParams& encryptor, Hasher& hasher, std::string_view h, std::string_view iv,
    std::string_view value, std::string_view block) {
    // The hash covers h first and the block key second. Different block keys therefore give the
    // three values different AES keys, although all three share one password hash and one IV.
    const SecretBytes key = fit_to(hasher.hash({h, block}).view(), encryptor.key_length);
    auto cipher = AesCipher::make(key.view());
    if (!cipher) return std::unexpected(std::move(cipher.error()));
    // Braces are needed here: with parentheses the line would declare a function taking a
    // parameter named value.
    SecretBytes out{std::string(value)};
    if (auto r = cipher->cbc_decrypt(iv, out.bytes().data(), out.size()); !r)
        return std::unexpected(std::move(r.error()));
    return out;
}

// The package key, once the verifier has shown the password right.
calvix::Expected<SecretBytes, DecryptError> agile_key(const AgileEncryption& agile,
                                                      std::string_view utf16_password) {
    const CipherParams& encryptor = agile.key_encryptor;
    Hasher hasher(encryptor.hash);
    const SecretBytes h = hasher.hash_password(encryptor.salt, utf16_password, agile.spin_count);
    const SecretBytes iv = fit_to(encryptor.salt, 16);
    auto input = decrypt_with_block_key(encryptor, hasher, h.view(), iv.view(),
                                        agile.encrypted_verifier_hash_input, kVerifierInputBlock);
    if (!input) return std::unexpected(std::move(input.error()));
    auto value = decrypt_with_block_key(encryptor, hasher, h.view(), iv.view(),
                                        agile.encrypted_verifier_hash_value, kVerifierValueBlock);
    if (!value) return std::unexpected(std::move(value.error()));
    // Only as many bytes as the salt has are hashed; decrypted bytes beyond that are padding and
    // would change the digest.
    const SecretBytes digest =
        hasher.hash({input->view().substr(0, std::min(encryptor.salt.size(), input->size()))});
    // The length is tested first because the decrypted value may be padded beyond the digest but
    // must hold all of it.
    if (value->size() < digest.size() ||
        !equal_secret(value->view().substr(0, digest.size()), digest.view()))
        return std::unexpected(wrong_password());
    auto key = decrypt_with_block_key(encryptor, hasher, h.view(), iv.view(),
                                      agile.encrypted_key_value, kKeyValueBlock);
    if (!key) return std::unexpected(std::move(key.error()));
    // The verifier has already matched, so a short key here means damaged data and not a wrong
    // password.
    if (key->size() < agile.key_data.key_length)
        return std::unexpected(damaged_package("a short encryptedKeyValue"));
    key->bytes().resize(agile.key_data.key_length);
    return std::move(*key);
}

// Hashes the salt of the package's key data, then the block, and fits the result to the 16 bytes
// of an AES block. The block is one of the HMAC constants or a segment number from le32.
SecretBytes derive_block_iv(Hasher& hasher, const CipherParams& key_data, std::string_view block) {
    return fit_to(hasher.hash({key_data.salt, block}).view(), 16);
}

calvix::Expected<void, DecryptError> check_integrity(const AgileEncryption& agile,
                                                     AesCipher& cipher, Hasher& hasher,
                                                     std::string_view stream) {
    const SecretBytes key_iv = derive_block_iv(hasher, agile.key_data, kHmacKeyBlock);
    SecretBytes key{std::string(agile.encrypted_hmac_key)};
    if (auto r = cipher.cbc_decrypt(key_iv.view(), key.bytes().data(), key.size()); !r)
        return std::unexpected(std::move(r.error()));
    const SecretBytes value_iv = derive_block_iv(hasher, agile.key_data, kHmacValueBlock);
    SecretBytes value{std::string(agile.encrypted_hmac_value)};
    if (auto r = cipher.cbc_decrypt(value_iv.view(), value.bytes().data(), value.size()); !r)
        return std::unexpected(std::move(r.error()));
    // Decrypted bytes past the hash length are padding; left in, they would alter the HMAC key.
    if (key.size() > hasher.length()) key.bytes().resize(hasher.length());
    // The HMAC runs over the whole stream, including the 8-byte size prefix, so a changed size
    // fails the check too. That is why the caller passes the stream before splitting it.
    const SecretBytes computed = hmac(agile.key_data.hash, key.view(), stream);
    if (computed.size() > value.size() ||
        !equal_secret(computed.view(), value.view().substr(0, computed.size())))
        return std::unexpected(damaged_package("the decrypted data failed its integrity check"));
    return {};
}

calvix::Expected<std::string, DecryptError> decrypt_agile(const AgileEncryption& agile,
                                                          std::string_view stream,
                                                          std::string_view utf16_password) {
    auto key = agile_key(agile, utf16_password);
    if (!key) return std::unexpected(std::move(key.error()));
    auto cipher = AesCipher::make(key->view());
    if (!cipher) return std::unexpected(std::move(cipher.error()));
    // The hash of the key data may differ from the key encryptor's, which agile_key uses for
    // itself.
    Hasher hasher(agile.key_data.hash);
    if (auto checked = check_integrity(agile, *cipher, hasher, stream); !checked)
        return std::unexpected(std::move(checked.error()));
    auto split = split_encrypted_package(stream);
    if (!split) return std::unexpected(std::move(split.error()));

    std::string plain;
    // The extra 16 bytes leave room for the padding of the last block, which is decrypted before
    // it is cut off.
    plain.reserve(static_cast<std::size_t>(split->stated) + 16);
    std::string_view rest = split->encrypted;
    // Ends once the stated size is reached or the input runs out. As the stated size never exceeds
    // the encrypted bytes, plain holds at least that many afterwards, and the final resize only
    // ever trims.
    for (std::uint64_t i = 0; !rest.empty() && plain.size() < split->stated; ++i) {
        // The segment number enters the IV as 32 bits; a larger one would wrap and repeat earlier
        // IVs.
        if (i > 0xFFFFFFFFu) return std::unexpected(damaged_package("too many segments"));
        const std::string_view segment = rest.substr(0, kSegmentLength);
        rest.remove_prefix(segment.size());
        const SecretBytes iv =
            derive_block_iv(hasher, agile.key_data, le32(static_cast<std::uint32_t>(i)));
        // Taken before the append, so that only the new segment is decrypted, in place at the tail
        // of plain.
        const std::size_t at = plain.size();
        plain.append(segment);
        if (auto r = cipher->cbc_decrypt(iv.view(), plain.data() + at, segment.size()); !r)
            return std::unexpected(std::move(r.error()));
    }
    plain.resize(static_cast<std::size_t>(split->stated));
    return plain;
}

}  // namespace

// The scheme named in the version header picks the parser and the decryption path. The spin limit
// reaches only the Agile parser, as Standard uses its fixed count.
calvix::Expected<std::string, DecryptError> decrypt_streams(const EncryptedStreams& streams,
                                                            std::string_view password,
                                                            const DecryptLimits& limits) {
    auto kind = parse_encryption_version(streams.info);
    if (!kind) return std::unexpected(std::move(kind.error()));
    const SecretBytes utf16 = utf16le_password(password);
    if (kind->scheme == EncryptionKind::Scheme::Standard) {
        auto standard = parse_standard_encryption_header(kind->descriptor);
        if (!standard) return std::unexpected(std::move(standard.error()));
        return decrypt_standard(*standard, streams.package, utf16.view());
    }
    auto agile = parse_agile_encryption_info(kind->descriptor, limits.max_spin);
    if (!agile) return std::unexpected(std::move(agile.error()));
    return decrypt_agile(*agile, streams.package, utf16.view());
}

calvix::Expected<std::string, DecryptError> decrypt_package(std::string_view bytes,
                                                            std::string_view password,
                                                            const DecryptLimits& limits) {
    auto streams = read_encrypted_streams(bytes);
    if (!streams) return std::unexpected(std::move(streams.error()));
    return decrypt_streams(*streams, password, limits);
}

}  // namespace calvix::xlsx
