/*
 * Encodes a buffer of RGBA pixels as an 8-bit PNG file through libpng. The single call checks the
 * buffer, opens the file, writes it row by row and releases what it took on each way out; a
 * failure returns false and, if error is given, a reason.
 */
#include "art/PngWriter.h"

#include <png.h>

#include <cstdio>

namespace art {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The size is worked out in size_t, since width * height * 4 could overflow an int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return fail("no pixels to write");
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return fail("cannot open " + path + " for writing");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return fail("libpng could not start");
    }
    // libpng reports errors by longjmp; nothing with a destructor lives between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        // A libpng call that fails below jumps back to here. The partly written file stays on
        // disk.
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return fail("libpng failed writing " + path);
    }
    png_init_io(png, fp);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    const bool ok = std::fclose(fp) == 0;
    return ok ? true : fail("cannot finish " + path);
}

}  // namespace art
