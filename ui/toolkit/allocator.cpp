// ui/toolkit/allocator.cpp — the drawing library's allocator: std::malloc
// beneath, large refusals thrown as std::bad_alloc, small ones served from a
// reserve (see allocator.h).
#include "ui/toolkit/allocator.h"

#include <imgui.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>

namespace calvix::ui::toolkit {

namespace {

// Blocks from this size on are buffers that grow: refused, they throw.
constexpr std::size_t kThrownFromBytes = 64 * 1024;
// A reserve for the small blocks refused in one frame and for closing it:
// a frame's own bookkeeping (windows, tables, stacks) takes tens of
// kilobytes at most.
constexpr std::size_t kReserveBytes = 1024 * 1024;
static_assert(kReserveBytes >= 8 * kThrownFromBytes);

void* plain_allocate(std::size_t bytes) noexcept {
    return std::malloc(bytes);
}

void plain_free(void* block) noexcept {
    std::free(block);
}

using RawAllocate = void* (*)(std::size_t bytes) noexcept;
using RawFree = void (*)(void* block) noexcept;
constinit std::atomic<RawAllocate> g_raw_allocate{&plain_allocate};
constinit std::atomic<RawFree> g_raw_free{&plain_free};

// One reserve: blocks are cut from its start one after the other. Once
// drawn on it is replaced by a fresh one when memory allows, and freed when
// the last of its blocks is (the library keeps some blocks as long as the
// window they belong to).
struct Reserve {
    std::byte* bytes = nullptr;
    std::size_t used = 0;
    std::size_t live = 0;
    Reserve* next = nullptr;  // the reserves retired before this one

    bool holds(const void* block) const noexcept {
        const auto* p = static_cast<const std::byte*>(block);
        return p >= bytes && p < bytes + kReserveBytes;
    }
};

Reserve* new_reserve() noexcept {
    auto* bytes = static_cast<std::byte*>(std::malloc(kReserveBytes));
    if (!bytes) return nullptr;
    auto* reserve = static_cast<Reserve*>(std::malloc(sizeof(Reserve)));
    if (!reserve) {
        std::free(bytes);
        return nullptr;
    }
    return new (reserve) Reserve{bytes};
}

void free_reserve(Reserve* reserve) noexcept {
    std::free(reserve->bytes);
    std::free(reserve);
}

// The reserve in use and those retired with blocks still live.
class Reserves {
  public:
    void* take(std::size_t bytes) noexcept {
        constexpr std::size_t kAlign = alignof(std::max_align_t);
        const std::size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
        const std::lock_guard lock(mutex_);
        if (!current_ || rounded > kReserveBytes - current_->used) return nullptr;
        void* block = current_->bytes + current_->used;
        current_->used += rounded;
        ++current_->live;
        live_.fetch_add(1, std::memory_order_relaxed);
        drawn_on_.store(true, std::memory_order_release);
        return block;
    }
    // Gives a block back; false when no reserve holds it.
    bool give_back(void* block) noexcept {
        // Almost every free is of a block the reserves never held: while
        // none of theirs is live the lock is not needed to know that. A
        // reserve block being freed was counted before it was handed out.
        if (live_.load(std::memory_order_acquire) == 0) return false;
        const std::lock_guard lock(mutex_);
        if (current_ && current_->holds(block)) {
            if (--current_->live == 0) current_->used = 0;
            live_.fetch_sub(1, std::memory_order_relaxed);
            return true;
        }
        for (Reserve** at = &retired_; *at; at = &(*at)->next) {
            Reserve* r = *at;
            if (!r->holds(block)) continue;
            if (--r->live == 0) {
                *at = r->next;
                free_reserve(r);
            }
            live_.fetch_sub(1, std::memory_order_relaxed);
            return true;
        }
        return false;
    }
    void renew() noexcept {
        const std::lock_guard lock(mutex_);
        if (current_ && current_->used == 0) return;
        Reserve* fresh = new_reserve();
        if (!fresh) return;
        if (current_) {
            current_->next = retired_;
            retired_ = current_;
        }
        current_ = fresh;
    }
    bool take_drawn_on() noexcept { return drawn_on_.exchange(false); }

  private:
    std::mutex mutex_;
    Reserve* current_ = nullptr;
    Reserve* retired_ = nullptr;
    std::atomic<bool> drawn_on_{false};
    // The blocks of every reserve not yet given back.
    std::atomic<std::size_t> live_{0};
};

constinit Reserves g_reserves;

void* allocate(std::size_t bytes, void*) {
    if (void* block = g_raw_allocate.load(std::memory_order_acquire)(bytes); block || bytes == 0)
        return block;
    if (bytes < kThrownFromBytes)
        if (void* block = g_reserves.take(bytes)) return block;
    throw std::bad_alloc();
}

void release(void* block, void*) noexcept {
    if (!block || g_reserves.give_back(block)) return;
    g_raw_free.load(std::memory_order_acquire)(block);
}

}  // namespace

void install_toolkit_allocator() noexcept {
    renew_reserve();
    ImGui::SetAllocatorFunctions(&allocate, &release, nullptr);
}

bool take_reserve_used() noexcept {
    return g_reserves.take_drawn_on();
}

void renew_reserve() noexcept {
    g_reserves.renew();
}

RawMemory set_raw_memory(RawMemory raw) noexcept {
    RawMemory before;
    before.allocate = g_raw_allocate.exchange(raw.allocate ? raw.allocate : &plain_allocate,
                                              std::memory_order_acq_rel);
    before.free = g_raw_free.exchange(raw.free ? raw.free : &plain_free, std::memory_order_acq_rel);
    return before;
}

}  // namespace calvix::ui::toolkit
