// numfmt/inline_vector.h — InlineVector: a vector of trivially copyable
// elements that keeps its first N elements inside itself (private to the
// renderers). Rendering through a format works on a handful of tokens, so
// its working lists normally never touch the heap. Elements beyond size()
// are left uninitialised, so that making one costs nothing for the unused
// room.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

namespace calvix::numfmt {

template <typename T, std::size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    InlineVector() = default;
    // `count` value-initialised elements.
    explicit InlineVector(std::size_t count) { resize(count); }
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;

    void resize(std::size_t count) {
        if (data_ != inline_.data()) {
            heap_.resize(count);
            data_ = heap_.data();
        } else if (count > N) {
            heap_.assign(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(size_));
            heap_.resize(count);
            data_ = heap_.data();
        } else {
            for (std::size_t i = size_; i < count; ++i) inline_[i] = T{};
        }
        size_ = count;
    }

    void push_back(const T& value) {
        if (size_ == N && data_ == inline_.data()) {
            heap_.assign(inline_.begin(), inline_.end());
            data_ = heap_.data();
        }
        if (data_ != inline_.data()) {
            heap_.push_back(value);
            data_ = heap_.data();
        } else {
            inline_[size_] = value;
        }
        ++size_;
    }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    std::span<const T> span() const noexcept { return {data_, size_}; }

private:
    std::array<T, N> inline_;
    std::vector<T> heap_;
    T* data_ = inline_.data();
    std::size_t size_ = 0;
};

}  // namespace calvix::numfmt
