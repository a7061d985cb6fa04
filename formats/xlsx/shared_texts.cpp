// formats/xlsx/shared_texts.cpp — the chunks of the shared texts and the
// waiting for a text still to come.
#include "formats/xlsx/shared_texts.h"

#include <algorithm>

namespace calvix::xlsx {

// Keeps an append-only table of texts in fixed chunks, grown by one writer while readers look
// texts up by index. push stores the text first and raises the count after it, so a reader that
// sees an index below the count also finds its chunk through the directory. During filling, a
// lookup past the count sleeps in await until the count passes it or end_filling clears the flag.
SharedTexts::SharedTexts(SharedTexts&& other) noexcept
    : chunks_(std::move(other.chunks_)),
      directories_(std::move(other.directories_)),
      directory_capacity_(other.directory_capacity_),
      directory_(other.directory_.load()),
      count_(other.count_.load()) {
    other.directory_capacity_ = 0;
    other.directory_.store(nullptr);
    other.count_.store(0);
}

void SharedTexts::begin_filling() {
    filling_.store(true, std::memory_order_release);
}

void SharedTexts::add_chunk() {
    const std::size_t at = chunks_.size();
    if (at == directory_capacity_) {
        // Sixteen chunks of 4096 fill the first directory, so the text at index 65536 brings the
        // second, with room for 32.
        const std::size_t capacity = std::max<std::size_t>(16, directory_capacity_ * 2);
        auto grown = std::make_unique<TextHandle*[]>(capacity);
        if (at > 0) std::copy_n(directories_.back().get(), at, grown.get());
        directories_.push_back(std::move(grown));
        directory_capacity_ = capacity;
    }
    chunks_.push_back(std::make_unique<TextHandle[]>(kChunkSize));
    directories_.back()[at] = chunks_.back().get();
    // Published by the count that follows the first text of the chunk.
    directory_.store(directories_.back().get(), std::memory_order_release);
}

void SharedTexts::push(Value&& text) {
    const std::size_t n = count_.load(std::memory_order_relaxed);
    if (n % kChunkSize == 0) add_chunk();
    // Index 5000 lands in chunk 1, slot 904.
    chunks_[n >> kChunkBits][n % kChunkSize] = TextHandle(std::move(text));
    count_.store(n + 1, std::memory_order_release);
    if ((n + 1) % kWakeEvery == 0 && filling_.load(std::memory_order_relaxed)) {
        // Under the lock, so that a reader between its check and its wait
        // cannot miss the wake.
        { const std::lock_guard lock(mutex_); }
        grown_.notify_all();
    }
}

void SharedTexts::end_filling() {
    {
        // Clearing the flag under the mutex keeps a reader from testing it, missing the wake and
        // then sleeping forever.
        const std::lock_guard lock(mutex_);
        filling_.store(false, std::memory_order_release);
    }
    grown_.notify_all();
}

bool SharedTexts::await(std::size_t index) const {
    // The count is read again after the flag, since the writer may have appended and finished
    // after find looked.
    if (!filling_.load(std::memory_order_acquire)) return index < size();
    std::unique_lock lock(mutex_);
    grown_.wait(lock, [&] { return index < size() || !filling_.load(std::memory_order_acquire); });
    return index < size();
}

std::optional<Value> SharedTexts::find(std::size_t index) const {
    if (index >= count_.load(std::memory_order_acquire) && !await(index)) return std::nullopt;
    TextHandle* const* directory = directory_.load(std::memory_order_acquire);
    return directory[index >> kChunkBits][index % kChunkSize].value();
}

}  // namespace calvix::xlsx
