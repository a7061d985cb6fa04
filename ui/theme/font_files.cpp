// ui/theme/font_files.cpp — the font file cache, the readability test
// (FreeType, the reader the toolkit's atlas builder uses) and the candidate
// loader.
#include "ui/theme/font_files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/host/log.h"
#include "ui/limits.h"

namespace calvix::ui::theme {

namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// A cached file: its bytes and what the readability test said of each face
// index tried so far (the bytes never change, so neither does the answer).
struct CachedFile {
    Bytes bytes;
    std::map<std::uint32_t, bool> readable;
};

struct FileCache {
    std::mutex mutex;
    std::map<std::string, CachedFile, std::less<>> files;
    // The cached files by the address of their bytes (stable: the cache
    // keeps every file for the process).
    std::map<const void*, CachedFile*> by_bytes;
};

FileCache& font_file_cache() {
    static FileCache cache;
    return cache;
}

std::atomic<std::uint64_t> g_file_reads{0};

// The whole file, or none when it is missing, unreadable, not a regular file
// (a folder, a pipe) or too large.
std::optional<Bytes> read_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > kMaxFontFileBytes)
        return std::nullopt;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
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

namespace {

thread_local FolderScan* t_folder_scan = nullptr;

bool parse_fails(const toolkit::FontData& face) {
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

// The test's answer for a cached file's face, remembered (cache locked).
bool cached_face_fails(CachedFile& file, std::uint32_t index) {
    const auto [it, fresh] = file.readable.try_emplace(index, false);
    if (fresh) it->second = !parse_fails(toolkit::FontData{file.bytes, index});
    return !it->second;
}

}  // namespace

FolderScan::FolderScan() : outer_(t_folder_scan) {
    t_folder_scan = this;
}

FolderScan::~FolderScan() {
    t_folder_scan = outer_;
}

bool FolderScan::folder_exists(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return true;  // no folder part to look at
    const std::string_view folder = path.substr(0, slash + 1);
    if (const auto it = folders_.find(folder); it != folders_.end()) return it->second;
    struct stat st {};
    const std::string name(folder);
    const bool exists = ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    folders_.emplace(name, exists);
    return exists;
}

bool font_is_unreadable(const toolkit::FontData& face) {
    if (face.builtin()) return false;
    FileCache& cache = font_file_cache();
    {
        std::lock_guard lock(cache.mutex);
        if (const auto it = cache.by_bytes.find(face.bytes.get()); it != cache.by_bytes.end())
            return cached_face_fails(*it->second, face.index);
    }
    return parse_fails(face);
}

std::optional<toolkit::FontData> load_first_font(std::span<const FontCandidate> candidates,
                                                 const FontWarning& warn) {
    FileCache& cache = font_file_cache();
    for (const FontCandidate& candidate : candidates) {
        std::lock_guard lock(cache.mutex);
        if (const auto it = cache.files.find(candidate.path); it != cache.files.end()) {
            if (cached_face_fails(it->second, candidate.index)) continue;
            return toolkit::FontData{it->second.bytes, candidate.index};
        }
        if (t_folder_scan && !t_folder_scan->folder_exists(candidate.path)) continue;
        std::optional<Bytes> read = read_file(candidate.path);
        if (!read) continue;
        toolkit::FontData face{*read, candidate.index};
        if (parse_fails(face)) {
            if (warn)
                warn("skipping font " + candidate.path + " (face " +
                     std::to_string(candidate.index) + "): not a font file Dear ImGui can read");
            continue;
        }
        CachedFile& stored = cache.files[candidate.path];
        stored.bytes = std::move(*read);
        stored.readable[candidate.index] = true;
        cache.by_bytes[stored.bytes.get()] = &stored;
        return face;
    }
    return std::nullopt;
}

std::optional<std::shared_ptr<const std::vector<std::uint8_t>>> read_font_file(
    const std::string& path) {
    std::optional<Bytes> bytes = read_file(path);
    if (!bytes) return std::nullopt;
    return std::shared_ptr<const std::vector<std::uint8_t>>(std::move(*bytes));
}

std::uint64_t font_file_reads() noexcept {
    return g_file_reads.load(std::memory_order_relaxed);
}

}  // namespace calvix::ui::theme
