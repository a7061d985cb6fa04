// formats/encrypted/package_crypto.cpp — digests, HMAC and AES over OpenSSL EVP.
#include "formats/encrypted/package_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

// Supplies the digests, HMAC, password conversion and AES decryption for encrypted packages, on
// top of OpenSSL. Hasher and AesCipher each own an OpenSSL context that is set up once and reused,
// which makes long spin loops and runs of segments cheap but means one object's calls share state
// and must not overlap. Keys, digests and the converted password travel in SecretBytes, which
// overwrites its bytes when wiped. Bad key, IV or ciphertext lengths come back as Damaged errors,
// while a failed allocation of a context throws.
const EVP_MD* digest_of(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::Sha1:
            return EVP_sha1();
        case HashAlgorithm::Sha256:
            return EVP_sha256();
        case HashAlgorithm::Sha384:
            return EVP_sha384();
        case HashAlgorithm::Sha512:
            break;
    }
    return EVP_sha512();
}

// The input block of the hash, which HMAC pads its key to, not the digest length: SHA-384 has a
// 48-byte digest but a 128-byte block.
std::size_t block_size_of(HashAlgorithm algorithm) {
    return algorithm == HashAlgorithm::Sha384 || algorithm == HashAlgorithm::Sha512 ? 128 : 64;
}

DecryptError damaged_crypto(std::string text) {
    return {DecryptError::Kind::Damaged, std::move(text)};
}

}  // namespace

// The old bytes are wiped before the move, which could otherwise release their buffer with the
// secret still in it. The source is wiped too, since moving a short string may copy it and leave
// the original behind. The self-check keeps an object from erasing itself.
SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        wipe();
        bytes_ = std::move(other.bytes_);
        other.wipe();
    }
    return *this;
}

void SecretBytes::wipe() noexcept {
    // Must come before clear(), which sets the size to 0. OPENSSL_cleanse is used because a plain
    // memset of memory about to be dropped may be optimised away.
    if (!bytes_.empty()) OPENSSL_cleanse(bytes_.data(), bytes_.size());
    bytes_.clear();
}

// Sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both sides. Its running
// time doesn't depend on where the bytes differ; the lengths themselves are not hidden.
bool equal_secret(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

struct Hasher::Context {
    EVP_MD_CTX* ctx = nullptr;
    // Fetched once: an implicit fetch on every initialisation would cost
    // more than the hashing of one spin round.
    EVP_MD* md = nullptr;
    // Both free functions accept null, so a context left half built when the Hasher constructor
    // throws is still released properly.
    ~Context() {
        EVP_MD_CTX_free(ctx);
        EVP_MD_free(md);
    }
};

Hasher::Hasher(HashAlgorithm algorithm) : context_(std::make_unique<Context>()) {
    // The built-in digest object only supplies the name here; the fetched one is used for hashing
    // and has to be freed.
    context_->md = EVP_MD_fetch(nullptr, EVP_MD_get0_name(digest_of(algorithm)), nullptr);
    context_->ctx = EVP_MD_CTX_new();
    if (!context_->md || !context_->ctx) throw std::bad_alloc();
    length_ = digest_length(algorithm);
}

Hasher::~Hasher() = default;

// The pieces are hashed as one run of bytes, so {salt, password} gives the digest of the two
// joined, without building a joined copy. Each call starts the context afresh, so earlier calls
// don't affect the result.
SecretBytes Hasher::hash(std::initializer_list<std::string_view> pieces) {
    EVP_MD_CTX* ctx = context_->ctx;
    SecretBytes out(std::string(length_, '\0'));
    if (EVP_DigestInit_ex(ctx, context_->md, nullptr) != 1) throw std::runtime_error("digest");
    for (const std::string_view piece : pieces) EVP_DigestUpdate(ctx, piece.data(), piece.size());
    EVP_DigestFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.bytes().data()), nullptr);
    return out;
}

// The first digest covers salt and password; each round then replaces it with the digest of the
// round number, as four little-endian bytes, and the digest before. Round 258 starts with 02 01 00
// 00. With a spin of 0 the first digest is returned as it is.
SecretBytes Hasher::hash_password(std::string_view salt, std::string_view utf16_password,
                                  std::uint32_t spin) {
    // This call also leaves the digest type set in the context, which the restarts with null
    // arguments in the loop depend on.
    SecretBytes h = hash({salt, utf16_password});
    // The context keeps its digest from here on: each round only restarts it.
    // Each round hashes the round number and the previous digest, kept in
    // one buffer so the loop allocates nothing.
    std::array<unsigned char, 4 + 64> buffer{};
    std::copy(h.view().begin(), h.view().end(), buffer.begin() + 4);
    EVP_MD_CTX* ctx = context_->ctx;
    // Only the digest's own length is hashed, not the whole buffer: 24 bytes for SHA-1, 68 for
    // SHA-512.
    const std::size_t n = 4 + length_;
    for (std::uint32_t i = 0; i < spin; ++i) {
        buffer[0] = static_cast<unsigned char>(i), buffer[1] = static_cast<unsigned char>(i >> 8);
        buffer[2] = static_cast<unsigned char>(i >> 16);
        buffer[3] = static_cast<unsigned char>(i >> 24);
        EVP_DigestInit_ex2(ctx, nullptr, nullptr);
        EVP_DigestUpdate(ctx, buffer.data(), n);
        // The new digest lands on top of the previous one, behind the round number, so the buffer
        // is ready for the next round.
        EVP_DigestFinal_ex(ctx, buffer.data() + 4, nullptr);
    }
    std::copy(buffer.begin() + 4, buffer.begin() + static_cast<std::ptrdiff_t>(n),
              h.bytes().begin());
    OPENSSL_cleanse(buffer.data(), buffer.size());
    return h;
}

// Computes H(outer pad, H(inner pad, message)). A key longer than a block is hashed first: with
// SHA-512, 200 bytes become 64, then 64 zero bytes fill the 128-byte block. A key of exactly one
// block is used unhashed.
SecretBytes hmac(HashAlgorithm algorithm, std::string_view key, std::string_view message) {
    Hasher hasher(algorithm);
    const std::size_t block = block_size_of(algorithm);
    SecretBytes k;
    if (key.size() > block)
        k = hasher.hash({key});
    else
        k = SecretBytes(std::string(key));
    k.bytes().resize(block, '\0');
    SecretBytes inner_pad(std::string(block, '\0')), outer_pad(std::string(block, '\0'));
    for (std::size_t i = 0; i < block; ++i) {
        inner_pad.bytes()[i] = static_cast<char>(k.bytes()[i] ^ 0x36);
        outer_pad.bytes()[i] = static_cast<char>(k.bytes()[i] ^ 0x5C);
    }
    const SecretBytes inner = hasher.hash({inner_pad.view(), message});
    return hasher.hash({outer_pad.view(), inner.view()});
}

// Adds neither a byte order mark nor a terminator, as either would change the password hash.
SecretBytes utf16le_password(std::string_view utf8) {
    SecretBytes out;
    // Well-formed UTF-8 at most doubles in size, so reserving this much up front avoids
    // reallocations that would leave copies of the password in freed memory.
    out.bytes().reserve(utf8.size() * 2);
    const auto unit = [&](char32_t u) {
        out.bytes().push_back(static_cast<char>(u & 0xFF));
        out.bytes().push_back(static_cast<char>(u >> 8));
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_code_point(utf8, pos);
        if (c > 0xFFFF) {
            // Code points above 0xFFFF become a surrogate pair. U+1F600 leaves 0xF600 after the
            // subtraction, giving 0xD83D and 0xDE00, stored as 3D D8 00 DE.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// Cuts or pads to exactly `length`: for 32, a 64-byte digest keeps its first half and a 20-byte
// one gains twelve bytes of 0x36.
SecretBytes fit_to(std::string_view bytes, std::size_t length) {
    SecretBytes out(std::string(bytes.substr(0, length)));
    out.bytes().resize(length, '\x36');
    return out;
}

struct AesCipher::Context {
    EVP_CIPHER_CTX* ctx = nullptr;
    // Kept for the object's lifetime because each switch between ECB and CBC sets the cipher up
    // again from the key.
    SecretBytes key;
    // The mode the context was last set up for, so a run of CBC segments
    // keeps its key schedule and changes only the IV.
    enum class Mode : std::uint8_t { None, Ecb, Cbc } mode = Mode::None;
    ~Context() { EVP_CIPHER_CTX_free(ctx); }
};

// The only place the key length is checked; aes_mode relies on it. No mode is chosen yet, so the
// first decrypt call does the set-up.
calvix::Expected<AesCipher, DecryptError> AesCipher::make(std::string_view key) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32)
        return std::unexpected(damaged_crypto("a " + std::to_string(key.size()) + "-byte AES key"));
    AesCipher cipher;
    cipher.context_ = std::make_unique<Context>();
    cipher.context_->ctx = EVP_CIPHER_CTX_new();
    if (!cipher.context_->ctx) throw std::bad_alloc();
    cipher.context_->key = SecretBytes(std::string(key));
    return cipher;
}

AesCipher::AesCipher(AesCipher&&) noexcept = default;
AesCipher& AesCipher::operator=(AesCipher&&) noexcept = default;
AesCipher::~AesCipher() = default;

namespace {

const EVP_CIPHER* aes_mode(std::size_t key_length, bool cbc) {
    switch (key_length) {
        case 16:
            return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
        case 24:
            return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
        // Stands for 32 bytes, the one length left after the check in make.
        default:
            return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    }
}

// Decrypts whole blocks in place with the context as set up.
void run_in_place(EVP_CIPHER_CTX* ctx, char* data, std::size_t size) {
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    // EVP takes int lengths: large runs go in pieces of whole blocks.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(kPiece, size - done);
        int out = 0;
        EVP_DecryptUpdate(ctx, bytes + done, &out, bytes + done, static_cast<int>(n));
        done += n;
    }
}

}  // namespace

calvix::Expected<void, DecryptError> AesCipher::ecb_decrypt(char* data, std::size_t size) {
    if (size % 16 != 0) return std::unexpected(damaged_crypto("ciphertext isn't whole AES blocks"));
    Context& c = *context_;
    if (c.mode != Context::Mode::Ecb) {
        EVP_DecryptInit_ex(c.ctx, aes_mode(c.key.size(), false), nullptr,
                           reinterpret_cast<const unsigned char*>(c.key.view().data()), nullptr);
        // With padding on, EVP would hold back the last block until a final call, which
        // run_in_place never makes.
        EVP_CIPHER_CTX_set_padding(c.ctx, 0);
        c.mode = Context::Mode::Ecb;
    }
    // ECB blocks don't depend on each other, so a context already in this mode needs no reset
    // between calls.
    run_in_place(c.ctx, data, size);
    return {};
}

// Each call is a separate chain starting from its own IV, so segments can be decrypted in any
// order. Lengths are checked before the context or data is touched; a size of 0 succeeds and
// changes no data.
calvix::Expected<void, DecryptError> AesCipher::cbc_decrypt(std::string_view iv, char* data,
                                                            std::size_t size) {
    if (iv.size() != 16) return std::unexpected(damaged_crypto("an IV that isn't one AES block"));
    if (size % 16 != 0) return std::unexpected(damaged_crypto("ciphertext isn't whole AES blocks"));
    Context& c = *context_;
    const auto* iv_bytes = reinterpret_cast<const unsigned char*>(iv.data());
    if (c.mode != Context::Mode::Cbc) {
        EVP_DecryptInit_ex(c.ctx, aes_mode(c.key.size(), true), nullptr,
                           reinterpret_cast<const unsigned char*>(c.key.view().data()), iv_bytes);
        EVP_CIPHER_CTX_set_padding(c.ctx, 0);
        c.mode = Context::Mode::Cbc;
    } else {
        // The key schedule stays; only the chaining value starts anew.
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, nullptr, iv_bytes);
    }
    run_in_place(c.ctx, data, size);
    return {};
}

}  // namespace calvix::xlsx
