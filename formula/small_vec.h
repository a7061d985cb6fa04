// formula/small_vec.h — SmallVec: a vector whose first N elements live
// inside the object (private to the formula module). Parsing a formula fills
// a handful of such lists; keeping the usual sizes inline saves the
// allocations that would otherwise dominate the time of a parse.
//
// Elements move by copying their bytes when the storage grows, so they must
// be trivially copyable. The vector cannot be copied or moved, since its data
// may live inside it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

namespace calvix::formula::detail {

// N elements inside, more on the heap.
template <typename T, std::size_t N>
class InlineStorage {
public:
    InlineStorage() noexcept = default;
    InlineStorage(const InlineStorage&) = delete;
    InlineStorage& operator=(const InlineStorage&) = delete;
    ~InlineStorage() {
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

    void reserve(std::size_t n) {
        if (n > capacity_) grow(n);
    }

protected:
    // Room for at least `at_least` elements; the elements move byte for byte.
    void grow(std::size_t at_least) {
        std::size_t cap = capacity_ * 2;
        if (cap < at_least) cap = at_least;
        T* fresh = static_cast<T*>(std::malloc(cap * sizeof(T)));
        if (!fresh) throw std::bad_alloc();
        if (size_) std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data_), size_ * sizeof(T));
        if (data_ != inline_data()) std::free(data_);
        data_ = fresh;
        capacity_ = cap;
    }
    T* slot_for_one_more() {
        if (size_ == capacity_) grow(size_ + 1);
        return data_ + size_++;
    }

    T* inline_data() noexcept { return reinterpret_cast<T*>(inline_); }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    T* data_ = inline_data();
    std::size_t size_ = 0;
    std::size_t capacity_ = N;
};

template <typename T, std::size_t N>
class SmallVec : public InlineStorage<T, N> {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    using Base = InlineStorage<T, N>;

public:
    operator std::span<const T>() const noexcept { return {this->data_, this->size_}; }

    void clear() noexcept { this->size_ = 0; }
    void pop_back() noexcept { --this->size_; }
    void resize(std::size_t n) {
        this->reserve(n);
        if (n > this->size_) std::memset(static_cast<void*>(this->data_ + this->size_), 0, (n - this->size_) * sizeof(T));
        this->size_ = n;
    }
    // Appends one element (which must not live inside this vector).
    T& push_back(const T& value) { return *this->slot_for_one_more() = value; }
    // Appends `count` elements (which must not live inside this vector).
    void append(const T* first, std::size_t count) {
        this->reserve(this->size_ + count);
        if (count) std::memcpy(static_cast<void*>(this->data_ + this->size_), first, count * sizeof(T));
        this->size_ += count;
    }
};

}  // namespace calvix::formula::detail
