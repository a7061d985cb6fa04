// model/shared_bytes.h — SharedBytes: immutable bytes shared by reference
// count, for picture files that records carry and versions share.
//
// Copying SharedBytes copies one pointer and bumps an atomic count; the bytes
// never change after construction, so copies may be read from any thread.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace calvix::model {

class SharedBytes {
  public:
    // No bytes (no allocation).
    SharedBytes() noexcept = default;
    explicit SharedBytes(std::vector<std::uint8_t> bytes)
        : rep_(bytes.empty()
                   ? nullptr
                   : std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}
    explicit SharedBytes(std::span<const std::uint8_t> bytes)
        : SharedBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end())) {}

    std::span<const std::uint8_t> view() const noexcept {
        return rep_ ? std::span<const std::uint8_t>(*rep_) : std::span<const std::uint8_t>();
    }
    std::size_t size() const noexcept { return rep_ ? rep_->size() : 0; }
    bool empty() const noexcept { return !rep_; }
    // The shared storage as an identity that does not keep it alive (empty
    // for no bytes): a cache keyed by the storage's address checks it to
    // tell a storage that died from a new one at the same address.
    std::weak_ptr<const void> identity() const noexcept { return rep_; }
    // True when both share one storage (or both are empty).
    bool same(const SharedBytes& other) const noexcept { return rep_ == other.rep_; }
    bool eq(const SharedBytes& other) const noexcept {
        return same(other) || (size() == other.size() &&
                               std::equal(view().begin(), view().end(), other.view().begin()));
    }
    friend bool operator==(const SharedBytes& a, const SharedBytes& b) noexcept { return a.eq(b); }

  private:
    std::shared_ptr<const std::vector<std::uint8_t>> rep_;
};

}  // namespace calvix::model
