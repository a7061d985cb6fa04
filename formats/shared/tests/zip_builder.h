// formats/shared/tests/zip_builder.h — a tiny zip writer for tests: builds packages in
// memory, and can forge what a hostile archive would (declared sizes, CRCs,
// names, entries that share their data).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::xlsx::testing {

struct TestEntry {
    TestEntry() = default;
    TestEntry(std::string n, std::string d, bool deflated = true,
              std::optional<std::uint32_t> size = std::nullopt,
              std::optional<std::uint32_t> forged_crc = std::nullopt)
        : name(std::move(n)),
          data(std::move(d)),
          deflate(deflated),
          declared_size(size),
          crc(forged_crc) {}

    std::string name;
    std::string data;
    bool deflate = true;
    std::optional<std::uint32_t> declared_size;  // forged uncompressed size
    std::optional<std::uint32_t> crc;            // forged CRC-32
    std::optional<std::size_t> share_data_of;    // point at an earlier entry's local header
    // `data` is already raw DEFLATE (with `declared_size` and `crc` those of
    // the inflated bytes): parts too large to build whole are packed by the
    // caller piece by piece.
    bool packed = false;
};

inline void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
inline void put64(std::string& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

// Raw DEFLATE of `data`.
inline std::string deflate_raw(std::string_view data, int level = 6) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A part too large to build whole, packed piece by piece at level 1: the
// pieces are fed in order, the last with `last` set, then `entry` gives the
// packed entry with the unpacked size and CRC.
class StreamedPart {
  public:
    explicit StreamedPart(int strategy = Z_DEFAULT_STRATEGY) {
        deflateInit2(&z_, 1, Z_DEFLATED, -MAX_WBITS, 8, strategy);
    }
    StreamedPart(const StreamedPart&) = delete;
    StreamedPart& operator=(const StreamedPart&) = delete;
    ~StreamedPart() { deflateEnd(&z_); }

    void feed(std::string_view text, bool last = false) {
        crc_ = static_cast<std::uint32_t>(crc32(crc_, reinterpret_cast<const Bytef*>(text.data()),
                                                static_cast<uInt>(text.size())));
        size_ += text.size();
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z_.avail_in = static_cast<uInt>(text.size());
        char out[1 << 16];
        do {
            z_.next_out = reinterpret_cast<Bytef*>(out);
            z_.avail_out = sizeof out;
            deflate(&z_, last ? Z_FINISH : Z_NO_FLUSH);
            packed_.append(out, sizeof out - z_.avail_out);
        } while (z_.avail_out == 0);
    }
    std::uint64_t size() const noexcept { return size_; }
    TestEntry entry(std::string name) {
        TestEntry e(std::move(name), std::move(packed_), true, static_cast<std::uint32_t>(size_),
                    crc_);
        e.packed = true;
        return e;
    }

  private:
    z_stream z_{};
    std::string packed_;
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
};

inline std::string build_zip(const std::vector<TestEntry>& entries) {
    std::string out;
    std::string central;
    std::vector<std::uint32_t> offsets;
    for (const TestEntry& e : entries) {
        const std::string payload = e.deflate && !e.packed ? deflate_raw(e.data) : e.data;
        const std::uint32_t crc = e.crc.value_or(static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()))));
        const std::uint32_t size =
            e.declared_size.value_or(static_cast<std::uint32_t>(e.data.size()));
        const std::uint16_t method = e.deflate ? 8 : 0;
        std::uint32_t offset;
        if (e.share_data_of) {
            offset = offsets[*e.share_data_of];
        } else {
            offset = static_cast<std::uint32_t>(out.size());
            put32(out, 0x04034b50);
            put16(out, 20);
            put16(out, 0);
            put16(out, method);
            put32(out, 0);
            put32(out, crc);
            put32(out, static_cast<std::uint32_t>(payload.size()));
            put32(out, size);
            put16(out, static_cast<std::uint32_t>(e.name.size()));
            put16(out, 0);
            out += e.name;
            out += payload;
        }
        offsets.push_back(offset);
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, method);
        put32(central, 0);
        put32(central, crc);
        put32(central, static_cast<std::uint32_t>(payload.size()));
        put32(central, size);
        put16(central, static_cast<std::uint32_t>(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.name;
    }
    const auto cd_offset = static_cast<std::uint32_t>(out.size());
    out += central;
    const std::uint64_t count = entries.size();
    if (count > 0xFFFF) {
        const auto end64 = out.size();
        put32(out, 0x06064b50);
        put64(out, 44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, central.size());
        put64(out, cd_offset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, end64);
        put32(out, 1);
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count > 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
    put16(out, count > 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(count));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, cd_offset);
    put16(out, 0);
    return out;
}

}  // namespace calvix::xlsx::testing

#include <deque>

#include "formats/xlsx/read_context.h"

namespace calvix::xlsx::testing {

// A package views its bytes, so tests keep them for the whole run.
inline std::string_view hold_bytes(std::string bytes) {
    static std::deque<std::string> held;
    held.push_back(std::move(bytes));
    return held.back();
}

// A read context over a package built from `entries`.
inline XlsxReadContext context_of(const std::vector<TestEntry>& entries,
                                  const PackageLimits& limits = {}) {
    auto p = Package::open(hold_bytes(build_zip(entries)), limits);
    if (!p) throw std::runtime_error(p.error().display());
    return XlsxReadContext(std::move(*p));
}

}  // namespace calvix::xlsx::testing
