// calc/eval/in_place_list.h — InPlaceList<T>: a call's list of arguments or
// operands, the first few in place: most calls take few, and a heap block
// for each call's list cost more than some functions' work.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace calvix::calc {

// Filled in order with push_back up to the count given at construction.
template <class T, std::uint32_t N = 4>
class InPlaceList {
  public:
    explicit InPlaceList(std::uint32_t n) {
        if (n > N) more_.reserve(n);
    }
    void push_back(T item) {
        if (more_.capacity() != 0)
            more_.push_back(std::move(item));
        else
            in_place_[size_++] = std::move(item);
    }
    std::span<const T> view() const noexcept {
        if (more_.capacity() != 0) return more_;
        return std::span(in_place_.data(), size_);
    }
    std::span<T> view() noexcept {
        if (more_.capacity() != 0) return more_;
        return std::span(in_place_.data(), size_);
    }
    T& operator[](std::uint32_t j) noexcept { return view()[j]; }
    const T& operator[](std::uint32_t j) const noexcept { return view()[j]; }
    std::uint32_t size() const noexcept { return std::uint32_t(view().size()); }

  private:
    std::array<T, N> in_place_;
    std::vector<T> more_;
    std::uint32_t size_ = 0;
};

}  // namespace calvix::calc
