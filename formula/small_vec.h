// formula/small_vec.h — SmallVec: a vector of trivially copyable elements
// whose first N elements live inside the object (private to the formula
// module). Parsing a formula fills a handful of such lists; keeping the usual
// sizes inline saves the allocations that would otherwise dominate the time
// of a parse.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>

namespace calvix::formula::detail {

template <typename T, std::size_t N>
class SmallVec {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    SmallVec() noexcept = default;
    SmallVec(const SmallVec&) = delete;
    SmallVec& operator=(const SmallVec&) = delete;
    ~SmallVec() {
        if (data_ != inline_data()) std::free(data_);
    }

    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }
    T& back() noexcept { return data_[size_ - 1]; }
    const T& back() const noexcept { return data_[size_ - 1]; }
    T* begin() noexcept { return data_; }
    T* end() noexcept { return data_ + size_; }
    const T* begin() const noexcept { return data_; }
    const T* end() const noexcept { return data_ + size_; }
    operator std::span<const T>() const noexcept { return {data_, size_}; }

    void clear() noexcept { size_ = 0; }
    void pop_back() noexcept { --size_; }
    void resize(std::size_t n) {
        reserve(n);
        if (n > size_) std::memset(static_cast<void*>(data_ + size_), 0, (n - size_) * sizeof(T));
        size_ = n;
    }
    void reserve(std::size_t n) {
        if (n > capacity_) grow(n);
    }
    // Appends one element (which must not live inside this vector).
    T& push_back(const T& value) {
        if (size_ == capacity_) grow(size_ + 1);
        data_[size_] = value;
        return data_[size_++];
    }
    // Appends `count` elements (which must not live inside this vector).
    void append(const T* first, std::size_t count) {
        reserve(size_ + count);
        if (count) std::memcpy(static_cast<void*>(data_ + size_), first, count * sizeof(T));
        size_ += count;
    }

private:
    T* inline_data() noexcept { return reinterpret_cast<T*>(inline_); }

    void grow(std::size_t at_least) {
        std::size_t cap = capacity_ * 2;
        if (cap < at_least) cap = at_least;
        T* fresh = static_cast<T*>(std::malloc(cap * sizeof(T)));
        if (!fresh) throw std::bad_alloc();
        if (size_) std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(T));
        if (data_ != inline_data()) std::free(data_);
        data_ = fresh;
        capacity_ = cap;
    }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    T* data_ = inline_data();
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

}  // namespace calvix::formula::detail

namespace calvix::formula::detail {

// A small vector of Values (or another type that may be moved by copying its
// bytes, as Value may: it holds no pointer into itself), with the first N
// elements inside the object.
template <typename T, std::size_t N>
class SmallRelocVec {
public:
    SmallRelocVec() noexcept = default;
    SmallRelocVec(const SmallRelocVec&) = delete;
    SmallRelocVec& operator=(const SmallRelocVec&) = delete;
    ~SmallRelocVec() {
        clear();
        if (data_ != inline_data()) std::free(data_);
    }

    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }

    void clear() noexcept {
        for (std::size_t i = 0; i < size_; ++i) data_[i].~T();
        size_ = 0;
    }
    // Empties the vector without destroying the elements, whose bytes the
    // caller has moved elsewhere.
    void forget() noexcept { size_ = 0; }
    void push_back(T value) {
        if (size_ == capacity_) grow();
        new (data_ + size_) T(std::move(value));
        ++size_;
    }

private:
    T* inline_data() noexcept { return reinterpret_cast<T*>(inline_); }

    void grow() {
        const std::size_t cap = capacity_ * 2;
        T* fresh = static_cast<T*>(std::malloc(cap * sizeof(T)));
        if (!fresh) throw std::bad_alloc();
        std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data_), size_ * sizeof(T));
        if (data_ != inline_data()) std::free(data_);
        data_ = fresh;
        capacity_ = cap;
    }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    T* data_ = inline_data();
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

}  // namespace calvix::formula::detail
