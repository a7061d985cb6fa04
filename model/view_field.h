// model/view_field.h — ViewField<T>: a view setting (the active sheet) that
// the engine changes in place in a workbook version it has already published.
//
// Published versions are immutable and may be read from other threads; view
// settings are the one exception, so they live in a field of their own that
// is written through a const version without copying anything and without a
// data race: the value is a relaxed atomic (the engine thread is the only
// writer, and a reader needs only some recent value). A copy of the record
// takes the value as it is at that moment; afterwards the two are independent.
#pragma once

#include <atomic>
#include <type_traits>

namespace calvix::model {

template <class T>
requires std::is_trivially_copyable_v<T>
class ViewField {
  public:
    ViewField(T value = T{}) noexcept : value_(value) {}  // NOLINT: implicit on purpose
    ViewField(const ViewField& other) noexcept : value_(other.get()) {}
    ViewField& operator=(const ViewField& other) noexcept {
        set(other.get());
        return *this;
    }

    T get() const noexcept { return value_.load(std::memory_order_relaxed); }
    // Changes the setting, also in a published (const) version.
    void set(T value) const noexcept { value_.store(value, std::memory_order_relaxed); }

  private:
    mutable std::atomic<T> value_;
};

}  // namespace calvix::model
