// PNG and JPEG coding of Image over libpng's simplified interface and libjpeg.
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <jpeglib.h>
#include <png.h>

#include "base/Format.h"
#include "ui/graphics/Image.h"

namespace ui {
namespace {

// Every failure in these codecs is built here, so callers get one domain and tell decoding from
// encoding by the code; the text sits under the localized description key.
base::Error imageError(std::int64_t code, std::string_view message) {
    return base::Error(std::string(kImageErrorDomain), code,
                       base::Dictionary{{std::string(base::kLocalizedDescriptionKey), std::string(message)}});
}

// Both sides must fit an int because Image takes int sides. That limit also keeps the 64-bit
// product from overflowing: it stays below 2^62. Dividing the size_t maximum by 4 leaves room for
// four bytes a pixel, so the later width * height * 4 cannot wrap, nor can the smaller RGB size
// with 3.
bool fitsInMemory(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= std::numeric_limits<int>::max() &&
           height <= std::numeric_limits<int>::max() &&
           width * height <= std::numeric_limits<std::size_t>::max() / 4;
}

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the call that
// started the work. The functions that set the jump point hold no object with a destructor between it and
// the library calls.
struct JPEGError {
    // Must stay the first member: libjpeg only knows the address of the manager, and jpegErrorExit
    // casts that address back to the whole JPEGError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JPEGError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Replaces libjpeg's handler for warnings and trace messages, which would print to stderr.
// Recoverable damage in the data is therefore passed over silently and coding goes on; only
// error_exit makes a call fail.
void jpegSilent(j_common_ptr, int) {}

// Fills `pixels` (RGB rows) and the size; false with error->message on failure.
bool decodeJPEG(const base::Data& data, JPEGError* error, std::vector<std::uint8_t>& rgb, JDIMENSION& width,
                JDIMENSION& height) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error->manager);
    error->manager.error_exit = jpegErrorExit;
    error->manager.emit_message = jpegSilent;
    // setjmp returns 0 when called and 1 when jpegErrorExit jumps back, so this block is the
    // shared exit for fatal errors in the calls below. It has to be set before
    // jpeg_create_decompress, which can already fail.
    if (setjmp(error->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.bytes(), static_cast<unsigned long>(data.length()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(error->message, sizeof error->message, "no JPEG image");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set after the header is read, which picks a default, and before decompression starts, which
    // fixes the choice. Greyscale and YCbCr files then arrive as three bytes a pixel; a colour
    // space libjpeg can't convert to RGB, such as CMYK, ends in jpegErrorExit.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is known once decompression has started, and it is checked here before it is
    // used to size the buffer.
    if (!fitsInMemory(info.output_width, info.output_height) || info.output_components != 3) {
        std::snprintf(error->message, sizeof error->message, "unsupported JPEG image");
        jpeg_destroy_decompress(&info);
        return false;
    }
    width = info.output_width;
    height = info.output_height;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row's place is worked out anew each
        // time: with a width of 4, scanline 2 starts at byte 2 * 4 * 3 = 24.
        JSAMPROW row = &rgb[static_cast<std::size_t>(info.output_scanline) * width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Compresses tightly packed RGB rows, top row first. On success *out points to a malloc'ed buffer
// of *outSize bytes that the caller has to free.
bool encodeJPEG(const std::vector<std::uint8_t>& rgb, int width, int height, int quality, JPEGError* error,
                unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&error->manager);
    error->manager.error_exit = jpegErrorExit;
    error->manager.emit_message = jpegSilent;
    if (setjmp(error->jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also reset the
    // quantization tables, so jpeg_set_quality has to follow them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg does not write through the row pointer.
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<std::size_t>(info.next_scanline) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out what is still buffered and stores the final pointer and length through out and
    // outSize; before this call they don't describe a finished image.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// Chooses the decoder by the leading bytes alone. The lengths are tested first, so shorter or
// empty data is not read past its end and falls through to the error.
std::expected<Image, base::Error> Image::fromData(const base::Data& data) {
    static constexpr std::uint8_t kPNG[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data.length() >= sizeof kPNG && std::memcmp(data.bytes(), kPNG, sizeof kPNG) == 0) return fromPNG(data);
    if (data.length() >= 3 && data.bytes()[0] == 0xff && data.bytes()[1] == 0xd8 && data.bytes()[2] == 0xff)
        return fromJPEG(data);
    return std::unexpected(imageError(kDecodeError, "The data is neither a PNG nor a JPEG image."));
}

std::expected<Image, base::Error> Image::fromPNG(const base::Data& data) {
    png_image image;
    // libpng's simplified interface requires a zeroed struct with the version filled in before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.bytes(), data.length()))
        return std::unexpected(imageError(kDecodeError, base::format("PNG: %@", image.message)));
    // Asks libpng to convert whatever the file holds (palette, grey, 16-bit) to 8-bit RGBA with
    // alpha not multiplied in. It has to be set between the begin and finish calls, as begin
    // stores the file's own format here.
    image.format = PNG_FORMAT_RGBA;
    if (!fitsInMemory(image.width, image.height)) {
        // The begin call left reading state allocated that the finish call would have released, so
        // leaving early has to free it.
        png_image_free(&image);
        return std::unexpected(imageError(kDecodeError, "PNG: the image is too large"));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(image.width) * image.height * 4);
    // A row stride of 0 means tightly packed rows, top row first, which matches the width * height
    // * 4 buffer.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        return std::unexpected(imageError(kDecodeError, "PNG: " + message));
    }
    return Image(static_cast<int>(image.width), static_cast<int>(image.height), std::move(bytes));
}

std::expected<Image, base::Error> Image::fromJPEG(const base::Data& data) {
    JPEGError error{};
    std::vector<std::uint8_t> rgb;
    JDIMENSION width = 0, height = 0;
    if (!decodeJPEG(data, &error, rgb, width, height))
        return std::unexpected(imageError(kDecodeError, base::format("JPEG: %@", error.message)));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    // Widens RGB to RGBA with two offsets in step: the pixel at i = 6 goes to o = 8. JPEG has no
    // alpha, so each pixel becomes opaque.
    for (std::size_t i = 0, o = 0; i < rgb.size(); i += 3, o += 4) {
        bytes[o] = rgb[i];
        bytes[o + 1] = rgb[i + 1];
        bytes[o + 2] = rgb[i + 2];
        bytes[o + 3] = 255;
    }
    return Image(static_cast<int>(width), static_cast<int>(height), std::move(bytes));
}

std::expected<base::Data, base::Error> Image::pngData() const {
    if (empty()) return std::unexpected(imageError(kEncodeError, "PNG: the image is empty"));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the encoded size; the second call does the writing
    // into a buffer of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bytes_.data(), 0, nullptr))
        return std::unexpected(imageError(kEncodeError, base::format("PNG: %@", image.message)));
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bytes_.data(), 0, nullptr))
        return std::unexpected(imageError(kEncodeError, base::format("PNG: %@", image.message)));
    // The second call sets size to the number of bytes really written, so the buffer is cut to
    // that.
    out.resize(size);
    return base::Data(std::move(out));
}

std::expected<base::Data, base::Error> Image::jpegData(double quality) const {
    if (empty()) return std::unexpected(imageError(kEncodeError, "JPEG: the image is empty"));
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
    for (std::size_t i = 0, o = 0; i < bytes_.size(); i += 4, o += 3) {
        const unsigned a = bytes_[i + 3];
        // JPEG has no alpha, so each channel is blended onto white, with 127 added to round to
        // nearest. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127; at alpha 0 the
        // result is 255 whatever the colour.
        for (int c = 0; c < 3; ++c) rgb[o + c] = static_cast<std::uint8_t>((bytes_[i + c] * a + 255 * (255 - a) + 127) / 255);
    }
    // Maps 0.0 to 1.0 onto libjpeg's 1 to 100, clamping values outside: 0.75 becomes 75, 1.5
    // becomes 100, and 0.004 rounds to 0 and is raised to 1.
    const int level = std::max(1, static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    JPEGError error{};
    // A null pointer with size 0 tells jpeg_mem_dest to allocate the buffer itself and enlarge it
    // as the output grows.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const bool ok = encodeJPEG(rgb, width_, height_, level, &error, &out, &outSize);
    base::Data data;
    if (ok) data = base::Data(out, outSize);
    // The buffer comes from malloc inside libjpeg, so it is released with free, and only after the
    // Data has been built from it.
    std::free(out);
    if (!ok) return std::unexpected(imageError(kEncodeError, base::format("JPEG: %@", error.message)));
    return data;
}

}  // namespace ui
