// formats/encrypted/encryption_info.cpp — stream extraction and descriptor
// parsing of encrypted packages.
#include "formats/encrypted/encryption_info.h"

#include <array>
#include <cstdio>

#include "formats/cfb/compound_file.h"
#include "formats/shared/xml/xml_element.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {

namespace {

// Takes the two streams out of the compound file and turns the info stream into the parameters
// that decryption needs. Control runs from read_encrypted_streams to parse_encryption_version,
// whose scheme picks the binary Standard parser or the XML Agile one; inspect_encrypted_package
// walks that path and keeps only the verdict. Failures are returned as DecryptError values:
// Damaged for input that breaks the format or a limit, Unsupported for a scheme or algorithm that
// isn't read here. The version and Standard results are views into the caller's bytes, which must
// outlive them; the Agile result owns its strings.
constexpr std::string_view kPasswordKeyEncryptor =
    "http://schemas.microsoft.com/office/2006/keyEncryptor/password";

DecryptError damaged_encryption_info(std::string text) {
    return {DecryptError::Kind::Damaged, std::move(text)};
}

DecryptError unsupported(std::string text) {
    return {DecryptError::Kind::Unsupported, std::move(text)};
}

// Little-endian, and the caller must have checked that four bytes exist at `at`. Each char goes
// through unsigned char first, because a negative char would sign-extend and set the higher bytes.
std::uint32_t u32_at(std::string_view bytes, std::size_t at) noexcept {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint16_t u16_at(std::string_view bytes, std::size_t at) noexcept {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// At least four upper-case hexadecimal digits.
std::string hex_code(std::uint32_t value) {
    // "0x", at most eight digits and the terminator take 11 bytes, so 16 hold every 32-bit value;
    // 5 gives "0x0005".
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// The match is exact and case-sensitive, with or without the hyphen; "sha1" is reported as
// Unsupported under its own name.
calvix::Expected<HashAlgorithm, DecryptError> parse_hash_algorithm(std::string_view name) {
    if (name == "SHA1" || name == "SHA-1") return HashAlgorithm::Sha1;
    if (name == "SHA256" || name == "SHA-256") return HashAlgorithm::Sha256;
    if (name == "SHA384" || name == "SHA-384") return HashAlgorithm::Sha384;
    if (name == "SHA512" || name == "SHA-512") return HashAlgorithm::Sha512;
    return std::unexpected(unsupported(std::string(name) + " hash"));
}

// Shared by keyData and encryptedKey, which carry the same attributes. A missing cipher, chaining
// or hash falls back to AES, CBC and SHA-1, whereas a missing block size, key size or salt is
// Damaged. The cipher and chaining are tested first, so another cipher is reported as Unsupported
// before its sizes are judged by AES rules.
calvix::Expected<CipherParams, DecryptError> parse_cipher_params(const XmlElement& element) {
    const std::string_view cipher = element.attr("cipherAlgorithm").value_or("AES");
    if (cipher != "AES") return std::unexpected(unsupported(std::string(cipher)));
    const std::string_view chaining = element.attr("cipherChaining").value_or("ChainingModeCBC");
    if (chaining != "ChainingModeCBC")
        return std::unexpected(unsupported("AES " + std::string(chaining)));
    // An absent or unreadable blockSize is an empty optional, which also compares unequal to 16
    // and is refused here.
    if (element.attr_u32("blockSize") != 16u)
        return std::unexpected(damaged_encryption_info("an AES block size that isn't 16"));
    CipherParams params;
    // A missing keyBits becomes 0 and fails the next test, so just 128, 192 and 256 pass, giving
    // 16, 24 and 32 bytes.
    const std::uint32_t bits = element.attr_u32("keyBits").value_or(0);
    if (bits != 128 && bits != 192 && bits != 256)
        return std::unexpected(damaged_encryption_info("AES with keyBits " + std::to_string(bits)));
    params.key_length = static_cast<std::uint8_t>(bits / 8);
    auto hash = parse_hash_algorithm(element.attr("hashAlgorithm").value_or("SHA1"));
    if (!hash) return std::unexpected(std::move(hash.error()));
    params.hash = *hash;
    const std::optional<std::string_view> salt = element.attr("saltValue");
    if (!salt) return std::unexpected(damaged_encryption_info("no saltValue"));
    auto decoded = decode_base64_lenient(*salt);
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    // The limit applies to the decoded bytes, not to the base64 text; an attribute of nothing but
    // white space or '=' decodes to an empty salt and is refused.
    if (decoded->empty() || decoded->size() > 64)
        return std::unexpected(damaged_encryption_info("a salt that isn't 1 to 64 bytes"));
    params.salt = std::move(*decoded);
    return params;
}

// A missing attribute is an error, but a present and empty one succeeds with an empty string;
// callers that need bytes must check for themselves.
calvix::Expected<std::string, DecryptError> base64_attr(const XmlElement& element,
                                                        std::string_view name) {
    const std::optional<std::string_view> value = element.attr(name);
    if (!value) return std::unexpected(damaged_encryption_info("no " + std::string(name)));
    return decode_base64_lenient(*value);
}

calvix::Expected<std::string, DecryptError> block_base64_attr(const XmlElement& element,
                                                              std::string_view name) {
    auto value = base64_attr(element, name);
    // A failure from base64_attr skips this test and is returned unchanged below. Otherwise 16, 32
    // or 48 bytes pass, while 0 or 20 are Damaged, since AES-CBC without padding works on whole
    // blocks.
    if (value && (value->empty() || value->size() % 16 != 0))
        return std::unexpected(damaged_encryption_info("a whole-block " + std::string(name)));
    return value;
}

}  // namespace

std::size_t digest_length(HashAlgorithm algorithm) noexcept {
    switch (algorithm) {
        case HashAlgorithm::Sha1:
            return 20;
        case HashAlgorithm::Sha256:
            return 32;
        case HashAlgorithm::Sha384:
            return 48;
        case HashAlgorithm::Sha512:
            break;
    }
    return 64;
}

calvix::Expected<std::string, DecryptError> decode_base64_lenient(std::string_view text) {
    std::string out;
    // Every four characters give three bytes, and the extra three cover a partial last group, so
    // the string doesn't grow in the loop.
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    // Counts the bits in `bits` not yet written out. It is 0, 2, 4 or 6 between characters, so one
    // more character completes at most one byte.
    int held = 0;
    for (const char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == '=')
            continue;
        else
            return std::unexpected(damaged_encryption_info("invalid base64"));
        // Bits already written are never cleared: they move up and fall off the top, and the 0xFF
        // mask below hides them. For "TW", 19 and 22 make 1238 with 12 bits held; shifting right
        // by 4 gives 77, 'M', and 4 bits wait for the next character.
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    return out;
}

// Each read has two layers: the outer one fails when the stream can't be read, the inner one is
// empty when the stream isn't there. The two cases get different errors.
calvix::Expected<EncryptedStreams, DecryptError> read_encrypted_streams(std::string_view bytes) {
    auto file = CompoundFile::open(bytes);
    if (!file) return std::unexpected(damaged_encryption_info(std::move(file.error())));
    auto info = file->read_stream("EncryptionInfo");
    if (!info) return std::unexpected(damaged_encryption_info(std::move(info.error())));
    auto package = file->read_stream("EncryptedPackage");
    if (!package) return std::unexpected(damaged_encryption_info(std::move(package.error())));
    // The package is tested before the info stream, so a compound file with neither is Damaged.
    // Only a file that has the package but no EncryptionInfo is reported as rights-management.
    if (!*package) return std::unexpected(damaged_encryption_info("no EncryptedPackage stream"));
    if (!*info) return std::unexpected(unsupported("rights-management"));
    return EncryptedStreams{std::move(**info), std::move(**package)};
}

// The version is two little-endian 16-bit numbers, major then minor: 04 00 04 00 is 4.4, Agile,
// and 04 00 02 00 is 4.2, Standard. The minor number decides the scheme, so major 4 alone says
// nothing. The returned descriptor points into `info`.
calvix::Expected<EncryptionKind, DecryptError> parse_encryption_version(std::string_view info) {
    if (info.size() < 4) return std::unexpected(truncated_encryption_info_error());
    const std::uint16_t major = u16_at(info, 0), minor = u16_at(info, 2);
    if (minor == 2 && (major == 2 || major == 3 || major == 4))
        return EncryptionKind{EncryptionKind::Scheme::Standard, info.substr(4)};
    if (major == 4 && minor == 4) {
        // Agile has four more bytes between the version and the XML; without this check, substr(8)
        // would throw on a shorter stream.
        if (info.size() < 8) return std::unexpected(truncated_encryption_info_error());
        return EncryptionKind{EncryptionKind::Scheme::Agile, info.substr(8)};
    }
    if (minor == 3 && (major == 3 || major == 4)) return std::unexpected(unsupported("Extensible"));
    return std::unexpected(
        unsupported("version " + std::to_string(major) + "." + std::to_string(minor)));
}

// Layout of `d`: flags at 0, header size at 4, the header itself from 8, then the salt and
// verifier block straight after the header. The size fields are checked before the reads that rely
// on them.
calvix::Expected<StandardEncryption, DecryptError> parse_standard_encryption_header(
    std::string_view d) {
    if (d.size() < 4) return std::unexpected(truncated_standard_header_error());
    const std::uint32_t flags = u32_at(d, 0);
    // The flags are judged as soon as four bytes are there, so an external or RC4 package is
    // called Unsupported even if the rest is cut short. AES needs both 0x04 and 0x20 set, as in
    // 0x24.
    if (flags & 0x10) return std::unexpected(unsupported("external"));
    if (!(flags & 0x04) || !(flags & 0x20)) return std::unexpected(unsupported("RC4"));
    if (d.size() < 8) return std::unexpected(truncated_standard_header_error());
    // Held in 64 bits so that 8 + header_size below can't wrap, even for a size of 0xFFFFFFFF.
    const std::uint64_t header_size = u32_at(d, 4);
    // Twenty header bytes are what the reads below need: the last field, key_bits, occupies
    // offsets 24 to 27, and 8 + 20 is 28. The subtraction can't underflow because d.size() is at
    // least 8 here.
    if (header_size < 20 || d.size() - 8 < header_size)
        return std::unexpected(truncated_standard_header_error());
    const std::uint32_t alg_id = u32_at(d, 16), alg_hash = u32_at(d, 20), key_bits = u32_at(d, 24);
    StandardEncryption standard;
    // The algorithm id and key size must agree. An id of 0 is accepted as AES with 128 bits only.
    // A known AES id with another size, such as 0x660E with 256, is Damaged; any other id is
    // Unsupported.
    if (key_bits == 128 && (alg_id == 0 || alg_id == 0x660E))
        standard.key_length = 16;
    else if (key_bits == 192 && alg_id == 0x660F)
        standard.key_length = 24;
    else if (key_bits == 256 && alg_id == 0x6610)
        standard.key_length = 32;
    else if (alg_id >= 0x660E && alg_id <= 0x6610)
        return std::unexpected(
            damaged_encryption_info("AES with a " + std::to_string(key_bits) + "-bit key"));
    else
        return std::unexpected(unsupported("cipher " + hex_code(alg_id)));
    if (alg_hash != 0 && alg_hash != 0x8004)
        return std::unexpected(unsupported("hash " + hex_code(alg_hash)));
    // The header's stated size, not the 20 bytes read above, locates this block, so a longer
    // header with trailing data is stepped over.
    const std::string_view rest = d.substr(8 + header_size);
    if (rest.size() < 4 || u32_at(rest, 0) != 16)
        return std::unexpected(damaged_encryption_info("a Standard salt that isn't 16 bytes"));
    // 72 is the 4-byte salt size, 16 bytes of salt, 16 of verifier, a 4-byte field and 32 of
    // verifier hash. The field at offset 36 is skipped unread, which is why the hash starts at 40
    // and not 36.
    if (rest.size() < 72) return std::unexpected(truncated_standard_header_error());
    standard.salt = rest.substr(4, 16);
    standard.encrypted_verifier = rest.substr(20, 16);
    standard.encrypted_verifier_hash = rest.substr(40, 32);
    return standard;
}

// Cipher parameters for the data and for the password key are read first, then the spin count,
// then the encrypted values. The first problem found is the one reported, so the order of the
// checks decides which error a doubtful descriptor gives.
calvix::Expected<AgileEncryption, DecryptError> parse_agile_encryption_info(
    std::string_view descriptor, std::uint32_t max_spin) {
    auto root = parse_xml_tree(descriptor);
    if (!root) return std::unexpected(damaged_encryption_info(std::move(root.error().message)));
    AgileEncryption agile;
    const XmlElement* key_data = root->child("keyData");
    if (!key_data) return std::unexpected(damaged_encryption_info("no keyData"));
    auto data_params = parse_cipher_params(*key_data);
    if (!data_params) return std::unexpected(std::move(data_params.error()));
    agile.key_data = std::move(*data_params);

    const XmlElement* password = nullptr;
    if (const XmlElement* encryptors = root->child("keyEncryptors")) {
        // A package may list several key encryptors; the first with the password URI wins,
        // wherever it stands. With none, or no keyEncryptors element, the package can't be opened
        // by password and is Unsupported.
        for (const XmlElement* e : encryptors->children_named("keyEncryptor")) {
            if (e->attr("uri") == kPasswordKeyEncryptor) {
                password = e;
                break;
            }
        }
    }
    if (!password) return std::unexpected(unsupported("certificate"));
    const XmlElement* key = password->child("encryptedKey");
    if (!key) return std::unexpected(damaged_encryption_info("no encryptedKey"));
    auto key_params = parse_cipher_params(*key);
    if (!key_params) return std::unexpected(std::move(key_params.error()));
    agile.key_encryptor = std::move(*key_params);

    const std::optional<std::uint32_t> spin = key->attr_u32("spinCount");
    if (!spin) return std::unexpected(damaged_encryption_info("no spinCount"));
    // The count comes from the file and sets how many digests a password check costs, so it is
    // refused here before any are run. A count equal to max_spin is still allowed.
    if (*spin > max_spin)
        return std::unexpected(damaged_encryption_info("a spin count of " + std::to_string(*spin) +
                                                       ", more than the " +
                                                       std::to_string(max_spin) + " allowed"));
    agile.spin_count = *spin;
    const XmlElement* integrity = root->child("dataIntegrity");
    if (!integrity) return std::unexpected(damaged_encryption_info("no dataIntegrity"));

    // Each name is paired with the member it fills, so `agile` must stay in place while the loops
    // write through these pointers. These three values are only decoded, with no length check; the
    // two integrity values below must also be whole blocks.
    const std::array<std::pair<std::string_view, std::string*>, 3> key_values{{
        {"encryptedVerifierHashInput", &agile.encrypted_verifier_hash_input},
        {"encryptedVerifierHashValue", &agile.encrypted_verifier_hash_value},
        {"encryptedKeyValue", &agile.encrypted_key_value},
    }};
    for (const auto& [name, out] : key_values) {
        auto value = base64_attr(*key, name);
        if (!value) return std::unexpected(std::move(value.error()));
        *out = std::move(*value);
    }
    const std::array<std::pair<std::string_view, std::string*>, 2> integrity_values{{
        {"encryptedHmacKey", &agile.encrypted_hmac_key},
        {"encryptedHmacValue", &agile.encrypted_hmac_value},
    }};
    for (const auto& [name, out] : integrity_values) {
        auto value = block_base64_attr(*integrity, name);
        if (!value) return std::unexpected(std::move(value.error()));
        *out = std::move(*value);
    }
    return agile;
}

// Runs the same parsers as a real open, with the default spin limit, and discards the results.
calvix::Expected<void, DecryptError> inspect_encrypted_package(std::string_view bytes) {
    auto streams = read_encrypted_streams(bytes);
    if (!streams) return std::unexpected(std::move(streams.error()));
    // `kind` holds a view into streams->info, so `streams` has to live until the descriptor has
    // been parsed.
    auto kind = parse_encryption_version(streams->info);
    if (!kind) return std::unexpected(std::move(kind.error()));
    if (kind->scheme == EncryptionKind::Scheme::Standard) {
        auto standard = parse_standard_encryption_header(kind->descriptor);
        if (!standard) return std::unexpected(std::move(standard.error()));
    } else {
        auto agile = parse_agile_encryption_info(kind->descriptor);
        if (!agile) return std::unexpected(std::move(agile.error()));
    }
    return {};
}

}  // namespace calvix::xlsx
