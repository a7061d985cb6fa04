// core/cow.h — Cow<T>: a member of a shared record (a map or list of a
// sheet) held by a reference-counted handle and copied on its first write.
//
// A sheet is copied whenever a workbook version writes to a sheet that another
// version still holds. Each of its maps and lists is a Cow, so that copy costs
// one handle per member: the members are shared until one of the copies
// writes to one of them, and only that member is then copied. Reading never
// copies and never touches a reference count.
//
// An empty handle stands for the default-constructed T (no allocation), so a
// new sheet allocates nothing for its empty maps. Identity is cheap: `same`
// compares one pointer, which the engine uses to see which members a command
// changed.
//
// Rule for writers: ask `write()` only when a change will really be made (a
// removal that finds nothing must not copy a shared map); see the `if`s in
// model/sheet_cells.cpp.
#pragma once

#include <cstdint>
#include <utility>

#include "core/rc.h"

namespace calvix {

template <class T>
class Cow {
  public:
    // The default T, shared by every empty handle.
    Cow() noexcept = default;
    // Takes over `value` in a new allocation of its own.
    Cow(T value) : rc_(Rc<T>::make(std::move(value))) {}  // NOLINT: implicit on purpose

    // -- Reading -----------------------------------------------------------
    const T& get() const noexcept { return rc_ ? *rc_ : empty_value(); }
    const T& operator*() const noexcept { return get(); }
    const T* operator->() const noexcept { return &get(); }

    // -- Writing -----------------------------------------------------------
    // Write access to a value only this handle refers to: a shared value is
    // copied first, an empty handle gets a default T.
    T& write() {
        if (!rc_) rc_ = Rc<T>::make();
        return rc_.make_mut();
    }
    // Replaces the whole value without copying the old one.
    void set(T value) { rc_ = Rc<T>::make(std::move(value)); }
    // Back to the default T; the old value loses one reference.
    void reset() noexcept { rc_ = Rc<T>(); }

    // -- Sharing -----------------------------------------------------------
    // True when both refer to the very same value (or both are empty).
    bool same(const Cow& other) const noexcept { return rc_.same(other.rc_); }
    // The number of handles sharing the value; 0 for an empty handle.
    std::uint32_t use_count() const noexcept { return rc_.use_count(); }

    // Equal content (shared values compare equal without being read).
    friend bool operator==(const Cow& a, const Cow& b) requires requires(const T& x) { x == x; }
    { return a.same(b) || a.get() == b.get(); }

  private:
    // One immutable default value per type, made on first use and never
    // changed afterwards.
    static const T& empty_value() noexcept {
        static const T value{};
        return value;
    }

    Rc<T> rc_;
};

}  // namespace calvix
