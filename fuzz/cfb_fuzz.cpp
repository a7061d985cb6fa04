// fuzz/cfb_fuzz.cpp — the compound file reader and the two recognisers on
// arbitrary bytes: an open gives a file or one error, every stream reads or
// fails, and nothing crashes, hangs or allocates beyond what the input holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/cfb/compound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)calvix::xlsx::is_encrypted_package(bytes);
    (void)calvix::xlsx::is_xls_compound_file(bytes);
    auto file = calvix::xlsx::CompoundFile::open(bytes);
    if (!file) return 0;
    for (const calvix::xlsx::DirEntry& entry : file->entries()) {
        if (entry.type != 2) continue;
        auto stream = file->read_stream(entry.name);
        if (stream && *stream && (*stream)->size() > calvix::xlsx::kMaxCompoundStreamBytes)
            __builtin_trap();
    }
    return 0;
}
