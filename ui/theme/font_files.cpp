// ui/theme/font_files.cpp — the font file cache, the readability test
// (FreeType, the reader the toolkit's atlas builder uses) and the candidate
// loader.
#include "ui/theme/font_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/host/log.h"

namespace calvix::ui::theme {

namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct FileCache {
    std::mutex mutex;
    std::map<std::string, Bytes, std::less<>> files;
};

FileCache& font_file_cache() {
    static FileCache cache;
    return cache;
}

std::atomic<std::uint64_t> g_file_reads{0};

// Fonts larger than this are not font files the interface can use.
constexpr std::uintmax_t kMaxFontFileBytes = 256u << 20;

std::optional<Bytes> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFontFileBytes) return std::nullopt;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size)) return std::nullopt;
    g_file_reads.fetch_add(1, std::memory_order_relaxed);
    return Bytes(std::move(bytes));
}

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

}  // namespace

void log_font_warning(std::string_view message) {
    log_warn(kFontLogTarget, message);
}

bool font_is_unreadable(const toolkit::FontData& face) {
    if (face.builtin()) return false;
    if (face.bytes->empty()) return true;
    // One library per thread: FreeType libraries are not shared across threads.
    thread_local FreeTypeLibrary ft;
    if (!ft.library) return true;
    FT_Face parsed = nullptr;
    if (FT_New_Memory_Face(ft.library, face.bytes->data(), static_cast<FT_Long>(face.bytes->size()),
                           static_cast<FT_Long>(face.index), &parsed) != 0)
        return true;
    FT_ULong length = 0;
    const bool has_cmap =
        FT_Load_Sfnt_Table(parsed, TTAG_cmap, 0, nullptr, &length) == 0 && length >= 4;
    // FreeType turns every subtable of a "cmap" it can parse into a charmap.
    const bool parses = has_cmap && parsed->num_charmaps > 0;
    FT_Done_Face(parsed);
    return !parses;
}

std::optional<toolkit::FontData> load_first_font(std::span<const FontCandidate> candidates,
                                                 const FontWarning& warn) {
    FileCache& cache = font_file_cache();
    for (const FontCandidate& candidate : candidates) {
        std::lock_guard lock(cache.mutex);
        bool fresh = false;
        Bytes bytes;
        if (const auto it = cache.files.find(candidate.path); it != cache.files.end()) {
            bytes = it->second;
        } else {
            std::optional<Bytes> read = read_file(candidate.path);
            if (!read) continue;
            bytes = std::move(*read);
            fresh = true;
        }
        toolkit::FontData face{bytes, candidate.index};
        if (font_is_unreadable(face)) {
            if (fresh && warn)
                warn("skipping font " + candidate.path + " (face " +
                     std::to_string(candidate.index) + "): not a font file Dear ImGui can read");
            continue;
        }
        if (fresh) cache.files.emplace(candidate.path, bytes);
        return face;
    }
    return std::nullopt;
}

std::uint64_t font_file_reads() noexcept {
    return g_file_reads.load(std::memory_order_relaxed);
}

}  // namespace calvix::ui::theme
