// core/raw_inflate.h — a whole raw DEFLATE stream decompressed at once, for
// entries whose decompressed size is known and small enough to hold whole.
#pragma once

#include <span>
#include <string_view>

namespace calvix {

// Decompresses the raw DEFLATE stream at the start of `deflated` into `out`
// in one go (libdeflate, several times faster than a streaming inflate);
// true only when the stream decodes without fault to exactly out.size()
// bytes. False says nothing more: a caller that needs to know what is wrong
// decodes the data its own way.
bool inflate_whole(std::string_view deflated, std::span<char> out) noexcept;

}  // namespace calvix
