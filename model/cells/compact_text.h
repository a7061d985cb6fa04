// model/cells/compact_text.h — CompactText: an owned, immutable-size text in 16
// bytes, its characters inside the object up to 15 of them, else in a block
// of their own (a record of the shared pools up to 64 characters).
//
// For texts that a record is made of once per cell (the stored text of each
// formula): std::string takes 32 bytes and keeps a capacity beside the size,
// while most formula texts ("A41+1", "SUM(B2:B9)") fit in 15 characters.
// Reads as a std::string_view; copying a long text copies its characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace calvix::model {

class CompactText {
  public:
    static constexpr std::size_t kInline = 15;

    CompactText() noexcept { set_local_size(0); }
    CompactText(std::string_view text) { assign(text); }
    CompactText(const char* text) { assign(std::string_view(text)); }
    CompactText(const std::string& text) { assign(std::string_view(text)); }
    CompactText(const CompactText& other) { assign(other.view()); }
    CompactText(CompactText&& other) noexcept : rep_(other.rep_) { other.set_local_size(0); }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) {
            CompactText copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            release();
            rep_ = other.rep_;
            other.set_local_size(0);
        }
        return *this;
    }
    ~CompactText() { release(); }

    std::string_view view() const noexcept {
        return on_heap()
                   ? std::string_view(rep_.heap.chars, rep_.heap.size)
                   : std::string_view(rep_.local, static_cast<unsigned char>(rep_.local[kTag]));
    }
    operator std::string_view() const noexcept { return view(); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return size() == 0; }
    std::string str() const { return std::string(view()); }

    // True when the characters live on the heap (for memory accounting).
    bool on_heap() const noexcept {
        return static_cast<unsigned char>(rep_.local[kTag]) == kHeapTag;
    }

    friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const CompactText& a, std::string_view b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const CompactText& a, const std::string& b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == b; }

  private:
    static constexpr std::size_t kTag = 15;  // the byte telling where the characters are
    static constexpr unsigned char kHeapTag = 0xFF;

    void assign(std::string_view text);
    void release() noexcept;
    void set_local_size(std::size_t n) noexcept { rep_.local[kTag] = static_cast<char>(n); }

    union Rep {
        char local[16];  // characters, then their count in the last byte
        struct {
            char* chars;
            std::uint32_t size;
        } heap;  // the last byte holds kHeapTag
    };
    Rep rep_;
};
static_assert(sizeof(CompactText) == 16, "a compact text is 16 bytes");

// For test failure messages.
void PrintTo(const CompactText& text, std::ostream* os);

}  // namespace calvix::model
