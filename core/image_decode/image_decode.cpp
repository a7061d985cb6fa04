// core/image_decode/image_decode.cpp — PNG through libpng's full reader and JPEG
// through libjpeg, their errors turned into a failed result, both decoding
// row by row only after the header's figures passed the limits.
#include "core/image_decode/image_decode.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace calvix {

namespace {

// libpng's full reader, with its own limits set: sides, the memory of any
// one chunk (compressed text and profiles included), and rows read one at a
// time into the buffer the header figures sized. Errors jump back here.
struct PngSource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->at) png_error(png, "data cut short");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

[[noreturn]] void png_fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void png_quiet(png_structp, png_const_charp) {}

// The reader's state lives on the heap and is only read after a jump, so
// nothing with a destructor is skipped by the jump.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source;
    DecodedImage image;

    ~PngJob() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

bool run_png(PngJob& job, const DecodeLimits& limits) {
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_quiet);
    if (!job.png) return false;
    job.info = png_create_info_struct(job.png);
    if (!job.info) return false;
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_set_user_limits(job.png, limits.max_side, limits.max_side);
    png_set_chunk_malloc_max(job.png, static_cast<png_alloc_size_t>(limits.max_memory));
    png_set_read_fn(job.png, &job.source, png_read_bytes);
    png_read_info(job.png, job.info);
    const ImageHeader header{ImageFormat::Png, png_get_image_width(job.png, job.info),
                             png_get_image_height(job.png, job.info)};
    const std::uint64_t needed = std::uint64_t(header.width) * header.height * 4;
    if (!within_limits(header, limits) || needed > limits.max_memory) return false;
    // Every colour type and depth becomes 8-bit RGBA.
    png_set_expand(job.png);
    png_set_strip_16(job.png);
    png_set_gray_to_rgb(job.png);
    png_set_add_alpha(job.png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    const std::size_t stride = std::size_t(header.width) * 4;
    if (png_get_rowbytes(job.png, job.info) != stride) return false;
    job.image.width = header.width;
    job.image.height = header.height;
    job.image.rgba.resize(needed);
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < header.height; ++y)
            png_read_row(job.png, job.image.rgba.data() + stride * y, nullptr);
    return true;
}

std::optional<DecodedImage> decode_png(std::span<const std::uint8_t> bytes,
                                       const DecodeLimits& limits) {
    const auto job = std::make_unique<PngJob>();
    job->source.bytes = bytes;
    if (!run_png(*job, limits)) return std::nullopt;
    return std::move(job->image);
}

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the decoder's frame, which then gives up.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void jpeg_fail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpeg_quiet(j_common_ptr, int) {}

// The decoder state lives on the heap and is only read after a jump, so
// nothing with a destructor is skipped by the jump.
struct JpegJob {
    jpeg_decompress_struct info{};
    JpegError error{};
    DecodedImage image;
    std::vector<std::uint8_t> row;
    bool created = false;

    ~JpegJob() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

bool run_jpeg(JpegJob& job, std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
    job.info.err = jpeg_std_error(&job.error.mgr);
    job.error.mgr.error_exit = jpeg_fail;
    job.error.mgr.emit_message = jpeg_quiet;
    if (setjmp(job.error.jump)) return false;
    jpeg_create_decompress(&job.info);
    job.created = true;
    job.info.mem->max_memory_to_use = static_cast<long>(
        std::min<std::uint64_t>(limits.max_memory, static_cast<std::uint64_t>(LONG_MAX)));
    jpeg_mem_src(&job.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&job.info, TRUE) != JPEG_HEADER_OK) return false;
    const ImageHeader header{ImageFormat::Jpeg, job.info.image_width, job.info.image_height};
    const std::uint64_t needed = std::uint64_t(header.width) * header.height * 4;
    if (!within_limits(header, limits) || needed > limits.max_memory) return false;
    job.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&job.info);
    if (job.info.output_components != 4 || job.info.output_width != header.width ||
        job.info.output_height != header.height)
        return false;
    job.image.width = header.width;
    job.image.height = header.height;
    job.image.rgba.resize(needed);
    const std::size_t stride = std::size_t(header.width) * 4;
    while (job.info.output_scanline < job.info.output_height) {
        JSAMPROW row = job.image.rgba.data() + stride * job.info.output_scanline;
        if (jpeg_read_scanlines(&job.info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&job.info);
    return true;
}

std::optional<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes,
                                        const DecodeLimits& limits) {
    const auto job = std::make_unique<JpegJob>();
    if (!run_jpeg(*job, bytes, limits)) return std::nullopt;
    return std::move(job->image);
}

}  // namespace

bool within_limits(const ImageHeader& header, const DecodeLimits& limits) noexcept {
    const std::uint64_t w = header.width, h = header.height;
    return w >= 1 && h >= 1 && w <= limits.max_side && h <= limits.max_side &&
           w * h <= limits.max_pixels;
}

std::optional<DecodedImage> decode_image(std::span<const std::uint8_t> bytes,
                                         const DecodeLimits& limits) {
    const std::optional<ImageHeader> header = read_image_header(bytes);
    if (!header || !within_limits(*header, limits)) return std::nullopt;
    return header->format == ImageFormat::Png ? decode_png(bytes, limits)
                                              : decode_jpeg(bytes, limits);
}

DecodedImage downscale_to_fit(DecodedImage image, std::uint32_t box) {
    const std::uint32_t sw = image.width, sh = image.height;
    if (box == 0 || (sw <= box && sh <= box) || sw == 0 || sh == 0) return image;
    const double ratio = std::min(double(box) / sw, double(box) / sh);
    const auto side = [&](std::uint32_t s) {
        return static_cast<std::uint32_t>(std::max(1.0, std::round(s * ratio)));
    };
    const std::uint32_t dw = side(sw), dh = side(sh);
    const double sx = double(sw) / dw, sy = double(sh) / dh;

    // Each output pixel averages the source area it covers, colours weighted
    // by their alpha so transparent pixels do not darken the edges. Rows are
    // reduced across first, then summed down into one accumulator row.
    std::vector<double> across(std::size_t(dw) * 4), sum(std::size_t(dw) * 4);
    DecodedImage out{dw, dh, std::vector<std::uint8_t>(std::size_t(dw) * dh * 4)};
    const auto reduce_row = [&](std::uint32_t y) {
        std::ranges::fill(across, 0.0);
        const std::uint8_t* src = image.rgba.data() + std::size_t(y) * sw * 4;
        for (std::uint32_t x = 0; x < dw; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            for (auto i = static_cast<std::uint32_t>(x0); i < sw && i < x1; ++i) {
                const double w = std::min<double>(i + 1, x1) - std::max<double>(i, x0);
                const double a = src[i * 4 + 3] * w;
                across[x * 4 + 0] += src[i * 4 + 0] * a;
                across[x * 4 + 1] += src[i * 4 + 1] * a;
                across[x * 4 + 2] += src[i * 4 + 2] * a;
                across[x * 4 + 3] += a;
            }
        }
    };
    for (std::uint32_t y = 0; y < dh; ++y) {
        std::ranges::fill(sum, 0.0);
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (auto j = static_cast<std::uint32_t>(y0); j < sh && j < y1; ++j) {
            const double w = std::min<double>(j + 1, y1) - std::max<double>(j, y0);
            reduce_row(j);
            for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += across[k] * w;
        }
        std::uint8_t* dst = out.rgba.data() + std::size_t(y) * dw * 4;
        const double area = sx * sy;
        for (std::uint32_t x = 0; x < dw; ++x) {
            const double a = sum[x * 4 + 3];
            for (int c = 0; c < 3; ++c)
                dst[x * 4 + c] = a > 0 ? static_cast<std::uint8_t>(
                                             std::clamp(std::round(sum[x * 4 + c] / a), 0.0, 255.0))
                                       : 0;
            dst[x * 4 + 3] =
                static_cast<std::uint8_t>(std::clamp(std::round(a / area), 0.0, 255.0));
        }
    }
    return out;
}

}  // namespace calvix
