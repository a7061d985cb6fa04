// core/rc.h — Rc<T>: a one-pointer handle to a value shared by an atomic
// reference count, with copy on write.
//
// The model keeps everything that several workbook versions hold at once
// (formulas, bands of cells and the tables that index them) behind this
// handle. The count lives in the same allocation as the value (after it), so
// a handle is 8 bytes and copying it is one pointer copy plus one increment.
// A shared value is never changed: `make_mut` gives write access only after
// making the value private to this handle, copying it when another handle
// still refers to it. Reading through a handle never touches the count.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace calvix {

// Where the boxes of Rc<T> live: the C allocator, unless a kind of value held
// by the million names storage of its own by specialising this for its type
// (declared with the type, before any Rc of it is made).
template <class Stored>
struct RcBoxStorage {
    static void* take(std::size_t bytes) { return ::operator new(bytes); }
    static void give(void* box, std::size_t bytes) noexcept { ::operator delete(box, bytes); }
};

template <class T>
class Rc {
    using Stored = std::remove_const_t<T>;
    // The value with its count after it. A class value is the box's base, so
    // the count may take the value's tail padding: a record of 33 to 36
    // bytes and its count fit in 40 (a formula record is one per formula
    // cell).
    struct ClassBox : Stored {
        template <class... Args>
        explicit ClassBox(Args&&... args) : Stored(std::forward<Args>(args)...) {}
        Stored& value() noexcept { return *this; }
        std::atomic<std::uint32_t> refs{1};
    };
    struct PlainBox {
        template <class... Args>
        explicit PlainBox(Args&&... args) : stored(std::forward<Args>(args)...) {}
        Stored& value() noexcept { return stored; }
        Stored stored;
        std::atomic<std::uint32_t> refs{1};
    };
    template <class S>
    using BoxFor =
        std::conditional_t<std::is_class_v<S> && !std::is_final_v<S>, ClassBox, PlainBox>;
    // A member class is made only where a handle touches its value, so a
    // handle to a type only declared can be held, moved and compared: copying,
    // releasing and reading need the type complete.
    struct Box : BoxFor<Stored> {
        template <class... Args>
        explicit Box(Args&&... args) : BoxFor<Stored>(std::forward<Args>(args)...) {}
    };

  public:
    // The empty handle (no value).
    Rc() noexcept = default;
    Rc(const Rc& other) noexcept : box_(other.box_) { retain(); }
    Rc(Rc&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
    Rc& operator=(const Rc& other) noexcept {
        Box* incoming = other.box_;
        other.retain();
        release();
        box_ = incoming;
        return *this;
    }
    Rc& operator=(Rc&& other) noexcept {
        if (this != &other) {
            release();
            box_ = std::exchange(other.box_, nullptr);
        }
        return *this;
    }
    ~Rc() { release(); }

    // A new value, owned by this handle alone.
    template <class... Args>
    static Rc make(Args&&... args) {
        static_assert(alignof(Box) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        Rc rc;
        void* room = RcBoxStorage<Stored>::take(sizeof(Box));
        try {
            rc.box_ = ::new (room) Box(std::forward<Args>(args)...);
        } catch (...) {
            RcBoxStorage<Stored>::give(room, sizeof(Box));
            throw;
        }
        return rc;
    }

    explicit operator bool() const noexcept { return box_ != nullptr; }
    const Stored* get() const noexcept { return box_ ? &box_->value() : nullptr; }
    const Stored& operator*() const noexcept { return box_->value(); }
    const Stored* operator->() const noexcept { return &box_->value(); }

    // True when both handles refer to the very same value (identity).
    bool same(const Rc& other) const noexcept { return box_ == other.box_; }
    // Asks the processor to fetch the count for writing, ahead of a copy of
    // the handle: a loop copying many handles whose values lie far apart
    // fetches their counts in parallel instead of one at a time.
    void prefetch() const noexcept {
        if (box_) __builtin_prefetch(&box_->refs, 0, 3);
    }
    // The bytes of one allocation holding a value and its count.
    static constexpr std::size_t kBoxBytes = sizeof(Box);
    // The number of handles sharing the value (0 for the empty handle).
    std::uint32_t use_count() const noexcept {
        return box_ ? box_->refs.load(std::memory_order_relaxed) : 0;
    }

    // Write access to a value this handle alone refers to; a shared value is
    // first copied into a new allocation that replaces this handle's
    // reference. Requires a value.
    Stored& make_mut() requires(!std::is_const_v<T>) {
        if (box_->refs.load(std::memory_order_acquire) != 1)
            *this = make(std::as_const(box_->value()));
        return box_->value();
    }

  private:
    void retain() const noexcept {
        if (box_) box_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept {
        if (box_ && box_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            box_->~Box();
            RcBoxStorage<Stored>::give(box_, sizeof(Box));
        }
        box_ = nullptr;
    }

    Box* box_ = nullptr;
};

}  // namespace calvix
