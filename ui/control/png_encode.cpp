// ui/control/png_encode.cpp — libpng encoding into memory and the
// replace-on-success file write.
#include "ui/control/png_encode.h"

#include <fcntl.h>
#include <png.h>
#include <sys/random.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

namespace calvix::ui::control {

namespace {

// What the libpng callbacks share with the encoder. libpng reports errors by
// longjmp, so everything that owns memory lives here, outside the frame that
// calls setjmp, and the callbacks never let a C++ exception cross libpng.
struct PngSink {
    std::vector<std::uint8_t> out;
    std::string error;
};

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    try {
        sink->out.insert(sink->out.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        sink->error = "out of memory while encoding the PNG";
        png_error(png, "out of memory");
    }
}
void on_flush(png_structp) {}
void on_error(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    if (sink->error.empty()) sink->error = std::string("PNG encoding failed: ") + message;
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

// The part that may longjmp: only plain locals here.
bool encode_rows(png_structp png, png_infop info, png_bytepp rows, std::uint32_t width,
                 std::uint32_t height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Interface pictures are flat colour runs: run-length matching at the
    // fastest level with the "up" filter keeps them small and quick.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

std::string system_text(int error) {
    return std::system_category().message(error);
}

}  // namespace

calvix::Expected<std::vector<std::uint8_t>, std::string> encode_png_rgba(
    std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > PNG_USER_WIDTH_MAX || height > PNG_USER_HEIGHT_MAX) {
        return std::unexpected("PNG encoding failed: an image of " + std::to_string(width) + "×" +
                               std::to_string(height) + " pixels cannot be written");
    }
    if (rgba.size() / 4 / width != height || rgba.size() != std::size_t{width} * height * 4) {
        return std::unexpected("PNG encoding failed: the pixel data does not match the size");
    }
    PngSink sink;
    std::vector<png_bytep> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        rows[y] = const_cast<png_bytep>(rgba.data() + std::size_t{y} * width * 4);
    }
    sink.out.reserve(rgba.size() / 8 + 1024);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
    if (png == nullptr) return std::unexpected("PNG encoding failed: out of memory");
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return std::unexpected("PNG encoding failed: out of memory");
    }
    png_set_write_fn(png, &sink, on_write, on_flush);
    const bool ok = encode_rows(png, info, rows.data(), width, height);
    png_destroy_write_struct(&png, &info);
    if (!ok) return std::unexpected(sink.error.empty() ? "PNG encoding failed" : sink.error);
    return std::move(sink.out);
}

calvix::Expected<void, std::string> write_file_replacing(const std::string& path,
                                                         std::span<const std::uint8_t> bytes) {
    // A fresh name beside the target, so that the rename stays on one file
    // system and never replaces anything but the target.
    std::uint64_t tag = 0;
    if (::getrandom(&tag, sizeof tag, GRND_NONBLOCK) != sizeof tag) {
        tag = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL ^
              reinterpret_cast<std::uintptr_t>(&tag);
    }
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(tag));
    const std::string temp = path + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return std::unexpected(system_text(errno));
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return std::unexpected(system_text(error));
    }
    return {};
}

}  // namespace calvix::ui::control
