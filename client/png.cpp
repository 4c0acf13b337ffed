/*
 * Encodes through libpng's simplified API into a stdio file opened here; opening, encoding and
 * closing can each fail, and the first failure is the one reported.
 */
#include "client/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace carpark::client {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // The positive stride, 2560 for a width of 640, means top row first; rgba must hold height
    // such rows.
    bool ok = png_image_write_to_stdio(&image, file, 0, rgba.data(), width * 4, nullptr) != 0;
    if (!ok) *error = "cannot write " + path + ": " + image.message;
    // Closing flushes buffered bytes, so a full disk may show only here; it runs even after a
    // failed encode, whose message then stays.
    if (std::fclose(file) != 0 && ok) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace carpark::client
