// fuzz/encrypted_fuzz.cpp — the encrypted-package reader on arbitrary
// EncryptionInfo and EncryptedPackage streams: the input's first four bytes
// give the length of the first stream, the rest after it is the second; both
// go into an in-memory compound file and are decrypted with a fixed password
// and a spin limit lowered to 1,000, so each run stays quick. Every input
// gives the package or one DecryptError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/cfb/cfb_builder.h"
#include "formats/cfb/compound_file.h"
#include "formats/encrypted/decrypt_package.h"
#include "fuzz/settled_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const calvix::fuzz::SettledInput settled;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 4) return 0;
    std::size_t split = 0;
    for (int i = 3; i >= 0; --i) split = split << 8 | static_cast<unsigned char>(bytes[i]);
    const std::string_view rest = bytes.substr(4);
    split = std::min(split, rest.size());
    calvix::xlsx::EncryptedStreams streams{std::string(rest.substr(0, split)),
                                           std::string(rest.substr(split))};
    calvix::xlsx::DecryptLimits limits;
    limits.max_spin = 1000;
    (void)calvix::xlsx::decrypt_streams(streams, "Tessary", limits);
    const std::string file =
        calvix::xlsx::cfb_builder::build(
            {{"EncryptionInfo", streams.info}, {"EncryptedPackage", streams.package}})
            .bytes;
    if (!calvix::xlsx::is_encrypted_package(file)) __builtin_trap();
    (void)calvix::xlsx::decrypt_package(file, "Tessary", limits);
    return 0;
}
