// ui/app_state/held_optional.h — HeldOptional<T>: an optional whose value lives on
// the heap, so that a record holding one needs only T's name. The window
// state holds its dialog, File view and trace this way: their values carry
// JSON documents, and most readers of the window state never look inside.
//
// It reads and writes like std::optional<T>; copying copies the value.
// Whatever creates, copies or destroys one needs T's definition.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace calvix::ui {

template <class T>
class HeldOptional {
  public:
    HeldOptional() noexcept = default;
    HeldOptional(std::nullopt_t) noexcept {}
    HeldOptional(T value) : held_(std::make_unique<T>(std::move(value))) {}
    HeldOptional(std::optional<T> value)
        : held_(value ? std::make_unique<T>(std::move(*value)) : nullptr) {}
    HeldOptional(const HeldOptional& other)
        : held_(other.held_ ? std::make_unique<T>(*other.held_) : nullptr) {}
    HeldOptional(HeldOptional&&) noexcept = default;
    HeldOptional& operator=(const HeldOptional& other) {
        if (this != &other) held_ = other.held_ ? std::make_unique<T>(*other.held_) : nullptr;
        return *this;
    }
    HeldOptional& operator=(HeldOptional&&) noexcept = default;
    HeldOptional& operator=(std::nullopt_t) noexcept {
        held_.reset();
        return *this;
    }
    ~HeldOptional() = default;

    template <class... Args>
    T& emplace(Args&&... args) {
        held_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *held_;
    }
    void reset() noexcept { held_.reset(); }

    bool has_value() const noexcept { return held_ != nullptr; }
    explicit operator bool() const noexcept { return held_ != nullptr; }
    T& operator*() & noexcept { return *held_; }
    const T& operator*() const& noexcept { return *held_; }
    T&& operator*() && noexcept { return std::move(*held_); }
    T* operator->() noexcept { return held_.get(); }
    const T* operator->() const noexcept { return held_.get(); }
    // The value copied into a std::optional.
    operator std::optional<T>() const& { return held_ ? std::optional<T>(*held_) : std::nullopt; }
    // The value moved into a std::optional, as moving from a std::optional
    // would (the held value stays, moved from, until it is reset).
    operator std::optional<T>() && {
        return held_ ? std::optional<T>(std::move(*held_)) : std::nullopt;
    }

    friend bool operator==(const HeldOptional& held, std::nullopt_t) noexcept {
        return !held.has_value();
    }

  private:
    std::unique_ptr<T> held_;
};

}  // namespace calvix::ui
