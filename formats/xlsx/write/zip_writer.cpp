// formats/xlsx/write/zip_writer.cpp — local headers, central directory and end
// records of the written archive.
#include "formats/xlsx/write/zip_writer.h"

#include "formats/shared/zip_format.h"

namespace calvix::xlsx {

namespace {

using namespace zip;

// Lays out a zip archive front to back in one output string, which is handed to the sink in pieces
// when there is one. Each write_entry puts a local header and then the compressed data, and
// write_header notes sizes, checksum and offset in entries_. finish() replays those notes as the
// central directory, so it comes after the last entry. Offsets count the bytes already sent plus
// those still held, so they hold with or without a sink.
constexpr std::uint16_t kDosDate1980 = 0x0021;  // 1980-01-01
constexpr std::uint16_t kVersionPlain = 20;
constexpr std::uint16_t kVersionZip64 = 45;
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint32_t kAllOnes32 = 0xFFFFFFFFu;
constexpr std::uint16_t kAllOnes16 = 0xFFFFu;

// Low byte first, as zip fields require, whatever the byte order of the machine: 0x0021 goes out
// as 21 00. The wider writers build on this one.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void put64(std::string& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

// The flag is set just for names with a byte outside ASCII. Both headers of an entry derive it
// from the same name, so they agree.
std::uint16_t name_flags(std::string_view name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return kFlagUtf8Name;
    return 0;
}

// All ones tells a reader to take the value from the ZIP64 data instead. When `in_extra` is false
// the value must fit 32 bits, since the cast drops the rest.
std::uint32_t field32(std::uint64_t value, bool in_extra) {
    return in_extra ? kAllOnes32 : static_cast<std::uint32_t>(value);
}

}  // namespace

// With a sink, an entry's data this small is gathered with the headers
// around it instead of being handed over alone.
constexpr std::size_t kGatheredBytes = std::size_t{64} << 10;
// With a sink, gathered bytes are handed over from this size.
constexpr std::size_t kSentBytes = std::size_t{1} << 20;

calvix::Expected<void, XlsxError> ZipWriter::write_entry(std::string_view name,
                                                         const CompressedPart& part) {
    if (auto head = write_header(name, part); !head) return head;
    out_ += part.deflated;
    send(false);
    return {};
}

calvix::Expected<void, XlsxError> ZipWriter::write_entry(std::string_view name,
                                                         CompressedPart&& part) {
    // Here `part` is an lvalue, so this call picks the const overload, which copies the data in
    // behind its header.
    if (!sink_ || part.deflated.size() < kGatheredBytes) return write_entry(name, part);
    if (auto head = write_header(name, part); !head) return head;
    // The header and whatever was gathered before it must reach the sink ahead of the data,
    // however few bytes they are.
    send(true);
    // Counted before the move, after which the string's size can't be relied on.
    sent_ += part.deflated.size();
    sink_(std::move(part.deflated));
    return {};
}

void ZipWriter::send(bool all) {
    if (!sink_ || out_.empty() || (!all && out_.size() < kSentBytes)) return;
    sent_ += out_.size();
    sink_(std::move(out_));
    // A moved-from string has no guaranteed content; a fresh one keeps position() from counting
    // sent bytes twice.
    out_ = std::string();
}

calvix::Expected<void, XlsxError> ZipWriter::write_header(std::string_view name,
                                                          const CompressedPart& part) {
    // Checked before a byte is appended, so a refused name leaves the archive as it was. 65535
    // bytes still pass.
    if (name.size() > kAllOnes16)
        return std::unexpected(XlsxError::zip("invalid Zip archive: the entry name of " +
                                              std::to_string(name.size()) +
                                              " bytes is longer than a zip entry name can be"));
    // position() is read before the signature goes out, so the offset is that of the local
    // header's first byte.
    Written e{std::string(name), part.crc32, part.deflated.size(), part.original_size, position()};
    const bool zip64 = e.original >= zip64_threshold_ || e.compressed >= zip64_threshold_;
    put32(out_, kLocalSignature);
    put16(out_, zip64 ? kVersionZip64 : kVersionPlain);
    put16(out_, name_flags(name));
    put16(out_, kMethodDeflate);
    put16(out_, 0);  // time 00:00:00
    put16(out_, kDosDate1980);
    put32(out_, e.crc32);
    put32(out_, field32(e.compressed, zip64));
    put32(out_, field32(e.original, zip64));
    put16(out_, static_cast<std::uint16_t>(name.size()));
    // 20 is a 4-byte id and length followed by two 8-byte sizes.
    put16(out_, zip64 ? 20 : 0);
    out_ += name;
    if (zip64) {
        put16(out_, kZip64ExtraId);
        put16(out_, 16);
        // The original size comes first here, the reverse of the 32-bit fields above.
        put64(out_, e.original);
        put64(out_, e.compressed);
    }
    entries_.push_back(std::move(e));
    return {};
}

calvix::Expected<std::string, XlsxError> ZipWriter::finish() && {
    const std::uint64_t cd_offset = position();
    for (const Written& e : entries_) {
        const bool big_original = e.original >= zip64_threshold_;
        const bool big_compressed = e.compressed >= zip64_threshold_;
        // The local header carried both sizes when either was large; so does
        // the central record.
        const bool sizes64 = big_original || big_compressed;
        const bool offset64 = e.offset >= zip64_threshold_;
        // An entry with small sizes that starts past the threshold gets 0 + 8 = 8 bytes of data,
        // so its extra field is 12 bytes long and just its offset field is all ones.
        const std::uint16_t extra =
            static_cast<std::uint16_t>((sizes64 ? 16 : 0) + (offset64 ? 8 : 0));
        const std::uint16_t version = extra ? kVersionZip64 : kVersionPlain;
        put32(out_, kCentralSignature);
        put16(out_, version);  // made by: MS-DOS attributes
        put16(out_, version);
        put16(out_, name_flags(e.name));
        put16(out_, kMethodDeflate);
        put16(out_, 0);
        put16(out_, kDosDate1980);
        put32(out_, e.crc32);
        put32(out_, field32(e.compressed, sizes64));
        put32(out_, field32(e.original, sizes64));
        put16(out_, static_cast<std::uint16_t>(e.name.size()));
        put16(out_, extra ? static_cast<std::uint16_t>(extra + 4) : 0);
        put16(out_, 0);  // comment
        put16(out_, 0);  // disk
        put16(out_, 0);  // internal attributes
        put32(out_, 0);  // external attributes
        put32(out_, field32(e.offset, offset64));
        out_ += e.name;
        if (extra) {
            put16(out_, kZip64ExtraId);
            put16(out_, extra);
            if (sizes64) {
                put64(out_, e.original);
                put64(out_, e.compressed);
            }
            if (offset64) put64(out_, e.offset);
        }
    }
    // Taken before the end records are appended, which don't belong to the directory's size.
    const std::uint64_t cd_size = position() - cd_offset;
    const std::uint64_t count = entries_.size();
    // A count of exactly 65535 already needs the ZIP64 records, because that value in the 16-bit
    // field is the marker.
    const bool end64 =
        count >= kAllOnes16 || cd_size >= zip64_threshold_ || cd_offset >= zip64_threshold_;
    if (end64) {
        const std::uint64_t end64_offset = position();
        put32(out_, kEnd64Signature);
        // The 56-byte record less its signature and this size field, 4 + 8 bytes.
        put64(out_, 44);  // size of the rest of this record
        put16(out_, kVersionZip64);
        put16(out_, kVersionZip64);
        put32(out_, 0);  // this disk
        put32(out_, 0);  // disk of the central directory
        put64(out_, count);
        put64(out_, count);
        put64(out_, cd_size);
        put64(out_, cd_offset);
        put32(out_, kEnd64LocatorSignature);
        put32(out_, 0);
        put64(out_, end64_offset);
        put32(out_, 1);  // disks in all
    }
    put32(out_, kEndSignature);
    put16(out_, 0);
    put16(out_, 0);
    // Once one value needs ZIP64, the count, size and offset are all marked, even those that would
    // fit.
    const std::uint16_t count16 = end64 ? kAllOnes16 : static_cast<std::uint16_t>(count);
    put16(out_, count16);
    put16(out_, count16);
    put32(out_, field32(cd_size, end64));
    put32(out_, field32(cd_offset, end64));
    put16(out_, 0);  // comment
    send(true);
    return std::move(out_);
}

}  // namespace calvix::xlsx
