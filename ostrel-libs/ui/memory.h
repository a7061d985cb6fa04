// ostrel-libs/ui/memory.h — Memory: values that widgets keep between frames,
// found by an id (a 64-bit hash of an id text) together with the value's
// type, so that two widgets using one id text with different types never
// see each other's value. Header-only: the widget library and the
// interface's toolkit layer both keep their per-id state here.
//
// Readers copy a value out under a shared lock and writers replace it under
// the exclusive lock; no lock is held while the caller works with a value.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>

namespace ostrel::ui {

using Id = std::uint64_t;

// The id of an id text (FNV-1a, 64 bits).
constexpr Id id_of(std::string_view text) noexcept {
    Id h = 14695981039346656037ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// An id made from a parent id and a salt text (a widget's sub-part).
constexpr Id id_with(Id parent, std::string_view salt) noexcept {
    Id h = parent ^ 0x9e3779b97f4a7c15ull;
    for (const char c : salt) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

class Memory {
  public:
    // A copy of the value of type T under `id`, or none.
    template <class T>
    std::optional<T> get(Id id) const {
        std::shared_lock lock(mutex_);
        const auto it = values_.find(Key{id, typeid(T)});
        if (it == values_.end()) return std::nullopt;
        return *static_cast<const T*>(it->second.get());
    }

    // Stores `value` under `id`, replacing a value of the same type.
    template <class T>
    void insert(Id id, T value) {
        auto stored = std::make_shared<T>(std::move(value));
        std::unique_lock lock(mutex_);
        values_[Key{id, typeid(T)}] = std::move(stored);
    }

    // Stores `value` under `id` and gives the value of type T it replaced,
    // or none, in one exclusive lock: no other writer comes between the read
    // and the write.
    template <class T>
    std::optional<T> exchange(Id id, T value) {
        auto stored = std::make_shared<T>(std::move(value));
        std::unique_lock lock(mutex_);
        std::shared_ptr<void>& slot = values_[Key{id, typeid(T)}];
        std::optional<T> previous;
        if (slot) previous = std::move(*static_cast<T*>(slot.get()));
        slot = std::move(stored);
        return previous;
    }

    // Removes the value of type T under `id`; true when there was one.
    template <class T>
    bool remove(Id id) {
        std::unique_lock lock(mutex_);
        return values_.erase(Key{id, typeid(T)}) > 0;
    }

    // The value of type T under `id`, first storing `make()` when there is
    // none; the result is the stored value's own handle, shared by every
    // caller (for caches that carry their own lock).
    template <class T, class Make>
    std::shared_ptr<T> get_or_insert_shared(Id id, Make make) {
        std::unique_lock lock(mutex_);
        auto& slot = values_[Key{id, typeid(std::shared_ptr<T>)}];
        if (!slot) slot = std::make_shared<std::shared_ptr<T>>(make());
        return *static_cast<std::shared_ptr<T>*>(slot.get());
    }

    // One value to store with `insert_together`.
    template <class T>
    struct Entry {
        Id id;
        T value;
    };

    // Stores every entry, in order, within one hold of the exclusive lock:
    // a reader sees all of them or none.
    template <class... T>
    void insert_together(Entry<T>... entries) {
        auto stored = std::make_tuple(std::make_shared<T>(std::move(entries.value))...);
        std::unique_lock lock(mutex_);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((values_[Key{entries.id, typeid(T)}] = std::move(std::get<I>(stored))), ...);
        }
        (std::index_sequence_for<T...>{});
    }

    // Number of stored values of every type.
    std::size_t size() const {
        std::shared_lock lock(mutex_);
        return values_.size();
    }

  private:
    using Key = std::pair<Id, std::type_index>;
    mutable std::shared_mutex mutex_;
    std::map<Key, std::shared_ptr<void>> values_;
};

}  // namespace ostrel::ui
