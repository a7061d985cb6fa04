// ostrel-libs/update/tests/test_signer.h — an Ed25519 key made for one test
// run, signing checksum lists as the maker's release process does.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <string>
#include <string_view>

namespace ostrel::update::testing {

// The constructor makes a fresh key pair, public_hex() gives the half a verifier needs, and sign()
// uses the private half, so a signature verifies only against the public_hex() of the same object.
class TestSigner {
  public:
    TestSigner() {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
        // Key generation allocates the key and writes it through this raw pointer; key_ takes
        // ownership right after.
        EVP_PKEY* key = nullptr;
        EVP_PKEY_keygen_init(ctx.get());
        EVP_PKEY_keygen(ctx.get(), &key);
        key_.reset(key);
    }
    std::string public_hex() const {
        unsigned char raw[32];
        std::size_t len = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_.get(), raw, &len);
        static constexpr char hex[] = "0123456789abcdef";
        std::string out;
        for (unsigned char b : raw) {
            // High four bits first, so 0xa7 becomes "a7" and the 32 bytes give 64 lower-case
            // digits.
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        return out;
    }
    std::string sign(std::string_view message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    EVP_MD_CTX_free);
        // The digest stays null because Ed25519 does its own hashing.
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get());
        // An Ed25519 signature is 64 raw bytes, not hex.
        std::string sig(64, '\0');
        std::size_t len = sig.size();
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size());
        return sig;
    }

  private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{nullptr, EVP_PKEY_free};
};

}  // namespace ostrel::update::testing
