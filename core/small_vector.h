// core/small_vector.h — SmallVector<T, N>: a vector of trivially copyable
// elements whose first N elements live inside the object.
//
// Parsing a formula, rendering a number format and reading a typed number
// each fill a few short working lists; keeping the usual sizes inline saves
// the allocations that would otherwise dominate their time. The unused inline
// room is left uninitialised, so making one costs nothing for it.
//
// Elements move by copying their bytes when the storage grows, so they must
// be trivially copyable and trivially destructible. The vector cannot be
// copied or moved, since its data may live inside it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

namespace calvix {

template <typename T, std::size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static_assert(N > 0);

  public:
    SmallVector() noexcept = default;
    // `count` value-initialised elements.
    explicit SmallVector(std::size_t count) { resize(count); }
    SmallVector(const SmallVector&) = delete;
    SmallVector& operator=(const SmallVector&) = delete;
    ~SmallVector() {
        if (data_ != inline_data()) std::free(data_);
    }

    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    T& back() noexcept { return data_[size_ - 1]; }
    const T& back() const noexcept { return data_[size_ - 1]; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }

    std::span<const T> span() const noexcept { return {data_, size_}; }
    operator std::span<const T>() const noexcept { return span(); }  // NOLINT: implicit on purpose

    void reserve(std::size_t n) {
        if (n > capacity_) grow(n);
    }
    void clear() noexcept { size_ = 0; }
    void pop_back() noexcept { --size_; }
    // New elements are value-initialised.
    void resize(std::size_t n) {
        reserve(n);
        if (n > size_) std::uninitialized_value_construct_n(data_ + size_, n - size_);
        size_ = n;
    }
    // Appends one element (which must not live inside this vector).
    T& push_back(const T& value) {
        if (size_ == capacity_) grow(size_ + 1);
        return data_[size_++] = value;
    }
    // Appends `count` elements (which must not live inside this vector).
    void append(const T* first, std::size_t count) {
        reserve(size_ + count);
        if (count) std::memcpy(static_cast<void*>(data_ + size_), first, count * sizeof(T));
        size_ += count;
    }

  private:
    // Room for at least `at_least` elements; the elements move byte for byte.
    void grow(std::size_t at_least) {
        std::size_t cap = capacity_ * 2;
        if (cap < at_least) cap = at_least;
        T* fresh = static_cast<T*>(std::malloc(cap * sizeof(T)));
        if (!fresh) throw std::bad_alloc();
        if (size_)
            std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data_),
                        size_ * sizeof(T));
        if (data_ != inline_data()) std::free(data_);
        data_ = fresh;
        capacity_ = cap;
    }

    T* inline_data() noexcept { return reinterpret_cast<T*>(inline_); }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    T* data_ = inline_data();
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

}  // namespace calvix
