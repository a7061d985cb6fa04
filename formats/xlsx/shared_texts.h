// formats/xlsx/shared_texts.h — SharedTexts: the texts of the shared-strings part by
// position as a package is read, appended by the one thread that reads the
// part while the cells of the sheets look them up on another.
//
// The texts sit in chunks that never move once made, so a text already
// there is read without a lock. While the table is filling, a reader asking
// for a text not yet read waits for it, or for the end of the part, which
// tells it the text is missing; a table that is not filling answers at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/text_handle.h"
#include "core/value.h"

namespace calvix::xlsx {

class SharedTexts {
  public:
    SharedTexts() = default;
    // Moves a table no thread is filling.
    SharedTexts(SharedTexts&& other) noexcept;
    SharedTexts& operator=(SharedTexts&&) = delete;

    // The writer's side. `begin_filling` comes before the writing thread
    // starts: from then on readers wait for texts not yet appended, until
    // `end_filling`.
    void begin_filling();
    // Appends `text`, a Text value.
    void push(Value&& text);
    void end_filling();

    // The reader's side: the text at `index` (sharing its storage); none
    // past the last text once the table is no longer filling.
    std::optional<Value> find(std::size_t index) const;
    // The texts appended so far.
    std::size_t size() const { return count_.load(std::memory_order_acquire); }

  private:
    static constexpr std::size_t kChunkBits = 12;
    static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;
    // Readers waiting for a text are woken once this many more have come.
    static constexpr std::size_t kWakeEvery = 1024;

    void add_chunk();
    bool await(std::size_t index) const;

    // Written by the writer only; readers reach the chunks through
    // `directory_`, which is replaced by a larger copy as chunks are added.
    // Earlier directories are kept, so a reader holding one still finds
    // every chunk it lists.
    // A text is kept in one word: a table of millions of texts is held
    // while the sheets are read, beside every cell made of them.
    std::vector<std::unique_ptr<TextHandle[]>> chunks_;
    std::vector<std::unique_ptr<TextHandle*[]>> directories_;
    std::size_t directory_capacity_ = 0;
    std::atomic<TextHandle* const*> directory_{nullptr};
    std::atomic<std::size_t> count_{0};
    std::atomic<bool> filling_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable grown_;
};

}  // namespace calvix::xlsx
