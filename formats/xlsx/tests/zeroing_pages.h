// formats/xlsx/tests/zeroing_pages.h — ZeroingPages: a holder of a package's bytes
// that a reading hands pages back to, for tests: what it is handed is
// overwritten with zeros (as pages handed back read), and a restore copies
// it back from its own copy, or is refused.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/releasable_bytes.h"

namespace calvix::xlsx::testing {

class ZeroingPages final : public ReleasableBytes {
  public:
    explicit ZeroingPages(std::string& bytes) : bytes_(bytes), copy_(bytes) {}
    void release(const char* begin, const char* end) noexcept override {
        const auto at = static_cast<std::size_t>(begin - bytes_.data());
        std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(at + (end - begin)), '\0');
        released += static_cast<std::size_t>(end - begin);
    }
    bool restore(const char* begin, const char* end) noexcept override {
        if (refuse) return false;
        const auto at = static_cast<std::size_t>(begin - bytes_.data());
        std::copy(copy_.begin() + static_cast<std::ptrdiff_t>(at),
                  copy_.begin() + static_cast<std::ptrdiff_t>(at + (end - begin)),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    std::size_t released = 0;
    bool refuse = false;

  private:
    std::string& bytes_;
    std::string copy_;
};

}  // namespace calvix::xlsx::testing
