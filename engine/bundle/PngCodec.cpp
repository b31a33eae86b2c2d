/*
 * Converts between PNG bytes and RGBA8 pixel buffers through libpng's simplified API, and reads a
 * picture's size straight from the header bytes without libpng. Both readers hold the sides to 1
 * through kMaxPngSide and set their picture outputs only on success.
 */
#include "engine/bundle/PngCodec.h"

#include <png.h>

#include <cstring>

namespace engine {

bool DecodePng(std::string_view bytes, PngImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("not a readable PNG: ") + image.message;
        return false;
    }
    // Checked before the pixel buffer is allocated: the largest size let through, 8192x8192,
    // already takes 268,435,456 bytes.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide || image.height > kMaxPngSide) {
        error = "PNG size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " out of range";
        png_image_free(&image);
        return false;
    }
    // Asking for RGBA makes libpng convert other colour types, so the buffer takes width * height
    // * 4 bytes; 2x3 gives 24.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

bool ReadPngSize(std::string_view bytes, int& width, int& height, std::string& error) {
    // Signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    static constexpr unsigned char kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 16 fixed bytes plus two 4-byte sides: be32 reads up to byte 23, so 24 bytes are the least it
    // needs.
    if (bytes.size() < sizeof kStart + 8 || std::memcmp(bytes.data(), kStart, sizeof kStart) != 0) {
        error = "not a readable PNG: no PNG header";
        return false;
    }
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    };
    uint32_t w = be32(16), h = be32(20);
    // Compared while still unsigned, so a side of 2^31 or more is refused here and cannot turn
    // negative in the casts below.
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxPngSide) || h > static_cast<uint32_t>(kMaxPngSide)) {
        error = "PNG size " + std::to_string(w) + "x" + std::to_string(h) + " out of range";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool EncodePng(const PngImage& source, std::string& out, std::string& error) {
    // The sides are widened before multiplying, so the product is not computed in int. A 2x2 image
    // must have exactly 16 bytes.
    if (source.width <= 0 || source.height <= 0 ||
        source.rgba.size() != static_cast<size_t>(source.width) * static_cast<size_t>(source.height) * 4) {
        error = "pixel buffer does not match the image size";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.width);
    image.height = static_cast<png_uint_32>(source.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only works out the encoded size; the second call writes into memory
    // of that size. Row stride 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source.rgba.data(), 0, nullptr)) {
        error = std::string("PNG encoding failed: ") + image.message;
        return false;
    }
    out.assign(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source.rgba.data(), 0, nullptr)) {
        error = std::string("PNG encoding failed: ") + image.message;
        return false;
    }
    out.resize(size);
    return true;
}

}  // namespace engine
